/*
 * Measures and draws the glyphs of Type 3 fonts, each of which is a content procedure that the
 * machine runs. load() reads the font once and turns the procedure of each code it is given into a
 * display list, kept in the font's cache entry; draw() loads a run's codes first and then runs
 * those lists at their places. The entry's state, running flag and use count decide whether work
 * may start and whether the lists may be freed.
 */
#include "content/text/type3.h"

#include <algorithm>
#include <bitset>

#include "content/machine.h"
#include "content/operators/color.h"
#include "content/text/layout.h"
#include "fonts/encodings.h"
#include "fonts/reading.h"
#include "support/files/errors.h"

namespace vern::content {

struct Type3Entry : fonts::PDFontCacheEntry {
    enum class State { New, Ready, Failed };

    State state = State::New;
    bool running = false;  // one of its glyphs is being measured or drawn
    FixedMatrix fontMatrix{};
    std::bitset<256> tried;
    std::array<Owned<DisplayList>, 256> glyphs;
};

namespace {

using State = Type3Entry::State;

constexpr RunFlags kMeasuring = kRunBounds | kRunTextPositions | kRunDrawnArea;

// A fault in one glyph does not stop the others, but these are not the glyph's own.
bool endsTheRun(Error error) {
    return error.isOutOfMemory() || error.is(FileError::Busy, ContentError::AlreadyRunning);
}

void deepenText(Machine& machine, int levels) {
    machine.text().depth = saturate<uint16_t>(machine.text().depth + levels);
}

}  // namespace

Type3Glyphs::Type3Glyphs(PDFontRec& font) : font_(font), entry_(fonts::PDFontAcquireCacheEntry<Type3Entry>(font)) {
    // Lets a failure free the glyph lists only when no other user of the entry may still hold a
    // pointer that find() gave out.
    ++entry_.useCount;
}

Type3Glyphs::~Type3Glyphs() { --entry_.useCount; }

const DisplayList* Type3Glyphs::find(uint8_t code) const { return entry_.glyphs[code].get(); }

size_t Type3Glyphs::count() const {
    return entry_.glyphs.size() - size_t(std::count(entry_.glyphs.begin(), entry_.glyphs.end(), nullptr));
}

bool Type3Glyphs::load(Machine& machine, Bytes codes) {
    if (entry_.running) machine.tell(ContentError::AlreadyRunning);
    // A glyph procedure that shows its own font comes back here while the entry is running, and is
    // refused instead of recursing without end.
    if (entry_.running || entry_.state == State::Failed) return false;

    const ScopedValue running(entry_.running, true);
    try {
        if (entry_.state == State::New) readFont();
        for (const uint8_t code : codes) {
            if (!entry_.tried[code]) loadGlyph(machine, code);
            // Set only once loadGlyph() returns, so a code whose loading was interrupted is tried
            // again. A code without a procedure is marked too, and is not looked up twice.
            entry_.tried[code] = true;
        }
        return true;
    } catch (const Error& error) {
        // These two go up with the font's state as it was, so a busy file does not condemn the
        // font. Other errors mark it as failed.
        if (error.is(FileError::Busy, ContentError::UnbalancedState)) throw;
        PDType3FontFail(machine,
                        error.isOutOfMemory() ? codeOf(GeneralError::Exhausted) : codeOf(ContentError::BadType3Font));
        return false;
    }
}

void Type3Glyphs::readFont() {
    const auto matrix = fonts::getFontMatrix(font_.dictionary);
    const PDEncodingRec* const encoding = font_.encoding();
    const bool namesGlyphs = encoding && std::any_of(std::begin(encoding->glyphNames), std::end(encoding->glyphNames),
                                                     [](const char* name) { return name != nullptr; });
    require(matrix && namesGlyphs && objects::isDict(OvoDictGet(font_.dictionary, "CharProcs"_atom)),
            ContentError::BadType3Font);

    font_.set(fonts::FontFlag::EmptyType3BBox, lacksBox(font_));
    entry_.fontMatrix = *matrix;
    entry_.state = State::Ready;
}

// The first run places the glyph's own text and finds its XObjects. It is made in glyph space.
void Type3Glyphs::loadGlyph(Machine& machine, uint8_t code) {
    const char* const name = fonts::PDFontGlyphNameAt(font_, code);
    if (!name) return;
    const OvoObj procedure = OvoDictGet(OvoDictGet(font_.dictionary, "CharProcs"_atom), intern(name));
    if (!objects::isStream(procedure)) return;

    NestedRun measuring(machine, lacksBox(font_) ? kMeasuring : RunFlags(kRunTextPositions));
    PDGState& state = machine.state();
    state.ctm = kIdentityMatrix;
    // With no clip and an identity matrix, the drawn area is the glyph's whole ink in glyph space,
    // which growBox() relies on.
    state.clipRect = state.updateRect = kWholePlane;
    state.text.clipPending = false;
    deepenText(machine, 2);

    auto glyph = make<DisplayList>(PDContentParseAll(machine, procedure));
    measuring.run(*glyph);
    if (lacksBox(font_)) growBox(machine.drawnArea());
    entry_.glyphs[code] = std::move(glyph);
}

void Type3Glyphs::growBox(Rect16 drawnArea) {
    if (isEmpty(drawnArea)) return;
    const FixedRect ink = toFixedRect(drawnArea);
    // A tenth of the ink's size is added on every side. Ink 500 wide and 700 high from the origin
    // grows to -50..550 by -70..770, which a font matrix of 0.001 makes -0.05..0.55 by -0.07..0.77
    // em.
    const Fixed across = saturatingSub(ink.right, ink.left) / 10, up = saturatingSub(ink.top, ink.bottom) / 10;
    const FixedRect box = saturatedBox(entry_.fontMatrix, grown(ink, across, up));
    font_.box = font_.box.left == fonts::kBoxUnset ? box : united(font_.box, box);
}

void Type3Glyphs::PDType3FontFail(Machine& machine, KSErrorCode reason) {
    entry_.state = State::Failed;
    if (entry_.useCount == 1) entry_.glyphs = {};
    machine.tell(reason);
}

void Type3Glyphs::draw(Machine& machine, const PDTextGlyphRun& run, const Paint& fill) {
    if (!load(machine, run.codes)) return;
    // The flag that load() set is down again by now, so it is raised anew for the drawing.
    const ScopedValue running(entry_.running, true);
    const ScopedValue color(machine.state().fill, fill);
    PDContentSetFillColor(machine);

    run.forEachGlyph([&](uint8_t code, Fixed pen) {
        DisplayList* const glyph = entry_.glyphs[code].get();
        if (!glyph || machine.cancelled || machine.stopped) return;
        NestedRun nested(machine, machine.flags() & ~kMeasuring);
        deepenText(machine, 1);
        machine.concat(withOrigin(run.matrix, alongBaseline(run.matrix, pen)));
        // Comes second so that it applies to the glyph's points first: 500 becomes 0.5 em at a
        // scale of 0.001, and the run's matrix then places that from the pen.
        machine.concat(entry_.fontMatrix);
        try {
            nested.run(*glyph);
        } catch (const Error& error) {
            if (endsTheRun(error)) throw;
        }
    });
}

}  // namespace vern::content
