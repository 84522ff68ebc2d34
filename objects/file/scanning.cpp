#include "objects/file/scanning.h"

namespace vern::objects {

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

std::optional<int32_t> findEndstream(KSStm stm) {
    constexpr std::string_view kWord = "endstream";
    do {
        size_t matched = 0;
        for (; matched < kWord.size() && stm->peek() == kWord[matched]; ++matched) stm->consume(1);
        if (matched == kWord.size() && (stm->peek() == '\r' || stm->peek() == '\n')) {
            return stm->tell() - int32_t(matched);
        }
    } while (OvoStmSkipLine(stm));
    return std::nullopt;
}

}  // namespace vern::objects
