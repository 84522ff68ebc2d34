/*
 * Copies a stretch of a line into a word record, piece by piece as the runs divide it. Classes and
 * attributes are gathered while characters are taken; styles and outlines come afterwards from the
 * pieces, and the outline decides whether the word is listed. The record points into the builder's
 * own arrays, so it holds only until the next word is built. offset_ runs on through words and
 * skipped blanks alike, so both must arrive in reading order.
 */
#include "text/reader/word_builder.h"

#include <algorithm>

namespace vern::text {
namespace {

// A word has the same bit as the characters of each of these classes.
constexpr PDCharType kAlphanumeric = kPDCharLetter | kPDCharOtherClass | kPDCharDigit;
constexpr PDCharType kNotedClasses = kAlphanumeric | kPDCharPunctuation | kPDCharHyphen;
// attributesOf copies these bits from a character's type straight into the word, which is right
// only while both sets of constants agree.
static_assert(kNotedClasses ==
              (kPDWordHasLetter | kPDWordHasOtherClass | kPDWordHasDigit | kPDWordHasPunctuation | kPDWordHasHyphen));

PDWordAttr attributesOf(WordChar character) {
    return (character.type & kNotedClasses) | (character.is(kAlphanumeric) ? 0 : kPDWordHasNonAlphanumeric) |
           (character.is(kPDCharUnclassified) ? kPDWordHasUnclassified : 0);
}

// A box without length, in front of a character.
FixedRect PDWordSetStart(const Run& run, const RunChar& first) {
    if (run.isVertical()) return {run.quad.bl.h, first.position, run.quad.tl.h, first.position};
    return {first.position, run.top, first.position, run.baseline};
}

void PDWordSetEnd(FixedRect& box, const Run& run, const RunChar& last) {
    Fixed& edge = run.direction == Direction::Up ? box.top : run.direction == Direction::Down ? box.bottom : box.right;
    // Just the edge that writing moves toward is set, so a later piece of the same line stretches
    // the box.
    edge = saturate<Fixed>(run.endOf(last));
}

}  // namespace

void WordBuilder::PDWordFinderBuildWord(const Line& line, Cursor start, size_t end, PDWordAttr attributes) {
    word_ = {};
    // Read before take() advances offset_. The sum is kept modulo 65536.
    word_.charOffset = uint16_t(offset_ + line.runs[start.run].blanksDropped);
    word_.attributes = attributes;
    length_ = pieceCount_ = 0;
    // Each step goes to the end of the current run, where the next one begins. With runs of 0 to 4
    // and 4 to 9, a word from 2 to 7 takes two characters and then three.
    for (Cursor next = start; next.at < end; next.at = line.runs[next.run++].end) {
        const Run& run = line.runs[next.run];
        if (!take(run, {&line.chars[next.at], std::min(run.end, end) - next.at})) break;
    }
    // Happens if the stretch held nothing but squeezed-out spaces. Past this point there is at
    // least one piece, which back() needs.
    if (length_ == 0) return;

    word_.chars = std::span(chars_).first(length_);
    const Piece& last = pieces().back();
    if (word_.chars.front().is(kPDCharPunctuation | kPDCharUnclassified)) word_.attributes |= kPDWordLeadingPunctuation;
    if (word_.chars.back().is(kPDCharPunctuation)) word_.attributes |= kPDWordTrailingPunctuation;
    // Blanks after the last visible character do not keep a word from being the last on its line.
    if (last.run->endsLine && last.last == &line.chars[last.run->lastVisible]) word_.attributes |= kPDWordLastOnLine;
    makeStyles();
    word_.isRotated() ? makeQuads(line) : makeBoxes();
    // A word outside the crop box is dropped, yet its characters have been counted, so later
    // offsets still hold.
    if (overlap(word_.box, cropBox_)) list_.add(word_);
}

// False if the word is full. Of the characters that it loses, only the first is counted.
bool WordBuilder::take(const Run& run, std::span<const RunChar> characters) {
    Piece* piece = nullptr;
    for (const RunChar& character : characters) {
        if (character.isSqueezedOut) continue;
        ++offset_;
        if (length_ == kMaxWordLength) return false;
        // The piece is opened at the first character that is kept, so a run of dropped ones leaves
        // no empty piece.
        if (!piece) {
            piece = &(pieces_[pieceCount_++] = {&run, &character, nullptr, length_});
            word_.attributes |= (run.isSlanted() ? kPDWordRotated : 0) | (run.isVertical() ? kPDWordVertical : 0);
        }
        piece->last = &character;
        PDWordFinderAddChar(run.glyphOf(character), character.isLineEndHyphen);
    }
    return true;
}

void WordBuilder::PDWordFinderAddChar(const Glyph& glyph, bool isLineEndHyphen) {
    if (glyph.isLigature()) return addLigature(glyph.ligature());
    WordChar& character = chars_[length_++] = glyph.output;
    word_.attributes |= attributesOf(character);
    if (isLineEndHyphen) {
        // The hyphen stays in the word with this mark, and appendFiltered leaves it out by the
        // mark.
        character.type |= kPDCharLineEndHyphen;
        word_.attributes |= kPDWordHasLineEndHyphen | kPDWordLastOnLine;
    }
}

void WordBuilder::addLigature(std::string_view letters) {
    letters = letters.substr(0, kMaxWordLength - length_);
    for (const char letter : letters) chars_[length_++] = {kPDCharFromLigature, uint8_t(letter)};
    // Codes on the page less characters in the word: "ffi" from one code adds 1 - 3 = -2. Letters
    // cut off at the length limit are not counted.
    word_.charDelta = saturate<int8_t>(word_.charDelta + 1 - int64_t(letters.size()));
    word_.attributes |= kPDWordHasLigature;
}

void WordBuilder::makeStyles() {
    uint16_t current = word_.firstStyle = pieces_[0].run->style;
    PDStyleRec** link = &word_.laterStyles;
    PDStyleRec* spare = styles_.data();
    for (const Piece& piece : pieces()) {
        // A record is made where the style changes, not for each distinct style: pieces in 3, 3,
        // 5, 3 give a first style of 3 and records for 5 and 3.
        if (piece.run->style == current) continue;
        current = piece.run->style;
        *spare = {nullptr, &finder_, current, int16_t(piece.firstChar)};
        *link = spare;
        link = &spare++->next;
    }
}

// One for each line.
void WordBuilder::makeBoxes() {
    size_t count = 0;
    bool beginsLine = true;
    for (const Piece& piece : pieces()) {
        if (beginsLine) boxes_[count++] = PDWordSetStart(*piece.run, *piece.first);
        PDWordSetEnd(boxes_[count - 1], *piece.run, *piece.last);
        // Pieces that follow a line-end hyphen lie on the next line and need a box of their own.
        // word_.box is the first line's, so that line alone is tested against the crop box.
        beginsLine = piece.last->isLineEndHyphen;
    }
    word_.box = boxes_[0];
    word_.moreBoxes = std::span(boxes_).subspan(1, count - 1);
}

// One for each piece.
void WordBuilder::makeQuads(const Line& line) {
    word_.box = kEmptyRect;
    FixedQuad* quad = quads_.data();
    for (const Piece& piece : pieces()) {
        const Run& run = *piece.run;
        const auto along = [&](Fixed ems) { return FixedPoint{fixedMul(run.em.h, ems), fixedMul(run.em.v, ems)}; };
        // emsAfter restarts at zero in each run. If the characters end at 0.5, 1.0 and 1.5, a
        // piece of the last two reaches from 0.5 to 1.5.
        const FixedPoint start = along(piece.first == &line.chars[run.first] ? 0 : piece.first[-1].emsAfter);
        const FixedPoint end = along(piece.last->emsAfter);
        *quad = {run.quad.tl + start, run.quad.tl + end, run.quad.bl + start, run.quad.bl + end};
        word_.box = united(word_.box, bounds(*quad++));
    }
    word_.quads = std::span(quads_).first(pieceCount_);
}

}  // namespace vern::text
