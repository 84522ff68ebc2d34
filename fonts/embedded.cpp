#include <algorithm>

#include <vern/fonts/embedded.h>

#include "fonts/program.h"
#include "fonts/reading.h"
#include "support/files/errors.h"
#include "support/scope.h"

namespace vern::fonts {
namespace {

using namespace objects;

constexpr int32_t kPieceSize = 2046;

// What ends a Type 1 program: eight lines of 64 zeros, and the operator that discards them.
constexpr auto kType1Trailer = [] {
    constexpr std::string_view kLastLine = "cleartomark\r";
    constexpr size_t kLineLength = 65, kZerosLength = 8 * kLineLength;
    std::array<char, kZerosLength + kLastLine.size()> trailer{};
    for (size_t i = 0; i < kZerosLength; ++i) trailer[i] = (i + 1) % kLineLength == 0 ? '\r' : '0';
    std::copy(kLastLine.begin(), kLastLine.end(), trailer.begin() + kZerosLength);
    return trailer;
}();

bool isSpace(uint8_t byte) { return byte == ' ' || byte == '\r' || byte == '\n' || byte == '\t'; }

// Where the zeros and cleartomark that close a program begin in its encrypted part, or its size if they are not there.
// The walk back from cleartomark passes over zeros and white space, and may run on into the cipher, whose last bytes
// can happen to be white space or the digit 0. So the trailer begins at the first zero, leaving any white space
// before it with the cipher; and where more zeros are found than a standard trailer has, the extra ones at the front
// are taken to be cipher bytes and stay encrypted.
size_t trailerStart(std::span<const uint8_t> bytes) {
    constexpr std::string_view kClose = "cleartomark";
    constexpr size_t kLookBack = 2048, kLeastZeros = 64, kStandardZeros = 512;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t close = text.rfind(kClose);
    if (close == text.npos || text.size() - close > kLookBack) return bytes.size();
    size_t start = close, zeros = 0;
    while (start > 0 && (bytes[start - 1] == '0' || isSpace(bytes[start - 1]))) zeros += bytes[--start] == '0';
    if (zeros < kLeastZeros) return bytes.size();
    while (start < close && isSpace(bytes[start])) ++start;
    for (; zeros > kStandardZeros && start < close; ++start) zeros -= bytes[start] == '0';
    return start;
}

class SegmentWriter {
public:
    SegmentWriter(const PDFontExtractProcs& procs, void* clientData) : procs_(procs), clientData_(clientData) {}

    void write(int32_t kind, const void* data, int32_t length) const {
        require(callHost(procs_.write, kind, data, length, clientData_), DocError::FontProgramFailed);
    }

    void copySegment(int32_t kind, KSStm source, int32_t length) const {
        require(length >= 0, DocError::FontProgramFailed);
        write(kind, nullptr, length);
        for (uint8_t piece[kPieceSize]; length > 0;) {
            const int32_t count = std::min(length, kPieceSize);
            require(KSStmRead(piece, 1, count, source) == count, DocError::FontProgramFailed);
            write(kind, piece, count);
            length -= count;
        }
    }

    // Some writers count the trailer in the encrypted part and give it no length of its own. A printer would decrypt
    // it with the rest, so it is found at the end of that part and sent as text.
    void copyEncryptedAndTrailer(KSStm source, int32_t length) const {
        require(length >= 0, DocError::FontProgramFailed);
        Vector<uint8_t> bytes(size_t(length), 0);
        require(KSStmRead(bytes.data(), 1, length, source) == length, DocError::FontProgramFailed);
        const size_t split = trailerStart(bytes);
        writeAll(kPDFontSegmentBinary, std::span(bytes).first(split));
        if (split == bytes.size()) return writeStandardTrailer();
        writeAll(kPDFontSegmentText, std::span(bytes).subspan(split));
    }

    // Many documents leave the trailer out, since it is the same for every font.
    void writeStandardTrailer() const {
        write(kPDFontSegmentText, nullptr, kType1Trailer.size());
        write(kPDFontSegmentText, kType1Trailer.data(), kType1Trailer.size());
    }

private:
    void writeAll(int32_t kind, std::span<const uint8_t> bytes) const {
        const auto length = int32_t(bytes.size());
        write(kind, nullptr, length);
        for (size_t done = 0; done < bytes.size(); done += kPieceSize) {
            const size_t count = std::min(bytes.size() - done, size_t(kPieceSize));
            write(kind, bytes.data() + done, int32_t(count));
        }
    }

    const PDFontExtractProcs& procs_;
    void* clientData_;
};

SegmentLengths lengthsOf(const PDFontRec& font, OvoObj program) {
    const auto length = [&](KSAtom key) { return OvoIntegerValue(OvoDictGet(program, key)); };
    if (font.subtype != "Type1"_atom) return {length("Length1"_atom), 0, 0};
    return {length("Length1"_atom), length("Length2"_atom), length("Length3"_atom)};
}

// One request for the whole program saves a progressive file many round trips.
void prefetch(KSFile file, OvoObj program) {
    constexpr int32_t kRoomForEndStream = 10;
    caught([&] {
        KSByteRange range{OvoStreamPos(program), saturatingAdd(OvoStreamLength(program), kRoomForEndStream)};
        KSFileMReadRequest(file, &range, 1);
    });
}

void extract(const PDFontRec& font, const PDFontExtractProcs& procs, void* clientData) {
    const bool isProgressive = KSFileGetFlags(font.doc->file) & KSFileFlagsProgressive;
    const CachedProgram cached(font);
    if (isProgressive && cached.deliver(procs, clientData)) return;

    const OvoObj program = programOf(font);
    require(!isNull(program), DocError::FontProgramFailed);
    const SegmentLengths lengths = lengthsOf(font, program);
    if (isProgressive) prefetch(font.doc->file, program);
    PDFontWriteProgramSegments(OwnedStream(OvoStreamOpenStm(program, OvoOpenFiltered)).get(), font.subtype, lengths,
                               procs, clientData);
    cached.store(program, lengths);
}

}  // namespace

OvoObj programOf(const PDFontRec& font) {
    const OvoObj descriptor = font.descriptor();
    if (!isDict(descriptor)) return kNull;
    for (const KSAtom key : {"FontFile"_atom, "FontFile2"_atom}) {
        if (const OvoObj program = OvoDictGet(descriptor, key); isStream(program)) return program;
    }
    return kNull;
}

void PDFontWriteProgramSegments(KSStm source, KSAtom subtype, SegmentLengths lengths, const PDFontExtractProcs& procs,
                                void* clientData) {
    bool succeeded = false;
    const ScopeExit end([&] {
        if (procs.end) callHost(procs.end, succeeded, clientData);
    });
    require(lengths.clearText > 0 && (subtype == "Type1"_atom || subtype == "TrueType"_atom),
            DocError::FontProgramFailed);
    require(!procs.begin || callHost(procs.begin, clientData), DocError::FontProgramFailed);

    const SegmentWriter writer(procs, clientData);
    writer.copySegment(kPDFontSegmentText, source, lengths.clearText);
    if (subtype == "Type1"_atom) {
        if (lengths.trailer == 0) {
            writer.copyEncryptedAndTrailer(source, lengths.encrypted);
        } else {
            writer.copySegment(kPDFontSegmentBinary, source, lengths.encrypted);
            writer.copySegment(kPDFontSegmentText, source, lengths.trailer);
        }
    }
    writer.write(kPDFontSegmentEnd, nullptr, 0);
    succeeded = true;
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

KSBool PDFontIsEmbedded(PDFont font) {
    return entry([&] {
        const bool mustBeCached = checked(font).has(FontFlag::CachedOnly) && font->charSet == CharSet::Latin;
        return (!mustBeCached || CachedProgram(*font).exists()) && !isNull(programOf(*font));
    });
}

KSBool PDFontIsSubset(PDFont font) {
    return entry([&] { return required(font).isSubset(); });
}

void PDFontExtractEmbeddedFont(PDFont font, const PDFontExtractProcs* procs, void* clientData) {
    entry([&] {
        PDFontRec& embedded = checked(font);
        requireArgument(procs && procs->write);
        try {
            extract(embedded, *procs, clientData);
        } catch (const Error& error) {
            if (!error.is(FileError::Busy)) warnOnce(embedded, DocError::FontNotExtracted);
            throw;
        }
        embedded.set(FontFlag::Extracted);
    });
}

KSBool PDFontWasExtracted(PDFont font) {
    return entry([&] { return required(font).has(FontFlag::Extracted); });
}
