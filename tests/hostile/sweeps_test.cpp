// A viewer's whole road through a small document (open with repair, draw, find words, print), with one thing failing
// at every point in turn: an allocation, a read, a write of the spill file, a busy file. Whatever fails, the road ends
// with the right result or a raised code, holds nothing afterwards, and the next road is drawn as if nothing happened.
#include <functional>
#include <memory>
#include <optional>

#include <vern/content/postscript.h>

#include "document/document.h"
#include "document/page.h"
#include "objects/errors.h"
#include "platform/system/heap.h"
#include "support/files/errors.h"
#include "tests/common/limits.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/text_sink.h"
#include "tests/content/drawn_page.h"
#include "text/finder.h"

namespace vern::test {
namespace {

// Text in a standard font, paths and an image: enough for every step to have work. The content comes in many small
// pieces, so that a purge leaves the store pages of entries to write out; the object table is damaged, so that opening
// repairs it.
std::string smallDocument() {
    constexpr int kPieces = 60;
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>");
    std::string contents;
    for (int piece = 0; piece < kPieces; ++piece) contents += PdfBuilder::ref(4 + piece) + ' ';
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents [" + contents +
            "] /Resources << /Font << /F << /Type /Font "
            "/Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
    pdf.addStream("", "BT /F 12 Tf 5 60 Td (Hostile input) Tj ET");
    pdf.addStream("", "q 30 0 0 20 55 5 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\xF0\xF0\x10 EI Q");
    for (int piece = 2; piece < kPieces; ++piece) {
        pdf.addStream("", std::to_string(piece % 3 * 0.4) + " 0 1 rg " + std::to_string(piece % 10 * 4) + ' ' +
                              std::to_string(piece / 10 * 4) + " 3 3 re f");
    }
    std::string damaged = pdf.finish();
    damaged.replace(damaged.rfind("startxref") + 10, 1, "9");
    return damaged;
}

struct Results {
    std::string pixels;
    std::string words;
    std::string postscript;
    bool operator==(const Results&) const = default;
};

std::string wordsOf(PDDoc doc) {
    std::string all;
    const text::HeldWords words(doc, 0);
    for (const PDWord word : words->words()) {
        for (const text::WordChar c : word->chars) all += char(c.code);
        all += ' ';
    }
    return all;
}

// While it lives, the nth write through the default file system, which is where the spill file goes, fails.
class FailingSpillWrite {
public:
    explicit FailingSpillWrite(int64_t nth) : original_(KSGetDefaultFileSys()->write) {
        gOriginal = original_;
        gNth = nth;
        gCalls = 0;
        KSGetDefaultFileSys()->write = failingWrite;
    }
    ~FailingSpillWrite() { KSGetDefaultFileSys()->write = original_; }
    FailingSpillWrite(const FailingSpillWrite&) = delete;

    static int64_t calls() { return gCalls; }

private:
    using WriteProc = decltype(KSFileSysRec::write);

    static int32_t failingWrite(const void* buffer, int32_t itemSize, int32_t count, KSMDFile file,
                                KSErrorCode* error) {
        if (++gCalls == gNth) {
            *error = codeOf(FileError::TransferFailed);
            return 0;
        }
        return gOriginal(buffer, itemSize, count, file, error);
    }

    static inline int64_t gNth = 0, gCalls = 0;
    static inline WriteProc gOriginal = nullptr;
    WriteProc original_;
};

// One kind of failure, staged at the nth chance.
struct Failure {
    const char* name;
    // Before the road: makes the nth chance fail.
    std::function<void(int64_t nth, ProgressiveFileSys& file)> arm;
    // After it: whether there were as many as n chances, and so whether to go on to n + 1.
    std::function<bool(int64_t nth, ProgressiveFileSys& file)> reached;
    std::function<void()> disarm = [] {};
};

class FailureSweep : public DocumentFixture {
protected:
    // Memory grows short for a moment, as it does in a viewer, and every cache gives back all it can.
    static void giveBackAll() {
        while (MemInvokeClientCallbacks(kMemReleaseAll)) {
        }
    }

    // Raises at the first failure that it does not get past.
    static Results road(ProgressiveFileSys& file) {
        struct Closed {
            void operator()(PDDoc doc) const { PDDocClose(doc); }
        };
        const std::unique_ptr<PDDocRec, Closed> doc(PDDocOpen(file.path(), file.fileSys(), nullptr, true));
        const auto page = document::holdPage(doc.get(), 0);
        // What a step logs, or marks on the page, rather than raises is a failure all the same.
        const auto check = [&] {
            KSErrorCode code = PDPageGetError(page.get());
            if (code == 0 && PDDocGetNumErrors(doc.get()) > 0) PDDocGetNthError(doc.get(), 0, &code, nullptr, 0);
            if (code != 0) KSRaise(code);
        };
        Results results;
        {
            const Sheet sheet;
            sheet.draw(page.get(), kPDDrawEraseFirst);
            check();
            results.pixels = sheet.pixels();
        }
        giveBackAll();
        results.words = wordsOf(doc.get());
        check();
        giveBackAll();
        TextSink sink;
        PDPageEmitPS(page.get(), sink.stream(), 2, false);
        check();
        results.postscript = sink.take();
        return results;
    }

    // Runs the road with the nth chance failing, for n = 1, 2, ... until there are fewer than n chances, and answers
    // their number.
    int64_t sweep(const Failure& failure) {
        const Results expected = road(serve(bytes_, ProgressiveFileSys::Kind::Direct));
        EXPECT_FALSE(expected.words.empty());
        // What the caches keep once they have given back all they can, after a road that went well.
        giveBackAll();
        const size_t kept = VernGetMemoryInUse();
        for (int64_t nth = 1;; ++nth) {
            ProgressiveFileSys& file = serve(bytes_, ProgressiveFileSys::Kind::Direct);
            Results results;
            bool reached = false;
            KSErrorCode code = 0;
            {
                const ScratchDirectory temp;
                code = raisedBy([&] {
                    failure.arm(nth, file);
                    results = road(file);
                });
                reached = failure.reached(nth, file);
                failure.disarm();
                EXPECT_TRUE(temp.names().empty()) << failure.name << ' ' << nth;
            }
            // The file can be repaired, so a failure in the repair must be raised as itself, for a later try.
            EXPECT_NE(code, codeOf(ObjectError::RebuildFailed)) << failure.name << ' ' << nth;
            if (code == 0) {
                EXPECT_TRUE(results.pixels == expected.pixels) << failure.name << ' ' << nth;
                EXPECT_EQ(results.words, expected.words) << failure.name << ' ' << nth;
                EXPECT_TRUE(results.postscript == expected.postscript) << failure.name << ' ' << nth;
            }
            EXPECT_EQ(file.openFiles + file.livePaths, 0) << failure.name << ' ' << nth;
            EXPECT_TRUE(document::openDocuments().empty()) << failure.name << ' ' << nth;
            EXPECT_TRUE(road(serve(bytes_, ProgressiveFileSys::Kind::Direct)) == expected)
                << failure.name << ' ' << nth;
            giveBackAll();
            EXPECT_LE(VernGetMemoryInUse(), kept) << failure.name << ' ' << nth;
            if (!reached) return nth - 1;
        }
    }

    const std::string bytes_ = smallDocument();
};

TEST_F(FailureSweep, AnAllocationFailsOnceOrForGood) {
    uint64_t start = 0;
    for (const uint64_t failures : {uint64_t(1), platform::kForGood}) {
        EXPECT_GT(
            sweep({.name = failures == 1 ? "allocation once" : "allocation for good",
                   .arm =
                       [&](int64_t nth, ProgressiveFileSys&) {
                           start = platform::allocationCount();
                           platform::injectAllocationFailures(uint64_t(nth - 1), failures);
                       },
                   .reached = [&](int64_t nth,
                                  ProgressiveFileSys&) { return platform::allocationCount() - start >= uint64_t(nth); },
                   .disarm = [] { platform::injectAllocationFailures(0, 0); }}),
            0);
    }
}

TEST_F(FailureSweep, AReadFailsOrIsBusy) {
    for (const KSErrorCode error : {codeOf(FileError::TransferFailed), codeOf(FileError::Busy)}) {
        EXPECT_GT(sweep({.name = error == codeOf(FileError::Busy) ? "busy read" : "failed read",
                         .arm = [&](int64_t nth, ProgressiveFileSys& file) { file.failAt(nth, error); },
                         .reached = [](int64_t nth, ProgressiveFileSys& file) { return file.accesses() >= nth; }}),
                  0);
    }
}

TEST_F(FailureSweep, AWriteOfTheSpillFileFails) {
    std::optional<FailingSpillWrite> failing;
    EXPECT_GT(sweep({.name = "spill write",
                     .arm = [&](int64_t nth, ProgressiveFileSys&) { failing.emplace(nth); },
                     .reached = [&](int64_t nth, ProgressiveFileSys&) { return FailingSpillWrite::calls() >= nth; },
                     .disarm = [&] { failing.reset(); }}),
              0);
}

}  // namespace
}  // namespace vern::test
