/* A host: draws the first page of a document and writes it to standard output as a PPM picture.
 *
 *     cc draw_page.c $(pkg-config --cflags --libs vern32) -o draw_page
 *     ./draw_page sample.pdf > page.ppm */

#include <stdio.h>

#include <vern/vern.h>

static void drawFirstPage(KSPathName path) {
    PDDoc doc = PDDocOpen(path, NULL, NULL, 1);
    PDPage page = PDDocAcquirePage(doc, 0);

    Fixed width, height;
    FixedMatrix toPixels; /* one pixel to the point */
    PDPageGetSize(page, &width, &height);
    PDPageGetFlippedMatrix(page, &toPixels);

    HDC dc = VernDCCreate(width / kFixedOne, height / kFixedOne);
    if (!dc) KSRaise(kGeneralErrorNoMemory);
    PDPageDrawContentsToWindow(page, NULL, dc, 0, &toPixels, NULL, NULL, NULL);

    VernPixels pixels = VernDCGetPixels(dc);
    printf("P6\n%d %d\n255\n", pixels.width, pixels.height);
    fwrite(pixels.bits, pixels.rowBytes, pixels.height, stdout);

    VernDCDestroy(dc);
    PDPageRelease(page);
    PDDocClose(doc);
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    volatile int status = 0;
    KSPathName volatile path = NULL;

    KS_TRY {
        KSInitialize();
        SetUpNotifications();
        RegisterFontServers();
        PDInitialize();
        path = KSPathFromPlatformPath(argv[1]);
        drawFirstPage(path);
    }
    KS_CATCH {
        fprintf(stderr, "%s: error 0x%08X\n", argv[1], KSGetExceptionErrorCode());
        status = 1;
    }
    KS_END_TRY

    if (path) KSFileSysReleasePathName(NULL, path);
    PDShutdown(); /* which closes whatever an error left open */
    OvoFinalize();
    KSShutdown();
    return status;
}
