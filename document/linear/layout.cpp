#include "document/linear/layout.h"

#include <charconv>

#include "objects/errors.h"
#include "support/bytes.h"

namespace vern::document {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

// The dictionary around the keyword, with its closing brackets. Other dictionaries have keys of the same names.
std::string_view linearizationDict(std::string_view head) {
    WordScanner scanner(head);
    if (!scanner.skipPast("/Linearized")) return {};
    const size_t start = head.rfind("<<", scanner.position());
    const size_t end = head.find(">>", scanner.position());
    return start == kNotFound || end == kNotFound ? std::string_view() : head.substr(start, end + 2 - start);
}

// Values are read from `text`, since the word that holds the last may run on beyond `dict`.
class KeyReader {
public:
    KeyReader(std::string_view dict, std::string_view text) : dict_(dict), text_(text) {}

    std::optional<WordScanner> after(std::string_view key) const {
        WordScanner scanner(dict_);
        if (!scanner.skipPast(key)) return std::nullopt;
        return WordScanner(text_.substr(scanner.position()));
    }
    int32_t number(std::string_view key) const {
        auto value = after(key);
        return value ? value->number() : 0;
    }

private:
    std::string_view dict_, text_;
};

bool readHintPosition(const KeyReader& keys, LinearLayout& layout) {
    auto array = keys.after("/H");
    if (!array || !array->skipPast("[")) return false;
    layout.hintOffset = array->number();
    layout.hintLength = array->number();
    return layout.hintOffset > 0 && layout.hintLength > 0;
}

bool readFirstXRef(std::string_view head, size_t dictEnd, LinearLayout& layout) {
    constexpr std::string_view kKeyword = "xref";
    WordScanner scanner(head.substr(dictEnd));
    if (!scanner.skipPast(kKeyword)) return false;
    layout.firstXRef = int32_t(dictEnd + scanner.position() - kKeyword.size());
    layout.firstXRefObject = scanner.number();
    const int32_t lines = scanner.number();
    layout.firstXRefLineBase = int32_t(dictEnd + scanner.position()) - kXRefLineLength;
    return layout.firstXRefObject > 0 && lines > 0;
}

}  // namespace

bool WordScanner::skipPast(std::string_view word) {
    for (size_t at = text_.find(word, position_); at != kNotFound; at = text_.find(word, at + 1)) {
        const size_t end = at + word.size();
        if (end < text_.size() && isSpace(text_[end])) {
            position_ = end;
            return true;
        }
    }
    return false;
}

int32_t WordScanner::number() {
    while (position_ < text_.size() && isSpace(text_[position_])) ++position_;
    const size_t start = position_;
    while (position_ < text_.size() && !isSpace(text_[position_])) ++position_;

    int32_t value = 0;
    if (position_ < text_.size()) std::from_chars(text_.data() + start, text_.data() + position_, value);
    return value;
}

std::optional<LinearLayout> PDLinearParseDict(std::string_view head, int32_t fileLength) {
    const std::string_view dict = linearizationDict(head);
    if (dict.empty()) return std::nullopt;
    const size_t dictStart = size_t(dict.data() - head.data());
    const KeyReader keys(dict, head.substr(dictStart));

    // An update that was appended to the file changes its length, and voids all the rest.
    if (keys.number("/Linearized") != 1 || keys.number("/L") != fileLength) return std::nullopt;
    LinearLayout layout{.fileLength = fileLength,
                        .firstPage = keys.number("/P"),
                        .firstPageObject = keys.number("/O"),
                        .firstPageEnd = keys.number("/E"),
                        .pageCount = keys.number("/N"),
                        .mainXRef = keys.number("/T")};
    if (!readHintPosition(keys, layout) || layout.firstPageObject <= 0 || layout.pageCount <= 0) return std::nullopt;
    require(keys.after("/E").has_value(), ObjectError::MissingLinearizationKey);

    const auto inFile = [&](int32_t position) { return position > 0 && position < fileLength; };
    const bool fits = inFile(layout.firstPageEnd) && inFile(layout.mainXRef) &&
                      layout.pageCount <= layout.maxObjects() && layout.firstPage >= 0 &&
                      layout.firstPage < layout.pageCount;
    if (!fits || !readFirstXRef(head, dictStart + dict.size(), layout)) return std::nullopt;
    return layout;
}

}  // namespace vern::document
