/*
 * Writes rendered pixels to disk as PNG or PPM, the format having been chosen from the file's
 * name. Whichever writer runs answers with a bool, and savePicture turns a false one, or a failed
 * close, into a Failure after removing the file.
 */
#include "host/picture_file.h"

#include <png.h>
#include <strings.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include "host/failure.h"

namespace vern::host {
namespace {

constexpr double kInchesPerMetre = 1000 / 25.4;
// Pages are mostly flat colour, which even a low level packs well, in a fraction of the time.
constexpr int kCompressionLevel = 3;

void writeRows(png_structp png, png_infop info, const VernPixels& pixels, int dpi) {
    // PNG states density per metre: 144 dpi becomes 5669.3, stored as 5669.
    const auto density = png_uint_32(std::lround(dpi * kInchesPerMetre));
    png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
    // Each byte is stored as its difference from the one above, so flat areas turn into runs of
    // zeros.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, kCompressionLevel);
    png_write_info(png, info);
    for (int32_t row = 0; row < pixels.height; ++row) png_write_row(png, pixels.bits + size_t(row) * pixels.rowBytes);
    png_write_end(png, info);
}

bool writePNG(std::FILE* file, const VernPixels& pixels, int dpi) {
    // libpng requires that an error handler not return, so this one jumps back to the setjmp in
    // writePNG.
    const png_error_ptr giveUp = [](png_structp png, png_const_charp) { png_longjmp(png, 1); };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, giveUp, nullptr);
    png_infop info = png_create_info_struct(png);
    // Volatile, because a plain local changed after setjmp has no dependable value after the jump.
    volatile bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        writeRows(png, info, pixels, dpi);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
    const char* extension = std::strrchr(path.c_str(), '.');
    if (extension && strcasecmp(extension, ".png") == 0) return PictureFormat::PNG;
    if (extension && strcasecmp(extension, ".ppm") == 0) return PictureFormat::PPM;
    return std::nullopt;
}

// A surface's rows are not padded, so its memory is the body of the file as it stands.
bool writePPM(std::FILE* file, const VernPixels& pixels) {
    return std::fprintf(file, "P6\n%d %d\n255\n", pixels.width, pixels.height) > 0 &&
           std::fwrite(pixels.bits, pixels.rowBytes, pixels.height, file) == size_t(pixels.height);
}

void savePicture(const std::string& path, PictureFormat format, const VernPixels& pixels, int dpi) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw outputNotWritten(path, errno);

    const bool written = format == PictureFormat::PNG ? writePNG(file, pixels, dpi) : writePPM(file, pixels);
    // The close comes first in the condition, so the file is closed even when writing failed, and
    // an error in flushing the last bytes counts too.
    if (std::fclose(file) == 0 && written) return;
    // Made before the removal, which may change errno.
    const Failure failure = outputNotWritten(path, errno);
    std::remove(path.c_str());
    throw failure;
}

}  // namespace vern::host
