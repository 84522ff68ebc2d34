// Opening files: headers, cross-reference sections, trailers and repair.
#include <cstdio>

#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"
#include "tests/common/scratch_directory.h"

namespace vern::objects {
namespace {

using std::string;
using test::describe;
using test::PdfBuilder;
using Opening = test::ObjectsFixture;
using Repair = test::ObjectsFixture;

// Replaces the last occurrence.
string replaced(string text, std::string_view from, std::string_view to) {
    // rfind yields npos when the text is absent, and replace then throws std::out_of_range, so a
    // pattern that no longer matches stops the test instead of leaving the file unchanged.
    return text.replace(text.rfind(from), from.size(), to);
}

// The argument stands in place of the default, so a caller that still wants /Root has to name it.
string threeObjects(std::string_view trailer = "/Root 1 0 R") {
    PdfBuilder pdf;
    for (const char* text : {"<< /Next 2 0 R >>", "(two)", "3"}) pdf.add(text);
    return pdf.finish(trailer);
}

// Both words have nine letters, so no position in the file moves. Without the keyword, opening
// fails with NeedsRebuild, or repairs the file where the second argument of open is true.
string damaged(const string& file) { return replaced(file, "startxref", "startxxxx"); }

// The strings are built from pointer and length, not up to a zero byte. The first pair of results
// holds the second string of /ID, so [(a) (b)] comes out as "b,a".
string identifierOf(OvoDoc doc) {
    uint8_t* parts[2] = {};
    uint32_t lengths[2] = {};
    if (!OvoDocGetID(doc, &parts[0], &parts[1], &lengths[0], &lengths[1])) return "none";
    return string(parts[0], parts[0] + lengths[0]) + "," + string(parts[1], parts[1] + lengths[1]);
}

TEST_F(Opening, FindsTheHeaderBehindJunk) {
    // The hundred bytes in front shift everything, yet the table's positions were worked out
    // without them, so they have to be counted from the header. The cut-off "%%EO" at the end must
    // not pass for an end marker.
    OvoDoc doc = open(string(100, '#') + replaced(threeObjects(), "1.2", "3.4") + "junk %%EO");
    uint16_t major = 0, minor = 0;
    // Asking for a minor version below the file's own changes nothing: 3.4 still gives 3 * 10 + 4
    // = 34, and the document does not become dirty.
    OvoDocSetMinorVersion(doc, 2);
    OvoDocGetVersion(doc, &major, &minor);
    EXPECT_EQ(major * 10 + minor, 34);
    EXPECT_EQ(describe(OvoDictGet(OvoDocGetRoot(doc), "Next"_atom)), "(two)");
    EXPECT_EQ(OvoDocGetAddendaCount(doc), 1);
    EXPECT_FALSE(OvoDocWasRebuilt(doc) || OvoDocIsDirty(doc));
}

TEST_F(Opening, NamesEachFault) {
    const string good = threeObjects();
    // The first "xref" is the table's own keyword, as "startxref" comes after it. Its position in
    // decimal is also the number after startxref, the last occurrence, which is the one that
    // replaced changes.
    const string table = std::to_string(good.find("xref"));
    // "0 4" gives a subsection's first object number and its count. From 2147483647 on, four
    // entries would run past the largest 32-bit integer. A /Prev with the section's own position
    // makes a chain without end. In the stream case the header line takes nine bytes, so startxref
    // 9 leads to "1 0 obj".
    const std::pair<string, KSErrorCode> cases[] = {
        {replaced(good, "%PDF", "%FDP"), codeOf(SyntaxError::NoHeader)},
        {replaced(good, "1.2", "1,2"), codeOf(SyntaxError::NoHeader)},
        {good.substr(0, 39), codeOf(SyntaxError::FileTooShort)},
        {damaged(good), codeOf(ObjectError::NeedsRebuild)},
        {replaced(good, table, "99999"), codeOf(ObjectError::NeedsRebuild)},
        {replaced(good, "%%EOF", "%%END"), codeOf(ObjectError::NeedsRebuild)},
        {replaced(good, "0 4\n", "0 -4\n"), codeOf(SyntaxError::BadXRefSubsection)},
        {replaced(good, "0 4\n", "0 400000\n"), codeOf(SyntaxError::BadXRefSubsection)},
        {replaced(good, "0 4\n", "2147483647 4\n"), codeOf(SyntaxError::BadXRefSubsection)},
        {replaced(good, "/Size", "/Sise"), codeOf(SyntaxError::BadTrailer)},
        {threeObjects("/Size 4"), codeOf(SyntaxError::BadTrailer)},
        {threeObjects("/Prev " + table), codeOf(SyntaxError::BadTrailer)},
        {threeObjects("/Prev 9"), codeOf(SyntaxError::NoXRefSection)},
        {threeObjects("/ID [(one)]"), codeOf(ObjectError::ExpectedString)},
        // A table of the newer kind, kept in a stream.
        {"%PDF-1.5\n1 0 obj\n" + PdfBuilder::stream("/Type /XRef", "") + "\nendobj\nstartxref\n9\n%%EOF\n",
         codeOf(ObjectError::NeedsRebuild)},
    };
    for (const auto& entry : cases) EXPECT_RAISES(entry.second, open(entry.first)) << entry.first;
}

TEST_F(Opening, NewerSectionsWin) {
    PdfBuilder pdf;
    for (const char* text : {"(kept)", "(old)", "(deleted)"}) pdf.add(text);
    pdf.finish();
    pdf.set(2, "(newer)");
    pdf.set(900, "(far)");
    pdf.finish();
    pdf.set(2, "(newest)");
    pdf.remove(3);

    OvoDoc doc = open(pdf.finish());
    string all;
    for (const int number : {0, 1, 2, 3, 4, 900, 901}) all += describe(object(doc, number));
    EXPECT_EQ(all, "null(kept)(newest)nullnull(far)null");
    EXPECT_EQ(describe(reference(doc, 1, 1)), "null");
    EXPECT_EQ(OvoDocGetAddendaCount(doc), 3);
}

TEST_F(Opening, ReadsAnOldestSectionOfAnyShape) {
    const string good = threeObjects();
    const string firstLine = "0 4\n0000000000 65535 f \n";
    // The edits fall after the xref keyword, so the objects and the start of the table stay where
    // the file says they are.
    for (const string& file : {replaced(good, firstLine, "1 3\n"), replaced(good, firstLine, "7 0\n1 3\n"),
                               replaced(good, "0 4\n", "0 4 \r\n"), replaced(good, "/Size 4", "/Size 2"),
                               replaced(good, "/Size 4", "/Size 2000000000")}) {
        OvoDoc doc = open(file);
        EXPECT_EQ(describe(object(doc, 2)) + describe(object(doc, 3)), "(two)3") << file;
        // The next free number comes from the subsections, not from /Size: after objects 0 to 3 it
        // is 4, even with /Size 2 or 2000000000. The empty subsection "7 0" raises it to 7.
        EXPECT_EQ(OvoObjGetID(OvoNewDict(doc, true, 0)), file.find("7 0\n") == string::npos ? 4 : 7);
    }
}

TEST_F(Opening, ABadLineSparesTheObjectsBeforeIt) {
    OvoDoc doc = open(replaced(threeObjects(), " n \n", " x \n"));
    EXPECT_EQ(describe(object(doc, 2)), "(two)");
    EXPECT_RAISES(SyntaxError::BadXRefLine, OvoObjGetType(object(doc, 3)));
    EXPECT_RAISES(SyntaxError::BadObjectHeader,
                  describe(object(open(replaced(threeObjects(), "2 0 obj", "5 0 obj")), 2)));
}

// Lines are read a page of entries at a time, 51 with small pages and 204 with large ones, and a bad line troubles
// only the objects of its page that come after it.
TEST_F(Opening, ReadsTheLinesOfAPageOfEntriesTogether) {
    PdfBuilder pdf;
    for (int number = 1; number <= 300; ++number) pdf.add(std::to_string(number));
    string file = pdf.finish();
    const size_t lines = file.find('\n', file.rfind("xref\n0 ") + 5) + 1;
    // An entry takes 20 bytes, so 20 reaches the second line; 17 more pass ten digits, a space,
    // five digits and a space, and land on the "n".
    file.replace(lines + 20 + 17, 1, "x");  // the line of object 1
    for (const int perPage : {51, 204}) {
        OvoDoc doc = open(file, false, perPage == 51);
        // With 51 entries a page holds objects 0 to 50: object 50 shares the page of the bad line
        // and fails, while object 51 opens the next page and is read.
        EXPECT_RAISES(SyntaxError::BadXRefLine, OvoObjGetType(object(doc, perPage - 1))) << perPage;
        EXPECT_EQ(OvoIntegerValue(object(doc, perPage)), perPage);
    }
}

TEST_F(Opening, ReusesOnlyFreeEntriesOfTheFilesChain) {
    PdfBuilder pdf;
    pdf.add("[9 0 R]");
    pdf.reserve();
    const string file = pdf.finish();
    for (const char* next : {"0000000001", "0000000002", "0009999999"}) {
        // The order matters, since both free lines read alike: the first call changes the last
        // one, that of object 2, and the second finds the line of object 0, which then leads to
        // object 2.
        const string chained = replaced(file, "0000000000 65535", string(next) + " 00003");
        OvoDoc doc = open(replaced(chained, "0000000000 65535", "0000000002 65535"));
        const OvoObj dangling = OvoArrayGet(object(doc, 1), 0);

        EXPECT_TRUE(OvoObjEqual(OvoNewInteger(doc, true, 5), reference(doc, 2, 3)));
        // The chain gives out number 2 with generation 3 once. Numbering then goes on at 10, past
        // the 9 that the array refers to, so the dangling reference does not come to mean a new
        // object.
        EXPECT_EQ(OvoObjGetID(OvoNewInteger(doc, true, 6)), 10);
        EXPECT_TRUE(isArray(object(doc, 1)) && isNull(dangling));
    }
}

TEST_F(Opening, KeepsWhatTheTrailerHoldsDirectly) {
    // The inner /Size 0 and /Prev 1 belong to nested dictionaries and must not be taken for the
    // trailer's own entries.
    const string file =
        replaced(threeObjects("/Encrypt << /O (o) /Prev 1 >> /Info << /A [1] >> /ID [(first) (second)]"), "/Size 4",
                 "/Root << /Size 0 >> /Size 4");
    for (OvoDoc doc : {open(file), open(damaged(file), true)}) {
        EXPECT_EQ(describe(OvoDocGetRoot(doc)), "<</Size 0>>");
        EXPECT_EQ(describe(OvoDocGetEncryptDict(doc)), "<</O (o) /Prev 1>>");
        EXPECT_EQ(describe(OvoDocGetInfoDict(doc)), "<</A [1]>>");
        EXPECT_EQ(identifierOf(doc), "second,first");
    }
}

// A file in memory that counts the blocks of 4096 bytes that are read from it.
class CountingFile final : public KSStmRec {
public:
    explicit CountingFile(string bytes) : bytes_(std::move(bytes)) {}
    bool seek(int32_t position) override { return discardUnread(), position_ = position, true; }
    // position_ lies behind the whole block handed out. With 96 bytes of the first block unread,
    // the result is 4096 - 96 = 4000.
    int32_t tell() override { return position_ - int32_t(unread()); }
    int32_t length() override { return int32_t(bytes_.size()); }

    int blocksRead = 0;

private:
    Bytes fill() override {
        const std::string_view block = std::string_view(bytes_).substr(size_t(position_), 4096);
        ++blocksRead;
        position_ += int32_t(block.size());
        return asBytes(block);
    }

    string bytes_;
    int32_t position_ = 0;
};

TEST_F(Opening, ReadsOnlyWhatItNeeds) {
    PdfBuilder pdf;
    for (int number = 1; number <= 20000; ++number) pdf.add(std::to_string(number));
    CountingFile file(pdf.finish());
    OvoDoc doc = OvoNewDoc(false);
    OvoDocOpen(doc, &file, false, 0, 0);
    EXPECT_EQ(OvoIntegerValue(object(doc, 12345)), 12345);
    // The table has 20001 lines of 20 bytes, about 98 blocks, so a limit of ten shows that it is
    // not read whole.
    EXPECT_LE(file.blocksRead, 10);
    OvoDocDispose(doc);
}

TEST_F(Opening, TakesTheTwoPositionsOfALinearizedFile) {
    const test::ScratchDirectory directory;
    PdfBuilder pdf = PdfBuilder::onePage("q Q");
    const string input =
        directory.write("in.pdf", pdf.finish("/Root 1 0 R /Info " + PdfBuilder::ref(pdf.add("<< /T (t) >>"))));
    ASSERT_EQ(std::system(("qpdf --linearize --compress-streams=n " + input + " " + directory / "out.pdf").c_str()), 0);
    const string file = directory.read("out.pdf");

    OvoDoc doc = OvoNewDoc(true);
    // The linearization dictionary stands at the front, so the first "/T " is its entry and not
    // that of the information dictionary; its number begins three bytes further on.
    OvoDocOpen(doc, streamOver(file), false, int32_t(file.find("xref")), std::atoi(&file[file.find("/T ") + 3]));
    for (OvoDoc way : {doc, open(file), open(damaged(file), true)}) {
        const OvoObj kids = OvoDictGet(OvoDictGet(OvoDocGetRoot(way), "Pages"_atom), "Kids"_atom);
        EXPECT_TRUE(isStream(OvoDictGet(OvoArrayGet(kids, 0), "Contents"_atom)));
        EXPECT_EQ(describe(OvoDocGetInfoDict(way)), "<</T (t)>>");
    }
    OvoDocDispose(doc);
}

TEST_F(Repair, TheLastDefinitionWinsAndDeletionsHold) {
    PdfBuilder pdf;
    for (const char* text : {"<< >>", "(old)", "(deleted)", "12"}) pdf.add(text);
    // The data ends in an unclosed string that, read as objects, would swallow the rest of the
    // file.
    pdf.addStream("", "no endstream\n2 0 obj\n(inside a stream\n");
    pdf.finish("/Root 1 0 R /ID [(a) (b)]");
    pdf.set(2, "(new)");
    pdf.remove(3);

    // The last trailer is given no entries, so /Root and /ID have to come from the older one. The
    // 7 in front is a stray integer that begins no object.
    OvoDoc doc = open("junk\n7\n" + damaged(pdf.finish("")), true);
    EXPECT_EQ(describe(object(doc, 2)) + describe(object(doc, 3)) + describe(object(doc, 4)), "(new)null12");
    EXPECT_TRUE(OvoObjEqual(OvoDocGetRoot(doc), object(doc, 1)));
    EXPECT_EQ(identifierOf(doc), "b,a");
    EXPECT_TRUE(OvoDocWasRebuilt(doc));
    EXPECT_EQ(OvoDocGetAddendaCount(doc), 0);
}

TEST_F(Repair, MeasuresStreamsWhoseLengthDoesNotFit) {
    // "data" has four bytes. A length of 4 fits, be it direct or in object 2. One that runs too
    // far, has the wrong type, leads to the stream itself or is absent gives way to the distance
    // to endstream, 5 with the line end.
    const std::pair<string, string> cases[] = {
        {"/Length 4", "<</Length 4>>{data}"},       {"/Length 2 0 R", "<</Length 2 R>>{data}"},
        {"/Length 20", "<</Length 5>>{data\n}"},    {"/Length [4]", "<</Length 5>>{data\n}"},
        {"/Length 1 0 R", "<</Length 5>>{data\n}"}, {"/A (a)", "<</A (a) /Length 5>>{data\n}"},
    };
    for (const auto& [entries, expected] : cases) {
        PdfBuilder pdf;
        pdf.add("<< " + entries + " >>\nstream\ndata\nendstream");
        pdf.add("4");
        OvoDoc doc = open(damaged(pdf.finish()), true);
        EXPECT_EQ(describe(object(doc, 1)), expected);
        // After unloading, the object is read from the file again, where the wrong length still
        // stands. The measured one has to hold, and without making the document dirty.
        OvoObjUnload(object(doc, 1));
        EXPECT_EQ(describe(object(doc, 1)), expected);
        EXPECT_FALSE(OvoDocIsDirty(doc));
    }
}

// Many producers put the keyword on the line where the dictionary ends. The data of these streams would otherwise be
// read as objects: a definition of object 1, and a string that never ends.
TEST_F(Repair, FindsTheKeywordOnTheDictionarysLine) {
    const string data = "1 0 obj (false) endobj\n(never closed\n";
    const string dataLength = std::to_string(data.size());
    PdfBuilder pdf;
    pdf.add("(true)");
    for (const string& layout :
         {"<< /Length " + dataLength + " >> stream", "<</Length " + dataLength + ">>stream",
          "<< /A (a)\n/Length " + dataLength + " >>  stream \t", "<< /Length\n" + dataLength + " >> stream"}) {
        pdf.add(layout + "\r\n" + data + "endstream");
    }
    pdf.add("<< /Length " + dataLength + " >> % no stream");
    OvoDoc doc = open(damaged(pdf.finish()), true);
    EXPECT_EQ(describe(object(doc, 1)), "(true)");
    for (int number = 2; number <= 5; ++number) EXPECT_EQ(test::dataOf(object(doc, number)), data) << number;
    EXPECT_EQ(describe(object(doc, 6)), "<</Length " + dataLength + ">>");
}

// Where repair is allowed, a trailer or a chain of sections that cannot be used is damage like any other.
TEST_F(Repair, RepairsWhatTheSectionsAndTrailerCannotSay) {
    const string good = threeObjects("/Root 1 0 R /Info 3 0 R");
    for (const string& file : {replaced(good, "/Size", "/Siqe"), replaced(good, "/Size 4", "/Size (4)"),
                               replaced(good, "/Root", "/Size 4 /Root"), threeObjects("/Root 1 0 R /Prev 9"),
                               threeObjects("/Root 1 0 R /ID [(one)]"), replaced(good, "0 4\n", "0 -4\n")}) {
        OvoDoc doc = open(file, true);
        EXPECT_TRUE(OvoDocWasRebuilt(doc)) << file;
        EXPECT_EQ(describe(OvoDictGet(OvoDocGetRoot(doc), "Next"_atom)), "(two)") << file;
        EXPECT_EQ(identifierOf(doc), "none") << file;
    }
}

TEST_F(Repair, KeepsATableLargerThanTheBudget) {
    PdfBuilder pdf;
    for (int number = 1; number <= 12000; ++number) pdf.add(std::to_string(number));
    OvoDoc doc = open(damaged(pdf.finish()), true, true);
    for (int number = 1; number <= 12000; number += 37) ASSERT_EQ(OvoIntegerValue(object(doc, number)), number);
}

TEST_F(Repair, FailsWithoutATrailerOrAnEndstream) {
    const string file = damaged(PdfBuilder::onePage("q Q").finish());
    EXPECT_RAISES(ObjectError::RebuildFailed, open(replaced(file, "trailer", "trawler"), true));
    EXPECT_RAISES(ObjectError::RebuildFailed, open(replaced(file, "endstream", "endstreak"), true));
}

TEST_F(Opening, HasRoomFor256DocumentsAndLeavesNoFiles) {
    const test::ScratchDirectory directory;
    OvoDoc last = nullptr;
    for (int count = 0; count < 256; ++count) last = OvoNewDoc(false);
    EXPECT_RAISES(ObjectError::TooManyDocuments, OvoNewDoc(false));

    const OvoObj orphan = OvoNewArray(last, true, 0);
    OvoDocDispose(last);
    EXPECT_TRUE(isNull(orphan));
    // Of the 256 documents 255 are still open here, and no file may outlive them.
    OvoFinalize();
    EXPECT_TRUE(directory.names().empty());

    // The folder does not exist, so no spill file can be created there. This shows when a document
    // is made, not in OvoInit.
    OvoInit([](KSFileSys*, KSPathName* path) { *path = KSPathFromPlatformPath("/no/such/folder/spill"); }, 0);
    EXPECT_RAISES(ObjectError::NoTempFile, OvoNewDoc(false));
}

}  // namespace
}  // namespace vern::objects
