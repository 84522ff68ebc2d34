// Reads a content stream, or an array of them, into a display list, a few tokens at a time.
#pragma once

#include "content/parser/list_builder.h"

namespace vern::content {

class Parser {
public:
    // `contents` is a stream, an array of streams, or null for nothing.
    Parser(Machine& machine, OvoObj contents, DisplayList& list);

    // Opens the next stream, if none is open. `parseSome` does so too.
    void open();
    // PDContentParse. After the busy error it may be called again; after any other, not.
    void parseSome();
    bool isAtEnd() const { return streamIndex_ == streamCount_; }

    KSStm source() const { return stream_.get(); }
    const ListBuilder& builder() const { return builder_; }

private:
    void parseRound();
    void endStream();
    void returnToInterruption();

    Machine& machine_;
    ListBuilder builder_;
    Scanner scanner_;

    OvoObj contents_;
    int32_t streamCount_;
    int32_t streamIndex_ = 0;
    OwnedStream stream_;
    size_t tokensTaken_ = 0;  // from the present stream
    bool interrupted_ = false;
};

}  // namespace vern::content
