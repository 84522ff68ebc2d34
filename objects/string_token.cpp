/*
 * Reads one string token from a stream, joining the pieces that the lexer hands out; a token of
 * another kind gives nothing.
 */
#include "objects/lexer.h"
#include "support/upcalls.h"

namespace vern::objects {

std::optional<String> readStringToken(KSStm stm) {
    String text;
    const auto append = [](OvoToken* piece, void* whole) { static_cast<String*>(whole)->append(piece->view()); };
    OvoToken token;
    OvoLexGetToken(stm, true, append, &text, &token);
    if (token.kind != OvoTokenKind::String) return std::nullopt;
    // The last piece arrives in `token`, not through the callback.
    append(&token, &text);
    return text;
}

}  // namespace vern::objects
