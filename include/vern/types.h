/* The scalar types, handles and linkage macros that all of the interface shares. */
#ifndef VERN_TYPES_H
#define VERN_TYPES_H

#include <stddef.h>
#include <stdint.h>

#define VERN_API __attribute__((visibility("default")))
#define VERN_NORETURN __attribute__((noreturn))

#ifdef __cplusplus
#define VERN_BEGIN_C extern "C" {
#define VERN_END_C }
#else
#define VERN_BEGIN_C
#define VERN_END_C
#endif

/* A truth value: 0 is false, anything else true. */
typedef uint16_t KSBool;

/* Severity in bits 28-31, the system that raised it in bits 16-23, its number there in bits 0-15. See errors.h. */
typedef uint32_t KSErrorCode;

/* The number of an interned string. Equal strings have equal atoms. */
typedef uint16_t KSAtom;
#define KSAtomNull ((KSAtom)0xFFFF)

/* A signed 16.16 number. Its two extreme values stand for the infinities, where sums and products saturate. */
typedef int32_t Fixed;

/* A signed 2.30 number. */
typedef int32_t Frac;

/* Any procedure. It is cast back to its own type to be called. */
typedef void (*KSProc)(void);

/* A PDF object. Passed by value; its two words mean something only to the object system. */
typedef struct OvoObj {
    uint32_t tag;
    uint32_t body;
} OvoObj;

/* Handles of the document model that are PDF objects themselves. */
typedef OvoObj PDAction, PDAnnot, PDBead, PDBookmark, PDFileSpec, PDThread, PDTrans, PDViewDest;

/* Opaque handles, each described in the header of its layer. */
typedef struct KSFileRec* KSFile;
typedef struct KSFileSysRec* KSFileSys;
typedef struct KSPathNameRec* KSPathName;
typedef struct KSStmRec* KSStm;
typedef struct OvoDocRec* OvoDoc;
typedef struct PDDocRec* PDDoc;
typedef struct PDPageRec* PDPage;
typedef struct PDThumbRec* PDThumb;
typedef struct PDFontRec* PDFont;
typedef struct PDContentRec* PDContent;
typedef struct PDWordFinderRec* PDWordFinder;
typedef struct PDWordRec* PDWord;
typedef struct PDStyleRec* PDStyle;
typedef struct PDTextSelectRec* PDTextSelect;
typedef struct PDFindRec* PDFind;
typedef struct KSExtensionRec* KSExtension;
typedef struct VernWindowRec* HWND;
typedef struct VernDCRec* HDC;
typedef struct GFPortRec* GFPort;

#endif
