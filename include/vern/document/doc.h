/* Open documents. A document lives while it, or one of its pages, fonts or thumbnails, is held. */
#ifndef VERN_DOCUMENT_DOC_H
#define VERN_DOCUMENT_DOC_H

#include <vern/types.h>

VERN_BEGIN_C

/* ---- Opening and closing ---- */

/* Called when an encrypted document does not open without a password. It obtains one, tries it with PDDocAuthorize,
 * and answers whether the document may be opened. */
typedef KSBool (*PDAuthProc)(PDDoc doc);

/* Opens a document, or acquires it if that file is open already; the caller closes it. `fileSys` and `authProc` may be
 * null. Raises the file system's error, or one for a file that is no PDF, is damaged (unless `repair` is set and the
 * repair succeeds), is not authorised or has over 32,000 pages. A progressive file raises the busy error until enough
 * of it has arrived: open it with KSFileSysOpenFile, and repeat PDDocOpenFromKSFile. */
VERN_API PDDoc PDDocOpen(KSPathName path, KSFileSys fileSys, PDAuthProc authProc, KSBool repair);
/* The same for an open file, which stays the caller's and must outlive the document. */
VERN_API PDDoc PDDocOpenFromKSFile(KSFile file, PDAuthProc authProc, KSBool repair);

/* Holds the document once more, and answers how often it is now held. */
VERN_API int32_t PDDocAcquire(PDDoc doc);
/* Both undo one open or one PDDocAcquire. Null is ignored. */
VERN_API void PDDocRelease(PDDoc doc);
VERN_API void PDDocClose(PDDoc doc);

/* ---- What it is ---- */

/* Its objects and its file. Both stay the document's. */
VERN_API OvoDoc PDDocGetOvoDoc(PDDoc doc);
VERN_API KSFile PDDocGetFile(PDDoc doc);
/* A number that no other document of this process has. */
VERN_API uint32_t PDDocGetSerialNum(PDDoc doc);
/* The number of pages. */
VERN_API int32_t PDDocGetNumPages(PDDoc doc);
/* The version in the file's header. */
VERN_API void PDDocGetVersion(PDDoc doc, uint16_t* major, uint16_t* minor);
/* The number of cross-reference sections in the file. */
VERN_API int32_t PDDocGetNumIncrementalSaves(PDDoc doc);
/* Copies as much of the file's name as fits beside a terminator, and answers that length. A null buffer asks for the
 * whole length. */
VERN_API int32_t PDDocGetFileName(PDDoc doc, char* buffer, int32_t size);
/* PDGetInfo on the document's information dictionary. */
VERN_API int32_t PDDocGetInfo(PDDoc doc, const char* key, char* buffer, int32_t size);
/* Copies up to `size` bytes of element 0 or 1 of the file identifier, unterminated, and answers its whole length; 0 if
 * there is no such element. The buffer may be null. Raises for a negative `element`, and for a buffer without room. */
VERN_API int32_t PDDocGetID(PDDoc doc, int32_t element, uint8_t* buffer, int32_t size);

enum {
    kPDDocNeedsSave = 0x001,
    kPDDocRequiresFullSave = 0x002,
    kPDDocIsModified = 0x004,
    kPDDocDeleteOnClose = 0x008, /* if PDDocOpen opened the file */
    kPDDocWasRepaired = 0x010,
    kPDDocNewMajorVersion = 0x020, /* above 1 */
    kPDDocNewMinorVersion = 0x040, /* 1.2 or a later 1.x */
    kPDDocOldVersion = 0x080,      /* below 1.1 */
    kPDDocHostFlag1 = 0x100,       /* these two are only kept */
    kPDDocHostFlag2 = 0x200
};

/* The flags. NeedsSave and IsModified both tell that an object has changed. */
VERN_API uint32_t PDDocGetFlags(PDDoc doc);
/* Sets NeedsSave, RequiresFullSave (which implies it), DeleteOnClose and the host's flags; ignores the others. */
VERN_API void PDDocSetFlags(PDDoc doc, uint32_t flags);
/* Clears NeedsSave, DeleteOnClose and the host's flags; ignores the others. */
VERN_API void PDDocClearFlags(PDDoc doc, uint32_t flags);

/* ---- How it opens. Setting either needs the permission to edit. ---- */

typedef uint32_t PDPageMode;
enum { kPDDontCare = 0, kPDUseNone = 1, kPDUseThumbs = 2, kPDUseBookmarks = 3, kPDFullScreen = 4 };

/* What is shown beside the page. kPDDontCare stands for no entry; a mode beyond these is ignored. */
VERN_API PDPageMode PDDocGetPageMode(PDDoc doc);
VERN_API void PDDocSetPageMode(PDDoc doc, PDPageMode mode);
/* What is done on opening; the null object for nothing. */
VERN_API PDAction PDDocGetOpenAction(PDDoc doc);
VERN_API void PDDocSetOpenAction(PDDoc doc, PDAction action);

/* ---- Its fonts ---- */

/* Any of the procedures may be null. */
typedef struct PDProgressMonitor {
    uint32_t size;
    void (*begin)(void* clientData);
    void (*end)(void* clientData);
    void (*setDuration)(int32_t count, void* clientData);
    void (*setValue)(int32_t value, void* clientData);
} PDProgressMonitor;

/* In a range of pages: a last page that means the document's last, and a first page that means all of them. */
enum { kPDLastPage = -2, kPDAllPages = -3 };

/* Answers false to stop. The font stays the document's; `reserved` is null. */
typedef KSBool (*PDFontEnumProc)(PDFont font, void* reserved, void* clientData);

/* Calls `proc` once for each font in the resources of a range of pages. `monitor` may be null, and is not used for a
 * single page. Raises for a range outside the document, and for a font that cannot be read. */
VERN_API void PDDocEnumFonts(PDDoc doc, int32_t firstPage, int32_t lastPage, PDFontEnumProc proc, void* clientData,
                             const PDProgressMonitor* monitor, void* monitorData);
/* Calls `proc` for each font that has been met so far. */
VERN_API void PDDocEnumLoadedFonts(PDDoc doc, PDFontEnumProc proc, void* clientData);

/* ---- Its log of problems that did not stop the work ---- */

/* The number of entries. The log takes no more once it has three. */
VERN_API int32_t PDDocGetNumErrors(PDDoc doc);
/* Stores an entry's code and as much of its message, often a name, as fits; answers the message's whole length.
 * `code` and `buffer` may be null. Raises for an entry that is not there. */
VERN_API int32_t PDDocGetNthError(PDDoc doc, int32_t index, KSErrorCode* code, char* buffer, int32_t size);
/* Empties the log, and the entries beyond it. */
VERN_API void PDDocClearErrors(PDDoc doc);
/* The problems that came after the log was full, in the order they came, which the library keeps apart (a few dozen
 * at most) until the log is emptied: a host that empties the log after each page and reads these too hears of every
 * problem of that page. They are read as the log's entries are, and raise likewise. */
VERN_API int32_t VernDocGetNumMoreErrors(PDDoc doc);
VERN_API int32_t VernDocGetNthMoreError(PDDoc doc, int32_t index, KSErrorCode* code, char* buffer, int32_t size);

VERN_END_C

#endif
