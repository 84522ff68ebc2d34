/*
 * Cuts a line into words and hands each to the builder. The scan goes through the characters of a
 * run, then judges the seam to the next run, and repeats until one of the two reports an end or
 * the line runs out. start_ and scan_ hold the place of the current word. They outlast a call that
 * leaves a hyphenated line open, so the next line's runs must be appended to the same Line before
 * the next call.
 */
#include "text/reader/word_breaker.h"

#include <cstdlib>

#include "support/bytes.h"

namespace vern::text {
namespace {

Fixed startOf(const Run& run) { return run.quad.tl.v == run.quad.tr.v ? run.quad.tl.h : run.quad.tl.v; }
Fixed endOf(const Run& run) { return run.quad.tl.v == run.quad.tr.v ? run.endX : run.quad.tr.v; }
// Positive if there is room between the runs, negative if they overlap, whichever way they run.
// From 100 to 103 rightward and from 100 to 97 leftward both give 3.
int64_t gapBetween(const Run& run, const Run& next) { return run.beyond(endOf(run), startOf(next)); }

// Whether `next` starts a whole character back, or a quarter of one ahead.
bool startsApart(const Run& run, const Run& next) {
    // Without a direction there is no telling what lies ahead, so just a step back counts.
    if (run.direction == Direction::None) return int64_t(startOf(next)) + run.averageWidth <= endOf(run);
    const int64_t gap = gapBetween(run, next);
    // With an average width of 8, a gap of 2 or more parts the runs, and so does one of -8 or
    // less. Anything from -7 to 1 passes for kerning.
    return gap <= -int64_t(run.averageWidth) || gap >= run.averageWidth / 4;
}

// Within an eighth of the first run's height.
bool shareBaseline(const Run& run, const Run& next) {
    if (!run.isSlanted() && !next.isSlanted()) {
        // A height of 16 allows a difference of 2. The height is taken as a magnitude because that
        // of a vertical run may be negative.
        return std::abs(int64_t(next.baseline) - run.baseline) <= std::abs(run.height()) / 8;
    }
    return std::abs(int64_t(next.quad.bl.v) - run.quad.bl.v) <= std::abs(int64_t(run.quad.tl.v) - run.quad.bl.v) / 8;
}

}  // namespace

void WordBreaker::PDWordFinderAssembleWords(const Run* following, bool keepHyphens) {
    if (line_.runs.empty()) return;
    following_ = following;
    keepHyphens_ = keepHyphens;
    line_.runs.back().endsLine = true;

    // On a line that goes on from an earlier call, start_ is still on the word already begun. That
    // is no blank to be skipped, so scan_ and gapSum_ survive.
    for (skipBlanks(); start_.at < line_.chars.size(); skipBlanks()) {
        const std::optional<WordEnd> found = findWordEnd();
        if (!found && joinsFollowingLine()) return;
        const WordEnd end = found.value_or(WordEnd{scan_, kPDWordLastOnLine});
        builder_.PDWordFinderBuildWord(line_, start_, end.next.at, end.attributes);
        startAt(end.next);
    }
    line_.runs.clear();
    line_.chars.clear();
    start_ = scan_ = {};
}

void WordBreaker::startAt(Cursor start) {
    // Past the end of the line this leaves a run index that is out of range, so start_.at must be
    // checked before the run is used.
    if (start.at == line_.runs[start.run].end) ++start.run;
    start_ = scan_ = start;
    gapSum_ = 0;
}

void WordBreaker::skipBlanks() {
    while (start_.at < line_.chars.size()) {
        const RunChar& character = line_.chars[start_.at];
        // A squeezed-out space is left for the builder, which drops it uncounted. Skipping it here
        // would shift the offsets of later words.
        if (!line_.runs[start_.run].glyphOf(character).isBlank || character.isSqueezedOut) return;
        builder_.skipCharacter();
        startAt({start_.run, start_.at + 1});
    }
}

// Nothing if the word reaches the end of the line.
std::optional<WordBreaker::WordEnd> WordBreaker::findWordEnd() {
    for (;;) {
        if (const auto end = PDWordFinderScanChars()) return end;
        // PDWordFinderScanRuns reads the run after this one, so the end of the line has to be
        // ruled out first.
        if (scan_.at == line_.chars.size()) return std::nullopt;
        if (const auto end = PDWordFinderScanRuns()) return end;
    }
}

bool WordBreaker::markLineEndHyphen() {
    RunChar& last = line_.chars.back();
    // Sets the mark as well as returning it. The scan and the builder read it later from the
    // character.
    return last.isLineEndHyphen = following_ && line_.runs.back().glyphOf(last).output.is(kPDCharHyphen);
}

bool WordBreaker::joinsFollowingLine() {
    const Run& run = line_.runs.back();
    // The next line must lie lower: 700 followed by 688 joins, but a new column that starts at 750
    // does not. The hyphen is marked even if the join is then refused.
    if (!markLineEndHyphen() || keepHyphens_ || run.baseline <= following_->baseline) return false;
    if (line_.chars.size() > 1) {
        // Two hyphens are a dash.
        const Run& before = run.size() > 1 ? run : line_.runs[line_.runs.size() - 2];
        if (before.glyphOf(line_.chars[run.end - 2]).output.is(kPDCharHyphen)) return false;
    }
    --scan_.at;  // The hyphen is looked at again when the next line is complete.
    return true;
}

// ---- Within a run

std::optional<WordBreaker::WordEnd> WordBreaker::PDWordFinderScanChars() {
    const Run& run = line_.runs[scan_.run];
    const Fixed leastGap = run.averageWidth / 4;
    for (; scan_.at < run.end; ++scan_.at) {
        switch (PDWordFinderClassifyChar(run, scan_.at, leastGap)) {
        case Break::None: break;
        // The cursor stays on the space, so that skipBlanks counts it. The other breaks end the
        // word after the character.
        case Break::Space: return WordEnd{scan_, kPDWordFollowedBySpace};
        case Break::Gap: return WordEnd{{scan_.run, scan_.at + 1}, kPDWordEndsAtBreak | kPDWordFollowedBySpace};
        case Break::Punctuation:
            if (const auto end = endAtPunctuation(leastGap)) return end;
        }
    }
    return std::nullopt;
}

// Punctuation that leads a word stays in it, and of several breaks in a row the last one counts.
std::optional<WordBreaker::WordEnd> WordBreaker::endAtPunctuation(Fixed leastGap) {
    // With parentheses classed as punctuation, "(a)" stays whole, since the first one starts the
    // word and the second ends it. "a,b" becomes "a," and "b".
    if (scan_.at == start_.at) return std::nullopt;
    WordEnd end{{scan_.run, scan_.at + 1}, kPDWordEndsAtBreak};
    if (end.next.at == line_.chars.size()) return end;

    const Run& run = line_.runs[scan_.run];
    // The character after the punctuation may be the first of the next run, and is then classified
    // by that run's spacing and glyphs.
    const Run& next = end.next.at < run.end ? run : line_.runs[scan_.run + 1];
    if (PDWordFinderClassifyChar(next, end.next.at, leastGap) != Break::None) return std::nullopt;
    if (&next != &run && startsApart(run, next)) end.attributes |= kPDWordFollowedBySpace;
    return end;
}

inline WordBreaker::Break WordBreaker::PDWordFinderClassifyChar(const Run& run, size_t at, Fixed leastGap) {
    const RunChar& character = line_.chars[at];
    const Glyph& glyph = run.glyphOf(character);
    if (glyph.isBlank) return classifySpace(run, at);
    if (glyph.isPunctuation) return classifyPunctuation(run, at);
    // Spacing that is zero or negative opens no gap within a run, and the last character's gap is
    // left to PDWordFinderScanRuns.
    if (run.charSpacing <= 0 || at + 1 == run.end || run.direction == Direction::None) return Break::None;
    return run.beyond(run.endOf(character), line_.chars[at + 1].position) >= leastGap ? Break::Gap : Break::None;
}

// Negative spacing may leave nothing of a space.
WordBreaker::Break WordBreaker::classifySpace(const Run& run, size_t at) {
    if (run.charSpacing >= 0 || run.direction == Direction::None || at == run.first || at + 1 == run.end)
        return Break::Space;
    RunChar& space = line_.chars[at];
    const RunChar &before = line_.chars[at - 1], &after = line_.chars[at + 1];
    if (space.code == '\r' || after.code == '\r') return Break::Space;
    // What counts is the room left between the neighbours. For a space 8 wide, a spacing of -4
    // leaves 0, less than 1, and the space is gone; a spacing of -3 leaves 2, and it stays.
    space.isSqueezedOut = run.beyond(run.endOf(before), after.position) < space.advance / 8;
    return space.isSqueezedOut ? Break::None : Break::Space;
}

WordBreaker::Break WordBreaker::classifyPunctuation(const Run& run, size_t at) {
    const RunChar& character = line_.chars[at];
    if (at > run.first && isDigit(line_.chars[at - 1].code)) {
        // "1,250.75" stays whole. A separator at the end of a run also counts as going on, because
        // the next run is not consulted here.
        const bool numberGoesOn = at + 1 == run.end || isDigit(line_.chars[at + 1].code);
        const bool isSeparator = run.glyphOf(character).output.is(kPDCharComma | kPDCharPeriod);
        return isSeparator && numberGoesOn ? Break::None : Break::Punctuation;
    }
    // This must come before the test below, which reads the mark through `character`.
    if (at + 1 == line_.chars.size()) markLineEndHyphen();
    return character.isLineEndHyphen && !keepHyphens_ ? Break::None : Break::Punctuation;
}

// ---- From run to run

// Ends the word with the run that has been scanned, or steps into the next.
std::optional<WordBreaker::WordEnd> WordBreaker::PDWordFinderScanRuns() {
    const Run &run = line_.runs[scan_.run], &next = line_.runs[scan_.run + 1];
    const bool isHyphenated = line_.chars[run.end - 1].isLineEndHyphen;
    const WordEnd end{scan_, kPDWordFollowedBySpace};
    if (lackCommonAxis(run, next)) {
        if (!FixedQuadOverlap(&run.quad, &next.quad)) return end;
    } else if (shareBaseline(run, next)) {
        if (PDWordFinderRunGap(run, next)) return end;
    } else if (run.isSlanted() || next.isSlanted()) {
        // Slanted runs on different baselines part without a claim that a space follows.
        if (!isHyphenated) return WordEnd{scan_, 0};
    } else if (!isHyphenated || keepHyphens_) {
        return end;
    }
    gapSum_ += int64_t(next.quad.tl.h) - run.endX;
    ++scan_.run;
    return std::nullopt;
}

bool WordBreaker::PDWordFinderRunGap(const Run& run, const Run& next) const {
    if (!startsApart(run, next)) return false;
    if (run.size() > 1 || next.size() > 1 || int64_t(startOf(next)) + run.averageWidth <= endOf(run)) return true;

    // Where characters are placed one by one, a gap must also be more than half of the usual one.
    const int64_t gap = gapBetween(run, next), gaps = int64_t(scan_.run - start_.run);
    // The usual gap is the mean of the seams crossed in this word. After wide glyphs with seams of
    // 3 and 5 the mean is 4, so a gap of 2 behind a glyph 4 wide starts apart but is not more than
    // half, and the word goes on.
    return gap <= -int64_t(run.averageWidth) || gap > (gaps == 0 ? 0 : gapSum_ / gaps / 2);
}

}  // namespace vern::text
