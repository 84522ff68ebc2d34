/*
 * Builds glyph runs from strings and TJ arrays, measures and cuts them, and keeps copies of those
 * that must last. A PreparedRun claims a set of buffers, fills in one advance per code by the
 * font's own codes, and only then translates the codes for the font server. Its codes may still
 * point into the caller's string, so it must not outlive that string; KeptRuns copies codes and
 * advances for longer use.
 */
#include "content/text/glyph_run.h"

#include <algorithm>

#include <vern/fonts.h>

#include "content/machine.h"
#include "content/text/layout.h"
#include "content/text/text_operators.h"

namespace vern::content {
namespace {

using fonts::FontFlag;
using fonts::XlateKind;

// Their advances fill 64 KB.
constexpr size_t kMaxRunCodes = 8191;

// While a file is still arriving, a text font does not wait for its program: a substitute stands in.
int32_t bind(const Machine& machine, PDFontRec& font) {
    if (font.has(FontFlag::HasRef) || !machine.fileIsProgressive) return PDFontGetRef(&font);
    const bool before = font.set(FontFlag::CachedOnly);
    // Puts the flag back even if PDFontGetRef throws; otherwise the font would stay limited to
    // what is cached.
    const ScopeExit restore([&] { font.set(FontFlag::CachedOnly, before); });
    return PDFontGetRef(&font);
}

}  // namespace

// Needs first <= end <= codes.size(). Nothing is copied: the part shares the run's memory, and
// only its origin moves. With advances of 0.5, 0.25 and 0.5 em, part(2, 3) starts 0.75 em along.
PDTextGlyphRun PDTextGlyphRun::part(size_t first, size_t end) const {
    PDTextGlyphRun before = *this, rest = *this;
    before.codes = codes.first(first);
    rest.matrix = withOrigin(matrix, alongBaseline(matrix, before.width()));
    rest.codes = codes.subspan(first, end - first);
    rest.advances += first;
    return rest;
}

Fixed PDTextGlyphRun::width() const {
    // Summed in 64 bits and saturated once, so large advances of opposite sign cancel out.
    int64_t sum = 0;
    for (const FixedPoint advance : std::span(advances, codes.size())) sum += advance.h;
    return saturate<Fixed>(sum);
}

namespace {

// A glyph's box stretched along the run, from the pen's least place to its most.
FixedRect along(const PDTextGlyphRun& run, const FixedRect& glyph) {
    const std::span<const FixedPoint> advances(run.advances, run.codes.size());
    // Starting at 0 keeps the first glyph inside. Advances of 0.5, -1 and 0.5 put the pen at 0.5,
    // -0.5 and 0, so the box grows by 0.5 on both sides.
    int64_t pen = 0, least = 0, most = 0;
    for (const FixedPoint advance : advances) {
        pen += advance.h;
        least = std::min(least, pen);
        most = std::max(most, pen);
    }
    return {saturate<Fixed>(glyph.left + least), glyph.top, saturate<Fixed>(glyph.right + most), glyph.bottom};
}

}  // namespace

FixedRect PDTextGlyphRun::box() const { return along(*this, inkBox(*font)); }

FixedRect PDTextGlyphRun::reach() const { return along(*this, reachBox(*font)); }

PreparedRun::PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, size_t count)
    : PDTextGlyphRun{.font = machine.text().font, .matrix = renderMatrix}, stack_(machine.textWorkspace->buffers) {
    if (!font->isType3()) serverId = bind(machine, *font);
    // The limit is checked before any buffer is claimed.
    require(count <= kMaxRunCodes, GeneralError::LimitExceeded);

    // Sets are held by pointer, so a run in use keeps its buffers when a nested run makes this
    // list grow.
    if (stack_.inUse == stack_.sets.size()) stack_.sets.push_back(make<RunBuffers>());
    buffers_ = stack_.sets[stack_.inUse].get();
    if (buffers_->codes.size() < count) buffers_->codes.resize(count);
    if (buffers_->advances.size() < count) buffers_->advances.resize(count);
    advances = buffers_->advances.data();
    // Last, because a constructor that throws before this point runs no destructor to count down
    // again.
    ++stack_.inUse;
}

PreparedRun::PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, Bytes string)
    : PreparedRun(machine, renderMatrix, string.size()) {
    const Advances steps(machine.text());
    FixedPoint* next = buffers_->advances.data();
    for (const uint8_t code : string) next++->h = steps.of(code);
    // Borrowed, not copied; translate writes to the buffer and leaves the caller's bytes alone.
    codes = string;
    charSpacing = steps.perCode;
    wordSpacing = steps.perSpace;
    translate();
}

PreparedRun::PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, Element array, size_t count)
    : PreparedRun(machine, renderMatrix, count) {
    const Advances steps(machine.text());
    uint8_t* nextCode = buffers_->codes.data();
    FixedPoint* next = buffers_->advances.data();
    for (const ArrayItem item : array.items()) {
        if (!item.isNumber()) {
            // The buffers were sized by `count`, so the strings must hold exactly that many codes.
            // The advance is looked up from the code as it stands in the string, before
            // translation.
            for (const uint8_t code : array.string(item)) next++->h = steps.of(*nextCode++ = code);
        } else if (next != advances) {  // Those before the first code have moved the origin.
            // A number is added to the advance of the code before it: in [(A) -200 (B)] it goes to
            // A. Several in a row add up.
            next[-1].h = saturatingAdd(next[-1].h, adjustmentOf(item));
        }
    }
    codes = {buffers_->codes.data(), count};
    isArray = true;
    translate();
}

// The codes may be in the buffer already.
void PreparedRun::translate() {
    if (font->isType3()) return;
    uint8_t* const translated = buffers_->codes.data();
    const auto count = uint32_t(codes.size());
    switch (font->xlateKind()) {
    case XlateKind::None: return;
    case XlateKind::ToPDFDoc: PDFontXlateStringToPDFDocEnc(font, codes.data(), translated, count); break;
    case XlateKind::ToHost:
        // On failure `codes` goes on pointing at what it pointed at before.
        if (!PDFontXlateString(font, codes.data(), translated, count)) return;
        break;
    case XlateKind::ToSubstituteCode:
        // With a substitute code of 120, the codes of "a b" become 120, 32, 120 if the font's
        // space is blank, and 120 three times if not.
        std::transform(codes.begin(), codes.end(), translated, [&](uint8_t code) {
            return code == ' ' && font->has(FontFlag::SpaceIsBlank) ? code : font->substituteCode;
        });
        break;
    }
    codes = {translated, count};
}

void KeptRuns::add(PDTextGlyphRun run) {
    // The kept runs point into the storage of these vectors, not at the RunBuffers themselves, so
    // copies_ may grow as long as a moved Vector keeps its storage.
    const RunBuffers& copy = copies_.emplace_back(
        RunBuffers{{run.codes.begin(), run.codes.end()}, {run.advances, run.advances + run.codes.size()}});
    run.codes = copy.codes;
    run.advances = copy.advances.data();
    runs_.push_back(run);
}

void KeptRuns::clear() {
    // The runs go first, since they point into the copies.
    runs_.clear();
    copies_.clear();
}

}  // namespace vern::content
