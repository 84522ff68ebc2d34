#include "host/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include <vern/document.h>

namespace vern::host {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongJob = 500ms;
constexpr auto kBetweenUpdates = 100ms;

// Codes 0x80 to 0x9F. From 0xA0 on, code page 1252 is Unicode.
constexpr char16_t kExtraCharacters[] = u"€ ‚ƒ„…†‡ˆ‰Š‹Œ Ž  ‘’“”•–—˜™š›œ žŸ";
static_assert(std::size(kExtraCharacters) == 32 + 1);

// PDFDocEncoding's own characters: the accents below the space, and from 0x80 what is not Latin-1. Its codes that
// stand for nothing are shown as blanks, as controls are.
constexpr uint8_t kFirstAccent = 0x18, kFirstOwnCode = 0x80, kPastOwnCodes = 0xA1, kUnassigned = 0xAD;
constexpr char16_t kAccents[] = u"˘ˇˆ˙˝˛˚˜";
constexpr char16_t kOwnCharacters[] = u"•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž €";
static_assert(std::size(kAccents) == ' ' - kFirstAccent + 1);
static_assert(std::size(kOwnCharacters) == kPastOwnCodes - kFirstOwnCode + 1);

char16_t pdfDocCharacterOf(uint8_t code) {
    if (code >= kFirstAccent && code < ' ') return kAccents[code - kFirstAccent];
    if (code >= kFirstOwnCode && code < kPastOwnCodes) return kOwnCharacters[code - kFirstOwnCode];
    if (code < ' ' || code == 0x7F || code == kUnassigned) return ' ';
    return code;
}

bool progressShowing = false;

void eraseProgress() {
    if (std::exchange(progressShowing, false)) std::fputs("\r\033[K", stderr);
}

char16_t characterOf(uint8_t code) {
    if (code < ' ' || code == 0x7F) return ' ';
    return code >= 0x80 && code < 0xA0 ? kExtraCharacters[code - 0x80] : code;
}

// Every character of every word passes here on its way out.
[[gnu::always_inline]] inline void appendUtf8(std::string& text, char16_t character) {
    const auto continuation = [](int bits) { return char(0x80 | (bits & 0x3F)); };
    if (character < 0x80) {
        text += char(character);
    } else if (character < 0x800) {
        text += {char(0xC0 | character >> 6), continuation(character)};
    } else {
        text += {char(0xE0 | character >> 12), continuation(character >> 6), continuation(character)};
    }
}

// The first character beyond the Basic Multilingual Plane, which UTF-16 writes as a pair of surrogates.
constexpr char32_t kBeyondBasicPlane = 0x10000;

// The same for any character, beyond the Basic Multilingual Plane too.
void appendUtf8(std::string& text, char32_t character) {
    if (character < kBeyondBasicPlane) return appendUtf8(text, char16_t(character));
    const auto continuation = [](char32_t bits) { return char(0x80 | (bits & 0x3F)); };
    text += {char(0xF0 | character >> 18), continuation(character >> 12), continuation(character >> 6),
             continuation(character)};
}

// A document's text string in UTF-16 begins with this byte order mark, big-endian.
constexpr std::string_view kUtf16Mark = "\xFE\xFF";

constexpr char16_t kFirstHighSurrogate = 0xD800, kFirstLowSurrogate = 0xDC00, kPastLowSurrogates = 0xE000;

bool isControl(char32_t character) { return character < ' ' || (character >= 0x7F && character < 0xA0); }

// As far as the string is sound: an odd byte at the end, or a surrogate out of its pair, ends it.
std::string fromUtf16(std::string_view bytes, bool& isSound) {
    std::string result;
    const auto unitAt = [&](size_t at) { return char16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); };
    size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t character = unitAt(at);
        if (character >= kFirstLowSurrogate && character < kPastLowSurrogates) break;
        if (character >= kFirstHighSurrogate && character < kFirstLowSurrogate) {
            const char16_t low = at + 3 < bytes.size() ? unitAt(at + 2) : 0;
            if (low < kFirstLowSurrogate || low >= kPastLowSurrogates) break;
            character = kBeyondBasicPlane + ((character - kFirstHighSurrogate) << 10) + (low - kFirstLowSurrogate);
            at += 2;
        }
        appendUtf8(result, isControl(character) ? U' ' : character);
    }
    isSound = at == bytes.size();
    return result;
}

}  // namespace

std::string fromHostText(std::string_view text) {
    std::string result;
    for (const char code : text) appendUtf8(result, characterOf(uint8_t(code)));
    return result;
}

std::string fromDocumentText(std::string text) {
    if (text.starts_with(kUtf16Mark)) {
        bool isSound = true;
        std::string decoded = fromUtf16(std::string_view(text).substr(kUtf16Mark.size()), isSound);
        if (!isSound)
            complain("warning: a text string of the document is not sound UTF-16, and is shown as far as it is");
        return decoded;
    }
    // Through the host character set, which lacks many of these characters, they would become blanks.
    std::string result;
    for (const char code : text) appendUtf8(result, pdfDocCharacterOf(uint8_t(code)));
    return result;
}

std::optional<std::string> toHostText(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const auto spelling = [](int code) { return fromHostText(std::string(1, char(code))); };
        int code = ' ';
        while (code <= UINT8_MAX && !text.starts_with(spelling(code))) ++code;
        if (code > UINT8_MAX) return std::nullopt;
        result += char(code);
        text.remove_prefix(spelling(code).size());
    }
    return result;
}

void complain(std::string_view message) {
    eraseProgress();
    std::fprintf(stderr, "vern: %.*s\n", int(message.size()), message.data());
}

Progress::Progress(int total)
    : total_(total), onTerminal_(isatty(STDERR_FILENO)), next_(std::chrono::steady_clock::now() + kLongJob) {}

Progress::~Progress() { eraseProgress(); }

void Progress::show(int done) {
    if (!onTerminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + kBetweenUpdates;
    // The cursor goes back to the margin, so that output to the same terminal overwrites the count.
    std::fprintf(stderr, "\033[K%d of %d pages\r", done, total_);
    progressShowing = true;
}

}  // namespace vern::host
