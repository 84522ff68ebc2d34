// A host's file system with one file in memory, which it delivers only as far as the library asks for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <vern/support/files.h>

namespace vern::test {

//     ProgressiveFileSys server(bytes);
//     PDDocOpen(server.path(), server.fileSys(), ...);   // raises busy
//     server.deliverAll();                               // ...and try again
//
// A read that waits is served from `yield` without the test's help. It must outlive the files opened on it.
class ProgressiveFileSys {
public:
    // `Direct` makes it an ordinary file system, whose `read` is called; failures can be staged on both kinds.
    enum class Kind { Progressive, Direct };

    explicit ProgressiveFileSys(std::string contents, Kind kind = Kind::Progressive);
    ProgressiveFileSys(const ProgressiveFileSys&) = delete;

    // The test may change the record, to leave out or replace a procedure.
    KSFileSys fileSys() { return &record_; }
    KSPathName path() { return reinterpret_cast<KSPathName>(this); }
    // For the caller to close.
    KSFile open();

    // Pushes what has been asked for and not delivered yet. False when there was nothing.
    bool deliverAll();
    // Pushes a range, asked for or not.
    void deliver(KSByteRange range);

    // Makes the nth access from now on (1 is the next), and the `count` - 1 after it, fail with `error`: the busy
    // error, say. An access is a call of `read` or of `mreadRequest`.
    void failAt(int64_t nth, KSErrorCode error, int64_t count = 1);
    int64_t accesses() const { return accesses_; }

    std::string contents;
    // Runs in place of `deliverAll` when a read yields.
    std::function<void()> onYield;
    bool lengthKnown = true;
    bool aborted = false;
    uint32_t flags = KSFileFlagsProgressive;

    std::vector<KSByteRange> requested;    // all so far, in order
    std::vector<KSByteRange> outstanding;  // those that `deliverAll` will push
    int64_t bytesDelivered = 0;
    int openFiles = 0;
    int livePaths = 0;

private:
    struct Procs;

    KSErrorCode access();

    KSFileSysRec record_;
    KSFile file_ = nullptr;  // the one that asked last
    int32_t position_ = 0;
    int64_t accesses_ = 0;
    int64_t firstFailure_ = 0;
    int64_t failures_ = 0;
    KSErrorCode failure_ = 0;
};

}  // namespace vern::test
