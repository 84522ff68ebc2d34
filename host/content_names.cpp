#include "host/content_names.h"

#include <algorithm>
#include <vector>

#include "host/document.h"
#include "host/objects.h"

namespace vern::host {
namespace {

struct NamingOperator {
    std::string_view spelling;
    NameUse use;
};
constexpr NamingOperator kNamingOperators[] = {
    {"gs", NameUse::GraphicsState}, {"sh", NameUse::Shading},  {"Do", NameUse::XObject},
    {"scn", NameUse::Pattern},      {"SCN", NameUse::Pattern}, {"Tf", NameUse::Font},
};

// Content is read up to this much, which a page of any real document stays well within.
constexpr size_t kLongestRead = 64 << 20;
constexpr int32_t kReadBlock = 1 << 16;

bool isWhite(char byte) { return std::string_view(" \t\r\n\f\0", 6).find(byte) != std::string_view::npos; }
bool isDelimiting(char byte) { return std::string_view("()<>[]{}/%", 10).find(byte) != std::string_view::npos; }
bool isRegular(char byte) { return !isWhite(byte) && !isDelimiting(byte); }
int hexValue(char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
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

    void run(const std::function<void(NameUse, const std::string&)>& use) {
        while (at_ < content_.size()) {
            const char byte = content_[at_];
            if (byte == '%') {
                at_ = std::min(content_.find_first_of("\r\n", at_), content_.size());
            } else if (byte == '(') {
                skipString();
            } else if (byte == '<') {
                // A dictionary's brackets are passed one by one, a hexadecimal string whole.
                at_ = at_ + 1 < content_.size() && content_[at_ + 1] == '<'
                          ? at_ + 2
                          : std::min(content_.find('>', at_), content_.size());
            } else if (byte == '/') {
                readName();
            } else if (isRegular(byte)) {
                readToken(use);
            } else {
                ++at_;
            }
        }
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
            if (low < 0) {
                name_.push_back(content_[at_]);
            } else {
                name_.push_back(char(high << 4 | low));
                at_ += 2;
            }
        }
        hasName_ = true;
    }

    // A number leaves the last name standing, as in "/P1 0.5 scn"; any other token ends it.
    void readToken(const std::function<void(NameUse, const std::string&)>& use) {
        const size_t start = at_;
        while (at_ < content_.size() && isRegular(content_[at_])) ++at_;
        const std::string_view token = content_.substr(start, at_ - start);
        if (std::string_view("+-.0123456789").find(token.front()) != std::string_view::npos) return;
        if (token == "ID") {
            skipSamples();
        } else if (hasName_) {
            for (const NamingOperator& naming : kNamingOperators) {
                if (token == naming.spelling) use(naming.use, name_);
            }
        }
        hasName_ = false;
    }

    std::string_view content_;
    size_t at_ = 0;
    std::string name_;
    bool hasName_ = false;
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

void scanNames(std::string_view content, const std::function<void(NameUse, const std::string&)>& use) {
    NameScanner(content).run(use);
}

}  // namespace vern::host
