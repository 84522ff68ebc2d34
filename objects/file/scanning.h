// Small steps through a document's file, which all its readers share.
#pragma once

#include <optional>

#include "objects/lexer.h"
#include "support/scope.h"
#include "support/streams/stream.h"

namespace vern::objects {

// Puts the stream back where it stood, at the end of the scope.
inline auto keepPosition(KSStm stm) {
    return ScopeExit([stm, position = stm->tell()] { stm->seek(position); });
}

// Whether an error says nothing about the bytes of the file, and so must not be taken for damage.
inline bool isTransient(const Error& error) { return error.system() == ErrorSystem::File || error.isOutOfMemory(); }

// The tokens of the file's structure, where strings do not matter.
class Tokens {
public:
    explicit Tokens(KSStm stm) : stm_(stm) {}

    const OvoToken& current() const { return token_; }
    const OvoToken& next(bool skipComments = true);
    // As `next`, but text that is not a token reads as the end of the data.
    const OvoToken& nextGuarded(bool skipComments = true);

private:
    KSStm stm_;
    OvoToken token_;
};

// Skips the rest of the line, as `OvoStmSkipLine` does, and answers whether the last word on it was "stream".
bool skipLineEndingInStream(KSStm stm);

// Finds the "endstream" that ends the data at which the stream stands. Answers its position, and leaves the stream
// somewhere in the keywords that close the object.
std::optional<int32_t> findEndstream(KSStm stm);

}  // namespace vern::objects
