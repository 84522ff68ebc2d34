/*
 * Runs the byte streams over memory, files, callbacks and nothing at all, then the filters stacked
 * on them and the PostScript writer that prints into them. A collecting sink and two tiny filters
 * defined here make visible which bytes arrive, in what pieces and when. Writers hold bytes back
 * until they are flushed or closed, so many checks depend on closing first and looking at the
 * result afterwards. Failures surface either as a raised code or as a plain return value, and the
 * tests pin down which one comes when.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <random>

#include <vern/errors.h>
#include <vern/support.h>

#include "support/files/files.h"
#include "support/streams/postscript_writer.h"
#include "tests/common/progressive_file_sys.h"
#include "tests/common/raises.h"

namespace vern::test {
namespace {

using testing::ElementsAre;
using Kind = ProgressiveFileSys::Kind;

// With items of one byte the count read equals the bytes read, so the text shrinks to what the
// stream really had.
std::string readText(KSStm stm, size_t size) {
    std::string text(size, '\0');
    text.resize(KSStmRead(text.data(), 1, int32_t(size), stm));
    return text;
}

// Collects what is written, until it has no more room.
struct Sink {
    // The stream keeps a pointer to this sink, so the sink must be declared first and outlive it.
    KSStm open() { return KSProcStmWrOpen(take, this); }

    // Takes no more than the room left and answers the number taken; an answer below `size` is
    // what the stream treats as a failed write.
    static int32_t take(const char* bytes, int32_t size, void* self) {
        Sink& sink = *static_cast<Sink*>(self);
        size = std::min(size, sink.room);
        sink.room -= size;
        sink.text.append(bytes, size);
        sink.pieces.push_back(size);
        return size;
    }

    int32_t room = INT32_MAX;
    std::string text;
    std::vector<int32_t> pieces;
};

// Copies bytes up to a full stop, which ends its data.
class SentenceDecoder final : public KSStmRec {
public:
    explicit SentenceDecoder(KSStm source) : KSStmRec(source) {}

private:
    // Hands out one byte per call from a member, so the view stays valid after returning. The full
    // stop is taken from the source but not passed on, and `done_` keeps later calls from reading
    // beyond it.
    Bytes fill() override {
        const int c = done_ ? kEnd : next()->get();
        done_ = c == kEnd || c == '.';
        byte_ = uint8_t(c);
        return {&byte_, done_ ? 0u : 1u};
    }

    uint8_t byte_ = 0;
    bool done_ = false;
};

class SentenceEncoder final : public KSStmRec {
public:
    explicit SentenceEncoder(KSStm target) : KSStmRec(target) { setWriteBuffer(buffer_); }

private:
    bool writeOut(Bytes bytes) override { return next()->writeAll(bytes); }
    // Runs when the filter is closed, so the stop lands after all text written through it.
    bool finish() override { return next()->put('.'); }

    uint8_t buffer_[4];
};

TEST(Streams, ReadCountsWholeItems) {
    const std::string data(38, 'x');
    const OwnedStream stm(KSMemStmRdOpen(data.data(), 38));
    char buffer[41] = {};
    EXPECT_EQ(KSStmRead(buffer, 0, 7, stm.get()), 7);
    EXPECT_EQ(KSStmRead(buffer, 4, -1, stm.get()), 0);
    // 38 bytes hold nine whole items of four. The two bytes left over are still delivered, as the
    // next check shows, but not counted.
    EXPECT_EQ(KSStmRead(buffer, 4, 10, stm.get()), 9);
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(KSStmWrite("a", 1, 1, stm.get()), 0);
}

TEST(Streams, TakeBytesBackWithoutTouchingTheSource) {
    const OwnedStream stm(KSMemStmRdOpen("abcd", 4));  // a literal is read-only
    EXPECT_EQ(readText(stm.get(), 3), "abc");
    EXPECT_EQ(KSStmUnGetc(KSStmNoByte, stm.get()), KSStmNoByte);
    // 'Y' and 'X' differ from the bytes that were read, so they must be kept apart from the
    // literal, which cannot be written. Three bytes were read, so the position is back at 0 and a
    // fourth is refused.
    for (const char c : {'c', 'Y', 'X'}) EXPECT_EQ(KSStmUnGetc(c, stm.get()), c);
    EXPECT_EQ(KSStmUnGetc('W', stm.get()), KSStmNoByte) << "more than was read";
    EXPECT_EQ(KSStmTell(stm.get()), 0);
    EXPECT_EQ(readText(stm.get(), 9), "XYcd");

    EXPECT_TRUE(stm->atEnd());
    // The stream's own `unget` is not held to the position: eight bytes go back although the data
    // has four, and the ninth finds no room. The last one put back is read first.
    for (const char c : std::string("87654321")) EXPECT_TRUE(stm->unget(c));
    EXPECT_FALSE(stm->unget('0'));
    EXPECT_FALSE(stm->atEnd());
    EXPECT_EQ(readText(stm.get(), 9), "12345678");
    // Seeking shows the original data again, without the bytes put back earlier.
    KSStmSeek(stm.get(), -4, KSSeekFromEnd);
    EXPECT_EQ(readText(stm.get(), 9), "abcd");
}

TEST(Streams, NullStreamTakesAllAndGivesZeros) {
    const OwnedStream stm(KSNullStmOpen());
    EXPECT_EQ(KSStmUnGetc('a', stm.get()), 'a');
    EXPECT_EQ(KSStmWrite(std::string(5000, 'x').data(), 1, 5000, stm.get()), 5000);
    // The byte put back comes out first, untouched by the write in between, and zeros follow.
    EXPECT_EQ(readText(stm.get(), 5001), "a" + std::string(5000, '\0'));
    EXPECT_EQ(KSStmSeek(stm.get(), 9, KSSeekFromStart) + KSStmTell(stm.get()) + KSStmGetLength(stm.get()), 0);
}

TEST(Streams, FileStreamFollowsRandomReadsAndSeeks) {
    // The fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 random(1);
    std::string data(200'000, '\0');
    for (char& c : data) c = char(random());
    ProgressiveFileSys server(data, Kind::Direct);
    const OwnedFile file(server.open());

    for (const uint16_t bufferSize : {0, 7, 65535}) {
        const OwnedStream stm(KSFileStmRdOpen(file.get(), bufferSize));
        EXPECT_EQ(KSStmGetLength(stm.get()), 200'000);
        int32_t position = 0;
        for (int step = 0; step < 400; ++step) {
            // Each ninth step jumps anywhere, the very end included. The others move between 19
            // bytes back and 20 forward, which keeps many of them near the buffered bytes.
            const int32_t target =
                step % 9 == 0 ? random() % 200'001 : std::clamp(position + 20 - step % 40, 0, 200'000);
            KSStmSeek(stm.get(), target - position, KSSeekFromCurrent);
            const std::string text = readText(stm.get(), random() % 900);
            ASSERT_EQ(text, data.substr(target, text.size()));
            // Flushing in mid-read must not move the position.
            if (step % 7 == 0) KSStmFlush(stm.get());
            position = target + int32_t(text.size());
            ASSERT_EQ(KSStmTell(stm.get()), position);
        }
    }
}

TEST(Streams, FileStreamKeepsItsBufferUntilFlushedAndSurvivesAFailedRead) {
    ProgressiveFileSys server("abcdefgh", Kind::Direct);
    const OwnedFile file(server.open());
    const OwnedStream stm(KSFileStmRdOpen(file.get(), 4));
    EXPECT_EQ(readText(stm.get(), 3), "abc");
    // The first read filled the four-byte buffer with "abcd", so going back to 1 still gives the
    // old 'b'. After the flush the new contents show.
    server.contents = "ABCDEFGH";
    KSStmSeek(stm.get(), 1, KSSeekFromStart);
    EXPECT_EQ(readText(stm.get(), 1), "b");
    KSStmFlush(stm.get());
    server.failAt(1, kFileErrorBusy);
    EXPECT_RAISES(kFileErrorBusy, readText(stm.get(), 1));
    // The failed read left the position at 2, so trying again loses nothing.
    EXPECT_EQ(readText(stm.get(), 9), "CDEFGH");
}

TEST(Streams, FileWriterAppendsAndSeeks) {
    ProgressiveFileSys server("head", Kind::Direct);
    const OwnedFile file(server.open());
    OwnedStream stm(KSFileStmWrOpen(file.get(), 3));
    stm->writeAll("-tail");
    // Writing starts behind the existing "head", and the length counts bytes that may still be in
    // the three-byte buffer: 4 + 5 = 9.
    EXPECT_EQ(KSStmGetLength(stm.get()), 9);
    EXPECT_EQ(KSStmSeek(stm.get(), 0, KSSeekFromStart), 0);
    stm->put('H');
    // Releasing first hands the stream over, so the owner does not close it a second time.
    EXPECT_EQ(KSStmClose(stm.release()), 0);
    EXPECT_EQ(server.contents, "Head-tail");
}

TEST(Streams, AFailedWriteIsNeverHidden) {
    ProgressiveFileSys server("", Kind::Direct);
    // Every write reports zero bytes written, without setting an error code.
    server.fileSys()->write = [](const void*, int32_t, int32_t, KSMDFile, KSErrorCode*) { return 0; };
    const OwnedFile file(server.open());

    KSStm stm = KSFileStmWrOpen(file.get(), 0);
    stm->put('a');
    // The put before this only filled the buffer. The first failure raises; after that the stream
    // remembers it and answers with false or -1, up to and including its close.
    EXPECT_RAISES(kFileErrorShortWrite, KSStmFlush(stm));
    EXPECT_FALSE(stm->put('b'));
    EXPECT_EQ(KSStmFlush(stm), -1);
    EXPECT_EQ(KSStmSeek(stm, 5, KSSeekFromStart), -1);
    EXPECT_RAISES(kObjectErrorWriteFailed, PSWriteChar(stm, '\xff'));
    EXPECT_EQ(KSStmClose(stm), -1);

    stm = newStream<SentenceEncoder>(KSFileStmWrOpen(file.get(), 0));
    stm->put('a');
    EXPECT_EQ(KSStmClose(stm), -1) << "the first failure comes only while closing";
}

TEST(Streams, ProcedureStreams) {
    Sink sink{.room = 5000};
    const OwnedStream out(sink.open());
    EXPECT_RAISES(kObjectErrorWriteFailed, KSStmWrite(std::string(9000, 'x').data(), 1, 9000, out.get()));
    // Data goes out in pieces of at most 2048 bytes. After two of them 5000 - 4096 = 904 bytes of
    // room remain, and the short third piece raises.
    EXPECT_THAT(sink.pieces, ElementsAre(2048, 2048, 904));
    EXPECT_RAISES(kGeneralErrorNotAvailable, KSStmTell(out.get()));

    // A procedure that claims more than it was given room for, and then fails.
    int calls = 0;
    const auto boastful = [](char* buffer, int32_t size, void* calls) {
        std::memset(buffer, 'y', size);
        return ++*static_cast<int*>(calls) == 1 ? 70'000 : -1;
    };
    const OwnedStream in(KSProcStmRdOpen(boastful, &calls));
    // The claim of 70,000 is cut to the 2048 bytes offered, and the -1 from the second call ends
    // the data.
    EXPECT_EQ(readText(in.get(), 9000), std::string(2048, 'y'));
    EXPECT_RAISES(kGeneralErrorNotAvailable, KSStmSeek(in.get(), 0, KSSeekFromStart));
}

TEST(Streams, FiltersComeOffTheirBase) {
    const OwnedStream source(KSMemStmRdOpen("one.two.three", 13));
    KSStm decoder = newStream<SentenceDecoder>(source.get());
    EXPECT_EQ(decoder->get(), 'o');
    // Detaching reads the filter to the end of its data, so the source moves past "one." and the
    // next decoder starts at 't'. Closing with `KSStmClose2` leaves the source where it is, so
    // "wo.three" remains. Closing a stream down to itself closes nothing.
    EXPECT_EQ(KSStmDetach(decoder, source.get()), 0);
    decoder = newStream<SentenceDecoder>(source.get());
    EXPECT_EQ(decoder->get(), 't');
    EXPECT_EQ(KSStmClose2(decoder, source.get()), 0);
    EXPECT_EQ(KSStmClose2(source.get(), source.get()), 0);
    EXPECT_EQ(readText(source.get(), 99), "wo.three");

    Sink sink;
    OwnedStream target(sink.open());
    OwnedStream chain = OwnedStream::above(target.get());
    for (int i = 0; i < 2; ++i) chain.push(newStream<SentenceEncoder>(chain.get()));
    chain->writeAll("to be continued");
    // Closes both encoders but not the target they stand on, which still holds the text in its
    // buffer. Each encoder adds its own stop, hence the two before the question mark.
    EXPECT_TRUE(chain.close());
    EXPECT_EQ(sink.text, "");
    EXPECT_TRUE(target->put('?') && target.close());
    EXPECT_EQ(sink.text, "to be continued..?");
}

template <class Write>
std::string written(Write write) {
    Sink sink;
    // The temporary owner closes the stream at the end of this statement, so buffered bytes reach
    // the sink before its text is returned.
    write(OwnedStream(sink.open()).get());
    return sink.text;
}

TEST(PostScriptWriter, StringLiterals) {
    const std::string x70(70, 'x');
    // In ASCII form, bytes from 0x80 up and controls without a short escape become octal; binary
    // form leaves them raw. The last case is broken by a backslash and a return, which PostScript
    // ignores in a string, once 72 characters follow the parenthesis: 70 + 4 in ASCII, 70 + 1 + 1
    // in binary.
    const struct {
        std::string bytes, ascii, binary;
    } cases[] = {
        {"a\r\nb", "(a\\r\\nb)", "(a\\r\\nb)"},
        {"(\\)", "(\\(\\\\\\))", "(\\(\\\\\\))"},
        {"\b\t\f\a", "(\\b\\t\\f\\007)", "(\b\t\f\a)"},
        {"\x7f\xc8\xff", "(\x7f\\310\\377)", "(\x7f\xc8\xff)"},
        {x70 + "\aab", "(" + x70 + "\\007\\\rab)", "(" + x70 + "\aa\\\rb)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written([&](KSStm stm) { PSWriteString(stm, asBytes(c.bytes), false); }), c.ascii);
        EXPECT_EQ(written([&](KSStm stm) { PSWriteString(stm, asBytes(c.bytes), true); }), c.binary);
    }
}

TEST(PostScriptWriter, NumbersAndHexStrings) {
    const auto write = [](KSStm stm) {
        PSWriteIntSp(stm, INT32_MIN);
        PSWriteFixedSp(stm, 0x18000);
        // Fixed numbers have 16 fraction bits: 0x7FFF is 32767 and 0x5555 / 65536 is about 0.3333.
        PSWriteFixedSp(stm, -0x7FFF5555);
        PSWriteHexString(stm, asBytes("\x0a\xff"));
    };
    EXPECT_EQ(written(write), "-2147483648 1.5 -32767.3333 <0aff>");
}

}  // namespace
}  // namespace vern::test
