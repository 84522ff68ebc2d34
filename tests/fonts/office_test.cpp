// Documents that an office suite wrote. Their fonts are TrueType subsets that number the glyphs as the text first uses
// them, from 1 up, with no encoding and the Symbolic flag, and a face of the same name is installed.
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <vern/vern.h>

#include "resources/glyph_lists.h"
#include "tests/common/truetype_fonts.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

constexpr int kDpi = 144, kPointsPerInch = 72;
constexpr uint16_t kSmoothAllText = 32767;

std::string officeDocument(const std::string& name) {
    std::ifstream file(std::string(VERN_OFFICE_DOCUMENTS) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string dataOf(OvoObj stream) {
    const KSStm source = OvoStreamOpenStm(stream, OvoOpenFiltered);
    std::string data;
    char piece[4096];
    for (int32_t read; (read = KSStmRead(piece, 1, sizeof piece, source)) > 0;) data.append(piece, size_t(read));
    KSStmClose(source);
    return data;
}

// The width and height of a picture, then its pixels as packed RGB.
struct Picture {
    int width = 0, height = 0;
    std::string pixels;

    // The pixels of a column of the picture.
    std::string columns(int left, int right) const {
        std::string part;
        for (int y = 0; y < height; ++y)
            part += pixels.substr(size_t((y * width + left) * 3), size_t(right - left) * 3);
        return part;
    }
};

class OfficeDocuments : public FontFixture {
protected:
    OfficeDocuments() : FontFixture(FontServers::Platform) { PDPrefSetAntialiasLevel(kSmoothAllText); }

    Picture drawn(PDPage page) const {
        Fixed width = 0, height = 0;
        PDPageGetSize(page, &width, &height);
        FixedMatrix matrix;
        PDPageGetFlippedMatrix(page, &matrix);
        for (Fixed* entry : {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.h, &matrix.v}) {
            *entry = *entry * (kDpi / kPointsPerInch);
        }
        Picture picture{int(std::lround(FixedToDouble(width) * kDpi / kPointsPerInch)),
                        int(std::lround(FixedToDouble(height) * kDpi / kPointsPerInch))};
        const HDC dc = VernDCCreate(picture.width, picture.height);
        PDPageDrawContentsToWindow(page, nullptr, dc, false, &matrix, nullptr, nullptr, nullptr);
        EXPECT_EQ(PDPageGetError(page), 0);
        const VernPixels pixels = VernDCGetPixels(dc);
        for (int y = 0; y < picture.height; ++y)
            picture.pixels.append(reinterpret_cast<const char*>(pixels.bits) + y * pixels.rowBytes, picture.width * 3);
        VernDCDestroy(dc);
        return picture;
    }

    // Page 1 of a document, with its content replaced when one is given.
    PDPage firstPage(const std::string& document, const std::string& content = "") {
        const PDPage page = PDDocAcquirePage(open(document), 0);
        if (!content.empty()) {
            const KSStm source = KSMemStmRdOpen(content.data(), int32_t(content.size()));
            OvoStreamSetData(OvoDictGet(PDPageGetOvoObj(page), "Contents"_atom), source, 0, true, objects::kNull,
                             objects::kNull, int32_t(content.size()));
            KSStmClose(source);
        }
        return page;
    }

    // Takes the page's font away from its program, and gives each code the glyph name of the character that the
    // font's ToUnicode map gives it: the installed face of the font's name then draws what the program should.
    static void nameGlyphs(PDPage page) {
        const OvoDoc doc = PDDocGetOvoDoc(PDPageGetDoc(page));
        const OvoObj resources = OvoDictGet(PDPageGetOvoObj(page), "Resources"_atom);
        const OvoObj font = OvoDictGet(OvoDictGet(resources, "Font"_atom), KSAtomFromString("F1"));

        const OvoObj differences = OvoNewArray(doc, false, 0);
        const std::string map = dataOf(OvoDictGet(font, KSAtomFromString("ToUnicode")));
        const std::regex pair("<([0-9A-F]{2})> <([0-9A-F]{4})>");
        for (auto match = std::sregex_iterator(map.begin(), map.end(), pair); match != std::sregex_iterator();
             ++match) {
            const int code = std::stoi((*match)[1], nullptr, 16), character = std::stoi((*match)[2], nullptr, 16);
            ASSERT_LT(character, 128) << "the documents are written in ASCII";
            const int32_t end = OvoArrayLength(differences);
            OvoArrayPut(differences, end, OvoNewInteger(doc, false, code));
            OvoArrayPut(differences, end + 1,
                        OvoNewName(doc, false, KSAtomFromString(resources::kStandardGlyphs[size_t(character)])));
        }
        const OvoObj encoding = OvoNewDict(doc, false, 1);
        OvoDictPut(encoding, "Differences"_atom, differences);
        OvoDictPut(font, "Encoding"_atom, encoding);

        const OvoObj descriptor = OvoDictGet(font, "FontDescriptor"_atom);
        OvoDictRemove(descriptor, "FontFile2"_atom);
        OvoDictPut(descriptor, "Flags"_atom, OvoNewInteger(doc, false, kPDFontNonsymbolic));
    }

    InstalledFonts installed_{"LiberationSerif-Regular", "DejaVuSerif"};
};

TEST_F(OfficeDocuments, ALetterIsDrawnWithTheProgramsOfItsFonts) {
    for (const std::string name : {"letter-liberation.pdf", "letter-dejavu.pdf"}) {
        SCOPED_TRACE(name);
        const Picture own = drawn(firstPage(officeDocument(name)));
        const PDPage named = firstPage(officeDocument(name));
        nameGlyphs(named);
        const Picture expected = drawn(named);
        ASSERT_EQ(own.pixels.size(), expected.pixels.size());
        EXPECT_TRUE(own.pixels == expected.pixels)
            << std::ranges::count(own.pixels, char(0xFF)) << " white bytes, where the face draws "
            << std::ranges::count(expected.pixels, char(0xFF));
    }
}

// Its glyphs are the capitals, then a to n, so codes 13, 10, 32 and 9 are M, J, f and I.
TEST_F(OfficeDocuments, EachCodeOfASubsetIsItsGlyphAloneAndAtTheEndOfAString) {
    constexpr int kCodes = 40, kPerLine = 20, kCell = 16, kMargin = 10;
    std::string content = "BT /F1 12 Tf\n";
    for (int code = 1; code <= kCodes; ++code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", code);
        const int x = kMargin + (code - 1) % kPerLine * kCell, line = (code - 1) / kPerLine;
        content += "1 0 0 1 " + std::to_string(x) + " " + std::to_string(65 - 15 * line) + " Tm " + hex + " Tj\n";
        content += "1 0 0 1 " + std::to_string(x) + " " + std::to_string(30 - 15 * line) + " Tm [" + hex + "] TJ\n";
    }
    content += "ET\n";

    const Picture own = drawn(firstPage(officeDocument("alphabet.pdf"), content));
    const PDPage named = firstPage(officeDocument("alphabet.pdf"), content);
    nameGlyphs(named);
    const Picture expected = drawn(named);
    ASSERT_EQ(own.pixels.size(), expected.pixels.size());
    for (int column = 0; column < kPerLine; ++column) {
        const int left = (kMargin + column * kCell) * kDpi / kPointsPerInch,
                  right = left + kCell * kDpi / kPointsPerInch;
        EXPECT_TRUE(own.columns(left, right) == expected.columns(left, right))
            << "codes " << column + 1 << " and " << column + 1 + kPerLine;
    }
}

// When its own program cannot be read, the face of its name stands in and shows the codes as characters: the page
// is wrong, and the document's log says why.
TEST_F(OfficeDocuments, AFontWhoseProgramCannotBeReadIsLogged) {
    const PDPage page = firstPage(officeDocument("letter-liberation.pdf"));
    const OvoObj resources = OvoDictGet(PDPageGetOvoObj(page), "Resources"_atom);
    const OvoObj font = OvoDictGet(OvoDictGet(resources, "Font"_atom), KSAtomFromString("F1"));
    const OvoObj program = OvoDictGet(OvoDictGet(font, "FontDescriptor"_atom), "FontFile2"_atom);
    const std::string junk(4096, 'A');
    const KSStm source = KSMemStmRdOpen(junk.data(), int32_t(junk.size()));
    OvoStreamSetData(program, source, 0, true, objects::kNull, objects::kNull, int32_t(junk.size()));
    KSStmClose(source);

    drawn(page);
    const PDDoc doc = PDPageGetDoc(page);
    std::string logged;
    for (int32_t index = 0; index < PDDocGetNumErrors(doc); ++index) {
        KSErrorCode code = 0;
        char detail[256] = "";
        PDDocGetNthError(doc, index, &code, detail, sizeof detail);
        if (code == kDocErrorFontNotExtracted) logged = detail;
    }
    EXPECT_EQ(logged, "BAAAAA+LiberationSerif");
}

// They are the letters' codes, so they belong to the words.
TEST_F(OfficeDocuments, TheWordsOfASubsetKeepTheCodesOfLineEndsAndSpaces) {
    const PDPage page =
        firstPage(officeDocument("alphabet.pdf"), "BT /F1 12 Tf 10 40 Td <0D0A20> Tj 50 0 Td [<01200D>] TJ ET");
    std::string words;
    const auto spell = [](PDWordFinder, PDWord word, int32_t, void* words) -> KSBool {
        char codes[64];
        PDWordGetString(word, codes, sizeof codes);
        static_cast<std::string*>(words)->append(codes).append("|");
        return true;
    };
    PDWordFinderEnumWords(PDDocGetWordFinder(PDPageGetDoc(page), 0), 0, spell, &words);
    EXPECT_EQ(words, "\r\n |\1 \r|");
}

}  // namespace
}  // namespace vern::test
