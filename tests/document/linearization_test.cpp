/*
 * Has qpdf write a linearized document of six pages and reads it through a file system that
 * delivers bytes on request. In most tests of whole documents the hints are first rewritten
 * uncompressed, so that they can be read and be damaged byte by byte. The tests then count
 * requests and bytes, or tell from a page's width and number that the right page was found. The
 * dictionary parser and the requests made for a file that isn't linearized are tested apart, on
 * short text and on blank bytes.
 */
#include "document/linear/linearization.h"

#include <gmock/gmock.h>

#include <functional>

#include <vern/vern.h>

#include "document/page.h"
#include "objects/access.h"
#include "tests/common/document_fixture.h"
#include "tests/common/qpdf.h"

namespace vern::document {
namespace {

using namespace test;
using Ranges = std::vector<std::pair<int, int>>;

constexpr int kPages = 6;
constexpr int kContentLength = 20000;

// Page n is 100 + n points wide. All pages share one resource, and all but the first a second.
std::string linearizedByQpdf(const std::string& options) {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    // The catalog and the pages name object 2 as the page tree, so this must be the second number
    // handed out. The text is set once the kids are known.
    const int root = pdf.reserve();
    const std::string byAll = PdfBuilder::ref(pdf.addStream("", std::string(3000, 'a')));
    const std::string byLater = PdfBuilder::ref(pdf.addStream("", std::string(3000, 'b')));
    std::string kids;
    for (int page = 0; page < kPages; ++page) {
        const std::string contents = PdfBuilder::ref(pdf.addStream("", std::string(kContentLength, ' ')));
        kids += PdfBuilder::ref(pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + page) +
                                        " 100] /Contents " + contents + " /Resources << /XObject << /A " + byAll +
                                        " /B " + (page == 0 ? byAll : byLater) + " >> >> >>")) +
                " ";
    }
    pdf.set(root, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
    return rewrittenByQpdf(pdf.finish(), "--linearize " + options);
}

// qpdf compresses its hints. Without the rest of their object's text, they fit the same room uncompressed.
std::string withPlainHints(std::string file) {
    const LinearLayout layout = *PDLinearParseDict(file, int32_t(file.size()));
    const std::string object = file.substr(layout.hintOffset, layout.hintLength);
    const std::string plain =
        "/S " + std::to_string(std::stoi(object.substr(object.find("/S ") + 3))) + " stream\n" +
        qpdfOutput(file, "--filtered-stream-data --show-object=" + std::to_string(std::stoi(object)));
    EXPECT_LE(plain.size(), object.size());
    // As many bytes are replaced as are put in, so the file keeps its length and its offsets stay
    // true. A longer text would run over what follows the hint object.
    return file.replace(layout.hintOffset, plain.size(), plain);
}

std::string linearized() { return withPlainHints(linearizedByQpdf("")); }

void expectAllPages(PDDoc doc) {
    ASSERT_EQ(PDDocGetNumPages(doc), kPages);
    for (int number = kPages; number-- > 0;) {
        const HeldPage page = holdPage(doc, number);
        EXPECT_EQ(page->width, 100 + number);
        EXPECT_EQ(PDPageNumFromOvoObj(page->dict), number);
    }
}

class LinearizationTest : public DocumentFixture {
protected:
    // An attempt that lacks bytes raises kFileErrorBusy. What it asked for is then delivered and
    // the open starts again from the beginning. Any other error ends the loop too, and the result
    // is then null.
    PDDoc openAsItArrives(std::string bytes) {
        ProgressiveFileSys& server = serve(std::move(bytes), ProgressiveFileSys::Kind::Progressive);
        const KSFile file = server.open();
        PDDoc doc = nullptr;
        while (raisedBy([&] { doc = PDDocOpenFromKSFile(file, nullptr, false); }) == kFileErrorBusy) {
            if (!server.deliverAll()) break;
        }
        return doc;
    }
};

TEST_F(LinearizationTest, APageNeedsOnlyItsOwnBytesAndOneRequest) {
    const PDDoc doc = openAsItArrives(linearized());
    ProgressiveFileSys& server = lastFile();
    EXPECT_EQ(holdPage(doc, 0)->width, 100);
    EXPECT_LT(server.bytesDelivered, doc->linearization->layout().firstPageEnd + 3000);

    const int64_t requestsBefore = server.accesses();
    const HeldPage page = holdPage(doc, 3);
    std::string data(kContentLength, '\0');
    const auto read = [&](OvoObj stream) { return OvoStreamGetData(stream, data.data(), kContentLength); };
    EXPECT_EQ(read(OvoDictGet(page->dict, "Contents"_atom)), kContentLength);
    PDPageEnumResourceCategory(page.get(), "XObject"_atom, [&](KSAtom, OvoObj shared) { return read(shared) > 0; });
    // The page, its contents and both shared streams must have been asked for together, before the
    // first read.
    EXPECT_EQ(server.accesses(), requestsBefore + 1);
    // Two pages of 20000 bytes and 6000 of shared streams come to about 46000. The contents of a
    // third would break the limit of 60000.
    EXPECT_LT(server.bytesDelivered, 3 * kContentLength);

    // Testing a destination asks for all of its page. The second page is object 1.
    const OvoObj destination = OvoNewArray(doc->objects(), true, 1);
    OvoArrayPut(destination, 0, objects::reference(doc->objects(), 1, 0));
    EXPECT_TRUE(PDViewDestIsValid(destination));
    server.deliverAll();
    // A yield now would mean that the validity test had not asked for the whole page. The handler
    // reports this and delivers the bytes, so that the read can still end.
    server.onYield = [&] { ADD_FAILURE(), server.deliverAll(); };
    EXPECT_EQ(read(OvoDictGet(OvoArrayGet(destination, 0), "Contents"_atom)), kContentLength);
    // The other pages haven't been asked for yet, and waiting for them is no failure.
    server.onYield = nullptr;
    expectAllPages(doc);
}

TEST_F(LinearizationTest, OpaqueHintsGiveWayToThePageTree) {
    for (const char* options : {"--compress-streams=y", "--encrypt '' boss 40 --"}) {
        const PDDoc doc = openAsItArrives(linearizedByQpdf(options));
        EXPECT_TRUE(doc->linearization) << options;
        expectAllPages(doc);
    }
}

TEST_F(LinearizationTest, NoDamageToTheHintsYieldsAWrongPage) {
    const std::string sound = linearized();
    // The first stream in the file holds the hints, and 7 is the length of the text before them.
    const size_t start = sound.find("stream\n") + 7, end = sound.find("endstream");
    for (size_t at = start; at < end; ++at) {
        for (const int change : {0x01, 0xFF}) {
            SCOPED_TRACE(at - start);
            std::string damaged = sound;
            damaged[at] = char(damaged[at] ^ change);
            expectAllPages(HeldDocument(open(damaged)).get());
        }
    }
}

// Damage to the dictionary's page count or main table position, in a file whose bytes are all at hand.
TEST_F(LinearizationTest, AWrongCountOrTablePositionGivesWayToTheFileItself) {
    const std::string sound = linearized();
    const auto withEntry = [&](const std::string& key, const std::function<int(int)>& change) {
        std::string bytes = sound;
        // The new number needs as many digits as the old, or it would overwrite what follows or
        // leave a digit behind. With 6 pages, /N becomes 5 or 7.
        const size_t at = bytes.find(key) + key.size();
        const std::string value = std::to_string(change(std::stoi(bytes.substr(at))));
        return bytes.replace(at, value.size(), value);
    };
    for (const std::string& damaged :
         {withEntry("/N ", [](int n) { return n - 1; }), withEntry("/N ", [](int n) { return n + 1; }),
          withEntry("/T ", [](int t) { return t - 300; }),
          withEntry("/T ", [](int t) { return t + 2 * kXRefLineLength; })}) {
        SCOPED_TRACE(damaged.substr(damaged.find("/Linearized"), 80));
        const PDDoc doc = open(damaged);
        EXPECT_FALSE(doc->linearization);
        expectAllPages(doc);
    }
    EXPECT_TRUE(open(sound)->linearization);
}

TEST(LinearLayout, IsTakenFromItsOwnDictionaryOnly) {
    // The trailer has its own /P, /E and /N, which must not fill in for entries missing from the
    // dictionary. Without /P the first page is 0, not 1; without /N the result is empty, not 2
    // pages; without /E an error is raised.
    const auto parse = [](const std::string& entries) {
        return PDLinearParseDict("%PDF-1.2\n9 0 obj << /Linearized 1.0 " + entries +
                                     ">> endobj\nxref\n9 4\n trailer << /Encrypt << /P 1 /E 7 /N 2 >> >>\n",
                                 5000);
    };
    const auto layout = parse("/L 5000 /H [ 600 80 ] /O 11 /E 2000 /N 3 /T 4800");
    ASSERT_TRUE(layout);
    EXPECT_EQ(std::tuple(layout->firstPage, layout->mainXRef, layout->firstXRefObject), std::tuple(0, 4800, 9));

    EXPECT_FALSE(parse("/L 4999 /H [ 600 80 ] /O 11 /E 2000 /N 3 /T 4800"));
    EXPECT_FALSE(parse("/L 5000 /H [600 80 ] /O 11 /E 2000 /N 3 /T 4800"));
    EXPECT_FALSE(parse("/L 5000 /H [ 600 80 ] /O 11 /E 2000 /T 4800"));
    EXPECT_FALSE(parse("/L 5000 /H [ 600 80 ] /O 11 /E 2000 /N 2000000000 /T 4800"));
    // Pages count from 0, so with 3 pages the last is 2.
    EXPECT_FALSE(parse("/L 5000 /H [ 600 80 ] /O 11 /E 2000 /N 3 /T 4800 /P 3"));
    EXPECT_RAISES(ObjectError::MissingLinearizationKey, parse("/L 5000 /H [ 600 80 ] /O 11 /N 3 /T 4800"));
}

TEST_F(LinearizationTest, AnyOtherFileIsAskedForAtOnceAndEndFirst) {
    // The first 1024 bytes hold all of the smallest file, and the one of 5000 gets its rest in one
    // piece. For 50000 the last 1024 bytes come first, then the 7168 before them, then the middle
    // from 1024 up, in two pieces that end at 31024 + 10784 = 41808, where the 7168 began.
    const std::pair<size_t, Ranges> cases[] = {
        {1000, {}},
        {5000, {{1024, 3976}}},
        {50000, {{48976, 1024}, {41808, 7168}, {1024, 30000}, {31024, 10784}}},
    };
    for (const auto& [length, expected] : cases) {
        ProgressiveFileSys& server = serve(std::string(length, ' '), ProgressiveFileSys::Kind::Progressive);
        EXPECT_FALSE(PDLinearOpen(OwnedFile(server.open()).get(), nullptr));
        Ranges afterHead;
        for (const KSByteRange range : std::span(server.requested).subspan(1)) {
            afterHead.emplace_back(range.offset, range.length);
        }
        EXPECT_EQ(afterHead, expected);
    }
}

}  // namespace
}  // namespace vern::document
