// The engine as a font server.
#include "fontengine/handler/handler.h"

namespace vern::fontengine {
namespace {

using namespace fonts;

// The scale of the character space in which widths are cached and summed: 500 stands for half an
// em.
constexpr int32_t kUnitsPerEm = 1000;

// Turns the server's opaque handle back into the engine's record. A null handle is refused, but
// the cast takes any other pointer at its word, so it must be one that newHandle gave out and
// T1FontClose has not yet erased.
T1FontHandle& asHandle(FontHandle handle) {
    requireArgument(handle != nullptr);
    return *static_cast<T1FontHandle*>(handle);
}

// The handle given to the server is the address of the list element itself, so the list must keep
// its elements where they are while others come and go.
FontHandle newHandle(T1FontHandle&& contents) {
    T1FontHandle::List& handles = handler().handles;
    const auto place = handles.insert(handles.end(), std::move(contents));
    // The element remembers its own position, which lets T1FontClose erase it without a search.
    place->place = place;
    return &*place;
}

// ---- Opening and closing ----

FindResult T1FontOpen(const char* name, const FSSubstFontDesc* description, FontHandle* handle) {
    *handle = guarded([&]() -> FontHandle {
        // The handle takes over both the file and the instance, so it is ready for drawing at
        // once. Its middle member, the file being written, stays null.
        std::optional<OpenFont> font = handler().store.open(name, description);
        return font ? newHandle({std::move(font->file), nullptr, std::move(font->instance)}) : nullptr;
    });
    return *handle ? FindResult::Found : FindResult::NotFound;
}

// First step of a download: T1FontWriteTemp then adds the segments, and T1FontReopen turns the
// finished file into a usable font. Until then the handle has no instance, and T1FontGetInstance
// refuses it.
bool T1FontBeginTemp(const FSSubstFontDesc*, FontHandle* handle) {
    *handle = guarded([&]() -> FontHandle {
        const T1FontDirRec& directory = engine().tempDirectory;
        // Without a file system for the temporary directory there is nowhere to write, and the
        // answer is a null handle.
        auto file = directory.fileSys ? FontFile::makeTemporary(directory) : nullptr;
        if (!file) return nullptr;
        OwnedFile writing = file->open(KSFileModeWrite | KSFileModeCreate);
        return newHandle({std::move(file), std::move(writing)});
    });
    return *handle != nullptr;
}

// Passes one segment to the client's writer. It answers false when the handle has no file open for
// writing, as with a font opened by name, a clone or a finished download, and when the client
// supplies no writer.
bool T1FontWriteTemp(SegmentKind kind, const void* data, int32_t length, FontHandle handle) {
    return guarded([&] {
        const KSFile file = asHandle(handle).writing.get();
        const auto write = engine().client.writeFontData;
        return file && write && write(file, kind, data, length);
    });
}

// Ends a download. The handle stays the same and gains its instance here, so the caller keeps
// using the pointer that it already holds.
bool T1FontReopen(const char* name, FontHandle* handle) {
    return guarded([&] {
        T1FontHandle& written = asHandle(*handle);
        if (written.instance) return true;  // a clone
        // Closes the written file before the store opens it for reading.
        written.writing.reset();
        written.instance = handler().store.openWritten(name, *written.file);
        return written.instance.has_value();
    });
}

// Makes a second handle on the same font file with an encoding of its own. The instance is copied
// before the encoding is set, so the original handle keeps the encoding that it had.
bool T1FontCloneEncoded(FontId, const FSEncoding* encoding, FontHandle handle, FontHandle* copy) {
    *copy = guarded([&] {
        T1Instance clone = T1FontGetInstance(handle);
        clone.setEncoding(encoding);
        return newHandle({asHandle(handle).file, nullptr, std::move(clone)});
    });
    return *copy != nullptr;
}

// Changes the encoding of the handle itself, unlike T1FontCloneEncoded. A code of 0 from `caught`
// counts as success.
bool T1FontSetEncoding(FontId, const FSEncoding* encoding, FontHandle handle) {
    return caught([&] { T1FontGetInstance(handle).setEncoding(encoding); }) == 0;
}

// Erasing the list element destroys the instance and the handle's hold on its file, and the handle
// must not be used afterwards.
void T1FontClose(const char*, FontHandle handle) {
    caught([&] { handler().handles.erase(asHandle(handle).place); });
}

// ---- Drawing and measuring ----

bool report(T1Renderer::Advance advance, const FSShowRequest& request) {
    // Without an advance the request's outputs are left as they were. Either output pointer may be
    // null when the caller does not want that coordinate.
    if (!advance) return false;
    if (request.advanceX) *request.advanceX = advance->h;
    if (request.advanceY) *request.advanceY = advance->v;
    return true;
}

// A glyph filter, if the client set one, sees the request first. Decline and Refuse both stop
// before the renderer is reached, but give the server different results; without a filter the text
// is drawn.
ShowResult T1FontShowString(Bytes codes, const FixedPoint* advances, const FSShowRequest& request, FontHandle handle) {
    return guarded([&] {
        T1Engine& state = engine();
        const auto filter = state.render.glyphFilter;
        switch (filter ? filter(request) : T1FilterAnswer::Draw) {
        case T1FilterAnswer::Decline: return ShowResult::Declined;
        case T1FilterAnswer::Refuse: return ShowResult::Failed;
        case T1FilterAnswer::Draw: break;
        }
        const auto advance = state.handler->renderer.renderGlyphs(T1FontGetInstance(handle), codes, advances, request);
        return report(advance, request) ? ShowResult::Shown : ShowResult::Failed;
    });
}

// Showing without explicit advances is the same path with a null array.
ShowResult T1FontShowGlyphs(Bytes codes, const FSShowRequest& request, FontHandle handle) {
    return T1FontShowString(codes, nullptr, request, handle);
}

bool T1FontGetOutline(uint8_t code, const FSPathProcs* path, void* client, const FSShowRequest& request,
                      FontHandle handle) {
    // The null test comes first because the path procedures are dereferenced below.
    return path && guarded([&] {
               T1Instance& instance = T1FontGetInstance(handle);
               const GlyphIndex glyph = instance.codeMap()[code];
               return report(handler().renderer.renderOutline(instance, glyph, *request.matrix, *path, client),
                             request);
           });
}

// Gives the instance's width cache, filling it on first use. Each glyph starts as kNotMeasured,
// and the client may then supply widths it already knows; entries it leaves alone are measured one
// at a time by widthOf.
Vector<uint16_t>& widthCacheOf(T1Instance& instance) {
    Vector<uint16_t>& widths = instance.widthCache();
    if (!widths.empty()) return widths;
    const LoadedFont& font = instance.font();
    widths.assign(font.glyphCount(), T1Instance::kNotMeasured);
    if (const auto supply = engine().client.supplyWidths) {
        // A font without a blend passes an empty span of weights, and a multiple-master font
        // passes one weight for each master.
        const size_t masters = font.blend() ? font.desc().masters.size() : 0;
        supply(instance.record().name.c_str(), font.names(), std::span(instance.weights()).first(masters), widths);
    }
    return widths;
}

// In thousandths of an em; 0 for a glyph that cannot be measured.
int16_t widthOf(T1Instance& instance, GlyphIndex glyph) {
    // A substitute reports the width that the missing font asked for, not that of the glyph drawn
    // in its place, so layout follows the missing font.
    if (const Substitution* substitution = instance.substitution()) return int16_t(substitution->targetWidths()[glyph]);
    uint16_t& width = widthCacheOf(instance)[glyph];
    if (width == T1Instance::kNotMeasured) {
        // Measuring through a matrix that scales by 1000 yields the advance directly in
        // thousandths: a glyph half an em wide comes out as 500.
        constexpr FixedMatrix kInUnits{intToFixed(kUnitsPerEm), 0, 0, intToFixed(kUnitsPerEm), 0, 0};
        const auto advance = handler().renderer.measure(instance, glyph, kInUnits);
        // Returning before the assignment leaves the entry marked as not measured, so a later call
        // tries again.
        if (!advance) return 0;
        width = uint16_t(fixedRound(advance->h));
    }
    return int16_t(width);
}

// Adds up the widths in thousandths and transforms the total once. Widths of 500, 250 and 250 sum
// to 1000, which is 1 em along x before the matrix is applied.
bool T1FontGetWidths(Bytes codes, const FSShowRequest& request, FontHandle handle) {
    return guarded([&] {
        T1Instance& instance = T1FontGetInstance(handle);
        // The 64-bit sum leaves room for the multiplication by kFixedOne; the quotient is then
        // clamped to what a Fixed can hold.
        int64_t sum = 0;
        for (const uint8_t code : codes) sum += widthOf(instance, instance.codeMap()[code]);
        const Fixed ems = saturate<Fixed>(sum * kFixedOne / kUnitsPerEm);
        return report(deltaTransform(*request.matrix, {ems, 0}), request);
    });
}

// ---- Queries ----

bool T1FontGetBBox(FontId, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, FontHandle handle) {
    return guarded([&] {
        const FontBox box = T1FontGetInstance(handle).box();
        *left = fixedRound(box.left);
        *top = fixedRound(box.top);
        *right = fixedRound(box.right);
        *bottom = fixedRound(box.bottom);
        return true;
    });
}

int32_t T1FontGetName(FontId id, char* buffer, int32_t size, FontHandle handle) {
    return guarded([&] {
        const T1Instance& instance = T1FontGetInstance(handle);
        // A substitution instance answers with its record's name; other kinds leave the answer to
        // the server's own lookup.
        if (instance.kind() != T1Instance::Kind::Substitution) return FSFontGetName(id, buffer, size);
        const String& name = instance.record().name;
        copyToBuffer(name, buffer, size);
        return int32_t(name.size());
    });
}

// Lists the glyph name for each code of the instance's current encoding. The caller owns the array
// and gives it back through T1FontFreeEncodingNames.
bool T1FontGetEncodingNames(FontId, const char*** names, int32_t* count, FontHandle handle) {
    return guarded([&] {
        const T1Instance& instance = T1FontGetInstance(handle);
        const CodeMap& codeMap = instance.codeMap();
        *names = makeUninitialized<const char*>(codeMap.size()).release();
        *count = int32_t(codeMap.size());
        for (size_t code = 0; code < codeMap.size(); ++code)
            (*names)[code] = instance.font().names().nameOf(codeMap[code]);
        return true;
    });
}

bool T1FontFreeEncodingNames(FontId, const char** names) {
    // Frees the array alone, not the names to which it points.
    KSfree(names);
    return true;
}

}  // namespace

// The common way from a handle to its font. A handle from T1FontBeginTemp fails here until
// T1FontReopen has succeeded.
T1Instance& T1FontGetInstance(FontHandle handle) {
    std::optional<T1Instance>& instance = asHandle(handle).instance;
    requireArgument(instance.has_value());
    return *instance;
}

const FSFontServerProcs kT1ServerProcs = {
    .flags = FSFontServerProcs::kAcceptsPrograms | FSFontServerProcs::kType1,
    .find = T1FontOpen,
    .complete = T1FontReopen,
    .release = T1FontClose,
    .showGlyphs = T1FontShowGlyphs,
    .showString = T1FontShowString,
    .getOutline = T1FontGetOutline,
    .getWidths = T1FontGetWidths,
    .init = T1HandlerInitialize,
    .shutdown = T1HandlerTerminate,
    .reinit = T1HandlerReset,
    .begin = T1FontBeginTemp,
    .write = T1FontWriteTemp,
    .derive = T1FontCloneEncoded,
    .setEncoding = T1FontSetEncoding,
    .download = T1FontDownload,
    .getBBox = T1FontGetBBox,
    .getName = T1FontGetName,
    .getEncodingNames = T1FontGetEncodingNames,
    .freeEncodingNames = T1FontFreeEncodingNames,
};

}  // namespace vern::fontengine
