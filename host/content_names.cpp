#include "host/content_names.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "host/document.h"
#include "host/objects.h"

namespace vern::host {
namespace {

// Content is read up to this much, which a page of any real document stays well within.
constexpr size_t kLongestRead = 64 << 20;
constexpr int32_t kReadBlock = 1 << 16;

// The scan looks at every byte of the content, so each is classed by a table. Most tokens are numbers, told by their
// first byte.
enum class ByteClass : uint8_t { Regular, Numeric, White, Delimiting };
constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (const unsigned char numeric : std::string_view("+-.0123456789")) classes[numeric] = ByteClass::Numeric;
    for (const unsigned char white : std::string_view(" \t\r\n\f\0", 6)) classes[white] = ByteClass::White;
    for (const unsigned char delimiting : std::string_view("()<>[]{}/%")) classes[delimiting] = ByteClass::Delimiting;
    return classes;
}();
ByteClass classOf(char byte) { return kByteClasses[static_cast<unsigned char>(byte)]; }
bool isWhite(char byte) { return classOf(byte) == ByteClass::White; }
bool isRegular(char byte) { return classOf(byte) <= ByteClass::Numeric; }

int hexValue(char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

// What an operator does, of what the scan looks for.
enum class Effect : uint8_t {
    Names,
    Paints,
    ShowsText,
    SetsTextMode,
    SetsLineStyle,
    Saves,
    Restores,
    DrawsXObject,
    BeginsSamples
};

struct Operator {
    std::string_view spelling;
    Effect effect;
    NameUse use = NameUse::GraphicsState;    // of those that name a resource
    uint8_t painting = kPaintsNothing;       // of those that paint
    LineStyle lineStyle = LineStyle::Width;  // of those that set it
};
constexpr Operator kOperators[] = {
    {"gs", Effect::Names, NameUse::GraphicsState},
    {"Tf", Effect::Names, NameUse::Font},
    {"cs", Effect::Names, NameUse::ColorSpace},
    {"CS", Effect::Names, NameUse::ColorSpace},
    {"scn", Effect::Names, NameUse::Pattern},
    {"SCN", Effect::Names, NameUse::Pattern},
    {"sh", Effect::Names, NameUse::Shading, kFills},
    {"Do", Effect::DrawsXObject, NameUse::XObject},
    {"S", Effect::Paints, {}, kStrokes},
    {"s", Effect::Paints, {}, kStrokes},
    {"f", Effect::Paints, {}, kFills},
    {"F", Effect::Paints, {}, kFills},
    {"f*", Effect::Paints, {}, kFills},
    {"B", Effect::Paints, {}, kStrokesAndFills},
    {"B*", Effect::Paints, {}, kStrokesAndFills},
    {"b", Effect::Paints, {}, kStrokesAndFills},
    {"b*", Effect::Paints, {}, kStrokesAndFills},
    {"Tj", Effect::ShowsText},
    {"TJ", Effect::ShowsText},
    {"'", Effect::ShowsText},
    {"\"", Effect::ShowsText},
    {"Tr", Effect::SetsTextMode},
    {"w", Effect::SetsLineStyle, {}, {}, LineStyle::Width},
    {"J", Effect::SetsLineStyle, {}, {}, LineStyle::Cap},
    {"j", Effect::SetsLineStyle, {}, {}, LineStyle::Join},
    {"M", Effect::SetsLineStyle, {}, {}, LineStyle::MiterLimit},
    {"d", Effect::SetsLineStyle, {}, {}, LineStyle::Dash},
    {"q", Effect::Saves},
    {"Q", Effect::Restores},
    {"ID", Effect::BeginsSamples, {}, kFills},
};

// The operators are all of three bytes or fewer, so a token is matched by one number.
constexpr size_t kLongestOperator = 3;
constexpr uint32_t packed(std::string_view token) {
    uint32_t code = uint32_t(token.size()) << 24;
    for (size_t index = 0; index < token.size(); ++index) code |= uint32_t(uint8_t(token[index])) << (8 * index);
    return code;
}
constexpr std::array<uint32_t, std::size(kOperators)> kPackedOperators = [] {
    std::array<uint32_t, std::size(kOperators)> codes{};
    for (size_t index = 0; index < codes.size(); ++index) codes[index] = packed(kOperators[index].spelling);
    return codes;
}();

// Most operators, as m, l and re, are none of these, and are told so by their first byte.
constexpr std::array<bool, 256> kMayBeOperator = [] {
    std::array<bool, 256> starts{};
    for (const Operator& op : kOperators) starts[static_cast<unsigned char>(op.spelling.front())] = true;
    return starts;
}();

const Operator* operatorOf(std::string_view token) {
    if (token.size() > kLongestOperator || !kMayBeOperator[static_cast<unsigned char>(token.front())]) return nullptr;
    const uint32_t code = packed(token);
    const auto found = std::find(kPackedOperators.begin(), kPackedOperators.end(), code);
    return found == kPackedOperators.end() ? nullptr : &kOperators[found - kPackedOperators.begin()];
}

void appendStream(OvoObj stream, std::string& content) {
    try {
        const Held<KSStmRec, KSStmClose> stm(OvoStreamOpenStm(stream, OvoOpenFiltered));
        std::vector<char> block(kReadBlock);
        while (content.size() < kLongestRead) {
            const int32_t got = KSStmRead(block.data(), 1, kReadBlock, stm.get());
            if (got <= 0) break;
            content.append(block.data(), size_t(got));
        }
    } catch (const KSException&) {
        // What was read is kept.
    }
    content.push_back('\n');
}

// Walks the content once, token by token.
class NameScanner {
public:
    explicit NameScanner(std::string_view content) : content_(content) {}

    ContentNames run() {
        while (at_ < content_.size()) {
            const char byte = content_[at_];
            const ByteClass byteClass = classOf(byte);
            if (byteClass == ByteClass::White) {
                ++at_;
            } else if (byteClass == ByteClass::Numeric) {
                skipNumber();
            } else if (byteClass == ByteClass::Regular) {
                readToken();
            } else if (byte == '/') {
                readName();
            } else if (byte == '%') {
                at_ = std::min(content_.find_first_of("\r\n", at_), content_.size());
            } else if (byte == '(') {
                skipString();
            } else if (byte == '<') {
                // A dictionary's brackets are passed one by one, a hexadecimal string whole.
                at_ = at_ + 1 < content_.size() && content_[at_ + 1] == '<'
                          ? at_ + 2
                          : std::min(content_.find('>', at_), content_.size());
            } else {
                ++at_;
            }
        }
        return std::move(names_);
    }

private:
    void skipString() {
        for (int depth = 0; at_ < content_.size(); ++at_) {
            if (content_[at_] == '\\') {
                ++at_;
            } else if (content_[at_] == '(') {
                ++depth;
            } else if (content_[at_] == ')' && --depth == 0) {
                ++at_;
                return;
            }
        }
    }

    // After ID and one byte of white space, up to white space, EI and white space or the end.
    void skipSamples() {
        for (at_ += 1; at_ + 2 <= content_.size(); ++at_) {
            if (isWhite(content_[at_ - 1]) && content_.compare(at_, 2, "EI") == 0 &&
                (at_ + 2 == content_.size() || !isRegular(content_[at_ + 2]))) {
                at_ += 2;
                return;
            }
        }
        at_ = content_.size();
    }

    void readName() {
        name_.clear();
        for (++at_; at_ < content_.size() && isRegular(content_[at_]); ++at_) {
            const int high = content_[at_] == '#' && at_ + 2 < content_.size() ? hexValue(content_[at_ + 1]) : -1;
            const int low = high < 0 ? -1 : hexValue(content_[at_ + 2]);
            // As the library reads names: #00 is no escape, since a name holds no zero byte.
            if (low < 0 || (high | low) == 0) {
                name_.push_back(content_[at_]);
            } else {
                name_.push_back(char(high << 4 | low));
                at_ += 2;
            }
        }
        hasName_ = true;
    }

    size_t tokenEnd() const {
        size_t end = at_;
        while (end < content_.size() && isRegular(content_[end])) ++end;
        return end;
    }

    // A number leaves the last name standing, as in "/P1 0.5 scn".
    void skipNumber() {
        const size_t end = tokenEnd();
        lastDigit_ = end == at_ + 1 ? content_[at_] - '0' : -1;
        at_ = end;
    }

    // Any other token ends it.
    void readToken() {
        const size_t end = tokenEnd();
        const std::string_view token = content_.substr(at_, end - at_);
        at_ = end;
        if (const Operator* op = operatorOf(token)) apply(*op);
        hasName_ = false;
    }

    void apply(const Operator& op) {
        using Action = ContentNames::Action;
        switch (op.effect) {
        case Effect::Names:
            if (const uint32_t index = use(op.use); index != kNoUse && op.use == NameUse::GraphicsState)
                step({.action = Action::SetsState, .use = index});
            break;
        case Effect::Paints: break;
        case Effect::ShowsText: paint(kPaintsNothing, true); break;
        case Effect::SetsTextMode:
            if (lastDigit_ >= 0 && lastDigit_ < kTextModes)
                step({.action = Action::SetsTextMode, .value = uint8_t(lastDigit_)});
            break;
        case Effect::SetsLineStyle: step({.action = Action::SetsLineStyle, .value = uint8_t(op.lineStyle)}); break;
        case Effect::Saves: step({.action = Action::Saves}); break;
        case Effect::Restores: restore(); break;
        case Effect::DrawsXObject:
            if (const uint32_t index = use(op.use); index != kNoUse) step({.action = Action::Draws, .use = index});
            break;
        case Effect::BeginsSamples: skipSamples(); break;
        }
        if (op.painting != kPaintsNothing) paint(op.painting, false);
    }

    // The index of the name in the uses, entered on its first use; kNoUse when the operator has no name.
    static constexpr uint32_t kNoUse = UINT32_MAX;
    uint32_t use(NameUse use) {
        if (!hasName_) return kNoUse;
        const auto [at, isNew] = used_.try_emplace({use, name_}, uint32_t(names_.uses.size()));
        if (isNew) names_.uses.push_back({use, name_});
        return at->second;
    }

    void step(const ContentNames::Step& step) { names_.steps.push_back(step); }

    // Painting that follows painting, with nothing between to change what is in force, joins it.
    void paint(uint8_t painting, bool showsText) {
        std::vector<ContentNames::Step>& steps = names_.steps;
        if (steps.empty() || steps.back().action != ContentNames::Action::Paints)
            steps.push_back({.action = ContentNames::Action::Paints});
        steps.back().painting |= painting;
        steps.back().showsText |= showsText;
    }

    // A save that nothing followed before its restore, as "q Q", changes nothing.
    void restore() {
        std::vector<ContentNames::Step>& steps = names_.steps;
        if (!steps.empty() && steps.back().action == ContentNames::Action::Saves) {
            steps.pop_back();
        } else {
            step({.action = ContentNames::Action::Restores});
        }
    }

    std::string_view content_;
    size_t at_ = 0;
    std::string name_;
    bool hasName_ = false;
    int lastDigit_ = -1;  // of the last number, if it was one digit
    std::map<std::pair<NameUse, std::string>, uint32_t> used_;
    ContentNames names_;
};

}  // namespace

std::string readContent(OvoObj contents) {
    std::string content;
    if (isA(contents, OvoArray)) {
        const int32_t count = OvoArrayLength(contents);
        for (int32_t index = 0; index < count && content.size() < kLongestRead; ++index) {
            if (const OvoObj part = OvoArrayGet(contents, index); isA(part, OvoStream)) appendStream(part, content);
        }
    } else if (isA(contents, OvoStream)) {
        appendStream(contents, content);
    }
    return content;
}

ContentNames scanNames(std::string_view content) { return NameScanner(content).run(); }

}  // namespace vern::host
