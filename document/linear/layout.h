#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vern::document {

inline constexpr int32_t kXRefLineLength = 20;

// What the first bytes of a linearized file say of it. Positions count from the start of the file.
struct LinearLayout {
    int32_t fileLength = 0;       // L
    int32_t hintOffset = 0;       // H
    int32_t hintLength = 0;       // H
    int32_t firstPage = 0;        // P: the number of the page that comes first in the file
    int32_t firstPageObject = 0;  // O
    int32_t firstPageEnd = 0;     // E
    int32_t pageCount = 0;        // N
    int32_t mainXRef = 0;         // T

    // The first page's own cross-reference section: where it starts, its first object, and one line before that's.
    int32_t firstXRef = 0;
    int32_t firstXRefObject = 0;
    int32_t firstXRefLineBase = 0;

    // No file has more objects than there is room for in its cross-reference tables.
    int32_t maxObjects() const { return fileLength / kXRefLineLength; }
};

// Nothing unless `head` holds a linearization dictionary that fits the file. Raises for one that lacks only E.
std::optional<LinearLayout> PDLinearParseDict(std::string_view head, int32_t fileLength);

// Reads the few keys and numbers that must be had before there is a parser for the file, or a key to decrypt it.
class WordScanner {
public:
    explicit WordScanner(std::string_view text) : text_(text) {}

    // Moves behind the next `word` that white space follows. False, without moving, if there is none.
    bool skipPast(std::string_view word);
    // The whole number that the next word starts with; 0 if it has none, or is cut off by the end of the text.
    int32_t number();
    size_t position() const { return position_; }

private:
    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace vern::document
