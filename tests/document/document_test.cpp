/*
 * Tests documents through the public calls: opening, sharing, closing, flags, errors and fonts,
 * with a few checks of dates and colors. Files are mostly built in memory with PdfBuilder and
 * opened through the fixture, whose open() also repairs damaged files, unlike PDDocOpen() with
 * false as its last argument. A document lives until its holders, both opens and acquired pages,
 * have let go; after that its handles raise BadArgument.
 */
#include "document/document.h"

#include <gmock/gmock.h>

#include <vern/vern.h>

#include "document/page.h"
#include "objects/access.h"
#include "tests/common/document_fixture.h"
#include "tests/common/limits.h"
#include "tests/common/scratch_directory.h"

namespace vern::document {
namespace {

using namespace test;
using testing::ElementsAre;

// Overwrites as many characters as it inserts, so the file keeps its length and the offsets in its
// cross-reference table stay right.
std::string withVersion(std::string_view version) {
    return PdfBuilder::onePage("").finish().replace(std::string_view("%PDF-").size(), version.size(), version);
}

using DocumentTest = DocumentFixture;

TEST(Model, IsHarmlessWhileNotRunning) {
    PDShutdown();
    // These settings are ignored rather than kept for later: 4 and 0 are read back, and after the
    // start below the encoding is 0, not 1.
    PDSetHostEncoding(1);
    PDPrefSetGreekLevel(6);
    EXPECT_EQ(PDGetHostEncoding(), 4);
    EXPECT_EQ(PDPrefGetGreekLevel(), 0);
    EXPECT_TRUE(PDPrefGetLargeImages());
    PDEnumDocs([](PDDoc, void*) -> KSBool { std::abort(); }, nullptr);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocGetNumPages(nullptr));
    EXPECT_RAISES(GeneralError::BadArgument, PDPageValidate(nullptr));

    const RunningLibrary library;
    EXPECT_EQ(PDGetHostEncoding(), 0);
}

TEST(Model, TranslatesBetweenDocumentAndHostCodes) {
    uint8_t text[] = {0x80, 'A', 24, '\t', '\r', 0x90, 0xC4};  // bullet, A, breve, ..., quoteright, Adieresis
    // Converted in place, with the same buffer as source and target. Breve and tab become spaces,
    // so the way back cannot restore them, while the carriage return passes unchanged in both
    // directions.
    PDXlateToHost(text, text, sizeof text);
    EXPECT_THAT(text, ElementsAre(149, 'A', ' ', ' ', '\r', 146, 0xC4));
    PDXlateToPDFDocEnc(text, text, sizeof text);
    EXPECT_THAT(text, ElementsAre(0x80, 'A', ' ', ' ', '\r', 0x90, 0xC4));
}

TEST_F(DocumentTest, KeepsPreferencesUntilShutdown) {
    PDPrefSetAntialiasLevel(20);
    PDPrefSetSubstFonts(2);
    EXPECT_EQ(std::pair(PDPrefGetAntialiasLevel(), PDPrefGetSubstFonts()), std::pair(uint16_t(20), 2U));
    // A restart puts both preferences back to 0, and leaves the library running for the rest of
    // the test.
    PDShutdown();
    PDInitialize();
    EXPECT_EQ(std::pair(PDPrefGetAntialiasLevel(), PDPrefGetSubstFonts()), std::pair(uint16_t(0), 0U));

    uint16_t major = 0, minor = 0;
    PDGetVersion(&major, &minor);
    EXPECT_EQ(std::to_string(major) + '.' + std::to_string(minor) + PDGetDevelopmentVersion(), "2.2d14");
}

TEST_F(DocumentTest, TellsDocumentsApartAndKeepsAnOpenAction) {
    const PDDoc first = open(withVersion("1.0")), doc = open(withVersion("1.1"));
    EXPECT_EQ(PDDocGetSerialNum(doc), PDDocGetSerialNum(first) + 1);
    EXPECT_EQ(PDDocGetNumIncrementalSaves(doc), 1);

    PDDocSetOpenAction(doc, objects::directName("Fit"_atom));
    EXPECT_TRUE(objects::isName(PDDocGetOpenAction(doc), "Fit"_atom));
    PDDocSetOpenAction(doc, objects::kNull);
    EXPECT_FALSE(OvoDictKnown(doc->catalog, "OpenAction"_atom));

    PDDocRemovePermissions(doc, kPDPermEdit);
    PDDocCheckPermission(doc, kPDPermPrint | kPDPermCopy);
    // Every requested permission has to be there: printing is allowed, but the request fails for
    // editing. Setting the open action needs editing as well, even just to remove it.
    EXPECT_RAISES(DocError::NotPermitted, PDDocCheckPermission(doc, kPDPermPrint | kPDPermEdit));
    EXPECT_RAISES(DocError::NotPermitted, PDDocSetOpenAction(doc, objects::kNull));
}

TEST_F(DocumentTest, SameFileIsSameDocumentUntilItsLastHolderLetsGo) {
    const ScratchDirectory folder;
    const std::string path = folder.write("report.pdf", PdfBuilder::onePage("").finish());
    const PDDoc doc = PDDocOpen(asPathName(path.c_str()), nullptr, nullptr, false);
    // Both calls return the document already open and add a holder, so with the first open it
    // takes three closes below.
    EXPECT_EQ(PDDocOpenFromKSFile(PDDocGetFile(doc), nullptr, false), doc);
    EXPECT_EQ(PDDocOpen(asPathName(path.c_str()), nullptr, nullptr, false), doc);

    char name[] = "-----";
    EXPECT_EQ(PDDocGetFileName(doc, name, 0), 0);
    // 5 bytes take 4 characters and the terminator; a size of 0 writes nothing, and a null buffer
    // asks for the full length, 10 for report.pdf.
    EXPECT_EQ(PDDocGetFileName(doc, name, 5), 4);
    EXPECT_STREQ(name, "repo");
    EXPECT_EQ(PDDocGetFileName(doc, nullptr, 0), 10);

    PDDocSetFlags(doc, kPDDocDeleteOnClose);
    const PDPage page = PDDocAcquirePage(doc, 0);
    // The opens are all given back, yet the page still holds the document. Releasing it ends the
    // document and, through kPDDocDeleteOnClose, deletes the file.
    for (int i = 0; i < 3; ++i) PDDocClose(doc);
    EXPECT_EQ(PDPageGetDoc(page), doc);
    PDPageRelease(page);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocAcquire(doc));
    EXPECT_RAISES(GeneralError::BadArgument, PDPageValidate(page));
    EXPECT_THAT(folder.names(), testing::IsEmpty());
}

TEST_F(DocumentTest, EnumerationSurvivesClosingDocuments) {
    std::vector<PDDoc> opened, seen;
    for (int i = 0; i < 3; ++i) opened.push_back(open(withVersion("1.2")));
    PDEnumDocs(
        [](PDDoc doc, void* list) -> KSBool {
            static_cast<std::vector<PDDoc>*>(list)->push_back(doc);
            // Closes the document being visited, so the enumeration must not depend on it to reach
            // the next.
            PDDocClose(doc);
            return true;
        },
        &seen);
    EXPECT_EQ(seen, opened);
}

TEST_F(DocumentTest, FlagsFollowVersionAndChanges) {
    const std::pair<const char*, uint32_t> versions[] = {
        {"1.0", kPDDocOldVersion}, {"1.1", 0}, {"1.3", kPDDocNewMinorVersion}, {"2.0", kPDDocNewMajorVersion}};
    for (const auto& [version, flags] : versions) EXPECT_EQ(PDDocGetFlags(open(withVersion(version))), flags);
    EXPECT_RAISES(DocError::NotPermitted, PDDocSetPageMode(open(withVersion("2.0")), kPDUseThumbs));

    const PDDoc doc = open(withVersion("1.1"));
    // Neither value is taken as a change: the flags stay 0, with no mark for saving.
    PDDocSetPageMode(doc, kPDDontCare);
    PDDocSetPageMode(doc, 5);
    EXPECT_EQ(PDDocGetFlags(doc), 0U);
    PDDocSetPageMode(doc, kPDFullScreen);
    EXPECT_EQ(PDDocGetPageMode(doc), kPDFullScreen);
    EXPECT_EQ(PDDocGetFlags(doc), kPDDocNeedsSave | kPDDocIsModified);
    // kPDDocRequiresFullSave can be set but not cleared, so it is what remains.
    PDDocSetFlags(doc, ~kPDDocDeleteOnClose);
    PDDocClearFlags(doc, ~0U);
    EXPECT_EQ(PDDocGetFlags(doc), kPDDocRequiresFullSave);
}

TEST_F(DocumentTest, FailedOpenLeavesNothing) {
    const auto withTree = [](const char* catalog, const char* tree) {
        PdfBuilder pdf;
        pdf.add(catalog);
        pdf.add(tree);
        return pdf.finish();
    };
    const std::string sound = withVersion("1.1");
    // Cut before startxref, the file cannot be read without a repair. It is refused in the table
    // below and repaired by open() at the end, which marks it as modified.
    const std::string damaged = sound.substr(0, sound.rfind("startxref"));
    // Opened without repair, each has to raise its own code. In the last one the page tree node
    // lists itself as its kid.
    const std::pair<std::string, KSErrorCode> cases[] = {
        {std::string(100, 'x'), kSyntaxErrorNoHeader},
        {damaged, kDocErrorNeedsRepair},
        {withTree("[]", "null"), kDocErrorBadCatalog},
        {withTree("<< >>", "null"), kObjectErrorExpectedDict},
        {withTree("<< /Pages 2 0 R >>", "<< /Kids [] /Count 32001 >>"), kDocErrorTooManyPages},
        {withTree("<< /Pages 2 0 R >>", "<< /Kids [2 0 R] /Count 0 >>"), kDocErrorBadPageTree},
    };
    for (const auto& [bytes, error] : cases) {
        ProgressiveFileSys& file = serve(bytes, ProgressiveFileSys::Kind::Direct);
        EXPECT_EQ(raisedBy([&] { PDDocOpen(file.path(), file.fileSys(), nullptr, false); }), error);
        EXPECT_EQ(file.openFiles + file.livePaths, 0);
        EXPECT_TRUE(openDocuments().empty());
    }
    {
        const MemoryLimit limit(100000);
        EXPECT_RAISES(DocError::NoMemoryToOpen, open(sound));
    }
    EXPECT_EQ(PDDocGetFlags(open(damaged)), kPDDocWasRepaired | kPDDocNeedsSave | kPDDocIsModified);
}

TEST_F(DocumentTest, EveryAllocationOfOpeningAndPagingMayFail) {
    const std::string bytes = PdfBuilder::onePage("").finish();
    bool succeeded = false;
    // Allows one more allocation in each round until opening and paging both succeed. A raise
    // leaves succeeded false; failing ends with the lambda, so the checks after it run with memory
    // available.
    for (uint64_t successes = 0; !succeeded; ++successes) {
        ASSERT_LT(successes, 1000U);
        HeldDocument doc;
        raisedBy([&] {
            const FailingAllocations failing(successes);
            doc.reset(open(bytes));
            succeeded = PDPageGetError(holdPage(doc.get(), 0).get()) == 0;
        });
        if (doc) {
            // A document that did open must not remember the shortage: its page now loads without
            // an error.
            EXPECT_EQ(PDPageGetError(holdPage(doc.get(), 0).get()), 0U) << "a lasting mark at " << successes;
        }
        doc.reset();
        ASSERT_TRUE(openDocuments().empty());
    }
}

TEST_F(DocumentTest, CopiesItsStringsWithinTheBuffer) {
    PdfBuilder pdf = PdfBuilder::onePage("");
    const std::string info = PdfBuilder::ref(pdf.add("<< /Title (Annual) /Pages 3 >>"));
    const PDDoc doc = open(pdf.finish("/Root 1 0 R /ID [(first) (2nd)] /Info " + info));

    char text[8] = "kept";
    // /Pages is a number, not a string, so nothing is copied.
    EXPECT_EQ(PDDocGetInfo(doc, "Pages", text, sizeof text), 0);
    EXPECT_EQ(PDDocGetInfo(doc, "Title", text, 0), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(PDDocGetInfo(doc, "Title", text, 4), 3);
    EXPECT_STREQ(text, "Ann");

    uint8_t id[2];
    // An ID is bytes without a terminator. The result is the full length of 5 though 2 were
    // copied, whereas PDDocGetInfo() above returns the 3 characters it wrote.
    EXPECT_EQ(PDDocGetID(doc, 0, id, sizeof id), 5);
    EXPECT_THAT(id, ElementsAre('f', 'i'));
    EXPECT_EQ(PDDocGetID(doc, 1, nullptr, 0), 3);
    EXPECT_EQ(PDDocGetID(doc, 2, nullptr, 0), 0);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocGetID(doc, -1, nullptr, 0));
}

// Each kind once on a page, and what finds the log full beyond it.
TEST_F(DocumentTest, LogsThreeErrorsAndEachKindOnceOnAPage) {
    const PDPage page = openPage("");
    const PDDoc doc = PDPageGetDoc(page);
    for (const KSErrorCode code :
         {kContentErrorUnknownOperator, kContentErrorUnknownOperator, kContentErrorBadColorTable,
          kContentErrorImageDataTooShort, kObjectErrorExpectedName, kContentErrorFontNotInResources}) {
        // Of the six calls the second is a repeat, three are logged, and the last two only count
        // as more errors.
        PDPageLogDrawError(page, code, "detail");
    }
    EXPECT_EQ(PDPageGetError(page), 0U);

    std::vector<std::tuple<KSErrorCode, int32_t, std::string>> logged;
    for (int32_t index = 0; index < PDDocGetNumErrors(doc); ++index) {
        KSErrorCode code = 0;
        char message[4];
        // Answers the full 6 characters of detail, while the 4-byte buffer takes det and a
        // terminator.
        const int32_t length = PDDocGetNthError(doc, index, &code, message, sizeof message);
        logged.emplace_back(code, length, message);
    }
    EXPECT_THAT(logged, ElementsAre(std::tuple(kContentErrorUnknownOperator, 6, "det"),
                                    std::tuple(kContentErrorBadColorTable, 6, "det"),
                                    std::tuple(kContentErrorImageDataTooShort, 6, "det")));
    EXPECT_EQ(VernDocGetNumMoreErrors(doc), 2);
    PDDocClearErrors(doc);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocGetNthError(doc, 0, nullptr, nullptr, 0));
}

std::vector<KSErrorCode> codesIn(std::span<const document::ErrorLog::Entry> entries) {
    std::vector<KSErrorCode> codes;
    for (const document::ErrorLog::Entry& entry : entries) codes.push_back(entry.code);
    return codes;
}

// A host empties the log after each page: a code told on one page is not told again, but another code still is. One
// that finds the log full is kept beyond it, and is then told too.
TEST(ErrorLog, TellsEachCodeOnceForTheDocument) {
    document::ErrorLog log;
    for (const KSErrorCode code : {kContentErrorWrongComponentCount, kContentErrorWrongComponentCount,
                                   kContentErrorColorOutOfRange, kContentErrorUnknownOperator})
        log.addOncePerCode(code);
    log.addOncePerCode(kContentErrorUnrecognizedOperator);  // the log is full
    EXPECT_THAT(codesIn(log.entries()), ElementsAre(kContentErrorWrongComponentCount, kContentErrorColorOutOfRange,
                                                    kContentErrorUnknownOperator));
    EXPECT_THAT(codesIn(log.beyond()), ElementsAre(kContentErrorUnrecognizedOperator));
    log.clear();
    EXPECT_THAT(codesIn(log.beyond()), ElementsAre());
    for (const KSErrorCode code :
         {kContentErrorColorOutOfRange, kContentErrorUnrecognizedOperator, kContentErrorMissingEI})
        log.addOncePerCode(code);
    EXPECT_THAT(codesIn(log.entries()), ElementsAre(kContentErrorMissingEI));
}

// Fonts are listed in one entry until a host's buffer would be too short for it; a full log lists them beyond it.
TEST(ErrorLog, ListsItemsInOneEntryWhileTheyFitInAHostsBuffer) {
    constexpr KSErrorCode kListed = kDocErrorUnspelledGlyphs;
    document::ErrorLog log;
    const std::string longName(120, 'F');
    EXPECT_TRUE(log.addToList(kListed, "A"));
    log.add(kContentErrorUnknownOperator, "other");
    EXPECT_TRUE(log.addToList(kListed, "B"));
    EXPECT_TRUE(log.addToList(kListed, longName));
    // A, B and the long name come to 126 characters; a separator and another 120 would make 248,
    // so a new entry starts. The next name does not fit there either, at 242, and as three entries
    // fill the log it goes beyond.
    EXPECT_TRUE(log.addToList(kListed, longName));
    EXPECT_TRUE(log.addToList(kListed, longName));

    std::vector<std::pair<KSErrorCode, std::string>> logged;
    for (const document::ErrorLog::Entry& entry : log.entries()) logged.emplace_back(entry.code, entry.message.get());
    EXPECT_THAT(logged, ElementsAre(std::pair(kListed, "A, B, " + longName),
                                    std::pair(kContentErrorUnknownOperator, "other"), std::pair(kListed, longName)));
    ASSERT_EQ(log.beyond().size(), 1u);
    EXPECT_EQ(log.beyond()[0].message.get(), longName);
}

TEST_F(DocumentTest, MarksThePageOfDataThatNoFilterDecodesWhateverTheLogKeeps) {
    for (const KSErrorCode undecodable : {kContentErrorUnknownImageFilter, kObjectErrorUnknownFilter}) {
        const PDPage page = openPage("");
        for (const KSErrorCode earlier :
             {kContentErrorUnrecognizedOperator, kContentErrorWrongComponentCount, kContentErrorColorOutOfRange})
            PDPageLogDrawError(page, earlier, nullptr);
        // The log already holds its three errors, so the count stays 3, but these codes are also
        // recorded on the page itself.
        PDPageLogDrawError(page, undecodable, nullptr);
        EXPECT_EQ(PDDocGetNumErrors(PDPageGetDoc(page)), 3);
        EXPECT_EQ(PDPageGetError(page), undecodable);
    }
}

TEST_F(DocumentTest, ReportsEachFontOnceWithProgress) {
    PdfBuilder pdf;
    pdf.add("<< /Pages 2 0 R >>");
    // The first page inherits these resources and the second has its own, where A is the same
    // object, so Courier must still come only once.
    pdf.add("<< /Kids [3 0 R 4 0 R] /Count 2 /Resources << /Font << /A 5 0 R >> >> >>");
    pdf.add("<< /Parent 2 0 R >>");
    pdf.add("<< /Parent 2 0 R /Resources << /Font << /A 5 0 R /B 6 0 R >> >> >>");
    pdf.add("<< /Subtype /Type1 /BaseFont /Courier >>");
    pdf.add("<< /Subtype /Type1 /BaseFont /Symbol >>");
    const PDDoc doc = open(pdf.finish());

    // Static because the callbacks are plain function pointers and cannot capture; the exchange
    // below empties it for the next run.
    static std::string events;
    const PDProgressMonitor monitor{.begin = [](void*) { events += "begin "; },
                                    .end = [](void*) { events += "end"; },
                                    .setValue = [](int32_t value, void*) { events += std::to_string(value) + " "; }};
    const auto enumerate = [&](int32_t first, int32_t last) {
        const PDFontEnumProc note = [](PDFont font, void*, void*) -> KSBool {
            events.append(KSAtomGetString(PDFontGetNameAtom(font))).append(" ");
            return true;
        };
        PDDocEnumFonts(doc, first, last, note, nullptr, &monitor, nullptr);
        return std::exchange(events, {});
    };
    EXPECT_EQ(enumerate(kPDAllPages, 0), "begin 0 Courier 1 Symbol end");
    // For this single page no progress is reported. Courier is found again, since each call starts
    // afresh.
    EXPECT_EQ(enumerate(1, kPDLastPage), "Courier Symbol ");
    EXPECT_RAISES(GeneralError::BadArgument, enumerate(1, 2));

    int loaded = 0;
    // The running count is returned as the answer and is never 0 here, so the enumeration goes on.
    PDDocEnumLoadedFonts(
        doc, [](PDFont, void*, void* count) -> KSBool { return KSBool(++*static_cast<int*>(count)); }, &loaded);
    EXPECT_EQ(loaded, 2);
}

TEST(Values, ReadsAndWritesDates) {
    // The zone is dropped, and parts left out become the first month, the first day and midnight.
    // 1996001 reads as 1996, month 00, which is accepted, and a single digit that is ignored, so
    // the day is 01. Month 13, day 00 and hour 24 are refused.
    const std::pair<const char*, const char*> cases[] = {{"D:19960307140509+01'00'", "D:19960307140509"},
                                                         {"D:1996", "D:19960101000000"},
                                                         {"1996001", "D:19960001000000"},
                                                         {"D:199", nullptr},
                                                         {"D:199613", nullptr},
                                                         {"D:19960100", nullptr},
                                                         {"D:1996010124", nullptr},
                                                         {"19x6", nullptr}};
    for (const auto& [text, written] : cases) {
        PDTimeRec time;
        ASSERT_EQ(PDStringToTimeRec(text, &time), written != nullptr) << text;
        if (!written) continue;
        // D: and 14 digits need 17 bytes with the terminator; 10 bytes take the first 9
        // characters.
        char whole[17], part[10];
        PDTimeRecToString(&time, whole, sizeof whole);
        PDTimeRecToString(&time, part, sizeof part);
        EXPECT_STREQ(whole, written);
        EXPECT_EQ(part, std::string(written, 9));
    }
}

TEST(Values, ComparesOnlyTheComponentsOfTheSpace) {
    // The first components differ by exactly 256, which is within 256 but not 255. The second ones
    // differ far more, but gray has only one component.
    const PDColorValue gray{kPDDeviceGray, {kFixedHalf, 1}}, near{kPDDeviceGray, {kFixedHalf + 256, kFixedOne}};
    const PDColorValue red{kPDDeviceRGB, {kFixedOne}};
    EXPECT_TRUE(PDColorValueEqualWithin(&gray, &near, 256));
    EXPECT_FALSE(PDColorValueEqualWithin(&near, &gray, 255));
    EXPECT_RAISES(GeneralError::BadArgument, PDColorValueEqualWithin(&gray, &red, 256));
}

}  // namespace
}  // namespace vern::document
