#pragma once

#include <array>

#include "text/reader/run.h"
#include "text/word_list.h"

namespace vern::text {

// Makes words of a line's characters, and adds those that lie on the page to its list.
class WordBuilder {
public:
    WordBuilder(PDWordFinderRec& finder, WordList& list, const FixedRect& cropBox)
        : finder_(finder), list_(list), cropBox_(cropBox) {}

    // Of the characters from `start` up to `end`. `attributes` are those that come of how the word ends.
    void PDWordFinderBuildWord(const Line& line, Cursor start, size_t end, PDWordAttr attributes);
    // Counts a character that belongs to no word.
    void skipCharacter() { ++offset_; }

private:
    // The characters that one run gives to the word.
    struct Piece {
        const Run* run;
        const RunChar *first, *last;
        size_t firstChar;  // in the word
    };

    bool take(const Run& run, std::span<const RunChar> characters);
    void PDWordFinderAddChar(const Glyph& glyph, bool isLineEndHyphen);
    void addLigature(std::string_view letters);
    std::span<const Piece> pieces() const { return std::span(pieces_).first(pieceCount_); }
    void makeStyles();
    void makeBoxes();
    void makeQuads(const Line& line);

    PDWordFinderRec& finder_;
    WordList& list_;
    const FixedRect cropBox_;
    uint16_t offset_ = 0;  // of the next character, counting only those that joined a line

    // The word in the making. Each piece has at least one character.
    PDWordRec word_;
    size_t length_ = 0, pieceCount_ = 0;
    std::array<WordChar, kMaxWordLength> chars_;
    std::array<Piece, kMaxWordLength> pieces_;
    std::array<PDStyleRec, kMaxWordLength> styles_;
    std::array<FixedRect, kMaxWordLength> boxes_;
    std::array<FixedQuad, kMaxWordLength> quads_;
};

}  // namespace vern::text
