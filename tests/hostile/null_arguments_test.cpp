// Every exported function, and every procedure of the records that the library hands out, called with a null pointer
// in each place: it raises the bad-argument error through a plain C host's frame, or does what its header gives null
// to mean. Each call runs in a child process, so that a crash names its function and the sweep goes on.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <vern/vern.h>

#include "tests/common/document_fixture.h"
#include "tests/common/scratch_directory.h"
#include "tests/hostile/exported_names.h"

// Defined in host_frame.c, in plain C, so that a raise leaves the call by longjmp to a frame that
// is not C++. No header declares it, and C linkage does not carry the parameter types, so a change
// to the signature there must be repeated here by hand; the linker would not notice a difference.
extern "C" int callUnderHostFrame(void (*body)(void*), void* data, KSErrorCode* code);

namespace vern::test {
namespace {

// What stands in for each argument that is not the null one. Set up once, before the children are forked.
struct Goods {
    // Comes from the fixture's open(), and is the document that the page, the word finder, the
    // selection and the search below are made from. good() also derives an OvoDoc from it at each
    // use, so there is no field for one.
    PDDoc doc;
    PDPage page;
    PDFont font;
    OvoObj object;  // a page
    // The page's CropBox array. OvoObj is one type for every kind of object, so good() cannot
    // choose an array by type; a row asks for this one with on(&Goods::array).
    OvoObj array;
    // The page's Contents stream, chosen by a row with on(&Goods::stream) for the same reason as
    // the array above.
    OvoObj stream;
    // A temporary file held open for writing from the fixture's constructor to its destructor.
    // recordSlots also takes the file system's own handle out of it.
    KSFile file;
    KSPathName path;
    KSStm stm;
    HWND window;
    HDC dc;
    GFPort port;
    GFDevice device;  // a memory device
    FSTextServer textServer;
    PDWordFinder finder;
    // The first word of page 0, as PDWordFinderAcquireWordList gives it. It belongs to the list
    // that the finder holds, so it is good until the destructor releases that list.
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
    KSExtension extension;
    // The one entry that startDiskCache puts into the cache. It is set last in the constructor and
    // destroyed first in the destructor, before the cache shuts down.
    PCacheEntry cacheEntry;
    // Good only while an enumeration reports them.
    PDGraphic graphic;
    // Set by visitXObject, as graphic is by visitGraphic, and only in the child that makes the
    // call. In the parent both stay null, so a row that needs one of them must say so with
    // within().
    PDXObject xobject;
    // The value of every number and enumerator: each call is made once with 0 and once with 1.
    int scalar;
    // What a `void*` is, where the type does not say: scratch memory, unless a case says otherwise.
    void* opaque;
};
// Global because good() is a plain function template that knows nothing but the type it is asked
// for. The fixture fills it in the parent; each child inherits a copy through fork, and what a
// child assigns to it, such as the number to try, is gone when the child ends.
Goods gGoods;

// The pixels of the memory device.
std::array<uint8_t, 4 * 4 * 3> gPixels;
// Four pixels of 3 bytes make a row of 12 bytes, and four rows make 48, which is the size of
// gPixels. The bounds, the row length and the array must change together, or drawing into the
// device would run past the pixels.
GFBitmapDesc gBitmap{
    .bounds = {0, 0, 4, 4}, .bits = gPixels.data(), .rowBytes = 4 * 3, .colorKind = kGFRGB, .bitsPerPixel = 24};

// Zeroed before each call; an output, a record or a string (an empty one) that the callee may use.
alignas(std::max_align_t) std::array<unsigned char, 1 << 16> gScratch;

// Tells a pointer to a record that the headers define from a handle whose record they only
// declare. good() can hand out scratch memory for the first; for the second there is no size to go
// by, and zeroed memory would not be a real object of the library's.
template <class T>
concept Complete = requires {
    sizeof(T);
};

// Declared without a body, so that only the specialization below can be used. A callback type of
// another shape, such as a variadic one, then stops the build in place of getting a function that
// does not fit it.
template <class F>
struct Noop;
// Takes the function type apart into its answer and its parameters, from which proc gets exactly
// the signature that the callback's type asks for. No cast is needed to pass it.
template <class R, class... A>
struct Noop<R(A...)> {
    // Does nothing with its arguments and answers R{}. For a KSBool that is false, the answer with
    // which visitGraphic and visitXObject end an enumeration, so a call that gets this callback
    // does not go far into the page.
    static R proc(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// Chooses a usable value for one parameter by its type alone, at compile time. The order of the
// branches matters: the library's own handles come first, then void pointers, callbacks, handles
// without a known record, other pointers, and numbers. A handle type that moved below the general
// pointer branches would get null or scratch memory where the library expects an object that it
// made.
template <class T>
T good() {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    // A new handle type in the library needs a branch here and a field in Goods. Without them its
    // parameter falls through to the branch for undefined records and is null in every call, and
    // the sweep could then no longer tell which of two nulls the function answered to.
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
    else if constexpr (std::is_same_v<T, GFDevice*>)
        return &gGoods.device;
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
    else if constexpr (std::is_same_v<T, KSExtension>)
        return gGoods.extension;
    else if constexpr (std::is_same_v<T, PCacheEntry>)
        return gGoods.cacheEntry;
    else if constexpr (std::is_same_v<T, PDGraphic>)
        return gGoods.graphic;
    else if constexpr (std::is_same_v<T, PDXObject>)
        return gGoods.xobject;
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

// Gives the null or the good value for one parameter. sweptOf calls it once for each place, with
// `null` true for the place under test alone, so that exactly one argument of a call is the null
// being tried.
template <class T>
T argument(bool null) {
    // The null branch is compiled for pointers only, as nullptr does not convert to a number or to
    // a record passed by value. For those types the flag has no effect.
    if constexpr (std::is_pointer_v<T>) {
        if (null) return nullptr;
    }
    // Other pointers without a type of their own here all get the start of gScratch. Two outputs
    // of one call therefore share an address, and whatever is written through either is seen by
    // the one check of the scratch memory.
    return good<T>();
}

// What a null in one place is to do, as the function's header says.
enum class Null : uint8_t {
    Refused,  // raises the bad-argument error, or the code given
    Ignored,  // answers 0, false or null and writes nothing: for the functions that never raise
    Meant,    // means what the header gives it to mean: the call goes on, without the bad-argument error
};

// What a row without further marks demands in every place: the bad-argument error. A row must say
// where its header promises something else, so a new row starts out with the strictest reading.
// `code` counts for Refused alone; misdeed() does not look at it for the other two.
struct Expected {
    Null null = Null::Refused;
    KSErrorCode code = kGeneralErrorBadArgument;
};

// The elements of the page whose handles live only while an enumeration reports them.
enum class Element : uint8_t { None, Text, Path, InlineImage, Image, Form };

// One function or procedure, the places of its pointers, and what a null in each is to do.
struct Swept {
    // The function's name as it is spelled in the source, or "Record.slot" for a procedure of a
    // record. It heads the failure message, and for an export it is also compared with the
    // library's dynamic symbols.
    std::string name;
    // Places count all arguments from 0, not the pointers alone. KSListInsert takes a list, a
    // position and an item, so its pointers are {0, 2}, and ignored({2}) speaks of the item.
    std::vector<size_t> pointers;
    std::vector<Expected> nulls;  // by place
    // Makes the call with a null at `nullAt`; true when it answered 0, false or null, or answers nothing.
    std::function<bool(size_t nullAt)> call;
    // Kept as a value in the row, since a bare `void*` says nothing of what it should point to.
    // Null here means the scratch memory; sweep() makes the choice in the child just before the
    // call.
    void* opaque = nullptr;                  // what a `void*` is, if not scratch memory
    // A pointer to a member, not an object, because the rows can be built without regard to what
    // gGoods holds at that moment. sweep() reads the member when it makes the call, and puts it
    // where good() looks for an OvoObj.
    OvoObj Goods::*object = &Goods::object;  // what an OvoObj is
    // One number serves all the numeric and enumerated arguments of a call at a time. With the
    // default pair, each pointer place costs two child processes, one with 0 throughout and one
    // with 1 throughout.
    std::vector<int> scalars{0, 1};          // the numbers to try
    // None means that the call is made directly. Any other value sends it through callWithin,
    // because handles such as a path's or a form's are only valid while the callback that received
    // them runs.
    Element element = Element::None;         // whose handle the call takes, from inside the enumeration

    // A null in each of `places`, or with none given in any place, means what the header says.
    Swept meant(std::initializer_list<size_t> places = {}) && { return std::move(*this).mark({Null::Meant}, places); }
    // A null in each of `places`, or with none given in any place, is ignored.
    Swept ignored(std::initializer_list<size_t> places = {}) && {
        // Passing no code leaves Expected's default in place, which does no harm as misdeed() does
        // not read it here. The three marks can be chained: GFNewDCPort is
        // ignored({0}).meant({1}), and each mark changes only the places it names.
        return std::move(*this).mark({Null::Ignored}, places);
    }
    // A null in each of `places` raises `code` instead of the bad-argument error.
    Swept raises(KSErrorCode code, std::initializer_list<size_t> places = {}) && {
        // For KSFileRead, raises(kFileErrorInvalidFile, {0}) asks for that very code when the file
        // is null. The bad-argument error would then be reported as a misdeed, although it is the
        // right one for a row without this mark.
        return std::move(*this).mark({Null::Refused, code}, places);
    }
    // Reaches what the numbers guard: each call is made with each of these.
    Swept with(std::vector<int> numbers) && {
        // Replaces the default pair rather than adding to it. KSMemStmRdOpen, for one, takes bytes
        // and their length, and with({1}) tries it with a length of 1 alone, so that the row holds
        // no call in which there is nothing to read.
        scalars = std::move(numbers);
        return std::move(*this);
    }
    // Is called while the enumeration of the page reports `reported`, with its handle.
    Swept within(Element reported) && {
        // The element must be one that the fixture's page has. If the enumeration does not report
        // it, callWithin ends the child early and every call of the row is reported as a crash.
        element = reported;
        return std::move(*this);
    }
    // Takes one of the other objects.
    Swept on(OvoObj Goods::*goods) && {
        // Like the other marks, this works on a temporary row and hands it on by move. That lets a
        // table entry be written as one chain, and keeps a mark from being set on a row that is
        // already stored.
        object = goods;
        return std::move(*this);
    }

private:
    // The three public marks end here, so the rule that an empty list stands for every pointer
    // place is written once. A later mark overwrites an earlier one in the same place, so a mark
    // without places belongs first in a chain if others follow it.
    Swept mark(Expected expected, std::initializer_list<size_t> places) && {
        // at() throws for a place beyond the function's last argument, so a row with a mistyped
        // high number stops the sweep with an exception. A number that falls on an argument that
        // is not a pointer is accepted, but sweep() does not read that entry.
        for (const size_t place : places.size() ? std::vector<size_t>(places) : pointers) nulls.at(place) = expected;
        return std::move(*this);
    }
};

// Whether an answer is 0, false or null. A record with padding cannot be told, and counts as 0.
template <class R>
bool isZero(const R& answer) {
    // Records returned by value have no comparison with zero to rely on, so they are compared as
    // bytes, where that is possible. Everything else, such as numbers, enumerators, handles and
    // pointers, takes the plain comparison below.
    if constexpr (std::is_class_v<R>) {
        // True only for types in which equal values have equal bytes. Padding may hold anything,
        // and a floating-point member has two zeros, so for such records a comparison of bytes
        // could call a zero answer non-zero.
        if constexpr (std::has_unique_object_representations_v<R>) {
            const R zero{};
            return std::memcmp(&answer, &zero, sizeof answer) == 0;
        }
        // Errs towards passing: a row marked ignored whose function returns such a record is then
        // held only to returning and to leaving the scratch memory alone.
        return true;
    } else {
        // R{} is 0, false or null, according to the type, so one expression covers numbers, KSBool
        // answers, enumerators and pointers alike.
        return answer == R{};
    }
}

// For a function without parameters the pack is empty and the fold over || gives false, so such a
// function counts as pointerless without a case of its own. Handles that are not pointers, such as
// OvoObj, do not count either, which is why OvoArrayGet is among the pointerless exports.
template <class... A>
constexpr bool takesPointer = (std::is_pointer_v<A> || ...);

// Builds a row from nothing but a function pointer. The compiler deduces the answer and the
// parameter types, and the index sequence pairs each type with its place. The row is kept in a
// plain struct, with the typed call hidden behind std::function, so that functions of every
// signature can stand in one table.
template <class R, class... A, size_t... I>
Swept sweptOf(std::string name, R (*proc)(A...), std::index_sequence<I...>) {
    // Without this, a pointerless function would make a row with no places. sweep() would make no
    // call for it, and the export check would still count it as swept.
    static_assert(takesPointer<A...>, "a function without pointers belongs among the pointerless ones");
    // Filled in ascending order by the fold below, which visits the places from left to right. For
    // a function that takes a handle, a number and an output pointer, the result is {0, 2}.
    std::vector<size_t> pointers;
    ((std::is_pointer_v<A> ? pointers.push_back(I) : void()), ...);
    // The table of nulls has an entry for every argument, not only for pointers, so that a place
    // can be used as an index directly. All entries begin as Refused with the bad-argument error;
    // the marks change them afterwards.
    return {.name = std::move(name),
            .pointers = pointers,
            .nulls = std::vector<Expected>(sizeof...(A)),
            .call = [proc](size_t nullAt) {
                // Each argument is made before the call, so none of them is left behind when the call jumps out.
                std::tuple<A...> arguments{argument<A>(I == nullAt)...};
                // A function that answers nothing has no value to hold against it, so it counts as
                // having answered 0. For an ignored null, such a function is judged by whether it
                // returned and left the scratch memory as it was.
                if constexpr (std::is_void_v<R>) {
                    std::apply(proc, arguments);
                    return true;
                } else {
                    // This line is reached only when the function returns. If it raises, the jump
                    // goes past this lambda to the host's frame, and the answer in the outcome
                    // keeps the false it began with.
                    return isZero(std::apply(proc, arguments));
                }
            }};
}

// The overload that SWEEP normally reaches. Its one task is to make the places 0, 1, 2 and so on
// for the parameter types, which the overload above needs as a pack of its own.
template <class R, class... A>
Swept sweptOf(std::string name, R (*proc)(A...)) {
    return sweptOf(std::move(name), proc, std::index_sequence_for<A...>{});
}

// A variadic function is called with its fixed arguments alone.
template <class R, class... A>
Swept sweptOf(std::string name, R (*proc)(A..., ...)) {
    using Fixed = R (*)(A...);
    // The cast gives a pointer type without the ellipsis, so that the overload for ordinary
    // functions can deduce the parameters and build the row. A null is tried in the fixed places
    // only, and what would follow them is not passed.
    return sweptOf(std::move(name), reinterpret_cast<Fixed>(proc));
}

// Writing the name once keeps the text and the function from drifting apart. The text must equal
// the exported symbol, as TheSweepHoldsEveryExport looks it up among the names read from the
// library.
#define SWEEP(name) sweptOf(#name, &name)

// An export that takes no pointer, for which there is no null to try.
template <class R, class... A>
constexpr bool pointerless(R (*)(A...)) {
    // Only the type of the parameter matters; the function passed in is not called. Being
    // constexpr, the answer can stand in the static_assert of POINTERLESS.
    return !takesPointer<A...>;
}
// Needed beside the overload above because a variadic function's type does not match a plain
// parameter list. Only the fixed parameters are looked at, since the type holds nothing about the
// rest.
template <class R, class... A>
constexpr bool pointerless(R (*)(A..., ...)) {
    return !takesPointer<A...>;
}

// A lambda called on the spot, because a static_assert is a statement and cannot stand in a list
// of values. It yields the name as text for kPointerless. If an export later gains a pointer
// parameter, the build stops with a message that sends the maintainer to the table of swept
// functions.
#define POINTERLESS(name)                                                      \
    [] {                                                                       \
        static_assert(pointerless(&name), #name " takes a pointer: sweep it"); \
        return #name;                                                          \
    }()

// Builds the table afresh at each call; both tests ask for it. To add an export, put its row here
// if it takes a pointer, or into kPointerless if not. Nothing in the rows depends on gGoods, as
// the arguments are only made when a row's call runs.
std::vector<Swept> exportedFunctions() {
    // How to read a row: SWEEP(f) alone wants the bad-argument error for every null; ignored()
    // wants a zero answer and nothing written; meant() wants anything but a crash or the
    // bad-argument error. With places, the rest keep the default: KSListInsert.ignored({2})
    // ignores a null item but still refuses a null list.
    return {
        SWEEP(GFBeginDeviceEnum).ignored(),
        SWEEP(GFBeginDrawing).ignored(),
        SWEEP(GFConcat).ignored(),
        SWEEP(GFDisposePort).ignored(),
        SWEEP(GFEndDeviceEnum).ignored(),
        SWEEP(GFFinishDevice).ignored(),
        SWEEP(GFGRestore).ignored(),
        SWEEP(GFGSave).ignored(),
        SWEEP(GFGetPortError).ignored(),
        SWEEP(GFInitMemDevice).ignored(),
        SWEEP(GFNewDCPort).ignored({0}).meant({1}),
        SWEEP(GFNewPort).ignored({1}).meant({0}),
        SWEEP(GFNewWindowPort).ignored({0}).meant({1}),
        SWEEP(GFNextDevice).ignored(),
        SWEEP(GFSetMatrix).ignored(),
        SWEEP(GFSetMemDeviceBounds).ignored(),
        SWEEP(GFSetPortProc).ignored(),
        SWEEP(GFTranslate).ignored(),
        SWEEP(VernDCClear).ignored(),
        SWEEP(VernDCDestroy).ignored(),
        SWEEP(VernDCGetPixels).ignored(),
        SWEEP(VernDCResize).ignored(),
        SWEEP(VernMapDrive).ignored(),
        SWEEP(VernPrinterDCAddFont).ignored(),
        SWEEP(VernPrinterDCCreate).ignored(),
        SWEEP(VernSetClock).ignored(),
        SWEEP(VernSetFontDirectory).ignored(),
        SWEEP(VernSetProfileDirectory).ignored(),
        SWEEP(VernSetTempDirectory).ignored(),
        SWEEP(VernSetTrueTypeDirectories).ignored(),
        SWEEP(VernWindowDestroy).ignored(),
        SWEEP(VernWindowGetDC).ignored(),
        SWEEP(CStringToFixed).ignored(),
        SWEEP(CStringToInt16).ignored(),
        SWEEP(CStringToInt32).ignored(),
        SWEEP(CStringToUns16).ignored(),
        SWEEP(CStringToUns32).ignored(),
        SWEEP(FixedMatrixConcat).ignored(),
        SWEEP(FixedMatrixDeltaTransform).ignored(),
        SWEEP(FixedMatrixEqual).ignored(),
        SWEEP(FixedMatrixIdentity).ignored(),
        SWEEP(FixedMatrixInvert).ignored(),
        SWEEP(FixedMatrixIsIdentity).ignored(),
        SWEEP(FixedMatrixIsTranslation).ignored(),
        SWEEP(FixedMatrixPostScale).ignored(),
        SWEEP(FixedMatrixPostTranslate).ignored(),
        SWEEP(FixedMatrixRotate).ignored(),
        SWEEP(FixedMatrixScale).ignored(),
        SWEEP(FixedMatrixSet).ignored(),
        SWEEP(FixedMatrixToFloatMatrix).ignored(),
        SWEEP(FixedMatrixTransform).ignored(),
        SWEEP(FixedMatrixTransformQuad).ignored(),
        SWEEP(FixedMatrixTransformRect).ignored(),
        SWEEP(FixedMatrixTranslate).ignored(),
        SWEEP(FixedPointAdd).ignored(),
        SWEEP(FixedPointDistance).ignored(),
        SWEEP(FixedPointEqual).ignored(),
        SWEEP(FixedPointFixedRectUnion).ignored(),
        SWEEP(FixedPointInFixedQuad).ignored(),
        SWEEP(FixedPointInFixedRect).ignored(),
        SWEEP(FixedPointNegate).ignored(),
        SWEEP(FixedPointSet).ignored(),
        SWEEP(FixedPointSubtract).ignored(),
        SWEEP(FixedQuadOverlap).ignored(),
        SWEEP(FixedQuadRoundToEncQuad).ignored(),
        SWEEP(FixedQuadRoundToQuad).ignored(),
        SWEEP(FixedQuadToEnclosingRect).ignored(),
        SWEEP(FixedRectAlign).ignored(),
        SWEEP(FixedRectEmpty).ignored(),
        SWEEP(FixedRectEqual).ignored(),
        SWEEP(FixedRectInFixedRect).ignored(),
        SWEEP(FixedRectInset).ignored(),
        SWEEP(FixedRectIntersect).ignored(),
        SWEEP(FixedRectOffset).ignored(),
        SWEEP(FixedRectOverlap).ignored(),
        SWEEP(FixedRectRoundToRect16).ignored(),
        SWEEP(FixedRectSet).ignored(),
        SWEEP(FixedRectStrictlyInFixedRect).ignored(),
        SWEEP(FixedRectToEncRect16).ignored(),
        SWEEP(FixedRectToFixedQuad).ignored(),
        SWEEP(FixedRectUnion).ignored(),
        SWEEP(FixedRectUpright).ignored(),
        SWEEP(FixedToCString).ignored(),
        SWEEP(FloatMatrixIdentity).ignored(),
        SWEEP(FloatMatrixInvert).ignored(),
        SWEEP(FloatMatrixSet).ignored(),
        SWEEP(FloatMatrixToFixedMatrix).ignored(),
        SWEEP(InitLink),
        SWEEP(InsertLink),
        SWEEP(Int16ToCString).ignored(),
        SWEEP(Int32ToCString).ignored(),
        SWEEP(KSAtomExistsForString).meant({1}),
        SWEEP(KSAtomFromString),
        SWEEP(KSFileAcquirePathName),
        SWEEP(KSFileClearUL).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileClose),
        SWEEP(KSFileCloseRemove),
        SWEEP(KSFileFlush).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileFromMDFile).ignored(),
        SWEEP(KSFileGetEOF).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileGetFileSys),
        SWEEP(KSFileGetFlags),
        SWEEP(KSFileGetMDFile).ignored({0}).meant({1, 2}),
        SWEEP(KSFileGetPos).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileIsBusy),
        SWEEP(KSFileIsSame).ignored({1, 2}),
        SWEEP(KSFileMReadRequest).raises(kFileErrorInvalidFile, {0}).ignored({1}),
        SWEEP(KSFilePushData).ignored({1}),
        SWEEP(KSFileRaiseIfBusy),
        SWEEP(KSFileRead).raises(kFileErrorInvalidFile, {0}).ignored({1}),
        SWEEP(KSFileReadA).raises(kFileErrorInvalidFile, {0}).ignored({1, 4, 5}),
        SWEEP(KSFileRegisterFileSys).meant(),
        SWEEP(KSFileRegisterYieldNotifyProc).meant({1}),
        SWEEP(KSFileRename).meant({1}),
        SWEEP(KSFileReopen),
        SWEEP(KSFileReopen_OLD),
        SWEEP(KSFileSetEOF).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileSetPos).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileStmRdOpen).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileStmWrOpen).raises(kFileErrorInvalidFile, {0}),
        SWEEP(KSFileStopIO),
        SWEEP(KSFileSysCopyPathName).ignored({1}).meant({0}),
        SWEEP(KSFileSysDIPathFromPath).ignored({1}).meant({0, 2}),
        SWEEP(KSFileSysFileIsOpen).ignored({1}).meant({0}),
        SWEEP(KSFileSysFlushVolume).ignored(),
        SWEEP(KSFileSysGetName).meant(),
        SWEEP(KSFileSysGetNameFromPath).ignored({0, 2}).meant({1}),
        SWEEP(KSFileSysGetStorageFreeSpace).meant(),
        SWEEP(KSFileSysGetTempPathName).meant(),
        SWEEP(KSFileSysOpenFile).meant({0, 1}),
        SWEEP(KSFileSysPathFromDIPath).ignored({1, 2}).meant({0}),
        SWEEP(KSFileSysReleasePathName).ignored(),
        SWEEP(KSFileSysRemove).meant(),
        SWEEP(KSFileUnregisterYieldNotifyProc).meant({1}),
        SWEEP(KSFileWrite).raises(kFileErrorInvalidFile, {0}).meant({1}),
        SWEEP(KSFileWriteA).raises(kFileErrorInvalidFile, {0}).ignored({4, 5}).meant({1}),
        SWEEP(KSGetErrorString).ignored(),
        SWEEP(KSGetTime).ignored(),
        SWEEP(KSListCount),
        SWEEP(KSListDestroy).ignored(),
        SWEEP(KSListEnum).meant({2}),
        SWEEP(KSListGetNth),
        SWEEP(KSListIndexOf).meant({1}),
        SWEEP(KSListInsert).ignored({2}),
        SWEEP(KSListRemove),
        SWEEP(KSListSort).ignored({2}),
        SWEEP(KSMemStmRdOpen).with({1}),
        SWEEP(KSPathFromPlatformPath).ignored(),
        SWEEP(KSProcStmRdOpen).meant(),
        SWEEP(KSProcStmWrOpen).meant(),
        SWEEP(KSPushExceptionFrame).meant({0}),
        SWEEP(KSRegisterErrorString),
        SWEEP(KSRegisterErrorStringProc).ignored(),
        SWEEP(KSScanInt32).ignored({0}).meant({1}),
        SWEEP(KSSetTopHandler).ignored(),
        SWEEP(KSStmClose).ignored(),
        SWEEP(KSStmClose2).ignored(),
        SWEEP(KSStmDetach).ignored(),
        SWEEP(KSStmFlush),
        SWEEP(KSStmGetLength),
        SWEEP(KSStmRead).with({1}),
        SWEEP(KSStmSeek),
        SWEEP(KSStmTell),
        SWEEP(KSStmUnGetc),
        SWEEP(KSStmWrite).with({1}),
        SWEEP(KSSureAllocstrcpy),
        SWEEP(KSSureRealloc).meant(),
        SWEEP(KSallocstrcpy).ignored(),
        SWEEP(KSfree).ignored(),
        SWEEP(KSmemchr).ignored(),
        SWEEP(KSmemclear).ignored(),
        SWEEP(KSmemcmp).ignored(),
        SWEEP(KSmemcpy).ignored(),
        SWEEP(KSmemmove).ignored(),
        SWEEP(KSmemrsubmem).ignored({0}).meant({2}),
        SWEEP(KSmemset).ignored(),
        SWEEP(KSmemsubmem).ignored({0}).meant({2}),
        SWEEP(KSrealloc).meant(),
        SWEEP(KSsprintf).ignored(),
        SWEEP(KSstrcasecmp).ignored(),
        SWEEP(KSstrcat).ignored({0}).meant({1}),
        SWEEP(KSstrchr).ignored(),
        SWEEP(KSstrcmp).ignored(),
        SWEEP(KSstrcpy).ignored({0}).meant({1}),
        SWEEP(KSstrlen).ignored(),
        SWEEP(KSstrncasecmp).ignored(),
        SWEEP(KSstrncat).ignored({0}).meant({1}),
        SWEEP(KSstrncmp).ignored(),
        SWEEP(KSstrncpy).ignored({0}).meant({1}),
        SWEEP(KSstrrchr).ignored(),
        SWEEP(KSstrstr).ignored({0}).meant({1}),
        SWEEP(KSuppercase).ignored(),
        SWEEP(KVExtensionMgrRegisterNotification).meant(),
        SWEEP(KVExtensionMgrUnregisterNotification).ignored(),
        SWEEP(LineIntersectQuad).ignored(),
        SWEEP(ListDestroy).ignored(),
        SWEEP(ListEnum),
        SWEEP(MemRegisterClientCallback).meant({1}),
        SWEEP(MemUnregisterClientCallback).ignored(),
        SWEEP(PCacheAddStream).ignored({0, 3}).meant({2}),
        SWEEP(PCacheEntryDestroy).ignored(),
        SWEEP(PCacheEntryGetAttrs).ignored({0}).meant({1}),
        SWEEP(PCacheEntryGetPathName).ignored(),
        SWEEP(PCacheGetEntry).ignored(),
        SWEEP(PCacheInit).ignored({1, 2}).meant({0}),
        SWEEP(PCacheIsKeyInCache).ignored(),
        SWEEP(PDPageContentsDidChangeBROADCAST).ignored(),
        SWEEP(PDPageContentsDidChangeExBROADCAST).ignored(),
        SWEEP(PDDocDidChangePagesBROADCAST).ignored(),
        SWEEP(PointInRect16).ignored(),
        SWEEP(PooledRecLstAddNew),
        SWEEP(PooledRecLstDispose).ignored(),
        SWEEP(PooledRecLstRemove),
        SWEEP(QuadEqual).ignored(),
        SWEEP(QuadOffset).ignored(),
        SWEEP(QuadToFixedQuad).ignored(),
        SWEEP(RecLstAdd).ignored({1}),
        SWEEP(RecLstAppendPtr).ignored({1}),
        SWEEP(RecLstDispose).ignored(),
        SWEEP(RecLstDup),
        SWEEP(RecLstEnum).meant({2}),
        SWEEP(RecLstFreeItems),
        SWEEP(RecLstMoreSlots),
        SWEEP(RecLstRemove),
        SWEEP(RecLstSetSize),
        SWEEP(RecLstShrink),
        SWEEP(Rect16Empty).ignored(),
        SWEEP(Rect16Equal).ignored(),
        SWEEP(Rect16Intersect).ignored(),
        SWEEP(Rect16Set).ignored(),
        SWEEP(Rect16ToFixedRect).ignored(),
        SWEEP(Rect16Union).ignored(),
        SWEEP(RemoveLink),
        SWEEP(RestoreFrame),
        SWEEP(Uns16ToCString).ignored(),
        SWEEP(Uns32ToCString).ignored(),
        SWEEP(os_freeElement),
        SWEEP(os_freePool).ignored(),
        SWEEP(os_newElement),
        SWEEP(os_newPoolElement).ignored(),
        SWEEP(os_poolStatus),
        SWEEP(OvoArrayToFixedVec).on(&Goods::array),
        SWEEP(OvoDecryptData),
        SWEEP(OvoDictGetInfoEntry).ignored({2}),
        SWEEP(OvoDictGetRect),
        SWEEP(OvoDictPutRect),
        SWEEP(OvoDictSetInfoEntry).ignored({2}),
        SWEEP(OvoDocDispose).ignored(),
        SWEEP(OvoDocGetAddendaCount),
        SWEEP(OvoDocGetClientData),
        SWEEP(OvoDocGetEncryptDict),
        SWEEP(OvoDocGetID).ignored({1, 2, 3, 4}),
        SWEEP(OvoDocGetInfoDict),
        SWEEP(OvoDocGetRoot),
        SWEEP(OvoDocGetStm),
        SWEEP(OvoDocGetTempFile),
        SWEEP(OvoDocGetVersion).meant({1, 2}),
        SWEEP(OvoDocIsDirty),
        SWEEP(OvoDocOpen),
        SWEEP(OvoDocSave).ignored(),
        SWEEP(OvoDocSetClientData).ignored({1}),
        SWEEP(OvoDocSetCryptData).ignored({2}),
        SWEEP(OvoDocSetDirty),
        SWEEP(OvoDocSetEncryptDict),
        SWEEP(OvoDocSetID).ignored({1, 2}),
        SWEEP(OvoDocSetInfoDict),
        SWEEP(OvoDocSetMinorVersion),
        SWEEP(OvoDocSetRoot),
        SWEEP(OvoDocSetStm).ignored({1}),
        SWEEP(OvoDocWasRebuilt),
        SWEEP(OvoEncryptData),
        SWEEP(OvoInit).ignored(),
        SWEEP(OvoNewArray),
        SWEEP(OvoNewBoolean).with({0}).meant(),
        SWEEP(OvoNewDict),
        SWEEP(OvoNewFixed).with({0}).meant(),
        SWEEP(OvoNewInteger).with({0}).meant(),
        SWEEP(OvoNewName).with({0}).meant(),
        SWEEP(OvoNewStream).with({0}),
        SWEEP(OvoNewString).meant({2}),
        SWEEP(OvoObjCopyMe),
        SWEEP(OvoObjCopyTree).meant({2, 3}),
        SWEEP(OvoObjEnum).ignored({2}),
        SWEEP(OvoObjGetPSName),
        SWEEP(OvoObjWritePS),
        SWEEP(OvoStreamGetData).on(&Goods::stream),
        SWEEP(OvoStreamSetData).meant(),
        SWEEP(OvoStringValue).meant(),
        SWEEP(PDSetJpeg32Handle).ignored(),
        SWEEP(ExtractPathStringComponent).ignored(),
        SWEEP(MakeRelativePathString).ignored(),
        SWEEP(PDActionGetTextSelect).ignored(),
        SWEEP(PDAnnotGetColor),
        SWEEP(PDAnnotGetDate),
        SWEEP(PDAnnotGetRect),
        SWEEP(PDAnnotGetTextHilites).ignored(),
        SWEEP(PDAnnotGetTextSelect).ignored(),
        SWEEP(PDAnnotGetTitle).ignored(),
        SWEEP(PDAnnotSetColor),
        SWEEP(PDAnnotSetRect),
        SWEEP(PDAnnotSetTextHilites).with({1}),
        SWEEP(PDAnnotSetTextSelect).ignored(),
        SWEEP(PDBeadAcquirePage).ignored(),
        SWEEP(PDBeadGetRect),
        SWEEP(PDBookmarkGetByTitle).with({1}),
        SWEEP(PDBookmarkGetItemPriv),
        SWEEP(PDBookmarkGetTitle).ignored(),
        SWEEP(PDColorValueEqualWithin),
        SWEEP(PDDocAcquire),
        SWEEP(PDDocAcquirePage),
        SWEEP(PDDocAuthorize).meant({2}),
        SWEEP(PDDocCheckPermission),
        SWEEP(PDDocClearErrors),
        SWEEP(PDDocClearFlags),
        SWEEP(PDDocClose).ignored(),
        SWEEP(PDDocCreateAllPageRefsToBeads).ignored(),
        SWEEP(PDDocEnumFonts).with({0}).meant({4, 5, 6}),
        SWEEP(PDDocEnumLoadedFonts).ignored({2}),
        SWEEP(PDDocGetAuthData).ignored({2}),
        SWEEP(PDDocGetBookmarkRoot),
        SWEEP(PDDocGetFile),
        SWEEP(PDDocGetFileName).meant({1}),
        SWEEP(PDDocGetFlags),
        SWEEP(PDDocGetID).ignored({2}),
        SWEEP(PDDocGetInfo).ignored({2}),
        SWEEP(PDDocGetNewCryptHandler),
        SWEEP(PDDocGetNewSecurityData),
        SWEEP(PDDocGetNewSecurityInfo),
        SWEEP(PDDocGetNthError),
        SWEEP(PDDocGetNumErrors),
        SWEEP(PDDocGetNumIncrementalSaves),
        SWEEP(PDDocGetNumPages),
        SWEEP(PDDocGetNumThreads).ignored(),
        SWEEP(PDDocGetOpenAction),
        SWEEP(PDDocGetOvoDoc),
        SWEEP(PDDocGetPageMode),
        SWEEP(PDDocGetPermissions),
        SWEEP(PDDocGetSecurityData),
        SWEEP(PDDocGetSerialNum),
        SWEEP(PDDocGetThread).ignored(),
        SWEEP(PDDocGetThreadIndex).meant(),
        SWEEP(PDDocGetVersion).meant({1, 2}),
        SWEEP(PDDocNeedUpdatePageRefsToBeads),
        SWEEP(PDDocNewSecurityData),
        SWEEP(PDDocOpen).meant({1, 2}),
        SWEEP(PDDocOpenFromKSFile).meant({1}),
        SWEEP(PDDocRelease).ignored(),
        SWEEP(PDDocRemovePermissions),
        SWEEP(PDDocRevertSecurity),
        SWEEP(PDDocSetFlags),
        SWEEP(PDDocSetNewCryptHandler),
        SWEEP(PDDocSetNewSecurityData).meant({1}),
        SWEEP(PDDocSetOpenAction),
        SWEEP(PDDocSetPageMode),
        SWEEP(PDDocUpdateSecurity),
        SWEEP(PDEnumCryptHandlers).meant({1}),
        SWEEP(PDEnumDocs).ignored({1}),
        SWEEP(PDFileSpecAcquireKSPath).ignored(),
        SWEEP(PDFileSpecGetDIPath).ignored(),
        SWEEP(PDFileSpecNewFromDIPath).meant({1}),
        SWEEP(PDFileSpecNewFromKSPath).ignored({2}).meant({1, 3}),
        SWEEP(PDGetInfo).ignored({2}),
        SWEEP(PDGetVersion),
        SWEEP(PDLinkAnnotGetBorder),
        SWEEP(PDPageAcquireThumb),
        SWEEP(PDPageAddOvoContents),
        SWEEP(PDPageAddOvoResource),
        SWEEP(PDPageGetAnnot),
        SWEEP(PDPageGetAnnotIndex),
        SWEEP(PDPageGetBBox),
        SWEEP(PDPageGetBead).ignored(),
        SWEEP(PDPageGetCropBox),
        SWEEP(PDPageGetDefaultMatrix),
        SWEEP(PDPageGetDoc),
        SWEEP(PDPageGetDuration).ignored(),
        SWEEP(PDPageGetError),
        SWEEP(PDPageGetFlippedMatrix),
        SWEEP(PDPageGetHidden).ignored(),
        SWEEP(PDPageGetMediaBox),
        SWEEP(PDPageGetNumAnnots),
        SWEEP(PDPageGetNumBeads).ignored(),
        SWEEP(PDPageGetNumber),
        SWEEP(PDPageGetOvoObj),
        SWEEP(PDPageGetOvoResources),
        SWEEP(PDPageGetRotate),
        SWEEP(PDPageGetSize),
        SWEEP(PDPageGetTransition).ignored(),
        SWEEP(PDPageHasTransition).ignored(),
        SWEEP(PDPageNotifyContentsDidChange).ignored(),
        SWEEP(PDPageNotifyContentsDidChangeEx).ignored(),
        SWEEP(PDPageRelease).ignored(),
        SWEEP(PDPageRemoveAllOvoResources),
        SWEEP(PDPageRemoveOvoContents),
        SWEEP(PDPageRemoveOvoResource),
        SWEEP(PDPageSetDrawError).with({1}),
        SWEEP(PDPageSetDuration),
        SWEEP(PDPageSetHidden),
        SWEEP(PDPageSetTransition),
        SWEEP(PDPageValidate),
        SWEEP(PDPrefGetColorCal),
        SWEEP(PDPrefSetColorCal).ignored(),
        SWEEP(PDRegisterCryptHandler),
        SWEEP(PDRegisterFileSpecHandler),
        SWEEP(PDStringToTimeRec),
        SWEEP(PDTextAnnotGetContents).meant(),
        SWEEP(PDThreadGetInfo).ignored({2}),
        SWEEP(PDThumbDraw),
        SWEEP(PDThumbGetPreferredColorTable).ignored(),
        SWEEP(PDThumbGetSize),
        SWEEP(PDThumbRelease).ignored(),
        SWEEP(PDTimeRecToString),
        SWEEP(PDTransNew),
        SWEEP(PDViewDestGetAttr),
        SWEEP(PDViewDestGetPageNumber).meant(),
        SWEEP(PDViewDestResolve).meant(),
        SWEEP(PDXlateToHost),
        SWEEP(PDXlateToPDFDocEnc),
        SWEEP(VernDocGetNthMoreError),
        SWEEP(VernDocGetNumMoreErrors),
        SWEEP(FSGetFontInfo).meant({1, 3}),
        SWEEP(FSTextServerCreateRaster).meant(),
        SWEEP(FSTextServerDestroy).ignored(),
        SWEEP(FSTextServerReset).ignored(),
        SWEEP(KestFSDownloadPSFont).meant({1}),
        SWEEP(KestFSGetEncodingAction),
        SWEEP(KestFSGetFontInfo).ignored({1, 3}),
        SWEEP(KestFSGetPlatformFontInfo).ignored({1}),
        SWEEP(KestFSRgstPlatSpec),
        SWEEP(PDDocAcquireFontByIndex),
        SWEEP(PDFontAcquireEncodingArray),
        SWEEP(PDFontAcquireXlateTable),
        SWEEP(PDFontBuildXlateForFontServer).with({1}).meant({3, 4}),
        SWEEP(PDFontClearRef),
        SWEEP(PDFontEncodingArrayRelease).ignored(),
        SWEEP(PDFontExtractEmbeddedFont),
        SWEEP(PDFontGetAlias).ignored({1}),
        SWEEP(PDFontGetAscent),
        SWEEP(PDFontGetAvgWidth),
        SWEEP(PDFontGetBBox),
        SWEEP(PDFontGetBaseName).meant({1}),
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
        SWEEP(PDFontGetName).meant({1}),
        SWEEP(PDFontGetNameAtom),
        SWEEP(PDFontGetOvoObj),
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
        SWEEP(PDFontLogUnableToXlateError).with({1}),
        SWEEP(PDFontNotFound),
        SWEEP(PDFontRelease).ignored(),
        SWEEP(PDFontSetAlias).ignored({1}),
        SWEEP(PDFontSetClientData).ignored({1}),
        SWEEP(PDFontSetMetrics).with({0, int(sizeof(PDFontMetrics))}),
        SWEEP(PDFontSetRef),
        SWEEP(PDFontSetUsePDFDocEncoding),
        SWEEP(PDFontSetWantsXShow),
        SWEEP(PDFontSetXlate),
        SWEEP(PDFontWasExtracted),
        SWEEP(PDFontXlateOkay).with({1}),
        SWEEP(PDFontXlateString).with({1}),
        SWEEP(PDFontXlateStringToPDFDocEnc).with({1}),
        SWEEP(PDFontXlateTableRelease).ignored(),
        SWEEP(PDFontXlateWidths),
        SWEEP(PDFontXlateWidthsToPDFDocEnc),
        SWEEP(VernFontGetAdvances),
        SWEEP(VernGlyphNameOfNumberedName).ignored(),
        SWEEP(PrinterFontEnum).meant(),
        SWEEP(PrinterFontFamilyEnum).meant(),
        SWEEP(TrueTypeFontEnum).meant(),
        SWEEP(TrueTypeFontFamilyEnum).meant(),
        SWEEP(WFBeginFontDownloading).meant(),
        SWEEP(WFDontDownloadPSFont).ignored(),
        SWEEP(WFDownloadPostScriptFont).ignored(),
        SWEEP(WFDownloadedFontAdd).ignored(),
        SWEEP(WFFontShouldNotBeDownloaded).ignored(),
        SWEEP(WFGetDriverInfo).ignored(),
        SWEEP(WFGetEncodingType).ignored(),
        SWEEP(WFGetPrivateProfileInt).meant(),
        SWEEP(WFGetPrivateProfilePath).ignored(),
        SWEEP(WFGetPrivateProfileString).ignored(),
        SWEEP(WFGetRFXFontCharacteristics).ignored(),
        SWEEP(WFGetRFXVersion).ignored(),
        SWEEP(WFGetSubstitutedFont).ignored({0}).meant({1, 2, 3, 4, 5}),
        SWEEP(WFHasFontBeenDownloaded).ignored(),
        SWEEP(WFResetPDDocWithFontTable).ignored(),
        SWEEP(WFSetDriverInfo).ignored(),
        SWEEP(PDBitmapSectionCreateFromContent),
        SWEEP(PDBitmapSectionDestroy).ignored(),
        SWEEP(PDBitmapSectionDrawToPort).ignored(),
        SWEEP(PDCharProcEnum),
        SWEEP(PDCharProcGetOvoObj),
        SWEEP(PDContentDraw).meant({2, 6, 7, 8}),
        SWEEP(PDContentDrawForXObject).meant({3, 7, 8, 9}),
        SWEEP(PDContentGetNumXObjects),
        SWEEP(PDContentGetTextRectsForFont).ignored({1}).meant({2}),
        SWEEP(PDContentGetXObjectRect),
        SWEEP(PDContentGetXObjectRects).meant({1}),
        SWEEP(PDContentRelease).ignored(),
        SWEEP(PDContentResetDrawing),
        SWEEP(PDContentWasCancelled).meant(),
        SWEEP(PDContentWasDrawn).ignored(),
        SWEEP(PDDrawOvoObjToWindow).ignored(),
        SWEEP(PDFontEnumCharProcs).meant({1, 2}),
        SWEEP(PDFormEnumPaintProc).within(Element::Form).meant({2}),
        SWEEP(PDFormEnumResources).within(Element::Form).meant({2}),
        SWEEP(PDFormGetBBox).within(Element::Form),
        SWEEP(PDFormGetFormType).within(Element::Form),
        SWEEP(PDFormGetMatrix).within(Element::Form),
        SWEEP(PDFormGetXUIDOvoObj).within(Element::Form),
        SWEEP(PDGraphicGetBBox).within(Element::Path),
        SWEEP(PDGraphicGetCurrentMatrix).within(Element::Path),
        SWEEP(PDGraphicGetState).within(Element::Path),
        SWEEP(PDImageColorSpaceGetIndexLookup).within(Element::Image),
        SWEEP(PDImageGetAttrs).within(Element::Image),
        SWEEP(PDInlineImageColorSpaceGetIndexLookup).within(Element::InlineImage),
        SWEEP(PDInlineImageGetAttrs).within(Element::InlineImage),
        SWEEP(PDInlineImageGetData).within(Element::InlineImage),
        SWEEP(PDOvoObjDraw).ignored({2, 4, 5, 6}),
        SWEEP(PDPageAcquireContent),
        SWEEP(PDPageCacheDoSomething).ignored(),
        SWEEP(PDPageCacheDrawPage).ignored(),
        SWEEP(PDPageCacheFlushDoc).ignored(),
        SWEEP(PDPageCacheFlushPage).ignored(),
        SWEEP(PDPageCacheInitialize),
        SWEEP(PDPageCacheIsPageCached).ignored(),
        SWEEP(PDPageCacheNoteRenderedPage).ignored(),
        SWEEP(PDPageCacheSetDevice).ignored(),
        SWEEP(PDPageDrawContents).ignored({2, 5, 6, 7}),
        SWEEP(PDPageDrawContentsToWindow).ignored({1, 2, 4, 5, 6, 7}),
        SWEEP(PDPageEmitPS),
        SWEEP(PDPageEmitPSOrient),
        SWEEP(PDPageEnumContents).ignored({2}),
        SWEEP(PDPageEnumFonts).ignored({2}).meant({1}),
        SWEEP(PDPageEnumResources).meant({2}),
        SWEEP(PDPageWasCancelled).meant(),
        SWEEP(PDPathEnum).within(Element::Path).meant({2}),
        SWEEP(PDPathGetPaintOp).within(Element::Path),
        SWEEP(PDTextEnum).within(Element::Text).meant({1, 2}),
        SWEEP(PDTextGetState).within(Element::Text),
        SWEEP(PDXObjectEnumFilters).within(Element::Image).meant({1, 2}),
        SWEEP(PDXObjectGetData).within(Element::Image).meant({1, 2}),
        SWEEP(PDXObjectGetDataLength).within(Element::Image),
        SWEEP(PDXObjectGetOvoObj).within(Element::Image),
        SWEEP(PDXObjectGetSubtype).within(Element::Image),
        SWEEP(PDDocCreateTextSelect).ignored(),
        SWEEP(PDDocCreateWordFinder).meant({1, 2, 3, 6}),
        SWEEP(PDDocGetWordFinder).ignored(),
        SWEEP(PDDocVerifyWordFinder).ignored(),
        SWEEP(PDFindCreate),
        SWEEP(PDFindDestroy).ignored(),
        SWEEP(PDFindGetDoc).ignored(),
        SWEEP(PDFindGetPage).meant(),
        SWEEP(PDFindSetPage),
        SWEEP(PDFindText).meant({3, 4, 5, 6}),
        SWEEP(PDPageHasTextAnnot),
        SWEEP(PDStyleGetColor),
        SWEEP(PDStyleGetFont),
        SWEEP(PDStyleGetFontSize),
        SWEEP(PDTextSelectCopyRTFBegin).meant({1}),
        SWEEP(PDTextSelectCopyRTFCollect),
        SWEEP(PDTextSelectCopyRTFCopy),
        SWEEP(PDTextSelectCopyRTFEnd),
        SWEEP(PDTextSelectCreatePageHilite).with({1}).ignored({1}),
        SWEEP(PDTextSelectCreateRanges).with({1}).ignored({1}),
        SWEEP(PDTextSelectCreateWordHilite).with({1}).ignored({1}),
        SWEEP(PDTextSelectDestroy).ignored(),
        SWEEP(PDTextSelectEnumQuads).ignored({0}).meant({2}),
        SWEEP(PDTextSelectEnumText).ignored({0}).meant({2}),
        SWEEP(PDTextSelectExtend).ignored(),
        SWEEP(PDTextSelectGetBoundingRect).meant({0}),
        SWEEP(PDTextSelectGetDoc).ignored(),
        SWEEP(PDTextSelectGetFlags).ignored(),
        SWEEP(PDTextSelectGetHiliteList).ignored({0}).meant({1}),
        SWEEP(PDTextSelectGetNext).ignored(),
        SWEEP(PDTextSelectGetPage).meant(),
        SWEEP(PDTextSelectGetRange),
        SWEEP(PDTextSelectGetRangeCount).ignored(),
        SWEEP(PDTextSelectGetTextSelectForPage).ignored(),
        SWEEP(PDTextSelectHitListCreate).meant({1}),
        SWEEP(PDTextSelectHitListDestroy).ignored(),
        SWEEP(PDTextSelectRangeConvertSorted),
        SWEEP(PDTextSelectSetFlags),
        SWEEP(PDWordFilterString).ignored({0}),
        SWEEP(PDWordFilterWord),
        SWEEP(PDWordFinderAcquireWordList).with({0}).meant({3, 4}),
        SWEEP(PDWordFinderCacheWord),
        SWEEP(PDWordFinderDestroy).ignored(),
        SWEEP(PDWordFinderEnumWords).with({0}).meant({3}),
        SWEEP(PDWordFinderFindPoint).ignored(),
        SWEEP(PDWordFinderGetCachedPgNum).meant(),
        SWEEP(PDWordFinderGetLatestAlgVersion).meant(),
        SWEEP(PDWordFinderGetNextWord),
        SWEEP(PDWordFinderGetNthWord),
        SWEEP(PDWordFinderGetOffset).ignored(),
        SWEEP(PDWordFinderGetReadingWord).ignored(),
        SWEEP(PDWordFinderGetReadingWordIndex),
        SWEEP(PDWordFinderGetSortedWord).ignored(),
        SWEEP(PDWordFinderGetSortedWordIndex),
        SWEEP(PDWordFinderGetWordIndex),
        SWEEP(PDWordFinderReleaseWordList).ignored(),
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
        SWEEP(PDWordSplitString).ignored({0}),
        SWEEP(HFTDestroy).ignored(),
        SWEEP(HFTEntryIsReplaceable).ignored(),
        SWEEP(HFTGetReplacedEntry).ignored(),
        SWEEP(HFTNew).meant(),
        SWEEP(HFTReplaceEntry).ignored({0}).meant({2}),
        SWEEP(HFTSelectorIsValid).ignored(),
        SWEEP(HFTServerDestroy).ignored(),
        SWEEP(HFTServerGetHFT).ignored(),
        SWEEP(HFTServerGetName).meant(),
        SWEEP(HFTServerNew).meant({1, 2, 3}),
        SWEEP(KSCallbackCreate).ignored({1}),
        SWEEP(KSCallbackDestroy).ignored({1}),
        SWEEP(KSCallbackDestroy_20).ignored(),
        SWEEP(KSEnumExtensionHandlers).meant({1}),
        SWEEP(KSEnumExtensions).meant({1}),
        SWEEP(KSExtensionGetUIName).meant({1}),
        SWEEP(KSExtensionMgrInitAllExtensions).meant(),
        SWEEP(KSExtensionMgrUnloadAllExtensions).meant(),
        SWEEP(KSExtensionNew).meant(),
        SWEEP(KSExtensionSetName),
        SWEEP(KSExtensionUnload),
        SWEEP(KSHFTClientCStringToFixed),
        SWEEP(KSHFTClientFixedToCString).ignored(),
        SWEEP(KSRegisterExtensionHandlerByName).ignored(),
    };
}

// The exports that take no pointer, which a null cannot reach. Each is checked to take none.
const std::vector<const char*> kPointerless = {POINTERLESS(CallObsoleteProc),
                                               POINTERLESS(DoubleToFixed),
                                               POINTERLESS(FSReinitialize),
                                               POINTERLESS(FSTextServerCreateBitmap),
                                               POINTERLESS(FSTextServerCreateLVR),
                                               POINTERLESS(FixedAdd),
                                               POINTERLESS(FixedDiv),
                                               POINTERLESS(FixedDivInt16),
                                               POINTERLESS(FixedDivInt32),
                                               POINTERLESS(FixedMul),
                                               POINTERLESS(FixedSqrt),
                                               POINTERLESS(FixedSumProducts),
                                               POINTERLESS(FixedToDouble),
                                               POINTERLESS(FixedToFloat),
                                               POINTERLESS(FloatToFixed),
                                               POINTERLESS(HFTServerShutdown),
                                               POINTERLESS(KSAtomGetString),
                                               POINTERLESS(KSDebug),
                                               POINTERLESS(KSExtensionMgrInit),
                                               POINTERLESS(KSExtensionMgrShutdown),
                                               POINTERLESS(KSFileGetFileSysByName),
                                               POINTERLESS(KSFileIsAnyFileBusy),
                                               POINTERLESS(KSGetConfiguration),
                                               POINTERLESS(KSGetDefaultFileSys),
                                               POINTERLESS(KSGetExceptionErrorCode),
                                               POINTERLESS(KSGetExtensionHandlerByName),
                                               POINTERLESS(KSGetHFTByNameAndVersion),
                                               POINTERLESS(KSGetRegisteredErrorString),
                                               POINTERLESS(KSHFTClientFixedDiv),
                                               POINTERLESS(KSHFTClientFixedMul),
                                               POINTERLESS(KSInitialize),
                                               POINTERLESS(KSListNew),
                                               POINTERLESS(KSMemAvail),
                                               POINTERLESS(KSNullStmOpen),
                                               POINTERLESS(KSPopExceptionFrame),
                                               POINTERLESS(KSRaise),
                                               POINTERLESS(KSSecs),
                                               POINTERLESS(KSSetConfiguration),
                                               POINTERLESS(KSShutdown),
                                               POINTERLESS(KSSureCalloc),
                                               POINTERLESS(KSSureMalloc),
                                               POINTERLESS(KSTicks),
                                               POINTERLESS(KScalloc),
                                               POINTERLESS(KSisdigit),
                                               POINTERLESS(KSisspace),
                                               POINTERLESS(KSmalloc),
                                               POINTERLESS(KSrand),
                                               POINTERLESS(KSsrand),
                                               POINTERLESS(KVAppDidInitializeBROADCAST),
                                               POINTERLESS(KVAppFrontDocDidChangeBROADCAST),
                                               POINTERLESS(KVAppWillQuitBROADCAST),
                                               POINTERLESS(KVDocDidActivateBROADCAST),
                                               POINTERLESS(KVDocDidCloseBROADCAST),
                                               POINTERLESS(KVDocDidDeactivateBROADCAST),
                                               POINTERLESS(KVDocDidOpenBROADCAST),
                                               POINTERLESS(KVDocDidPerformActionBROADCAST),
                                               POINTERLESS(KVDocDidSetSelectionBROADCAST),
                                               POINTERLESS(KVDocWillClearSelectionBROADCAST),
                                               POINTERLESS(KVDocWillCloseBROADCAST),
                                               POINTERLESS(KVDocWillOpenFromFileBROADCAST),
                                               POINTERLESS(KVDocWillPerformActionBROADCAST),
                                               POINTERLESS(KVPageViewDidChangeBROADCAST),
                                               POINTERLESS(KVPageViewDidDrawBROADCAST),
                                               POINTERLESS(MemInvokeClientCallbacks),
                                               POINTERLESS(NewPooledRecLst),
                                               POINTERLESS(NewRecLst),
                                               POINTERLESS(NewSizedRecLst),
                                               POINTERLESS(OvoArrayFind),
                                               POINTERLESS(OvoArrayGet),
                                               POINTERLESS(OvoArrayInsert),
                                               POINTERLESS(OvoArrayLength),
                                               POINTERLESS(OvoArrayPut),
                                               POINTERLESS(OvoArrayRemove),
                                               POINTERLESS(OvoArraySetLength),
                                               POINTERLESS(OvoBooleanValue),
                                               POINTERLESS(OvoChangeIntegerValue),
                                               POINTERLESS(OvoDictGet),
                                               POINTERLESS(OvoDictGetAction),
                                               POINTERLESS(OvoDictKnown),
                                               POINTERLESS(OvoDictPut),
                                               POINTERLESS(OvoDictRemove),
                                               POINTERLESS(OvoDictUnhook),
                                               POINTERLESS(OvoFinalize),
                                               POINTERLESS(OvoFixedValue),
                                               POINTERLESS(OvoIntegerValue),
                                               POINTERLESS(OvoNameString),
                                               POINTERLESS(OvoNameValue),
                                               POINTERLESS(OvoNewDoc),
                                               POINTERLESS(OvoNewNull),
                                               POINTERLESS(OvoObjDestroy),
                                               POINTERLESS(OvoObjDestroyTree),
                                               POINTERLESS(OvoObjEqual),
                                               POINTERLESS(OvoObjGetClientFlag),
                                               POINTERLESS(OvoObjGetDoc),
                                               POINTERLESS(OvoObjGetID),
                                               POINTERLESS(OvoObjGetType),
                                               POINTERLESS(OvoObjHash),
                                               POINTERLESS(OvoObjIsIndirect),
                                               POINTERLESS(OvoObjSetClientFlag),
                                               POINTERLESS(OvoObjUnload),
                                               POINTERLESS(OvoObjUnloadTree),
                                               POINTERLESS(OvoSetMaxDocStorage),
                                               POINTERLESS(OvoStreamDict),
                                               POINTERLESS(OvoStreamLength),
                                               POINTERLESS(OvoStreamOpenStm),
                                               POINTERLESS(OvoStreamPos),
                                               POINTERLESS(PCacheRemoveAll),
                                               POINTERLESS(PCacheShutdown),
                                               POINTERLESS(PDActionEqual),
                                               POINTERLESS(PDActionFromOvoObj),
                                               POINTERLESS(PDActionGetDest),
                                               POINTERLESS(PDActionGetFileSpec),
                                               POINTERLESS(PDActionGetNext),
                                               POINTERLESS(PDActionGetOvoObj),
                                               POINTERLESS(PDActionGetSubtype),
                                               POINTERLESS(PDActionHasTextSelect),
                                               POINTERLESS(PDActionIsValid),
                                               POINTERLESS(PDActionPreload),
                                               POINTERLESS(PDAnnotDidChangeBROADCAST),
                                               POINTERLESS(PDAnnotEqual),
                                               POINTERLESS(PDAnnotFromOvoObj),
                                               POINTERLESS(PDAnnotGetFlags),
                                               POINTERLESS(PDAnnotGetHandlerType),
                                               POINTERLESS(PDAnnotGetHighlightType),
                                               POINTERLESS(PDAnnotGetOvoObj),
                                               POINTERLESS(PDAnnotGetSubtype),
                                               POINTERLESS(PDAnnotHasTextSelect),
                                               POINTERLESS(PDAnnotIsValid),
                                               POINTERLESS(PDAnnotNotifyDidChange),
                                               POINTERLESS(PDAnnotNotifyWillChange),
                                               POINTERLESS(PDAnnotSetHighlightType),
                                               POINTERLESS(PDAnnotWasCreatedBROADCAST),
                                               POINTERLESS(PDAnnotWillChangeBROADCAST),
                                               POINTERLESS(PDBeadEqual),
                                               POINTERLESS(PDBeadFromOvoObj),
                                               POINTERLESS(PDBeadGetIndex),
                                               POINTERLESS(PDBeadGetNext),
                                               POINTERLESS(PDBeadGetOvoObj),
                                               POINTERLESS(PDBeadGetPrev),
                                               POINTERLESS(PDBeadGetThread),
                                               POINTERLESS(PDBeadIsValid),
                                               POINTERLESS(PDBookmarkDidChangeBROADCAST),
                                               POINTERLESS(PDBookmarkDidChangePositionBROADCAST),
                                               POINTERLESS(PDBookmarkDidDestroyBROADCAST),
                                               POINTERLESS(PDBookmarkEqual),
                                               POINTERLESS(PDBookmarkFromOvoObj),
                                               POINTERLESS(PDBookmarkGetAction),
                                               POINTERLESS(PDBookmarkGetCount),
                                               POINTERLESS(PDBookmarkGetFirstChild),
                                               POINTERLESS(PDBookmarkGetIndent),
                                               POINTERLESS(PDBookmarkGetItemRelative),
                                               POINTERLESS(PDBookmarkGetLastChild),
                                               POINTERLESS(PDBookmarkGetNext),
                                               POINTERLESS(PDBookmarkGetNextInSeq),
                                               POINTERLESS(PDBookmarkGetOvoObj),
                                               POINTERLESS(PDBookmarkGetParent),
                                               POINTERLESS(PDBookmarkGetPrev),
                                               POINTERLESS(PDBookmarkGetPrevInSeq),
                                               POINTERLESS(PDBookmarkHasChildren),
                                               POINTERLESS(PDBookmarkIsOpen),
                                               POINTERLESS(PDBookmarkIsValid),
                                               POINTERLESS(PDBookmarkSetOpen),
                                               POINTERLESS(PDBookmarkWasCreatedBROADCAST),
                                               POINTERLESS(PDBookmarkWillChangeBROADCAST),
                                               POINTERLESS(PDBookmarkWillDestroyBROADCAST),
                                               POINTERLESS(PDCryptHandlerGetUserName),
                                               POINTERLESS(PDDocDidAddThreadBROADCAST),
                                               POINTERLESS(PDDocDidChangeThumbsBROADCAST),
                                               POINTERLESS(PDDocDidDeletePagesBROADCAST),
                                               POINTERLESS(PDDocDidInsertPagesBROADCAST),
                                               POINTERLESS(PDDocDidMovePagesBROADCAST),
                                               POINTERLESS(PDDocDidPrintPageBROADCAST),
                                               POINTERLESS(PDDocDidPrintPagesBROADCAST),
                                               POINTERLESS(PDDocDidRemoveThreadBROADCAST),
                                               POINTERLESS(PDDocDidReplacePagesBROADCAST),
                                               POINTERLESS(PDDocDidSaveBROADCAST),
                                               POINTERLESS(PDDocGetMaxPageSize),
                                               POINTERLESS(PDDocUpdateMaxPageSize),
                                               POINTERLESS(PDDocWillChangePagesBROADCAST),
                                               POINTERLESS(PDDocWillDeletePagesBROADCAST),
                                               POINTERLESS(PDDocWillInsertPagesBROADCAST),
                                               POINTERLESS(PDDocWillMovePagesBROADCAST),
                                               POINTERLESS(PDDocWillPrintPageBROADCAST),
                                               POINTERLESS(PDDocWillPrintPagesBROADCAST),
                                               POINTERLESS(PDDocWillRemoveThreadBROADCAST),
                                               POINTERLESS(PDDocWillReplacePagesBROADCAST),
                                               POINTERLESS(PDDocWillSaveBROADCAST),
                                               POINTERLESS(PDFileSpecFromOvoObj),
                                               POINTERLESS(PDFileSpecGetFileSys),
                                               POINTERLESS(PDFileSpecGetOvoObj),
                                               POINTERLESS(PDFileSpecIsValid),
                                               POINTERLESS(PDGetDevelopmentVersion),
                                               POINTERLESS(PDGetHostEncoding),
                                               POINTERLESS(PDGetPDFDocEncoding),
                                               POINTERLESS(PDInitFileSpecMgr),
                                               POINTERLESS(PDInitImageCache),
                                               POINTERLESS(PDInitialize),
                                               POINTERLESS(PDLinkAnnotGetAction),
                                               POINTERLESS(PDLinkAnnotGetMouseAction),
                                               POINTERLESS(PDLinkAnnotHasMouseAction),
                                               POINTERLESS(PDOvoObjToPageNum),
                                               POINTERLESS(PDPageCacheCleanup),
                                               POINTERLESS(PDPageCacheDisable),
                                               POINTERLESS(PDPageCacheEnable),
                                               POINTERLESS(PDPageCacheFlushAll),
                                               POINTERLESS(PDPageCacheFreeSomeMem),
                                               POINTERLESS(PDPageCacheGetDLOnly),
                                               POINTERLESS(PDPageCacheGetDelayRetry),
                                               POINTERLESS(PDPageCacheGetMaxScale),
                                               POINTERLESS(PDPageCacheGetMouseCancel),
                                               POINTERLESS(PDPageCacheGetNoCursorChange),
                                               POINTERLESS(PDPageCacheGetSlowPagesOnly),
                                               POINTERLESS(PDPageCacheInit),
                                               POINTERLESS(PDPageCacheIsDisabled),
                                               POINTERLESS(PDPageCacheIsOff),
                                               POINTERLESS(PDPageCacheOff),
                                               POINTERLESS(PDPageCacheOn),
                                               POINTERLESS(PDPageCacheSetDLOnly),
                                               POINTERLESS(PDPageCacheSetDelayRetry),
                                               POINTERLESS(PDPageCacheSetMaxScale),
                                               POINTERLESS(PDPageCacheSetMouseCancel),
                                               POINTERLESS(PDPageCacheSetNoCursorChange),
                                               POINTERLESS(PDPageCacheSetOrigin),
                                               POINTERLESS(PDPageCacheSetSlowPagesOnly),
                                               POINTERLESS(PDPageDidAddAnnotBROADCAST),
                                               POINTERLESS(PDPageDidRemoveAnnotBROADCAST),
                                               POINTERLESS(PDPageNumFromOvoObj),
                                               POINTERLESS(PDPageWillAddAnnotBROADCAST),
                                               POINTERLESS(PDPageWillRemoveAnnotBROADCAST),
                                               POINTERLESS(PDPrefGetAntialiasLevel),
                                               POINTERLESS(PDPrefGetCalColor),
                                               POINTERLESS(PDPrefGetGreekLevel),
                                               POINTERLESS(PDPrefGetLargeImages),
                                               POINTERLESS(PDPrefGetSubstFonts),
                                               POINTERLESS(PDPrefSetAntialiasLevel),
                                               POINTERLESS(PDPrefSetCalColor),
                                               POINTERLESS(PDPrefSetGreekLevel),
                                               POINTERLESS(PDPrefSetLargeImages),
                                               POINTERLESS(PDPrefSetSubstFonts),
                                               POINTERLESS(PDSetHostEncoding),
                                               POINTERLESS(PDShutdown),
                                               POINTERLESS(PDTextAnnotIsOpen),
                                               POINTERLESS(PDTextAnnotSetOpen),
                                               POINTERLESS(PDThreadDidChangeBROADCAST),
                                               POINTERLESS(PDThreadEqual),
                                               POINTERLESS(PDThreadFromOvoObj),
                                               POINTERLESS(PDThreadGetFirstBead),
                                               POINTERLESS(PDThreadGetNumBeads),
                                               POINTERLESS(PDThreadGetOvoObj),
                                               POINTERLESS(PDThreadIsValid),
                                               POINTERLESS(PDTransEqual),
                                               POINTERLESS(PDTransFromOvoObj),
                                               POINTERLESS(PDTransGetDimension),
                                               POINTERLESS(PDTransGetDirection),
                                               POINTERLESS(PDTransGetDuration),
                                               POINTERLESS(PDTransGetMotion),
                                               POINTERLESS(PDTransGetOvoObj),
                                               POINTERLESS(PDTransGetSubtype),
                                               POINTERLESS(PDTransIsValid),
                                               POINTERLESS(PDTransNull),
                                               POINTERLESS(PDViewDestFromOvoObj),
                                               POINTERLESS(PDViewDestGetFitType),
                                               POINTERLESS(PDViewDestGetOvoObj),
                                               POINTERLESS(PDViewDestIsValid),
                                               POINTERLESS(PageTreeGetPageObjNum),
                                               POINTERLESS(PrefSetColorCal),
                                               POINTERLESS(PrefSetDefColorCal),
                                               POINTERLESS(RegisterFontServers),
                                               POINTERLESS(SetUpNotifications),
                                               POINTERLESS(VernDCCreate),
                                               POINTERLESS(VernGetMemoryInUse),
                                               POINTERLESS(VernGetMissingFont),
                                               POINTERLESS(VernGetPostScriptProlog),
                                               POINTERLESS(VernRemoveTempFiles),
                                               POINTERLESS(VernSetMemoryBudget),
                                               POINTERLESS(VernWindowCreate),
                                               POINTERLESS(WFAppIsInitialized),
                                               POINTERLESS(WFClearDownloadedFontList),
                                               POINTERLESS(WFDoneWithFontRebuild),
                                               POINTERLESS(WFEndFontDownloading),
                                               POINTERLESS(WFFontTableRebuilt),
                                               POINTERLESS(WFGetBackdoorScaling),
                                               POINTERLESS(WFHasFontTableBeenRebuilt),
                                               POINTERLESS(WFIsAppInitialized),
                                               POINTERLESS(WFIsFirstLaunch),
                                               POINTERLESS(WFMarkPrintJob),
                                               POINTERLESS(WFSetBackdoorScaling),
                                               POINTERLESS(WFTossEmbeddedFonts),
                                               POINTERLESS(WFUsingLoadableRFX),
                                               POINTERLESS(WFUsingSystemRFX),
                                               POINTERLESS(os_beep),
                                               POINTERLESS(os_newPool)};

// The procedures of the records that a host gets from the library, found through the record itself.
std::vector<Swept> recordSlots() {
    // The record is the library's own, so the pointers read from it below are the procedures that
    // a host would call through it. These rows are not part of the export check, which looks only
    // at exportedFunctions() and kPointerless.
    const KSFileSys fileSys = KSGetDefaultFileSys();
    // Taken from gGoods, as is the open file below, so this function must not be called before the
    // fixture's constructor has run. exportedFunctions() has no such need.
    const FSTextServer server = gGoods.textServer;
    // The macro cannot be used here, as a slot has no symbol of its own to name; the text is
    // written out and serves for the failure message alone. Places count the arguments of the
    // slot, which may differ from those of the exported function with a like name: flush has the
    // mark ignored({0}), while KSFileFlush raises for place 0.
    std::vector<Swept> slots = {
        sweptOf("KSFileSysRec.open", fileSys->open).meant({0, 2}),
        sweptOf("KSFileSysRec.close", fileSys->close).meant({0}),
        sweptOf("KSFileSysRec.flush", fileSys->flush).ignored({0}),
        sweptOf("KSFileSysRec.setPos", fileSys->setPos).meant({0}),
        sweptOf("KSFileSysRec.getPos", fileSys->getPos).meant({0, 1}),
        sweptOf("KSFileSysRec.setEOF", fileSys->setEOF).meant({0}),
        sweptOf("KSFileSysRec.getEOF", fileSys->getEOF).meant({0, 1}),
        sweptOf("KSFileSysRec.read", fileSys->read).ignored({4}).meant({0, 3}),
        sweptOf("KSFileSysRec.write", fileSys->write).ignored({4}).meant({0, 3}),
        sweptOf("KSFileSysRec.remove", fileSys->remove).meant({0}),
        sweptOf("KSFileSysRec.rename", fileSys->rename).meant({0, 1, 2}),
        sweptOf("KSFileSysRec.isSameFile", fileSys->isSameFile).ignored({1, 2}).meant({0}),
        sweptOf("KSFileSysRec.getNameFromPath", fileSys->getNameFromPath).ignored({1}).meant({0}),
        sweptOf("KSFileSysRec.getTempPathName", fileSys->getTempPathName).meant({0}),
        sweptOf("KSFileSysRec.copyPathName", fileSys->copyPathName).ignored({0}),
        sweptOf("KSFileSysRec.diPathFromPath", fileSys->diPathFromPath).ignored({0}).meant({1}),
        sweptOf("KSFileSysRec.pathFromDIPath", fileSys->pathFromDIPath).ignored({0, 1}),
        sweptOf("KSFileSysRec.releasePathName", fileSys->releasePathName).ignored({0}),
        sweptOf("KSFileSysRec.getStorageFreeSpace", fileSys->getStorageFreeSpace).meant({0}),
    };
    // The file system's handle of an open file is its `void*`.
    KSMDFile mdFile = nullptr;
    // Asks the library for the handle under the open KSFile. The last argument may be null, as the
    // row for KSFileGetMDFile says with meant({1, 2}), and is not wanted here.
    KSFileGetMDFile(gGoods.file, &mdFile, nullptr);
    // Must stand between the two groups of rows. At this point the vector holds the file system's
    // slots only, so they get the handle, while the text server's rows added next keep a null
    // `opaque` and are given scratch memory for their void pointers.
    for (Swept& slot : slots) slot.opaque = mdFile;
    // These procedures are read from the raster text server that the fixture made on its drawing
    // context. showString is tried with the number 1 alone; the other slots are tried with both 0
    // and 1.
    slots.insert(slots.end(),
                 {
                     sweptOf("FSTextServerRec.showString", server->showString).with({1}).meant({6, 10, 12, 15}),
                     sweptOf("FSTextServerRec.showToBitmap", server->showToBitmap).ignored({0, 9, 13}),
                     sweptOf("FSTextServerRec.getOutline", server->getOutline).ignored({0, 4, 5}),
                     sweptOf("FSTextServerRec.fillRect", server->fillRect).ignored({0, 1, 3}),
                     sweptOf("FSTextServerRec.getKind", server->getKind),
                 });
    // The rows hold plain function pointers, copied from the records. The text server they came
    // from must still exist when they are called, because good() passes it as the argument for
    // every parameter of its type.
    return slots;
}

// How the child's call came to its end. Crashed is the value that isolated() stores before the
// fork, so it also stands for every way in which a child can fail to report.
enum class Ending : int { Crashed, Returned, Raised };

// Passed from the child to the parent through shared memory, byte for byte. It must therefore hold
// plain values only; a pointer or a string would refer to memory of a process that has ended.
struct Outcome {
    Ending ending;
    // The code that reached the host's frame. It means something only when the ending is Raised;
    // after a plain return it keeps the 0 it was given at the start.
    KSErrorCode code;
    // False unless the call returned, since only a returning call comes back to the line that sets
    // it.
    bool answeredZero;
    // Speaks of gScratch alone. Changes to the library's own objects, or to the memory device's
    // pixels, are not looked at.
    bool wroteNothing;
};

// Whether the outcome is what the header says; if not, what happened instead.
std::optional<std::string> misdeed(const Outcome& outcome, Expected expected) {
    // Kept apart from the test against expected.code, as a null that has a meaning must not bring
    // the bad-argument error in particular, whatever code the row carries.
    const bool refused = outcome.ending == Ending::Raised && outcome.code == kGeneralErrorBadArgument;
    switch (expected.null) {
    case Null::Refused:
        // Both the ending and the code must fit. If a row expects kFileErrorInvalidFile and the
        // call raises the bad-argument error, this fails and the message gives the code that came.
        if (outcome.ending == Ending::Raised && outcome.code == expected.code) return {};
        break;
    case Null::Ignored:
        // All three are needed. A function that answers 0 but has already written to an output is
        // reported as "answered 0 and wrote".
        if (outcome.ending == Ending::Returned && outcome.answeredZero && outcome.wroteNothing) return {};
        break;
    case Null::Meant:
        // Another error is let through: with the null accepted, the call goes on with made-up
        // numbers and zeroed records, and may well fail on those. Only a crash, or the complaint
        // about a bad argument, shows that the null itself was not taken.
        if (outcome.ending != Ending::Crashed && !refused) return {};
        break;
    }
    // Reached only when the expectation was not met. From here on the text says what did happen,
    // without repeating what was wanted, as the row in the table shows that.
    switch (outcome.ending) {
    case Ending::Crashed: return "crashed";
    case Ending::Raised: {
        // Two characters for "0x", eight digits and the closing zero make 11, so 16 are enough.
        // The cast to unsigned makes a negative code print as its 32-bit pattern, the form in
        // which error codes are easiest to compare.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", unsigned(outcome.code));
        return std::string("raised ") + code;
    }
    case Ending::Returned:
        // Joins the two facts that an ignored null is judged by, which gives four possible texts,
        // from "answered 0" to "answered non-zero and wrote". For a refused null, "answered 0"
        // tells that the function returned quietly where it should have raised.
        return std::string(outcome.answeredZero ? "answered 0" : "answered non-zero") +
               (outcome.wroteNothing ? "" : " and wrote");
    }
    return {};
}

// Packs the call and the place for its result into one object, because callUnderHostFrame passes a
// single void pointer through to its body.
struct Call {
    // A reference, which costs no copy. The function it refers to is the argument of isolated(),
    // and stays alive while the Call on that function's stack is in use.
    const std::function<bool()>& body;
    Outcome outcome;
};

// A call to be made from inside an enumeration, once, at the first element of its kind.
struct Visit {
    // The kind to wait for. The enumeration reports the elements in its own order, and those of
    // other kinds are passed over.
    Element element;
    // Also a reference, to the row's own call, which outlives the Visit in callWithin.
    const std::function<bool(size_t)>& call;
    size_t nullAt;
    // Empty until the call has been made and has returned. It therefore does double duty: it
    // carries the answer, and it tells wants() and callWithin whether the element was found.
    std::optional<bool> answeredZero;

    // The second condition keeps the call to one per child, even if the enumeration were to report
    // another element of the kind after the callback has answered false.
    bool wants(Element reported) const { return reported == element && !answeredZero; }
    // If the call raises, the jump leaves this function, the callback and the enumeration at once,
    // and answeredZero stays empty. callWithin does not then reach its own check, so the raise is
    // not mistaken for a missing element.
    void make() { answeredZero = call(nullAt); }
};

// One body for three slots of the monitor. The handle's type is PDGraphic for each, so the kind is
// fixed by the template argument of the function that the slot holds, not asked of the handle.
template <Element kind>
KSBool visitGraphic(PDGraphic graphic, void* data) {
    Visit& visit = *static_cast<Visit*>(data);
    // True asks the enumeration to go on to the next element, as the one wanted may come later in
    // the page's content.
    if (!visit.wants(kind)) return true;
    // Has to come before make(), since good<PDGraphic>() reads the field when the row's arguments
    // are built. The handle is not kept for use after the callback returns.
    gGoods.graphic = graphic;
    visit.make();
    // Ends the enumeration, as the one call of this child has been made.
    return false;
}

// The counterpart of visitGraphic for the page's resources. Images and forms come through the same
// slot, so here the kind has to be asked of the object itself.
KSBool visitXObject(PDXObject xobject, const char*, void* data) {
    Visit& visit = *static_cast<Visit*>(data);
    // Whatever is not an image is taken for a form, which holds for this fixture, whose page has
    // just one image and one form among its resources.
    if (!visit.wants(PDXObjectGetSubtype(xobject) == KSAtomFromString("Image") ? Element::Image : Element::Form))
        return true;
    // Set before the call for the same reason as the graphic above: the row's arguments are made
    // inside make(), and good<PDXObject>() takes this field.
    gGoods.xobject = xobject;
    visit.make();
    return false;
}

// Makes the call while the page's enumeration holds the element good. Without such an element, the sweep fails.
bool callWithin(Element element, const std::function<bool(size_t)>& call, size_t nullAt) {
    // Lives on this stack frame and is handed to the callbacks as their data pointer. The empty
    // braces mean that no call has been made yet.
    Visit visit{element, call, nullAt, {}};
    // Images and forms are found through the page's resources, the rest through its content. The
    // monitor for content used below has slots for text, paths and inline images set, and none for
    // the two kinds here.
    if (element == Element::Image || element == Element::Form) {
        // The slots that are not named are null, so only external objects are reported. `size`
        // tells the library how large a record the caller was built with, and has to be filled in.
        const PDResourceEnumMonitor monitor{.size = sizeof monitor, .xobject = visitXObject};
        PDPageEnumResources(gGoods.page, &monitor, &visit);
    } else {
        // All three slots are set whatever the element is; wants() sorts out which report matters.
        // For Element::Path, the text that comes first in the content is passed over and the
        // rectangle after it gets the call.
        const PDGraphicEnumMonitor monitor{.size = sizeof monitor,
                                           .text = visitGraphic<Element::Text>,
                                           .path = visitGraphic<Element::Path>,
                                           .inlineImage = visitGraphic<Element::InlineImage>};
        // The whole enumeration runs inside the child and under the host's frame, so a raise by
        // the call under test passes through the library's enumeration on its way out, as it would
        // for a host's callback.
        PDPageEnumContents(gGoods.page, &monitor, &visit);
    }
    if (!visit.answeredZero) _exit(1);  // read as a crash
    // The answer of the row's call, not of the enumeration, which sweep() then treats like that of
    // a direct call.
    return *visit.answeredZero;
}

// Has the plain signature that callUnderHostFrame asks for, and gets back the typed Call from the
// void pointer.
void runCall(void* data) {
    Call& call = *static_cast<Call*>(data);
    // The assignment happens after the body returns. When the body raises, it is skipped, and
    // answeredZero stays false as isolated() set it.
    call.outcome.answeredZero = call.body();
}

// Runs the call in a child under a C host's frame. A child that dies, or that takes longer than a few seconds,
// crashed.
Outcome isolated(const std::function<bool()>& body) {
    // Mapped once and used again for each call, which works because the calls run one after
    // another. It has to be shared memory: after a fork, ordinary memory is copied on write, and
    // the parent would not see what the child stored. The line after it presets the result to a
    // crash, so a child that dies without a word has already been described.
    static auto* const shared = static_cast<Outcome*>(
        mmap(nullptr, sizeof(Outcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *shared = {Ending::Crashed, 0, false, false};
    // The child starts with everything the fixture has made, so no call has to set up objects of
    // its own, and whatever the call does to them in memory is lost with the child. The next call
    // finds them as they were.
    const pid_t child = fork();
    if (child == 0) {
        // A call that loops or waits for ever would hold up the whole sweep. The signal's default
        // action ends the child after ten seconds, and the preset result then stands.
        alarm(10);
        // Starts from values that suit a raise: no answer and code 0. The ending is decided only
        // after the frame has been left, on the lines below.
        Call call{body, {Ending::Returned, 0, false, false}};
        // True when the body came back by itself. On a raise it is false, and the code has been
        // stored in the outcome through the third argument.
        const bool returned = callUnderHostFrame(runCall, &call, &call.outcome.code);
        call.outcome.ending = returned ? Ending::Returned : Ending::Raised;
        // Looked at after a raise too, although misdeed() uses it only for a call that returned.
        // The test relies on sweep() having zeroed the scratch memory before the fork; a callee
        // that writes nothing but zeros cannot be noticed.
        call.outcome.wroteNothing =
            std::all_of(gScratch.begin(), gScratch.end(), [](unsigned char c) { return c == 0; });
        *shared = call.outcome;
        // Leaves at once, without running destructors or exit handlers. The child is a copy of the
        // test program, and a normal exit would run the program's own ending a second time.
        _exit(0);
    }
    // Waits so that the result is complete before it is read, and so that ended children do not
    // pile up. The status itself is not looked at: a child that reached the end has replaced the
    // preset result, and any other has not.
    int status = 0;
    waitpid(child, &status, 0);
    return *shared;
}

// Sets up every object in gGoods once for each test, in the parent, and takes them down after it.
// The constructor builds a small document and derives the rest from it; the destructor goes the
// other way, so that nothing is destroyed before what was made from it. sweep() then runs the
// rows, with a child for each call.
class NullArguments : public DocumentFixture {
protected:
    // The objects are made in an order that the later ones depend on: document, page, finder,
    // word, style, font. A step moved upwards would use a field that is still unset, or left from
    // the test before.
    NullArguments() {
        // Text, a path, an inline image, an image and a form, for the enumerations to report.
        PdfBuilder pdf = PdfBuilder::onePage(
            "BT /F 12 Tf 5 60 Td (Null pointers) Tj ET 0 0 10 10 re f BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI "
            "q 10 0 0 10 20 20 cm /Im Do Q /Fm Do",
            "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Im 6 0 R /Fm 7 0 R >>",
            "/CropBox [0 0 200 100] /Thumb 5 0 R");
        // The streams are numbered in the order in which they are added, and the page refers to
        // them by number: 5 is the thumbnail, 6 the image, 7 the form. A stream put in between
        // would shift the references. The data is 2 by 2 pixels of 3 bytes, hence 12 bytes.
        pdf.addStream("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", std::string(12, '\x80'));
        // The image has an indexed colour space so that PDImageColorSpaceGetIndexLookup has a
        // table to give. Each of the four pixels is one byte, an index of 0 or 1 into the two grey
        // levels. The explicit length 4 is needed because the data begins with a zero byte, at
        // which a plain C string would end.
        pdf.addStream(
            "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace [/Indexed /DeviceGray 1 <00FF>] "
            "/BitsPerComponent 8",
            std::string("\0\1\1\0", 4));
        // Has a Resources dictionary of its own, however small, which PDFormEnumResources can go
        // through, and one filled rectangle for PDFormEnumPaintProc.
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /ProcSet [/PDF] >>",
                      "0 0 5 5 re f");
        const std::string bytes = pdf.finish();
        // The destructor does not close the document, as open() belongs to the base fixture. The
        // objects made from it here are released in this class's destructor, which runs before the
        // base's.
        gGoods.doc = open(bytes);
        gGoods.page = PDDocAcquirePage(gGoods.doc, 0);
        // The page's dictionary, from which the two other kinds of object are then taken: its
        // CropBox is an array and its Contents a stream. The CropBox is written into the page
        // above for that purpose as well as for its size.
        gGoods.object = PDPageGetOvoObj(gGoods.page);
        gGoods.array = OvoDictGet(gGoods.object, KSAtomFromString("CropBox"));
        gGoods.stream = OvoDictGet(gGoods.object, KSAtomFromString("Contents"));
        // Only a name so far. The next line creates the file by opening it for writing, and the
        // destructor closes and removes it before it releases the name.
        gGoods.path = KSFileSysGetTempPathName(KSGetDefaultFileSys(), nullptr);
        KSFileSysOpenFile(nullptr, gGoods.path, KSFileModeWrite, &gGoods.file);
        // The length leaves out the closing zero of the string: 20 bytes in the array, 19 in the
        // stream.
        gGoods.stm = KSMemStmRdOpen(kStreamBytes, sizeof kStreamBytes - 1);
        gGoods.window = VernWindowCreate(64, 64);
        gGoods.dc = VernDCCreate(64, 64);
        // Made on the drawing context, like the text server below. Both must be gone before
        // VernDCDestroy is called, which is the order that the destructor keeps.
        gGoods.port = GFNewDCPort(gGoods.dc, nullptr);
        GFInitMemDevice(&gGoods.device, "NullSweep", &gBitmap);
        gGoods.textServer = FSTextServerCreateRaster(gGoods.dc);
        // The nulls stand for defaults, as the row for PDDocCreateWordFinder says with meant({1,
        // 2, 3, 6}) for the same places.
        gGoods.finder = PDDocCreateWordFinder(gGoods.doc, nullptr, nullptr, nullptr, 0, 0, nullptr);
        PDWord* sorted = nullptr;
        int32_t count = 0;
        // Gets the words of page 0, the only page. The first pointer receives the word list that
        // gGoods.word then stands for; `sorted` and `count` are asked for and not used afterwards.
        // The list stays acquired until the destructor releases it.
        PDWordFinderAcquireWordList(gGoods.finder, 0, &gGoods.word, &sorted, nullptr, &count);
        // The style leads to the font on the next line, so the font is the one the page's text is
        // shown in, the Helvetica of its resources. It is got and not acquired, and the destructor
        // accordingly has no release for it.
        gGoods.style = PDWordGetStyles(gGoods.finder, gGoods.word);
        gGoods.font = PDStyleGetFont(gGoods.style);
        // Left 0, top 100, right 200, bottom 0, in fixed-point units, which is the page's CropBox.
        // The text at 5, 60 lies inside it, so the selection made from the rectangle has a word to
        // hold.
        const FixedRect wholePage{0, 100 * kFixedOne, 200 * kFixedOne, 0};
        gGoods.selection = PDDocCreateTextSelect(gGoods.doc, 0, &wholePage);
        gGoods.find = PDFindCreate(gGoods.doc);
        // Acquired, as is the thumbnail on the next line, so each has a release in the destructor.
        // The thumbnail exists because the page dictionary has a Thumb entry.
        gGoods.content = PDPageAcquireContent(gGoods.page);
        gGoods.thumb = PDPageAcquireThumb(gGoods.page);
        gGoods.recordList = NewRecLst(8);
        gGoods.list = KSListNew(4);
        // With one item in the list, position 0 exists, and a call made with the number 0 refers
        // to something real. The item is the address of the scratch memory, which is what a void
        // pointer gets by default too.
        KSListInsert(gGoods.list, 0, gScratch.data());
        gGoods.pool = os_newPool(16, 4, 16, 2, 0);
        // The table on the next line is made from this server, so the destructor destroys the
        // table first and the server after it.
        gGoods.hftServer = HFTServerNew("NullSweep", nullptr, nullptr, nullptr);
        gGoods.hft = HFTNew(gGoods.hftServer, 4);
        gGoods.extension = KSExtensionNew(KSAtomFromString("NullSweep"), nullptr);
        // Comes last but before the check below, which includes the cache entry. It reads its key
        // from the scratch memory, which no call has touched yet.
        startDiskCache();
        // Goods left null would hide the nulls of the other places.
        for (const void* made :
             {(void*)gGoods.selection, (void*)gGoods.thumb, (void*)gGoods.extension, (void*)gGoods.cacheEntry})
            EXPECT_NE(made, nullptr);
    }

    // Undoes the constructor step by step from the end. The cache goes first, then whatever was
    // made from the finder, the drawing context and the page, each before the thing it was made
    // from. cacheFolder_ is a member, so it is destroyed after this body and outlasts the cache
    // that lives in it.
    ~NullArguments() override {
        // The entry was got from the cache, and has to be given back while the cache still runs;
        // the shutdown follows on the next line.
        PCacheEntryDestroy(gGoods.cacheEntry);
        PCacheShutdown();
        HFTDestroy(gGoods.hft);
        HFTServerDestroy(gGoods.hftServer);
        os_freePool(gGoods.pool);
        KSListDestroy(gGoods.list);
        RecLstDispose(gGoods.recordList);
        PDThumbRelease(gGoods.thumb);
        PDContentRelease(gGoods.content);
        PDFindDestroy(gGoods.find);
        PDTextSelectDestroy(gGoods.selection);
        // The word list goes before the finder that holds it. gGoods.word, gGoods.style and
        // gGoods.font came by way of this list and are not used after this point.
        PDWordFinderReleaseWordList(gGoods.finder);
        PDWordFinderDestroy(gGoods.finder);
        FSTextServerDestroy(gGoods.textServer);
        // The port and, above it, the text server were made on the drawing context, which is
        // destroyed only after both.
        GFDisposePort(gGoods.port);
        VernDCDestroy(gGoods.dc);
        VernWindowDestroy(gGoods.window);
        KSStmClose(gGoods.stm);
        // Closes the temporary file and deletes it from the disk, so the sweep leaves no file of
        // its own behind. The path is a separate object and is released on its own afterwards.
        KSFileCloseRemove(gGoods.file);
        KSFileSysReleasePathName(KSGetDefaultFileSys(), gGoods.path);
        PDPageRelease(gGoods.page);
    }

    // Calls each with null in each place and each of its numbers. `misdeeds` collects the calls that did not do what
    // their headers say.
    static void sweep(const std::vector<Swept>& table, int& pointers, std::set<std::string>& misdeeds) {
        // One row at a time, then each pointer place, then each number. A misdeed does not end the
        // loop, so one run tells of every row that is wrong, not of the first alone.
        for (const Swept& swept : table) {
            // Counts places, not calls: KSListInsert adds 2, for its list and its item, although
            // the two numbers make it four calls.
            pointers += int(swept.pointers.size());
            for (const size_t nullAt : swept.pointers) {
                // The number matters because a zero count or length may let a function return
                // before it looks at the pointer. Trying 1 as well shows what it does once there
                // is something to work on.
                for (const int scalar : swept.scalars) {
                    // Done in the parent, before the fork, so the child inherits memory that is
                    // all zero. The check for writes in isolated() depends on it.
                    gScratch.fill(0);
                    // The body of this lambda runs in the child only. Its assignments to gGoods
                    // change the child's copy, which is how one row's number or object is kept
                    // from reaching the next row.
                    const Outcome outcome = isolated([&] {
                        gGoods.scalar = scalar;
                        // A row's own handle wins over the scratch memory. The file system's slots
                        // have one, namely the handle of the open temporary file.
                        gGoods.opaque = swept.opaque ? swept.opaque : gScratch.data();
                        // For most rows the member is Goods::object itself and the assignment
                        // changes nothing. For a row marked on(&Goods::array), the array takes the
                        // page's place for this one call.
                        gGoods.object = gGoods.*swept.object;
                        // The row's call is not made here but passed on, as it needs a handle that
                        // does not exist until the enumeration has reached the right element.
                        if (swept.element != Element::None) return callWithin(swept.element, swept.call, nullAt);
                        return swept.call(nullAt);
                    });
                    // The expectation is looked up by the place of the null, not by its rank among
                    // the pointers, since `nulls` has an entry for every argument.
                    if (const auto wrong = misdeed(outcome, swept.nulls[nullAt])) {
                        // The text holds all that is needed to repeat the call: the row, the place
                        // and the number, as in "KSListInsert with a null at 2 and 1: answered
                        // non-zero". The set sorts the texts, which puts the misdeeds of one
                        // function next to each other.
                        misdeeds.insert(swept.name + " with a null at " + std::to_string(nullAt) + " and " +
                                        std::to_string(scalar) + ": " + *wrong);
                    }
                }
            }
        }
    }

    // A disk cache that holds one entry, under the key that the scratch memory holds: one zero byte.
    void startDiskCache() {
        // The index file lies inside the scratch folder, next to what the cache stores there. The
        // cache gets the path only for the call to PCacheInit, as it is released directly after.
        const KSPathName index = KSPathFromPlatformPath((cacheFolder_ / "index").c_str());
        PCacheInit(nullptr, index, cacheFolder_.path().c_str(), 1 << 20);
        KSFileSysReleasePathName(nullptr, index);
        // A stream of its own, not gGoods.stm, because adding it to the cache reads it, and the
        // sweep's stream should still be at its start for the calls that read from it.
        const KSStm entry = KSMemStmRdOpen(kStreamBytes, sizeof kStreamBytes - 1);
        // The key is read from the scratch memory with a length of 1. good() hands out the same
        // address, so a swept cache call made with the number 1 as its length asks for this very
        // entry and gets past the look-up.
        PCacheAddStream(gScratch.data(), 1, "attributes", entry, false);
        KSStmClose(entry);
        // Found again under the same key and length as it was added with. If adding had failed,
        // the entry would be null, which the constructor's check reports.
        gGoods.cacheEntry = PCacheGetEntry(gScratch.data(), 1);
    }

    // Serves both the stream in gGoods and the entry in the disk cache. Static, so the bytes
    // outlast every stream that is opened over them.
    static constexpr char kStreamBytes[] = "a few bytes to read";
    // A member and not a local of startDiskCache, so that the folder exists from before the
    // constructor's body until after the destructor's.
    const ScratchDirectory cacheFolder_;
};

// The sweep itself. Both tables are run into the same set and the same count, and only then are
// the results told, one failure for each misdeed.
TEST_F(NullArguments, EveryCallDoesWhatItsHeaderSays) {
    int pointers = 0;
    std::set<std::string> misdeeds;
    // Goes first, but the order of the two sweeps does not matter, as neither leaves a change in
    // the parent beyond the scratch memory, the count and the set.
    sweep(exportedFunctions(), pointers, misdeeds);
    // The table is built here, after the fixture has opened the file and made the text server
    // whose records it reads.
    sweep(recordSlots(), pointers, misdeeds);
    // Guards against a sweep that passes because it did nothing, as it would with an empty table.
    // The bound is a floor, so adding rows does not disturb it.
    EXPECT_GT(pointers, 1000);
    // ADD_FAILURE does not stop the test, so every misdeed is printed.
    for (const std::string& misdeed : misdeeds) ADD_FAILURE() << misdeed;
}

// Each function that the library exports is swept, or takes no pointer; and each row names an export.
TEST_F(NullArguments, TheSweepHoldsEveryExport) {
    // Read from the built library file, not from the headers, so a function that is exported
    // without anyone having thought of a row still turns up. VERN_LIBRARY is the path that the
    // build supplies.
    const ExportedNames exported = exportedNamesOf(VERN_LIBRARY);
    // A multiset, because it keeps a name that was entered twice, and the count below can then
    // show it. The pointerless names and the swept ones go into the same collection, so a function
    // that stands in both tables is caught as well.
    std::multiset<std::string> rows(kPointerless.begin(), kPointerless.end());
    // The slots from recordSlots() are left out on purpose: their names have the form
    // "Record.slot" and match no exported symbol.
    for (const Swept& swept : exportedFunctions()) rows.insert(swept.name);
    // The first direction: each exported function must have a row. The message names both tables,
    // as the right one depends on whether the function takes a pointer.
    for (const std::string& name : exported.functions) {
        if (!rows.contains(name)) ADD_FAILURE() << name << " is neither swept nor among the pointerless exports";
    }
    // The second direction: each row must name an export. Going through a plain set visits a name
    // once even if it has several rows, so a double entry gives one message and not two.
    for (const std::string& name : std::set(rows.begin(), rows.end())) {
        // Twice in a table is harmless to the sweep, but two rows for one function could hold
        // different marks, and a reader would not know which one counts.
        EXPECT_EQ(rows.count(name), 1u) << name << " has more than one row";
        EXPECT_TRUE(exported.functions.contains(name)) << name << " has a row but is not exported";
    }
    // The data that the library exports is not called, and so has no row.
    EXPECT_FALSE(exported.data.empty());
}

}  // namespace
}  // namespace vern::test
