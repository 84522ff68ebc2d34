// The text written for images and colour spaces. That a printer makes the right picture of it is tested with the pages.
#include "content/images/image.h"
#include "content/machine.h"
#include "content/postscript/color_spaces.h"
#include "content/postscript/image.h"
#include "objects/filters/filters.h"
#include "tests/common/filters.h"
#include "tests/common/text_sink.h"
#include "tests/content/images/image_page.h"

namespace vern::test {
namespace {

using namespace content;
using namespace std::string_literals;

// Loads an image from a page made for the test, has it written as PostScript and compares the
// text, or lets Ghostscript read it back. A test first calls load(), which leaves the image in
// image_, and then print() as often as it likes with the language level and the kind of channel it
// wants. Colour spaces skip both and go straight through written(). Some tests need the programs
// cjpeg and gs.
class PSImageTest : public ImageTest {
protected:
    // The flags are shared by both steps: load() looks only at kFromStream, print() only at the
    // other two.
    enum Flags { kBinary = 1, kInProcedure = 2, kFromStream = 4 };

    void load(const std::string& entries, const std::string& data, int flags = 0) {
        const PDPage page = pageOf(xobjectFile(entries, data));
        Machine machine(PDPageGetDoc(page), PDPageGetOvoObj(page), objects::kNull);
        // For a progressive file the samples stay in their stream and are read when the image is
        // printed. This must be set before the image is made.
        machine.fileIsProgressive = flags & kFromStream;
        DisplayList list;
        // The machine and the list end with this function; the image is kept by its shared handle.
        image_ = PDDoImageXObject(machine, machine.resources.find("XObject"_atom, "I"_atom), list);
    }

    template <class Write>
    static std::string written(Write write) {
        // The text is taken only after the writer has returned, so it is complete.
        TextSink sink;
        write(sink.stream());
        return sink.take();
    }

    std::string print(int16_t level, int flags = 0) {
        return written([&](KSStm stm) {
            // The comparison with 0 is needed inside the braces, where an int may not narrow to a
            // bool.
            PSEmitImage({stm, level, (flags & kBinary) != 0}, *image_, flags & kInProcedure);
        });
    }

    Shared<PDImageRec> image_;
};

TEST_F(PSImageTest, FormsOfAnImage) {
    const std::string gray = "\t/ColorSpace /DeviceGray\r";
    const std::string jpeg = pipeThrough("cjpeg -grayscale", "P5 2 1 255\n\x40\xC0");
    // /D [1 0] turns 01 and 02 into FE and FD. With /D [0.5 2] the sample 00 becomes 0.5, or 80,
    // and AB becomes about 1.5, which is cut to FF. A separation is written as gray: level 1 gets
    // inverted samples, level 2 the samples as they are with a /Decode that inverts them. The
    // third byte of abc is beyond the image and is not sent.
    const struct {
        const char* entries;
        std::string data;
        int16_t level;
        int flags;
        std::string text;  // after the sizes
    } cases[] = {
        {"", "ab", 1, kBinary, gray + "ID ab"},
        {"", "abc", 1, kBinary | kFromStream, gray + "ID ab"},
        {"/D [1 0]", "\x01\x02", 1, 0, gray + "\t/Filter /ASCIIHexDecode\rID\rFEFD>"},
        {"/D [0.5 2]", "\x00\xAB"s, 1, kBinary, gray + "ID \x80\xFF"},
        {"/CS [/Separation /Ink /G null]", "\x01\x02", 1, kBinary, gray + "ID \xFE\xFD"},
        {"/CS [/Separation /Ink /G null]", "ab", 2, kBinary | kInProcedure,
         "\t/Decode [1 0 ]\r" + gray + "\t/DataSource (ab)\rID\r"},
        {"/Filter /AHx /I true /Intent /Perceptual", "6162>", 1, kInProcedure | kFromStream,
         gray + "\t/Interpolate true\r\t/Intent /Perceptual\r\t/DataSource <\r6162>\rID\r"},
        {"/CS [/I [/CalRGB << >>] 1 (rgbRGB)]", "ab", 1, kBinary,
         "\t/ColorSpace [/Indexed /DeviceRGB 1 (rgbRGB)]\rID ab"},
        {"/Filter /DCTDecode", jpeg, 2, kBinary | kFromStream,
         gray + "\t/Filter /DCTDecode \r\t/DecodeParms nulldict\rID " + jpeg},
    };
    for (const auto& c : cases) {
        load("/W 2 /H 1 /BPC 8 "s + c.entries, c.data, c.flags);
        const std::string expected = "BI\r\t/Width 2\r\t/Height 1\r\t/BitsPerComponent 8\r" + c.text + "    \rEI\r";
        EXPECT_EQ(print(c.level, c.flags), expected) << c.entries;
        // Printing must neither use up the stream nor change the samples held in memory.
        EXPECT_EQ(print(c.level, c.flags), expected) << "the second time";
    }
}

// As on the screen, an image that is read from its stream goes as far as its whole rows go, at the top of its place.
TEST_F(PSImageTest, AnImageFromItsStreamGoesAsFarAsItsWholeRows) {
    load("/W 2 /H 4 /BPC 8", "abcde", kFromStream);
    // Five bytes make two whole rows of the four, and the odd byte is dropped. The matrix halves
    // the height and moves the image up by half, so the rows keep their size and place.
    EXPECT_EQ(print(1, kBinary),
              "q 1 0 0 0.5 0 0.5 cm\rBI\r\t/Width 2\r\t/Height 2\r\t/BitsPerComponent 8\r\t/ColorSpace /DeviceGray\r"
              "ID abcd    \rEI\rQ\r");
    load("/W 2 /H 1 /BPC 8", "a", kFromStream);
    // Not even one row is whole, so nothing at all is written, not even an empty image.
    EXPECT_EQ(print(1, kBinary), "");
    // Too many samples to hold while they are counted: they are read again to be sent.
    constexpr size_t kWidth = 4096, kRowsThere = 1030;
    // The 7 bytes after the last whole row must not be sent.
    const std::string samples = noise(kWidth * kRowsThere + 7);
    load("/W 4096 /H 1100 /BPC 8", samples, kFromStream);
    const std::string text = print(1, kBinary);
    EXPECT_NE(text.find("\t/Height 1030\r"), std::string::npos);
    EXPECT_TRUE(text.find("ID " + samples.substr(0, kWidth * kRowsThere) + "    \rEI\rQ\r") != std::string::npos);
    // Far more is missing than any file would lack: there is still nothing to send, not an error.
    load("/W 65535 /H 65535 /BPC 8", "a lie");
    EXPECT_EQ(print(2), "");
}

TEST_F(PSImageTest, PackedSamplesAreDecodedComponentByComponent) {
    load("/W 1 /H 2 /BPC 2 /CS /RGB /D [0 1 1 0 0 0]", "\x5C\xBC");
    // 5C is 01 01 11 00: red stays 1, green is turned from 1 to 2, and blue becomes 0, which packs
    // to 01 10 00 and two bits of padding, or 60. BC gives 2, 0, 0 in the same way, or 80. Each
    // row begins on a new byte.
    EXPECT_NE(print(1, kBinary).find("ID \x60\x80 "), std::string::npos);
}

TEST_F(PSImageTest, AnAsciiChannelTakesOnlyAsciiStreamsAsTheyAre) {
    // A stream goes as it is only where it fills the image: here one row of a mask, as LZW and then ASCIIHex.
    const std::string row =
        encode(objects::AHxStmWrOpen, encode([](KSStm to) { return objects::LZWStmWrOpen(to); }, "\x80"));
    load("/W 8 /H 1 /IM true /Filter [/ASCIIHexDecode /LZWDecode]", row, kFromStream);
    // The text must end its header and go on with the very bytes of the stream, still in both
    // encodings.
    EXPECT_NE(print(2).find("\t/DecodeParms [ \r\t\tnull\r\t\tnulldict\r\t]\r\t/ImageMask true\rID\r" + row),
              std::string::npos);

    const std::string samples = noise(300 * 300);
    load("/W 300 /H 300 /BPC 8", samples);
    const std::string text = print(2), start = "\t/Filter [/ASCII85Decode /LZWDecode]\rID\r";
    // The interpreter reads the whole procedure before exec runs it, so the filters start right at
    // the data after it. Two reads of 45000 bytes make the 90000 samples, since a PostScript
    // string holds at most 65535, and quit comes before the EI that follows.
    const std::string program =
        "/in currentfile /ASCII85Decode filter /LZWDecode filter def "
        "{ 2 { in 45000 string readstring pop print } repeat quit } exec\n";
    EXPECT_TRUE(pipeThrough("gs -q -dNODISPLAY -", program + text.substr(text.find(start) + start.size())) == samples);
    // In a procedure the data have to stand in a string, and these are too many for one.
    EXPECT_RAISES(ContentError::ImageTooLargeForProcedure, print(2, kInProcedure));
}

// Ghostscript is asked for the RGB of one colour in each space.
TEST_F(PSImageTest, CalibratedSpacesMeanTheSameToAPrinter) {
    const std::string white = "/WhitePoint [0.9505 1 1.089]";
    const struct {
        std::string space, color;
        std::array<double, 3> rgb;
    } cases[] = {
        {"[/CalGray << " + white + " /Gamma 2.2 >>]", "0.5", {0.5, 0.5, 0.5}},
        {"[/CalRGB << " + white +
             " /Gamma [2.2 2.2 2.2] /Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] >>]",
         "0.5 0.5 0.5",
         {0.5, 0.5, 0.5}},
        {"[/Lab << " + white + " /BlackPoint [0 0 0.001] /Range [-128 127 -128 127] >>]", "53.4 0 0", {0.5, 0.5, 0.5}},
    };
    for (const auto& c : cases) {
        // The space is put into the page's dictionary under X just to have it parsed into an
        // object.
        const OvoObj space = OvoDictGet(PDPageGetOvoObj(openPage("", "", "/X " + c.space)), intern("X"));
        const std::string text = written([&](KSStm stm) { PSEmitCIEColorSpace({stm, 2, false}, space); });
        // A page of one pixel is filled with the colour, so the last three bytes of the picture
        // are its red, green and blue.
        const std::string picture =
            pipeThrough("gs -q -sDEVICE=ppmraw -g1x1 -o - -",
                        text + " setcolorspace " + c.color + " setcolor clippath fill showpage");
        // If Ghostscript fails, its output may be shorter than three bytes, and the index below
        // would run out of range.
        ASSERT_TRUE(picture.starts_with("P6")) << picture;
        for (size_t index = 0; index < 3; ++index)
            EXPECT_NEAR(uint8_t(picture[picture.size() - 3 + index]) / 255.0, c.rgb[index], 0.06) << text;
    }
}

}  // namespace
}  // namespace vern::test
