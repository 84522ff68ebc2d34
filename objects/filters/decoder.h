#pragma once

#include "support/streams/stream.h"

namespace vern::objects {

// A filter that reads encoded data from the stream below. Once the data has ended, it is not asked again.
class Decoder : public KSStmRec {
protected:
    explicit Decoder(KSStm source) : KSStmRec(source) {}

    // The next run of decoded bytes. It may be the one that calls `end` or `fail`.
    virtual Bytes decode() = 0;

    KSStmRec& source() const { return *next(); }
    bool ended() const { return ended_; }
    void end() { ended_ = true; }
    void fail() { ended_ = damaged_ = true; }

private:
    // Damage shows only to a reader that asks for more than the good bytes before it.
    Bytes fill() final {
        const Bytes bytes = ended_ ? Bytes() : decode();
        if (bytes.empty() && damaged_) setFailed();
        return bytes;
    }

    bool ended_ = false;
    bool damaged_ = false;
};

}  // namespace vern::objects
