/*
 * Checks the stream filters, with the MD5 and RC4 code beside them, against three kinds of truth:
 * small inputs worked out by hand, published test values, and what cjpeg, djpeg and tiffcp produce
 * from sample pictures. A test hands decode a filter name, its parameters as dictionary text, the
 * coded bytes and often a chunk size, and gets back the data, a failure flag or error code, and
 * the bytes left unread. encode runs data through a writing stream, so round trips join the two.
 * The command-line tools have to be installed for the comparisons.
 */
#include "objects/filters/filters.h"

#include <dlfcn.h>

#include <vern/objects.h>

#include "objects/crypt/crypt.h"
#include "objects/crypt/md5.h"
#include "objects/errors.h"
#include "objects/filters/jpeg/frame.h"
#include "tests/common/filters.h"
#include "tests/common/raises.h"

namespace vern::test {
namespace {

using namespace objects;
using namespace std::literals;

struct Filters : testing::Test, FilterBench {};

// Cuts the header off a picture, whose samples stand at the end. count must not exceed the size,
// or the subtraction wraps and substr throws.
std::string_view lastBytes(std::string_view data, size_t count) { return data.substr(data.size() - count); }

// "1011 0" as bytes, filled up with zeros.
std::string packBits(std::string_view bits) {
    std::string bytes;
    int count = 0;
    for (const char bit : bits) {
        if (bit == ' ') continue;
        if (count % 8 == 0) bytes += '\0';
        // The first bit of a group goes to the top of its byte, so "1011 0" becomes 10110000, or
        // 0xB0.
        bytes.back() |= (bit == '1') << (7 - count++ % 8);
    }
    return bytes;
}

TEST_F(Filters, SmallInputsEndOrFailAsTheyShould) {
    // In the long LZW row, 256 clears the table, then come A, B, 258 for AB and 260. Code 260 is
    // not yet defined when it is read, so it means the previous AB plus its own first letter, ABA:
    // together ABABABA. In the first RL row, \376 is 254 and repeats D 257 - 254 = 3 times.
    const struct {
        const char* filter;
        std::string input, output;
        // A failed row may still have output, namely what was decoded before the fault. The first
        // fax row codes runs of 3 white, 3 black and 2 white, which is 0xE3; the next line's 4 + 0
        // + 7 = 11 pixels overrun its 8 columns.
        bool failed;
        const char* parameters = "";
    } cases[] = {
        {"A85", "9jq o^z9jqo~>", "Man \0\0\0\0Man"s, false},
        {"A85", "9jqo^", "Man ", false},
        {"A85", "9jqo^9z~>", "", true},
        {"A85", "9jqo^~ >", "", true},
        {"A85", "9jqo^9~>", "", true},
        {"AHx", "4 8\n65 4>", "He@", false},
        {"AHx", "484G>", "H", true},
        {"RL", "\002ABC\376D\200", "ABCDDD", false},
        {"RL", "\005AB", "AB", true},
        {"LZW", packBits("100000000 001000001 001000010 100000010 100000100 100000001"), "ABABABA", false},
        {"LZW", packBits("100000000 001000001"), "A", true},
        {"LZW", packBits("100000000 100000010 100000001"), "", true},
        {"CCF", packBits("1000 10 0111 1011 0000110111 1111"), "\xE3", true, "/Columns 8"},
        {"CCF", packBits("1000 10 0111"), "\x1C", false, "/Columns 8 /BlackIs1 true"},
        {"CCF", packBits("1 0000000 1"), "\xF8\xF8", false, "/Columns 5 /K -1 /EncodedByteAlign true"},
        {"CCF", packBits("0000001111 01 1 00000001 1 1"), "\x90", false, "/Columns 8 /K -1 /Uncompressed true"},
        {"CCF", packBits("0000001111 01 1 00000001 1 1"), "", true, "/Columns 8 /K -1"},
        {"CCF", "\xFF\xFF\xFF", "", false, "/EndOfLine true"},
    };
    for (const auto& c : cases) {
        const Result result = decode(c.filter, c.parameters, c.input, 1);
        // c is a reference into the array, so its address gives the row number for the message; a
        // copy would not.
        EXPECT_EQ(result.data, c.output) << c.filter << ' ' << &c - cases;
        EXPECT_EQ(result.failed, c.failed) << c.filter << ' ' << &c - cases;
    }
    for (const char* parameters : {"/Predictor 2 /Colors 5", "/Predictor 2 /Colors 0", "/Predictor 2 /Columns 0"})
        EXPECT_EQ(decode("LZW", parameters, "").error, codeOf(ObjectError::BadFilterParameters));
}

TEST_F(Filters, EncodersRoundTripAndLeaveWhatFollows) {
    const std::string data = samplePicture(200, 100, 3) + std::string(30'000, '\0');
    // Has to agree with the parameters of the last case. A row takes 7 * 3 * 4 = 84 bits, so it
    // ends in the middle of its eleventh byte.
    const LZWParams nibbles{.predictor = 2, .columns = 7, .colors = 3, .bitsPerComponent = 4, .earlyChange = 0};
    const struct {
        const char *filter, *parameters;
        std::function<KSStm(KSStm)> open;
    } cases[] = {{"AHx", "", AHxStmWrOpen},
                 {"A85", "", A85StmWrOpen},
                 {"LZW", "", [](KSStm target) { return LZWStmWrOpen(target); }},
                 {"LZW", "/Predictor 2 /Columns 7 /Colors 3 /BitsPerComponent 4 /EarlyChange 0",
                  [&](KSStm target) { return LZWStmWrOpen(target, &nibbles); }}};
    for (const auto& c : cases) {
        for (const size_t size : {size_t(0), size_t(1), size_t(2), size_t(3), data.size()}) {
            const Result result = decode(c.filter, c.parameters, encode(c.open, data.substr(0, size)) + "EI", 333);
            EXPECT_TRUE(result.data == data.substr(0, size) && !result.failed) << c.filter << ' ' << size;
            EXPECT_EQ(result.rest, "EI");
        }
    }
    // 56 bytes make 14 groups of five characters, and the line breaks after the thirteenth, at 65.
    EXPECT_EQ(encode(A85StmWrOpen, std::string(56, 'x')).find("\r\n"), 65U);
    EXPECT_TRUE(encode(AHxStmWrOpen, std::string(32, '\xAB')).ends_with("ABAB\r\n>"));
}

TEST_F(Filters, LZWReadsWhatTiffcpWrites) {
    const std::string picture = samplePicture(200, 100, 3);
    const std::string_view samples = lastBytes(picture, 200 * 100 * 3);
    EXPECT_TRUE(decode("LZW", "", tiffStrip("lzw", picture)).data == samples);
    EXPECT_TRUE(decode("LZW", "/Predictor 2 /Colors 3 /Columns 200", tiffStrip("lzw:2", picture)).data == samples);
}

TEST_F(Filters, FaxIsBitExactOnWhatTiffcpWrites) {
    // 2701 pixels fill 337 bytes and five bits, so each row takes 338 bytes and ends in padding.
    const std::string page = samplePage(2701, 260);
    for (const auto& [compression, coding] : {std::pair{"g3:1d", "/K 0"},
                                              {"g3:2d", "/K 4 /EndOfLine true"},
                                              {"g3:2d:fill", "/K 4 /EndOfLine true /EncodedByteAlign true"},
                                              {"g4", "/K -1"}}) {
        const std::string parameters = "/Columns 2701 /BlackIs1 true "s + coding, strip = tiffStrip(compression, page);
        for (const size_t chunk : {3, 4096}) {
            const Result result = decode("CCF", parameters, strip, chunk);
            EXPECT_TRUE(result.data == lastBytes(page, 338 * 260)) << compression << ' ' << result.data.size() / 338;
            EXPECT_FALSE(result.failed) << compression;
        }
        // The suffix makes this compare the text; without it, two pointers would be compared.
        if (compression == "g4"s) {
            EXPECT_EQ(decode("CCF", parameters, strip + " EI Q", 5).rest, " EI Q");
        }
    }
}

// Expects b to be at least as long as a and ignores what it has beyond that. The casts keep 0xFF
// and 0 at a distance of 255 where char is signed.
int largestDifference(std::string_view a, std::string_view b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(uint8_t(a[i]) - uint8_t(b[i])));
    return largest;
}

TEST_F(Filters, JpegAgreesWithDjpeg) {
    const std::string picture = samplePicture(101, 67, 3);
    for (const std::string options :
         {"-sample 1x1", "-sample 2x1", "-sample 1x2", "-sample 2x2", "-sample 3x1", "-sample 4x2", "-sample 1x3",
          "-sample 2x2,2x1,1x2", "-restart 3B", "-restart 1 -gray", "-gray -sample 2x2", "-optimize -quality 100",
          "-quality 3 2>/dev/null", "-rgb"}) {
        const std::string jpeg = pipeThrough("cjpeg " + options, picture);
        const size_t size = 101 * 67 * (options.find("gray") == options.npos ? 3 : 1);
        const Result result = decode("DCT", "", jpeg + "EI", 100);
        ASSERT_EQ(result.data.size(), size) << options;
        // The view refers to a temporary string, which lives to the end of this statement, so it
        // cannot be kept in a variable.
        EXPECT_LE(largestDifference(result.data, lastBytes(pipeThrough("djpeg -nosmooth", jpeg), size)), 3) << options;
        EXPECT_EQ(result.rest, "EI");
    }
}

TEST_F(Filters, JpegHonoursItsParametersAndRefusesWhatItCannotRead) {
    std::string red = "P6 1 8 255\n";
    for (int row = 0; row < 8; ++row) red += "\xFF\0\0"s;
    const std::string jpeg = pipeThrough("cjpeg -quality 100 -sample 1x4", red);
    EXPECT_LE(largestDifference(lastBytes(red, 24), decode("DCT", "", jpeg).data), 1);
    // Without the transform the pixel stays in YCbCr, where pure red is 76, 85, 255, or 4C 55 FF.
    // The three-byte literal limits the comparison to the first pixel.
    EXPECT_LE(largestDifference("\x4C\x55\xFF", decode("DCT", "/ColorTransform 0", jpeg).data), 1);

    // After the marker come two bytes of length, the component count and the first component's
    // number, so its table selector is at 6. Its high half picks the DC table and its low half the
    // AC table: 0x40 asks for DC table 4, and 0x03 for AC table 3.
    const size_t firstSelector = jpeg.find("\xFF\xDA") + 6;
    for (const std::string& bad :
         {pipeThrough("cjpeg -progressive", red), jpeg.substr(0, firstSelector + 10),
          std::string(jpeg).replace(firstSelector, 1, "\x40"), std::string(jpeg).replace(firstSelector, 1, "\x03")})
        EXPECT_EQ(decode("DCT", "", bad).error, codeOf(ObjectError::BadJpeg));
}

// The frame is told only of a JPEG that the decoder reads, since a caller takes it as a promise of what decoding gives.
TEST_F(Filters, AJpegsFrameIsReadByTheDecodersOwnRules) {
    const std::string picture = samplePicture(40, 30, 3), colour = pipeThrough("cjpeg", picture);
    const std::optional<JpegFrame> none;
    const struct {
        std::string jpeg;
        std::optional<JpegFrame> frame;
    } cases[] = {
        {colour, JpegFrame{40, 30, 3}},
        {pipeThrough("cjpeg -gray -restart 1", picture), JpegFrame{40, 30, 1}},
        {pipeThrough("cjpeg -progressive", picture), none},
        {pipeThrough("cjpeg -arithmetic", picture), none},
        {colour.substr(0, colour.find("\xFF\xDA")), none},  // no scan
        {"not a JPEG", none},
    };
    for (const auto& [jpeg, frame] : cases) {
        const OwnedStream source(KSMemStmRdOpen(jpeg.data(), int32_t(jpeg.size())));
        EXPECT_EQ(readJpegFrame(source.get()), frame) << jpeg.substr(0, 20);
    }
}

// In a process of its own, since a module that has been found stays in use.
TEST_F(Filters, AnExternalJpegModuleTakesOver) {
    // The child exits with 0 when the data is "abab". The module ignores its input, so an empty
    // one will do, which the built-in decoder could not turn into these rows.
    EXPECT_EXIT(
        {
            PDSetJpeg32Handle(dlopen(VERN_JPEG_MODULE, RTLD_NOW));
            _exit(decode("DCT", "", "").data != "abab");
        },
        testing::ExitedWithCode(0), "");
}

std::string hex(Bytes bytes) {
    std::string text = encode(AHxStmWrOpen, asText(bytes));
    // Drops the line break and the ">" that the encoder adds. This holds for short values such as
    // the 16 bytes used here, which fit on one line.
    return text.substr(0, 2 * bytes.size());
}

TEST_F(Filters, MD5GivesTheDigestsOfRfc1321) {
    EXPECT_EQ(hex(MD5().finish()), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(hex(MD5().update(asBytes("abc")).finish()), "900150983CD24FB0D6963F7D28E17F72");
    MD5 digits;
    // Eight times ten bytes cross the 64-byte block of MD5, so a part is carried over between
    // updates.
    for (int i = 0; i < 8; ++i) digits.update(asBytes("1234567890"));
    EXPECT_EQ(hex(digits.finish()), "57EDF4A22BE3C955AC49DA2E2107B67A");
}

TEST_F(Filters, RC4GivesTheKeyStreamOfRfc6229) {
    const uint8_t key[] = {1, 2, 3, 4, 5, 6, 7};
    // Encrypting zeros lays the key stream bare, and using one buffer as source and target checks
    // that working in place is possible.
    uint8_t start[16] = {};
    OvoEncryptData(start, sizeof start, start, key, sizeof key);
    EXPECT_EQ(hex(start), "B2396305F03DC027CCC3524A0A1118A8");
    EXPECT_RAISES(ObjectError::CipherFailed, OvoDecryptData(start, sizeof start, start, key, 0));

    const std::string stream = encode(
        [&](KSStm target) {
            return RC4StmWrOpen(target, {key, 5});
        },
        std::string(4112, '\0'));
    // Of the 4112 bytes the last 16 are compared, which shows that the cipher's state carries on
    // over a long stream.
    EXPECT_EQ(hex(asBytes(stream).subspan(4096)), "FF25B58995996707E51FBDF08B34D875");
}

}  // namespace
}  // namespace vern::test
