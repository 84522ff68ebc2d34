// Every exported function, and every procedure of the records that the library hands out, called with a null pointer
// in each place: it raises the bad-argument error through a plain C host's frame, or does what its header gives null
// to mean. Each call runs in a child process, so that a crash names its function and the sweep goes on.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <vern/vern.h>

#include "tests/common/document_fixture.h"

extern "C" int callUnderHostFrame(void (*body)(void*), void* data, KSErrorCode* code);

namespace vern::test {
namespace {

// What stands in for each argument that is not the null one. Set up once, before the children are forked.
struct Goods {
    PDDoc doc;
    PDPage page;
    PDFont font;
    OvoObj object;
    KSFile file;
    KSPathName path;
    KSStm stm;
    HWND window;
    HDC dc;
    GFPort port;
    FSTextServer textServer;
    PDWordFinder finder;
    PDWord word;
    PDStyle style;
    PDTextSelect selection;
    PDFind find;
    PDContent content;
    PDThumb thumb;
    RecLst recordList;
    KSList list;
    OsPool pool;
    HFTServer hftServer;
    HFT hft;
    // The value of every number and enumerator: each call is made once with 0 and once with 1.
    int scalar;
    // What a `void*` is, where the type does not say: scratch memory, unless a case says otherwise.
    void* opaque;
};
Goods gGoods;

// Zeroed before each call; an output, a record or a string (an empty one) that the callee may use.
alignas(std::max_align_t) std::array<unsigned char, 1 << 16> gScratch;

template <class T>
concept Complete = requires {
    sizeof(T);
};

template <class F>
struct Noop;
template <class R, class... A>
struct Noop<R(A...)> {
    static R proc(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

template <class T>
T good() {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    if constexpr (std::is_same_v<T, PDDoc>)
        return gGoods.doc;
    else if constexpr (std::is_same_v<T, PDPage>)
        return gGoods.page;
    else if constexpr (std::is_same_v<T, PDFont>)
        return gGoods.font;
    else if constexpr (std::is_same_v<T, OvoObj>)
        return gGoods.object;
    else if constexpr (std::is_same_v<T, OvoDoc>)
        return PDDocGetOvoDoc(gGoods.doc);
    else if constexpr (std::is_same_v<T, KSFile>)
        return gGoods.file;
    else if constexpr (std::is_same_v<T, KSFileSys>)
        return KSGetDefaultFileSys();
    else if constexpr (std::is_same_v<T, KSPathName>)
        return gGoods.path;
    else if constexpr (std::is_same_v<T, KSStm>)
        return gGoods.stm;
    else if constexpr (std::is_same_v<T, HWND>)
        return gGoods.window;
    else if constexpr (std::is_same_v<T, HDC>)
        return gGoods.dc;
    else if constexpr (std::is_same_v<T, GFPort>)
        return gGoods.port;
    else if constexpr (std::is_same_v<T, FSTextServer>)
        return gGoods.textServer;
    else if constexpr (std::is_same_v<T, PDWordFinder>)
        return gGoods.finder;
    else if constexpr (std::is_same_v<T, PDWord>)
        return gGoods.word;
    else if constexpr (std::is_same_v<T, PDStyle>)
        return gGoods.style;
    else if constexpr (std::is_same_v<T, PDTextSelect>)
        return gGoods.selection;
    else if constexpr (std::is_same_v<T, PDFind>)
        return gGoods.find;
    else if constexpr (std::is_same_v<T, PDContent>)
        return gGoods.content;
    else if constexpr (std::is_same_v<T, PDThumb>)
        return gGoods.thumb;
    else if constexpr (std::is_same_v<T, RecLst>)
        return gGoods.recordList;
    else if constexpr (std::is_same_v<T, KSList>)
        return gGoods.list;
    else if constexpr (std::is_same_v<T, OsPool>)
        return gGoods.pool;
    else if constexpr (std::is_same_v<T, HFTServer>)
        return gGoods.hftServer;
    else if constexpr (std::is_same_v<T, HFT>)
        return gGoods.hft;
    else if constexpr (std::is_same_v<T, void*> || std::is_same_v<T, const void*>)
        return gGoods.opaque;
    else if constexpr (std::is_pointer_v<T> && std::is_function_v<Pointee>)
        return &Noop<Pointee>::proc;
    else if constexpr (std::is_pointer_v<T> && !Complete<Pointee>)
        return T{};  // a handle that only a callback sees
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(gScratch.data());
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return static_cast<T>(gGoods.scalar);
    else
        return T{};
}

template <class T>
T argument(bool null) {
    if constexpr (std::is_pointer_v<T>) {
        if (null) return nullptr;
    }
    return good<T>();
}

// One function or procedure, and the places of its pointers.
struct Swept {
    std::string name;
    std::vector<size_t> pointers;
    std::vector<size_t> optional;  // where the header gives null a meaning; not judged yet beyond not crashing
    std::function<void(size_t nullAt)> call;
    void* opaque = nullptr;  // what a `void*` is, if not scratch memory
};

template <class R, class... A, size_t... I>
Swept sweptOf(std::string name, R (*proc)(A...), std::vector<size_t> optional, std::index_sequence<I...>) {
    std::vector<size_t> pointers;
    ((std::is_pointer_v<A> ? pointers.push_back(I) : void()), ...);
    return {std::move(name), pointers, std::move(optional), [proc](size_t nullAt) {
                // Each argument is made before the call, so none of them is left behind when the call jumps out.
                std::tuple<A...> arguments{argument<A>(I == nullAt)...};
                std::apply(proc, arguments);
            }};
}

template <class R, class... A>
Swept sweptOf(std::string name, R (*proc)(A...), std::vector<size_t> optional) {
    return sweptOf(std::move(name), proc, std::move(optional), std::index_sequence_for<A...>{});
}

// A variadic function is called with its fixed arguments alone.
template <class R, class... A>
Swept sweptOf(std::string name, R (*proc)(A..., ...), std::vector<size_t> optional) {
    using Fixed = R (*)(A...);
    return sweptOf(std::move(name), reinterpret_cast<Fixed>(proc), std::move(optional));
}

#define SWEEP(name, ...) sweptOf(#name, &name, {__VA_ARGS__})

std::vector<Swept> exportedFunctions() {
    return {
        SWEEP(CStringToFixed),
        SWEEP(CStringToInt16),
        SWEEP(CStringToInt32),
        SWEEP(CStringToUns16),
        SWEEP(CStringToUns32),
        SWEEP(FixedMatrixConcat),
        SWEEP(FixedMatrixDeltaTransform),
        SWEEP(FixedMatrixEqual),
        SWEEP(FixedMatrixIdentity),
        SWEEP(FixedMatrixInvert),
        SWEEP(FixedMatrixIsIdentity),
        SWEEP(FixedMatrixIsTranslation),
        SWEEP(FixedMatrixPostScale),
        SWEEP(FixedMatrixPostTranslate),
        SWEEP(FixedMatrixRotate),
        SWEEP(FixedMatrixScale),
        SWEEP(FixedMatrixSet),
        SWEEP(FixedMatrixToFloatMatrix),
        SWEEP(FixedMatrixTransform),
        SWEEP(FixedMatrixTransformQuad),
        SWEEP(FixedMatrixTransformRect),
        SWEEP(FixedMatrixTranslate),
        SWEEP(FixedPointAdd),
        SWEEP(FixedPointDistance),
        SWEEP(FixedPointEqual),
        SWEEP(FixedPointFixedRectUnion),
        SWEEP(FixedPointInFixedQuad),
        SWEEP(FixedPointInFixedRect),
        SWEEP(FixedPointNegate),
        SWEEP(FixedPointSet),
        SWEEP(FixedPointSubtract),
        SWEEP(FixedQuadOverlap),
        SWEEP(FixedQuadRoundToEncQuad),
        SWEEP(FixedQuadRoundToQuad),
        SWEEP(FixedQuadToEnclosingRect),
        SWEEP(FixedRectAlign),
        SWEEP(FixedRectEmpty),
        SWEEP(FixedRectEqual),
        SWEEP(FixedRectInFixedRect),
        SWEEP(FixedRectInset),
        SWEEP(FixedRectIntersect),
        SWEEP(FixedRectOffset),
        SWEEP(FixedRectOverlap),
        SWEEP(FixedRectRoundToRect16),
        SWEEP(FixedRectSet),
        SWEEP(FixedRectStrictlyInFixedRect),
        SWEEP(FixedRectToEncRect16),
        SWEEP(FixedRectToFixedQuad),
        SWEEP(FixedRectUnion),
        SWEEP(FixedRectUpright),
        SWEEP(FixedToCString),
        SWEEP(FloatMatrixIdentity),
        SWEEP(FloatMatrixInvert),
        SWEEP(FloatMatrixSet),
        SWEEP(FloatMatrixToFixedMatrix),
        SWEEP(InitLink),
        SWEEP(InsertLink),
        SWEEP(Int16ToCString),
        SWEEP(Int32ToCString),
        SWEEP(KSAtomExistsForString, 1),
        SWEEP(KSAtomFromString),
        SWEEP(KSFileAcquirePathName),
        SWEEP(KSFileClearUL),
        SWEEP(KSFileClose),
        SWEEP(KSFileCloseRemove),
        SWEEP(KSFileFlush),
        SWEEP(KSFileFromMDFile),
        SWEEP(KSFileGetEOF),
        SWEEP(KSFileGetFileSys),
        SWEEP(KSFileGetFlags),
        SWEEP(KSFileGetMDFile, 0),
        SWEEP(KSFileGetPos),
        SWEEP(KSFileIsBusy),
        SWEEP(KSFileIsSame, 0),
        SWEEP(KSFileMReadRequest),
        SWEEP(KSFilePushData),
        SWEEP(KSFileRaiseIfBusy),
        SWEEP(KSFileRead),
        SWEEP(KSFileReadA),
        SWEEP(KSFileRegisterFileSys),
        SWEEP(KSFileRegisterYieldNotifyProc),
        SWEEP(KSFileRename),
        SWEEP(KSFileReopen),
        SWEEP(KSFileReopen_OLD),
        SWEEP(KSFileSetEOF),
        SWEEP(KSFileSetPos),
        SWEEP(KSFileStmRdOpen),
        SWEEP(KSFileStmWrOpen),
        SWEEP(KSFileStopIO),
        SWEEP(KSFileSysCopyPathName),
        SWEEP(KSFileSysDIPathFromPath),
        SWEEP(KSFileSysFileIsOpen),
        SWEEP(KSFileSysFlushVolume),
        SWEEP(KSFileSysGetName),
        SWEEP(KSFileSysGetNameFromPath),
        SWEEP(KSFileSysGetStorageFreeSpace),
        SWEEP(KSFileSysGetTempPathName, 1),
        SWEEP(KSFileSysOpenFile, 3),
        SWEEP(KSFileSysPathFromDIPath),
        SWEEP(KSFileSysReleasePathName),
        SWEEP(KSFileSysRemove),
        SWEEP(KSFileUnregisterYieldNotifyProc),
        SWEEP(KSFileWrite),
        SWEEP(KSFileWriteA),
        SWEEP(KSGetErrorString, 1),
        SWEEP(KSGetTime),
        SWEEP(KSListCount),
        SWEEP(KSListDestroy),
        SWEEP(KSListEnum),
        SWEEP(KSListGetNth),
        SWEEP(KSListIndexOf),
        SWEEP(KSListInsert),
        SWEEP(KSListRemove),
        SWEEP(KSListSort),
        SWEEP(KSMemStmRdOpen),
        SWEEP(KSPathFromPlatformPath),
        SWEEP(KSProcStmRdOpen),
        SWEEP(KSProcStmWrOpen),
        SWEEP(KSPushExceptionFrame),
        SWEEP(KSRegisterErrorString),
        SWEEP(KSRegisterErrorStringProc),
        SWEEP(KSScanInt32),
        SWEEP(KSSetTopHandler),
        SWEEP(KSStmClose),
        SWEEP(KSStmClose2),
        SWEEP(KSStmDetach),
        SWEEP(KSStmFlush),
        SWEEP(KSStmGetLength),
        SWEEP(KSStmRead),
        SWEEP(KSStmSeek),
        SWEEP(KSStmTell),
        SWEEP(KSStmUnGetc),
        SWEEP(KSStmWrite),
        SWEEP(KSSureAllocstrcpy),
        SWEEP(KSSureRealloc),
        SWEEP(KSallocstrcpy),
        SWEEP(KSfree, 0),
        SWEEP(KSmemchr),
        SWEEP(KSmemclear),
        SWEEP(KSmemcmp),
        SWEEP(KSmemcpy),
        SWEEP(KSmemmove),
        SWEEP(KSmemrsubmem),
        SWEEP(KSmemset),
        SWEEP(KSmemsubmem, 2),
        SWEEP(KSrealloc, 0),
        SWEEP(KSsprintf),
        SWEEP(KSstrcasecmp),
        SWEEP(KSstrcat),
        SWEEP(KSstrchr),
        SWEEP(KSstrcmp),
        SWEEP(KSstrcpy),
        SWEEP(KSstrlen),
        SWEEP(KSstrncasecmp),
        SWEEP(KSstrncat),
        SWEEP(KSstrncmp),
        SWEEP(KSstrncpy),
        SWEEP(KSstrrchr),
        SWEEP(KSstrstr),
        SWEEP(KSuppercase),
        SWEEP(KVExtensionMgrRegisterNotification),
        SWEEP(KVExtensionMgrUnregisterNotification),
        SWEEP(LineIntersectQuad),
        SWEEP(ListDestroy, 0),
        SWEEP(ListEnum),
        SWEEP(MemRegisterClientCallback),
        SWEEP(MemUnregisterClientCallback),
        SWEEP(PCacheAddStream),
        SWEEP(PCacheEntryDestroy),
        SWEEP(PCacheEntryGetAttrs),
        SWEEP(PCacheEntryGetPathName),
        SWEEP(PCacheGetEntry),
        SWEEP(PCacheInit),
        SWEEP(PCacheIsKeyInCache),
        SWEEP(PDPageContentsDidChangeBROADCAST, 0),
        SWEEP(PDPageContentsDidChangeExBROADCAST, 0),
        SWEEP(PDDocDidChangePagesBROADCAST, 0),
        SWEEP(PointInRect16),
        SWEEP(PooledRecLstAddNew),
        SWEEP(PooledRecLstDispose),
        SWEEP(PooledRecLstRemove),
        SWEEP(QuadEqual),
        SWEEP(QuadOffset),
        SWEEP(QuadToFixedQuad),
        SWEEP(RecLstAdd, 1),
        SWEEP(RecLstAppendPtr),
        SWEEP(RecLstDispose, 0),
        SWEEP(RecLstDup),
        SWEEP(RecLstEnum),
        SWEEP(RecLstFreeItems),
        SWEEP(RecLstMoreSlots),
        SWEEP(RecLstRemove),
        SWEEP(RecLstSetSize),
        SWEEP(RecLstShrink),
        SWEEP(Rect16Empty),
        SWEEP(Rect16Equal),
        SWEEP(Rect16Intersect),
        SWEEP(Rect16Set),
        SWEEP(Rect16ToFixedRect),
        SWEEP(Rect16Union),
        SWEEP(RemoveLink),
        SWEEP(RestoreFrame),
        SWEEP(Uns16ToCString),
        SWEEP(Uns32ToCString),
        SWEEP(os_freeElement),
        SWEEP(os_freePool),
        SWEEP(os_newElement),
        SWEEP(os_newPoolElement),
        SWEEP(os_poolStatus),
        SWEEP(OvoArrayToFixedVec),
        SWEEP(OvoDecryptData),
        SWEEP(OvoDictGetInfoEntry),
        SWEEP(OvoDictGetRect),
        SWEEP(OvoDictPutRect),
        SWEEP(OvoDictSetInfoEntry),
        SWEEP(OvoDocDispose),
        SWEEP(OvoDocGetAddendaCount),
        SWEEP(OvoDocGetClientData),
        SWEEP(OvoDocGetEncryptDict),
        SWEEP(OvoDocGetID),
        SWEEP(OvoDocGetInfoDict),
        SWEEP(OvoDocGetRoot),
        SWEEP(OvoDocGetStm),
        SWEEP(OvoDocGetTempFile),
        SWEEP(OvoDocGetVersion),
        SWEEP(OvoDocIsDirty),
        SWEEP(OvoDocOpen),
        SWEEP(OvoDocSave),
        SWEEP(OvoDocSetClientData),
        SWEEP(OvoDocSetCryptData, 2),
        SWEEP(OvoDocSetDirty),
        SWEEP(OvoDocSetEncryptDict),
        SWEEP(OvoDocSetID),
        SWEEP(OvoDocSetInfoDict),
        SWEEP(OvoDocSetMinorVersion),
        SWEEP(OvoDocSetRoot),
        SWEEP(OvoDocSetStm),
        SWEEP(OvoDocWasRebuilt),
        SWEEP(OvoEncryptData),
        SWEEP(OvoInit),
        SWEEP(OvoNewArray),
        SWEEP(OvoNewBoolean),
        SWEEP(OvoNewDict),
        SWEEP(OvoNewFixed),
        SWEEP(OvoNewInteger),
        SWEEP(OvoNewName),
        SWEEP(OvoNewStream),
        SWEEP(OvoNewString, 2),
        SWEEP(OvoObjCopyMe),
        SWEEP(OvoObjCopyTree, 2),
        SWEEP(OvoObjEnum),
        SWEEP(OvoObjGetPSName),
        SWEEP(OvoObjWritePS),
        SWEEP(OvoStreamGetData),
        SWEEP(OvoStreamSetData),
        SWEEP(OvoStringValue, 1),
        SWEEP(PDSetJpeg32Handle),
        SWEEP(ExtractPathStringComponent, 1),
        SWEEP(MakeRelativePathString),
        SWEEP(PDActionGetTextSelect),
        SWEEP(PDAnnotGetColor),
        SWEEP(PDAnnotGetDate),
        SWEEP(PDAnnotGetRect),
        SWEEP(PDAnnotGetTextHilites),
        SWEEP(PDAnnotGetTextSelect),
        SWEEP(PDAnnotGetTitle, 1),
        SWEEP(PDAnnotSetColor),
        SWEEP(PDAnnotSetRect),
        SWEEP(PDAnnotSetTextHilites),
        SWEEP(PDAnnotSetTextSelect),
        SWEEP(PDBeadAcquirePage),
        SWEEP(PDBeadGetRect),
        SWEEP(PDBookmarkGetByTitle),
        SWEEP(PDBookmarkGetItemPriv),
        SWEEP(PDBookmarkGetTitle, 1),
        SWEEP(PDColorValueEqualWithin),
        SWEEP(PDDocAcquire),
        SWEEP(PDDocAcquirePage),
        SWEEP(PDDocAuthorize),
        SWEEP(PDDocCheckPermission),
        SWEEP(PDDocClearErrors),
        SWEEP(PDDocClearFlags),
        SWEEP(PDDocClose),
        SWEEP(PDDocCreateAllPageRefsToBeads),
        SWEEP(PDDocEnumFonts, 5),
        SWEEP(PDDocEnumLoadedFonts),
        SWEEP(PDDocGetAuthData),
        SWEEP(PDDocGetBookmarkRoot),
        SWEEP(PDDocGetFile),
        SWEEP(PDDocGetFileName, 1),
        SWEEP(PDDocGetFlags),
        SWEEP(PDDocGetID, 2),
        SWEEP(PDDocGetInfo),
        SWEEP(PDDocGetNewCryptHandler),
        SWEEP(PDDocGetNewSecurityData),
        SWEEP(PDDocGetNewSecurityInfo),
        SWEEP(PDDocGetNthError, 2, 3),
        SWEEP(PDDocGetNumErrors),
        SWEEP(PDDocGetNumIncrementalSaves),
        SWEEP(PDDocGetNumPages),
        SWEEP(PDDocGetNumThreads),
        SWEEP(PDDocGetOpenAction),
        SWEEP(PDDocGetOvoDoc),
        SWEEP(PDDocGetPageMode),
        SWEEP(PDDocGetPermissions),
        SWEEP(PDDocGetSecurityData),
        SWEEP(PDDocGetSerialNum),
        SWEEP(PDDocGetThread),
        SWEEP(PDDocGetThreadIndex),
        SWEEP(PDDocGetVersion),
        SWEEP(PDDocNeedUpdatePageRefsToBeads),
        SWEEP(PDDocNewSecurityData),
        SWEEP(PDDocOpen, 1, 2),
        SWEEP(PDDocOpenFromKSFile),
        SWEEP(PDDocRelease, 0),
        SWEEP(PDDocRemovePermissions),
        SWEEP(PDDocRevertSecurity),
        SWEEP(PDDocSetFlags),
        SWEEP(PDDocSetNewCryptHandler),
        SWEEP(PDDocSetNewSecurityData),
        SWEEP(PDDocSetOpenAction),
        SWEEP(PDDocSetPageMode),
        SWEEP(PDDocUpdateSecurity),
        SWEEP(PDEnumCryptHandlers),
        SWEEP(PDEnumDocs),
        SWEEP(PDFileSpecAcquireKSPath),
        SWEEP(PDFileSpecGetDIPath, 1),
        SWEEP(PDFileSpecNewFromDIPath),
        SWEEP(PDFileSpecNewFromKSPath),
        SWEEP(PDGetInfo, 2),
        SWEEP(PDGetVersion),
        SWEEP(PDLinkAnnotGetBorder),
        SWEEP(PDPageAcquireThumb),
        SWEEP(PDPageAddOvoContents),
        SWEEP(PDPageAddOvoResource),
        SWEEP(PDPageGetAnnot),
        SWEEP(PDPageGetAnnotIndex),
        SWEEP(PDPageGetBBox),
        SWEEP(PDPageGetBead),
        SWEEP(PDPageGetCropBox),
        SWEEP(PDPageGetDefaultMatrix),
        SWEEP(PDPageGetDoc),
        SWEEP(PDPageGetDuration),
        SWEEP(PDPageGetFlippedMatrix),
        SWEEP(PDPageGetHidden),
        SWEEP(PDPageGetMediaBox),
        SWEEP(PDPageGetNumAnnots),
        SWEEP(PDPageGetNumBeads),
        SWEEP(PDPageGetNumber),
        SWEEP(PDPageGetOvoObj),
        SWEEP(PDPageGetOvoResources),
        SWEEP(PDPageGetRotate),
        SWEEP(PDPageGetSize),
        SWEEP(PDPageGetTransition),
        SWEEP(PDPageHasTransition),
        SWEEP(PDPageNotifyContentsDidChange),
        SWEEP(PDPageNotifyContentsDidChangeEx),
        SWEEP(PDPageRelease, 0),
        SWEEP(PDPageRemoveAllOvoResources),
        SWEEP(PDPageRemoveOvoContents),
        SWEEP(PDPageRemoveOvoResource),
        SWEEP(PDPageSetDrawError),
        SWEEP(PDPageSetDuration),
        SWEEP(PDPageSetHidden),
        SWEEP(PDPageSetTransition),
        SWEEP(PDPageValidate),
        SWEEP(PDPrefGetColorCal),
        SWEEP(PDPrefSetColorCal),
        SWEEP(PDRegisterCryptHandler),
        SWEEP(PDRegisterFileSpecHandler),
        SWEEP(PDStringToTimeRec),
        SWEEP(PDTextAnnotGetContents),
        SWEEP(PDThreadGetInfo),
        SWEEP(PDThumbDraw),
        SWEEP(PDThumbGetPreferredColorTable),
        SWEEP(PDThumbGetSize),
        SWEEP(PDThumbRelease, 0),
        SWEEP(PDTimeRecToString),
        SWEEP(PDTransNew),
        SWEEP(PDViewDestGetAttr),
        SWEEP(PDViewDestGetPageNumber),
        SWEEP(PDViewDestResolve),
        SWEEP(PDXlateToHost),
        SWEEP(PDXlateToPDFDocEnc),
        SWEEP(FSGetFontInfo),
        SWEEP(FSTextServerCreateRaster, 0),
        SWEEP(FSTextServerDestroy, 0),
        SWEEP(FSTextServerReset),
        SWEEP(KestFSDownloadPSFont),
        SWEEP(KestFSGetEncodingAction),
        SWEEP(KestFSGetFontInfo),
        SWEEP(KestFSGetPlatformFontInfo),
        SWEEP(KestFSRgstPlatSpec),
        SWEEP(PDDocAcquireFontByIndex),
        SWEEP(PDFontAcquireEncodingArray, 0),
        SWEEP(PDFontAcquireXlateTable, 0),
        SWEEP(PDFontBuildXlateForFontServer, 3),
        SWEEP(PDFontClearRef),
        SWEEP(PDFontEncodingArrayRelease),
        SWEEP(PDFontExtractEmbeddedFont),
        SWEEP(PDFontGetAlias),
        SWEEP(PDFontGetAscent),
        SWEEP(PDFontGetAvgWidth),
        SWEEP(PDFontGetBBox),
        SWEEP(PDFontGetBaseName),
        SWEEP(PDFontGetCapHeight),
        SWEEP(PDFontGetCharSet),
        SWEEP(PDFontGetClientData),
        SWEEP(PDFontGetDescent),
        SWEEP(PDFontGetDoc),
        SWEEP(PDFontGetEncodingIndex),
        SWEEP(PDFontGetFlags),
        SWEEP(PDFontGetFontMatrix),
        SWEEP(PDFontGetIndex),
        SWEEP(PDFontGetItalicAngle),
        SWEEP(PDFontGetLeading),
        SWEEP(PDFontGetMaxWidth),
        SWEEP(PDFontGetMetrics),
        SWEEP(PDFontGetMissingWidth),
        SWEEP(PDFontGetName),
        SWEEP(PDFontGetNameAtom),
        SWEEP(PDFontGetOvoObj, 0),
        SWEEP(PDFontGetRef),
        SWEEP(PDFontGetStemH),
        SWEEP(PDFontGetStemV),
        SWEEP(PDFontGetStyle),
        SWEEP(PDFontGetSubtype),
        SWEEP(PDFontGetUsePDFDocEncoding),
        SWEEP(PDFontGetWantsXShow),
        SWEEP(PDFontGetWidths),
        SWEEP(PDFontGetXHeight),
        SWEEP(PDFontGetXlate),
        SWEEP(PDFontHaveRef),
        SWEEP(PDFontIsEmbedded),
        SWEEP(PDFontIsSubset),
        SWEEP(PDFontLogUnableToXlateError),
        SWEEP(PDFontNotFound),
        SWEEP(PDFontRelease, 0),
        SWEEP(PDFontSetAlias),
        SWEEP(PDFontSetClientData),
        SWEEP(PDFontSetMetrics),
        SWEEP(PDFontSetRef),
        SWEEP(PDFontSetUsePDFDocEncoding),
        SWEEP(PDFontSetWantsXShow),
        SWEEP(PDFontSetXlate),
        SWEEP(PDFontWasExtracted),
        SWEEP(PDFontXlateOkay),
        SWEEP(PDFontXlateString),
        SWEEP(PDFontXlateStringToPDFDocEnc),
        SWEEP(PDFontXlateTableRelease),
        SWEEP(PDFontXlateWidths),
        SWEEP(PDFontXlateWidthsToPDFDocEnc),
        SWEEP(PrinterFontEnum),
        SWEEP(PrinterFontFamilyEnum),
        SWEEP(TrueTypeFontEnum, 3),
        SWEEP(TrueTypeFontFamilyEnum),
        SWEEP(WFBeginFontDownloading),
        SWEEP(WFDontDownloadPSFont),
        SWEEP(WFDownloadPostScriptFont),
        SWEEP(WFDownloadedFontAdd),
        SWEEP(WFFontShouldNotBeDownloaded),
        SWEEP(WFGetDriverInfo, 1),
        SWEEP(WFGetEncodingType),
        SWEEP(WFGetPrivateProfileInt),
        SWEEP(WFGetPrivateProfilePath),
        SWEEP(WFGetPrivateProfileString, 1),
        SWEEP(WFGetRFXFontCharacteristics),
        SWEEP(WFGetRFXVersion),
        SWEEP(WFGetSubstitutedFont),
        SWEEP(WFHasFontBeenDownloaded),
        SWEEP(WFResetPDDocWithFontTable),
        SWEEP(WFSetDriverInfo),
        SWEEP(PDBitmapSectionCreateFromContent),
        SWEEP(PDBitmapSectionDestroy),
        SWEEP(PDBitmapSectionDrawToPort),
        SWEEP(PDCharProcEnum),
        SWEEP(PDCharProcGetOvoObj),
        SWEEP(PDContentDraw),
        SWEEP(PDContentDrawForXObject),
        SWEEP(PDContentGetNumXObjects),
        SWEEP(PDContentGetTextRectsForFont, 2),
        SWEEP(PDContentGetXObjectRect),
        SWEEP(PDContentGetXObjectRects, 1),
        SWEEP(PDContentRelease),
        SWEEP(PDContentResetDrawing),
        SWEEP(PDContentWasCancelled),
        SWEEP(PDContentWasDrawn),
        SWEEP(PDDrawOvoObjToWindow),
        SWEEP(PDFontEnumCharProcs),
        SWEEP(PDFormEnumPaintProc),
        SWEEP(PDFormEnumResources),
        SWEEP(PDFormGetBBox),
        SWEEP(PDFormGetFormType),
        SWEEP(PDFormGetMatrix),
        SWEEP(PDFormGetXUIDOvoObj),
        SWEEP(PDGraphicGetBBox),
        SWEEP(PDGraphicGetCurrentMatrix),
        SWEEP(PDGraphicGetState),
        SWEEP(PDImageColorSpaceGetIndexLookup),
        SWEEP(PDImageGetAttrs),
        SWEEP(PDInlineImageColorSpaceGetIndexLookup),
        SWEEP(PDInlineImageGetAttrs),
        SWEEP(PDInlineImageGetData),
        SWEEP(PDOvoObjDraw),
        SWEEP(PDPageAcquireContent),
        SWEEP(PDPageCacheDoSomething, 0),
        SWEEP(PDPageCacheDrawPage),
        SWEEP(PDPageCacheFlushDoc),
        SWEEP(PDPageCacheFlushPage),
        SWEEP(PDPageCacheInitialize, 2),
        SWEEP(PDPageCacheIsPageCached),
        SWEEP(PDPageCacheNoteRenderedPage),
        SWEEP(PDPageCacheSetDevice),
        SWEEP(PDPageDrawContents),
        SWEEP(PDPageDrawContentsToWindow, 1, 2),
        SWEEP(PDPageEmitPS),
        SWEEP(PDPageEmitPSOrient),
        SWEEP(PDPageEnumContents),
        SWEEP(PDPageEnumFonts),
        SWEEP(PDPageEnumResources),
        SWEEP(PDPageWasCancelled),
        SWEEP(PDPathEnum),
        SWEEP(PDPathGetPaintOp),
        SWEEP(PDTextEnum),
        SWEEP(PDTextGetState),
        SWEEP(PDXObjectEnumFilters),
        SWEEP(PDXObjectGetData),
        SWEEP(PDXObjectGetDataLength),
        SWEEP(PDXObjectGetOvoObj),
        SWEEP(PDXObjectGetSubtype),
        SWEEP(PDDocCreateTextSelect),
        SWEEP(PDDocCreateWordFinder),
        SWEEP(PDDocGetWordFinder),
        SWEEP(PDDocVerifyWordFinder),
        SWEEP(PDFindCreate),
        SWEEP(PDFindDestroy),
        SWEEP(PDFindGetDoc),
        SWEEP(PDFindGetPage, 0),
        SWEEP(PDFindSetPage, 0),
        SWEEP(PDFindText),
        SWEEP(PDPageHasTextAnnot),
        SWEEP(PDStyleGetColor),
        SWEEP(PDStyleGetFont),
        SWEEP(PDStyleGetFontSize),
        SWEEP(PDTextSelectCopyRTFBegin),
        SWEEP(PDTextSelectCopyRTFCollect),
        SWEEP(PDTextSelectCopyRTFCopy),
        SWEEP(PDTextSelectCopyRTFEnd),
        SWEEP(PDTextSelectCreatePageHilite),
        SWEEP(PDTextSelectCreateRanges),
        SWEEP(PDTextSelectCreateWordHilite),
        SWEEP(PDTextSelectDestroy, 0),
        SWEEP(PDTextSelectEnumQuads),
        SWEEP(PDTextSelectEnumText),
        SWEEP(PDTextSelectExtend),
        SWEEP(PDTextSelectGetBoundingRect, 0, 1),
        SWEEP(PDTextSelectGetDoc),
        SWEEP(PDTextSelectGetFlags),
        SWEEP(PDTextSelectGetHiliteList, 1),
        SWEEP(PDTextSelectGetNext),
        SWEEP(PDTextSelectGetPage),
        SWEEP(PDTextSelectGetRange),
        SWEEP(PDTextSelectGetRangeCount),
        SWEEP(PDTextSelectGetTextSelectForPage),
        SWEEP(PDTextSelectHitListCreate, 0),
        SWEEP(PDTextSelectHitListDestroy),
        SWEEP(PDTextSelectRangeConvertSorted),
        SWEEP(PDTextSelectSetFlags),
        SWEEP(PDWordFilterString),
        SWEEP(PDWordFilterWord),
        SWEEP(PDWordFinderAcquireWordList, 3, 4),
        SWEEP(PDWordFinderCacheWord),
        SWEEP(PDWordFinderDestroy, 0),
        SWEEP(PDWordFinderEnumWords),
        SWEEP(PDWordFinderFindPoint),
        SWEEP(PDWordFinderGetCachedPgNum),
        SWEEP(PDWordFinderGetLatestAlgVersion),
        SWEEP(PDWordFinderGetNextWord),
        SWEEP(PDWordFinderGetNthWord),
        SWEEP(PDWordFinderGetOffset),
        SWEEP(PDWordFinderGetReadingWord),
        SWEEP(PDWordFinderGetReadingWordIndex),
        SWEEP(PDWordFinderGetSortedWord),
        SWEEP(PDWordFinderGetSortedWordIndex),
        SWEEP(PDWordFinderGetWordIndex),
        SWEEP(PDWordFinderReleaseWordList, 0),
        SWEEP(PDWordGetAttr),
        SWEEP(PDWordGetCharDelta),
        SWEEP(PDWordGetCharOffset),
        SWEEP(PDWordGetCharacterTypes),
        SWEEP(PDWordGetLength),
        SWEEP(PDWordGetNthBBox),
        SWEEP(PDWordGetNthCharStyle),
        SWEEP(PDWordGetNthQuad),
        SWEEP(PDWordGetNumBBox),
        SWEEP(PDWordGetNumQuads),
        SWEEP(PDWordGetString),
        SWEEP(PDWordGetStyleTransition),
        SWEEP(PDWordGetStyles),
        SWEEP(PDWordIsLastWordOnLine),
        SWEEP(PDWordIsRotated),
        SWEEP(PDWordNormalizeNthBBox),
        SWEEP(PDWordSplitString),
        SWEEP(HFTDestroy, 0),
        SWEEP(HFTEntryIsReplaceable),
        SWEEP(HFTGetReplacedEntry),
        SWEEP(HFTNew),
        SWEEP(HFTReplaceEntry),
        SWEEP(HFTSelectorIsValid),
        SWEEP(HFTServerDestroy, 0),
        SWEEP(HFTServerGetHFT),
        SWEEP(HFTServerGetName, 0),
        SWEEP(HFTServerNew),
        SWEEP(KSCallbackCreate),
        SWEEP(KSCallbackDestroy),
        SWEEP(KSEnumExtensionHandlers),
        SWEEP(KSEnumExtensions),
        SWEEP(KSExtensionGetUIName),
        SWEEP(KSExtensionMgrInitAllExtensions),
        SWEEP(KSExtensionMgrUnloadAllExtensions),
        SWEEP(KSExtensionNew),
        SWEEP(KSExtensionSetName),
        SWEEP(KSExtensionUnload),
        SWEEP(KSHFTClientCStringToFixed),
        SWEEP(KSHFTClientFixedToCString),
        SWEEP(KSRegisterExtensionHandlerByName),
    };
}

// The procedures of the records that a host gets from the library, found through the record itself.
std::vector<Swept> recordSlots() {
    const KSFileSys fileSys = KSGetDefaultFileSys();
    const FSTextServer server = gGoods.textServer;
    std::vector<Swept> slots = {
        sweptOf("KSFileSysRec.open", fileSys->open, {}),
        sweptOf("KSFileSysRec.close", fileSys->close, {}),
        sweptOf("KSFileSysRec.flush", fileSys->flush, {}),
        sweptOf("KSFileSysRec.setPos", fileSys->setPos, {}),
        sweptOf("KSFileSysRec.getPos", fileSys->getPos, {}),
        sweptOf("KSFileSysRec.setEOF", fileSys->setEOF, {}),
        sweptOf("KSFileSysRec.getEOF", fileSys->getEOF, {}),
        sweptOf("KSFileSysRec.read", fileSys->read, {}),
        sweptOf("KSFileSysRec.write", fileSys->write, {}),
        sweptOf("KSFileSysRec.remove", fileSys->remove, {}),
        sweptOf("KSFileSysRec.rename", fileSys->rename, {}),
        sweptOf("KSFileSysRec.isSameFile", fileSys->isSameFile, {}),
        sweptOf("KSFileSysRec.getNameFromPath", fileSys->getNameFromPath, {}),
        sweptOf("KSFileSysRec.getTempPathName", fileSys->getTempPathName, {0}),
        sweptOf("KSFileSysRec.copyPathName", fileSys->copyPathName, {0}),
        sweptOf("KSFileSysRec.diPathFromPath", fileSys->diPathFromPath, {1}),
        sweptOf("KSFileSysRec.pathFromDIPath", fileSys->pathFromDIPath, {1}),
        sweptOf("KSFileSysRec.releasePathName", fileSys->releasePathName, {0}),
        sweptOf("KSFileSysRec.getStorageFreeSpace", fileSys->getStorageFreeSpace, {}),
    };
    // The file system's handle of an open file is its `void*`.
    KSMDFile mdFile = nullptr;
    KSFileGetMDFile(gGoods.file, &mdFile, nullptr);
    for (Swept& slot : slots) slot.opaque = mdFile;
    slots.insert(slots.end(), {
                                  sweptOf("FSTextServerRec.showString", server->showString, {10, 15}),
                                  sweptOf("FSTextServerRec.showToBitmap", server->showToBitmap, {13}),
                                  sweptOf("FSTextServerRec.getOutline", server->getOutline, {}),
                                  sweptOf("FSTextServerRec.fillRect", server->fillRect, {}),
                                  sweptOf("FSTextServerRec.getKind", server->getKind, {}),
                              });
    return slots;
}

enum class Ending : int { Crashed, Returned, Raised };

struct Outcome {
    Ending ending;
    KSErrorCode code;
};

void runCall(void* call) { (*static_cast<const std::function<void()>*>(call))(); }

// Runs the call in a child under a C host's frame. A child that dies, or that takes longer than a few seconds,
// crashed.
Outcome isolated(const std::function<void()>& call) {
    static auto* const shared = static_cast<Outcome*>(
        mmap(nullptr, sizeof(Outcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *shared = {Ending::Crashed, 0};
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        KSErrorCode code = 0;
        const bool returned = callUnderHostFrame(runCall, const_cast<std::function<void()>*>(&call), &code);
        *shared = {returned ? Ending::Returned : Ending::Raised, code};
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return *shared;
}

class NullArguments : public DocumentFixture {
protected:
    NullArguments() {
        const std::string bytes = PdfBuilder::onePage("BT /F 12 Tf 5 60 Td (Null pointers) Tj ET",
                                                      "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont "
                                                      "/Helvetica >> >>")
                                      .finish();
        gGoods.doc = open(bytes);
        gGoods.page = PDDocAcquirePage(gGoods.doc, 0);
        gGoods.object = PDPageGetOvoObj(gGoods.page);
        gGoods.path = KSFileSysGetTempPathName(KSGetDefaultFileSys(), nullptr);
        KSFileSysOpenFile(nullptr, gGoods.path, KSFileModeWrite, &gGoods.file);
        gGoods.stm = KSMemStmRdOpen(kStreamBytes, sizeof kStreamBytes - 1);
        gGoods.window = VernWindowCreate(64, 64);
        gGoods.dc = VernDCCreate(64, 64);
        gGoods.port = GFNewDCPort(gGoods.dc, nullptr);
        gGoods.textServer = FSTextServerCreateRaster(gGoods.dc);
        gGoods.finder = PDDocCreateWordFinder(gGoods.doc, nullptr, nullptr, nullptr, 0, 0, nullptr);
        PDWord* sorted = nullptr;
        int32_t count = 0;
        PDWordFinderAcquireWordList(gGoods.finder, 0, &gGoods.word, &sorted, nullptr, &count);
        gGoods.style = PDWordGetStyles(gGoods.finder, gGoods.word);
        gGoods.font = PDStyleGetFont(gGoods.style);
        gGoods.selection = PDDocCreateTextSelect(gGoods.doc, 0, nullptr);
        gGoods.find = PDFindCreate(gGoods.doc);
        gGoods.content = PDPageAcquireContent(gGoods.page);
        gGoods.thumb = PDPageAcquireThumb(gGoods.page);
        gGoods.recordList = NewRecLst(8);
        gGoods.list = KSListNew(4);
        KSListInsert(gGoods.list, 0, gScratch.data());
        gGoods.pool = os_newPool(16, 4, 16, 2, 0);
        gGoods.hftServer = HFTServerNew("NullSweep", nullptr, nullptr, nullptr);
        gGoods.hft = HFTNew(gGoods.hftServer, 4);
    }

    ~NullArguments() override {
        HFTDestroy(gGoods.hft);
        HFTServerDestroy(gGoods.hftServer);
        os_freePool(gGoods.pool);
        KSListDestroy(gGoods.list);
        RecLstDispose(gGoods.recordList);
        PDThumbRelease(gGoods.thumb);
        PDContentRelease(gGoods.content);
        PDFindDestroy(gGoods.find);
        PDTextSelectDestroy(gGoods.selection);
        PDWordFinderReleaseWordList(gGoods.finder);
        PDWordFinderDestroy(gGoods.finder);
        FSTextServerDestroy(gGoods.textServer);
        GFDisposePort(gGoods.port);
        VernDCDestroy(gGoods.dc);
        VernWindowDestroy(gGoods.window);
        KSStmClose(gGoods.stm);
        KSFileCloseRemove(gGoods.file);
        KSFileSysReleasePathName(KSGetDefaultFileSys(), gGoods.path);
        PDPageRelease(gGoods.page);
    }

    // Calls each with null in each place, with numbers of 0 and then 1. `crashed` collects those that did.
    static void sweep(const std::vector<Swept>& table, int& pointers, std::set<std::string>& crashed) {
        for (const Swept& swept : table) {
            pointers += int(swept.pointers.size());
            for (const size_t nullAt : swept.pointers) {
                for (const int scalar : {0, 1}) {
                    gGoods.scalar = scalar;
                    gGoods.opaque = swept.opaque ? swept.opaque : gScratch.data();
                    gScratch.fill(0);
                    if (isolated([&] { swept.call(nullAt); }).ending == Ending::Crashed) {
                        crashed.insert(swept.name + " #" + std::to_string(nullAt));
                    }
                }
            }
        }
    }

    static constexpr char kStreamBytes[] = "a few bytes to read";
};

TEST_F(NullArguments, NoFunctionOrProcedureCrashes) {
    int pointers = 0;
    std::set<std::string> crashed;
    const std::vector<Swept> functions = exportedFunctions();
    sweep(functions, pointers, crashed);
    const std::vector<Swept> slots = recordSlots();
    sweep(slots, pointers, crashed);
    EXPECT_GT(functions.size(), 600u);
    EXPECT_GT(pointers, 1000);
    for (const std::string& call : crashed) ADD_FAILURE() << call << " crashed";
}

}  // namespace
}  // namespace vern::test
