#include "objects/file/scanning.h"

namespace vern::objects {
namespace {

// Consumes as much of `text` as comes next, and answers whether that was all of it.
bool consumeText(KSStm stm, std::string_view text) {
    for (; !text.empty() && stm->peek() == text[0]; text.remove_prefix(1)) stm->consume(1);
    return text.empty();
}

}  // namespace

const OvoToken& Tokens::next(bool skipComments) {
    OvoLexGetToken(stm_, skipComments, nullptr, nullptr, &token_);
    return token_;
}

const OvoToken& Tokens::nextGuarded(bool skipComments) {
    try {
        next(skipComments);
    } catch (const Error& error) {
        if (isTransient(error)) throw;
        token_.kind = OvoTokenKind::End;
    }
    return token_;
}

bool skipLineEndingInStream(KSStm stm) {
    constexpr std::string_view kWord = "stream";
    size_t matched = 0;     // bytes of the keyword at the end of what was read, from the start of a word
    bool wordStart = true;  // whether the next byte would begin a word
    bool comment = false;
    for (int byte = stm->peek(); byte != KSStmRec::kEnd && byte != '\r' && byte != '\n'; byte = stm->peek()) {
        stm->consume(1);
        comment = comment || byte == '%';
        if (byte == ' ' || byte == '\t') {
            wordStart = true;
            continue;
        }
        const bool goesOn = matched < kWord.size() && byte == kWord[matched] && (matched != 0 || wordStart);
        matched = goesOn && !comment ? matched + 1 : 0;
        wordStart = !isRegular(uint8_t(byte));
    }
    OvoStmSkipLine(stm);
    return matched == kWord.size();
}

std::optional<int32_t> findEndstream(KSStm stm) {
    constexpr std::string_view kWord = "endstream";
    const auto endsLine = [](int byte) { return byte == '\r' || byte == '\n'; };

    for (int before = '\n', byte = stm->get(); byte != KSStmRec::kEnd; before = byte, byte = stm->get()) {
        if (byte != kWord[0] || stm->peek() != kWord[1]) continue;
        const int32_t position = stm->tell() - 1;
        if (consumeText(stm, kWord.substr(1)) && endsLine(stm->peek())) {
            // Some producers write no end of line after the data. There it takes "endobj" to be sure.
            if (endsLine(before)) return position;
            while (endsLine(stm->peek())) stm->consume(1);
            if (consumeText(stm, "endobj")) return position;
        }
        stm->seek(position + 1);
    }
    return std::nullopt;
}

}  // namespace vern::objects
