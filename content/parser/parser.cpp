/*
 * Feeds content streams to the list builder in rounds of at most 50 tokens: operands are pushed,
 * operators applied, and the end of one stream leaves the following one to be opened by the next
 * round. Between rounds the place is kept in streamIndex_, stream_ and tokensTaken_. After a busy
 * error the next call to parseSome opens the stream afresh and skips the tokens already taken
 * before it goes on.
 */
#include "content/parser/parser.h"

#include "content/images/image.h"
#include "content/machine.h"
#include "objects/access.h"
#include "support/files/errors.h"
#include "support/files/files.h"

namespace vern::content {
namespace {

// Few enough that a page shows while it is still being read.
constexpr int kTokensPerRound = 50;

int32_t countStreams(OvoObj contents) {
    if (objects::isArray(contents)) return OvoArrayLength(contents);
    if (objects::isNull(contents)) return 0;
    require(objects::isStream(contents), ContentError::BadContents);
    return 1;
}

bool isOperator(Token token, Op op) { return token.kind == Token::Kind::Operator && Op(token.value) == op; }

}  // namespace

Parser::Parser(Machine& machine, OvoObj contents, DisplayList& list)
    : machine_(machine), builder_(machine, list), contents_(contents), streamCount_(countStreams(contents)) {}

void Parser::open() {
    if (stream_ || isAtEnd()) return;
    const OvoObj stream = objects::isArray(contents_) ? OvoArrayGet(contents_, streamIndex_) : contents_;
    stream_ = OwnedStream(OvoStreamOpenStm(stream, OvoOpenFiltered));
}

void Parser::parseSome() {
    if (isAtEnd()) return;
    try {
        if (interrupted_) returnToInterruption();
        open();
        const ScopedValue source(machine_.source, stream_.get());
        const RaiseIfBusyScope quiet(machine_.setup.stopWhenBusy ? machine_.file : nullptr, true);
        parseRound();
    } catch (const Error& error) {
        interrupted_ = error.is(FileError::Busy);
        throw;
    }
}

void Parser::parseRound() {
    KSStmRec& stream = *stream_;
    bool sectionIsDue = builder_.sectionIsFull();
    // tokensTaken_ grows only once a token has been dealt with, so one whose handling throws is
    // read again: if the eighth token of a stream meets the busy error, the count is 7 and the
    // replay skips seven.
    for (int count = 0; count < kTokensPerRound; ++count, ++tokensTaken_) {
        if (sectionIsDue) [[unlikely]]
            sectionIsDue = !builder_.tryToStartSection();

        const Token token = scanner_.next(stream, builder_.strings());
        if (token.kind < Token::Kind::Operator) {
            builder_.push(token);
        } else if (token.kind == Token::Kind::End) {
            return endStream();
        } else if (Op(token.value) == Op::Unknown) {
            builder_.applyUnknown(scanner_.unknownWord());
        } else if (Op(token.value) == Op::InlineImage) {
            builder_.addInlineImage(&stream);
        } else {
            builder_.apply(Op(token.value));
        }
    }
}

void Parser::endStream() {
    // What comes before the damage is worth drawing, but a stream that gives nothing must not pass for a blank page.
    if (stream_->failed()) {
        // The count is of this stream alone, so a damaged second stream without tokens raises even
        // if the first gave many.
        require(tokensTaken_ > 0, ContentError::BadContents);
        machine_.tell(ContentError::BadContents);
    }
    stream_.close();
    tokensTaken_ = 0;
    ++streamIndex_;
    if (isAtEnd()) builder_.finish();
}

// A filter that was interrupted has lost its place, so the stream is read again as far as the last whole token.
void Parser::returnToInterruption() {
    stream_.close();
    open();
    const ScopedValue source(machine_.source, stream_.get());
    Vector<uint8_t> strings;
    for (size_t count = 0; count < tokensTaken_; ++count) {
        // An inline image's data follows its operator and is not counted in tokens, so it must be
        // skipped here, or its bytes would be scanned as tokens and the replay would stop too
        // early.
        if (isOperator(scanner_.next(*stream_, strings), Op::InlineImage)) PDInlineImageSkip(machine_, stream_.get());
        strings.clear();
    }
    interrupted_ = false;
}

DisplayList PDContentParseAll(Machine& machine, OvoObj stream) {
    require(objects::isStream(stream), ContentError::BadContents);
    DisplayList list;
    Parser parser(machine, stream, list);
    // Opened outside the try, so a failure to open the stream keeps its own code, while most
    // errors met in parsing become NestedParseFailed.
    parser.open();
    try {
        while (!parser.isAtEnd()) parser.parseSome();
    } catch (const Error& error) {
        if (error.isOutOfMemory() || error.is(FileError::Busy)) throw;
        raise(ContentError::NestedParseFailed);
    }
    return list;
}

}  // namespace vern::content
