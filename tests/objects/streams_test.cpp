// Stream objects: filter chains, new data and encryption.
#include <functional>

#include "objects/crypt/crypt.h"
#include "objects/filters/filters.h"
#include "support/streams/stream.h"
#include "tests/common/filters.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

using std::string;
using test::dataOf;
using test::describe;
using test::PdfBuilder;
using Streams = test::ObjectsFixture;

TEST_F(Streams, FiltersStackInTheOrderNamed) {
    const auto decoded = [&](const string& entries, const string& data) {
        return dataOf(parse(PdfBuilder::stream(entries, data)));
    };
    // The first filter named is the first undone. Hexadecimal gives the bytes FE 41 80, where FE
    // (254) repeats the next byte 257 - 254 = 3 times and 80 ends the data.
    EXPECT_EQ(decoded("/Filter [/AHx /RunLengthDecode] /DecodeParms [<< >> null]", "FE 41 80>"), "AAA");
    // Where both are present, /Filter wins over /F, since the data is plain hexadecimal and would
    // not decode to A as ASCII85.
    EXPECT_EQ(decoded("/Filter /ASCIIHexDecode /F /A85 /DP << >>", "41>"), "A");
    EXPECT_EQ(decoded("/Filter []", "41>"), "41>");
    EXPECT_EQ(dataOf(parse("<< /Filter /AHx /Length 1 >>\nstream\n4142>")), "AB") << "a decoder finds its own end";

    string many;
    for (int count = 0; count < 1000; ++count) many += "/AHx";
    // A chain of a thousand filters is stopped by a limit. An unknown filter, or one that is not a
    // name, is refused even when a good one comes before it.
    EXPECT_RAISES(GeneralError::LimitExceeded, decoded("/Filter [" + many + "]", ""));
    EXPECT_RAISES(ObjectError::UnknownFilter, decoded("/Filter [/AHx /FlateDecode]", ""));
    EXPECT_RAISES(ObjectError::ExpectedName, decoded("/Filter [/AHx 1]", ""));
    EXPECT_RAISES(ObjectError::ExpectedArray, decoded("/Filter [/AHx] /DecodeParms << >>", ""));
    EXPECT_RAISES(ObjectError::ExpectedNumber, dataOf(parse("<< /Length 1 0 R >>\nstream\n")));
    EXPECT_TRUE(OvoFilterTakesParams("CCF"_atom) && !OvoFilterTakesParams("RL"_atom));
}

// The equality compares the bytes, the failure state and the error together, so two decodings
// match only if they also end in the same way.
struct Decoded {
    string data;
    bool failed = false;
    KSErrorCode error = 0;
    bool operator==(const Decoded&) const = default;
};

Decoded drained(const std::function<OwnedStream()>& open) {
    Decoded decoded;
    // Opening happens inside the guarded part, so an error there is recorded as well. Bytes read
    // before an error stay in data, because the lambda writes straight into the result.
    decoded.error = caught([&] {
        const OwnedStream stm = open();
        for (int byte = stm->get(); byte != KSStmRec::kEnd; byte = stm->get()) decoded.data += char(byte);
        decoded.failed = stm->failed();
    });
    return decoded;
}

// Data that lacks its end mark, or is cut short, decodes as if nothing came after it, when "endstream" confirms the
// Length. Before, the decoders read on through "endstream", the table and the trailer.
TEST_F(Streams, DecodingStopsAtALengthThatEndstreamConfirms) {
    const string jpeg = test::pipeThrough("cjpeg -quality 90", test::samplePicture(64, 64, 3));
    const string fax = test::tiffStrip("g4", test::samplePage(300, 120));
    // Each entry lacks its end. The run-length data, for one, has the length byte 2 and its three
    // literals but no closing 128, and the fax and JPEG data stop partway.
    const std::pair<string, string> cases[] = {
        {"/Filter /AHx", "4142"},
        {"/Filter /A85", "9jqo^"},
        {"/Filter /RL", "\002ABC"},
        {"/Filter /LZW", "\x80\x10\x48\x50\x20"},  // 256 65 66 258, and no 257
        {"/Filter [/AHx /RL]", "02414243"},
        {"/Filter /CCF /DecodeParms << /K -1 /Columns 300 /BlackIs1 true >>", fax.substr(0, fax.size() / 2)},
        {"/Filter /DCT", jpeg.substr(0, jpeg.size() * 2 / 3)},
    };
    for (const auto& testCase : cases) {
        const string& entries = testCase.first;
        const string& data = testCase.second;
        // What stands between the data and "endstream" varies: a line end, nothing, or a space
        // before the line end. The Length must be confirmed in each case.
        for (const char* afterData : {"\n", "", " \r\n"}) {
            PdfBuilder pdf;
            pdf.add("<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + afterData +
                    "endstream");
            OvoDoc doc = open(pdf.finish());
            // The yardstick is the same filter chain over a source that holds the data and nothing
            // else.
            const Decoded alone = drained([&] {
                KSStm source = streamOver(data);
                return OwnedStream(OvoStmBuildFilterChain(object(doc, 1), kNull, true, source), source);
            });
            const Decoded inFile =
                drained([&] { return OwnedStream(OvoStreamOpenStm(object(doc, 1), OvoOpenFiltered)); });
            EXPECT_TRUE(inFile == alone) << entries;
            // Two empty results would be equal as well, so some data must have come out.
            EXPECT_FALSE(alone.data.empty()) << entries;
        }
    }

    // Where the Length is wrong, the decoder still finds the end of its data.
    for (const string length : {"1", "9", "99"}) {
        // The encoded data takes five bytes, so 1 falls short of it while 9 and 99 run past it.
        EXPECT_EQ(dataOf(parse("<< /Filter /AHx /Length " + length + " >>\nstream\n4142>\nendstream")), "AB");
    }
}

TEST_F(Streams, ManyShareTheFileWithoutDisturbingIt) {
    PdfBuilder pdf;
    pdf.addStream("", string(10000, 'a'));
    // 20000 digits of 6 make 10000 bytes of 0x66, the letter f, so both streams end after the same
    // number of reads.
    pdf.addStream("/Filter /AHx", string(20000, '6') + ">");
    const string file = pdf.finish();
    OvoDoc doc = open(file);
    KSStm base = OvoDocGetStm(doc);
    base->seek(3);

    const OwnedStream plain(OvoStreamOpenStm(object(doc, 1), OvoOpenRaw));
    const OwnedStream hex(OvoStreamOpenStm(object(doc, 2), OvoOpenFiltered));
    // Reading in turns makes the two streams compete for one file, so each has to keep its own
    // position. The base stream must still stand at 3 afterwards.
    for (int count = 0; count < 10000; ++count) ASSERT_TRUE(plain->get() == 'a' && hex->get() == 'f');
    EXPECT_TRUE(plain->get() == KSStmRec::kEnd && hex->get() == KSStmRec::kEnd);
    EXPECT_EQ(base->tell(), 3);

    OvoDictPut(object(doc, 1), "A"_atom, directInteger(1));
    OvoObjUnload(object(doc, 1));
    // The dictionary was changed and unloaded, but the data was not touched and must still be
    // found at its place in the opened file.
    EXPECT_EQ(OvoStreamPos(object(doc, 1)), int32_t(file.find("aaa")));
}

TEST_F(Streams, NewDataIsCopiedEncodedAndMeasured) {
    OvoDoc doc = OvoNewDoc(false);
    // OvoReadImageDict stops at ID, so the marker is added to whatever entries are given.
    const auto dict = [&](const string& entries) { return OvoReadImageDict(doc, streamOver(entries + " ID")); };
    const auto made = [&](int32_t start, bool decoded, const string& entries, int32_t length) {
        return OvoNewStream(doc, true, streamOver("ABCD"), start, decoded, dict(entries), kNull, length);
    };
    EXPECT_EQ(describe(made(1, false, "", 2)), "<</Length 2>>{BC}");
    // A start of -1 reads from where the source stands. For data stored as it is, the Length in
    // the dictionary goes before the argument, so three bytes are taken and not one.
    EXPECT_EQ(describe(made(-1, false, "/Length 3", 1)), "<</Length 3>>{ABC}");
    // Data given decoded is put through the filter, so AB becomes "4142>" and the Length of 1
    // gives way to 5.
    EXPECT_EQ(describe(made(0, true, "/Filter /AHx /Length 1", 2)), "<</Filter /AHx /Length 5>>{AB}");
    EXPECT_RAISES(ObjectError::StreamTooShort, made(0, false, "", 5));
    // LZW can be read, as the test above shows, but new data cannot be encoded with it.
    EXPECT_RAISES(ObjectError::UnknownFilter, made(0, true, "/Filter /LZW", 4));
    EXPECT_RAISES(ObjectError::IndirectStreamDict,
                  OvoNewStream(doc, true, nullptr, 0, false, OvoNewDict(doc, true, 0), kNull, 0));

    // A length of -1 takes everything up to the end of the source. The Length is then a separate
    // indirect object, filled with the 4 bytes counted.
    const OvoObj stream = made(0, false, "", -1);
    EXPECT_TRUE(isIndirect(OvoDictGet(stream, "Length"_atom)));
    EXPECT_EQ(OvoStreamLength(stream), 4);
    EXPECT_RAISES(ObjectError::WrongKindOfObject, OvoStreamPos(stream));

    // The source has one byte of the two asked for. The call must fail before the old data is
    // given up, so the stream still reads ABCD.
    EXPECT_RAISES(ObjectError::StreamTooShort,
                  OvoStreamSetData(stream, streamOver("x"), 0, false, dict("/Length 2"), kNull, 2));
    EXPECT_EQ(dataOf(stream), "ABCD");
    OvoStreamSetData(stream, streamOver("xyz"), 0, true, dict("/Length 0"), kNull, -1);
    OvoObjUnload(stream);
    EXPECT_EQ(describe(stream), "<</Length 3>>{xyz}");
}

TEST_F(Streams, EncryptedObjectsAreReadAndNeverSpilledInTheClear) {
    const uint8_t key[] = {1, 2, 3, 4, 5};
    // RC4 combines the data with a key stream, so the same call encrypts and decrypts. The key
    // depends on the object number, so text made for object 1 cannot be read as object 2.
    const auto encrypted = [&](uint32_t number, string text) {
        OvoRC4Buffer(asBytes(text), reinterpret_cast<uint8_t*>(text.data()),
                     DocumentKey(key, true).forObject(number, 0).bytes());
        return text;
    };
    string escaped;
    // Each encrypted byte is written as a three-digit octal escape, so that a parenthesis or
    // backslash among them cannot end the string early. 229, for example, gives 3, 4 and 5,
    // written \345.
    for (const char byte : encrypted(1, "secret"))
        escaped += {'\\', char('0' + uint8_t(byte) / 64), char('0' + uint8_t(byte) / 8 % 8), char('0' + (byte & 7))};
    PdfBuilder pdf;
    pdf.add("<< /A [(" + escaped + ")] >>");
    pdf.addStream("/Filter /AHx", encrypted(2, "4142>"));
    // The encryption dictionary is itself stored in the clear, so its string must come through
    // without being decrypted.
    pdf.add("<< /O (owner) >>");
    OvoDoc doc = open(pdf.finish("/Encrypt 3 0 R"));

    // The array is fetched before the key is set, yet its string must be decrypted when it is
    // described below.
    const OvoObj array = OvoDictGet(object(doc, 1), "A"_atom);
    OvoDocSetCryptData(doc, 1, key, 5);
    EXPECT_EQ(describe(array) + dataOf(object(doc, 2)) + describe(object(doc, 3)), "[(secret)]AB<</O (owner)>>");
    EXPECT_EQ(dataOf(object(doc, 2), OvoOpenUnfiltered), "4142>");

    OvoArrayPut(array, 1, newString(doc, "another secret"));
    OvoObjUnload(object(doc, 1));
    const OvoObj stream = OvoNewStream(doc, true, streamOver("secret data"), 0, false, kNull, kNull, 11);
    // The new stream is object 4, and opened raw it shows the bytes encrypted with that object's
    // key. Unfiltered opening, used above, decrypts but leaves the filters undone.
    EXPECT_EQ(dataOf(stream, OvoOpenRaw), encrypted(4, "secret data"));

    KSFile spill = OvoDocGetTempFile(doc);
    string spilled(size_t(KSFileGetEOF(spill)), '\0');
    KSFileSetPos(spill, 0);
    KSFileRead(spill, spilled.data(), int32_t(spilled.size()));
    // Finding "1 0 obj" shows that the object did reach the temporary file. Without that, the
    // missing word "secret" would prove nothing.
    EXPECT_TRUE(spilled.find("1 0 obj") != string::npos && spilled.find("secret") == string::npos);

    // With the key withdrawn, objects that were spilled or made while it was set must still read
    // as before.
    OvoDocSetCryptData(doc, 0, nullptr, 0);
    EXPECT_EQ(describe(array) + dataOf(stream), "[(secret) (another secret)]secret data");
}

}  // namespace
}  // namespace vern::objects
