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

    // Many documents leave the trailer out, since it is the same for every font.
    void writeStandardTrailer() const {
        write(kPDFontSegmentText, nullptr, kType1Trailer.size());
        write(kPDFontSegmentText, kType1Trailer.data(), kType1Trailer.size());
    }

private:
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
        writer.copySegment(kPDFontSegmentBinary, source, lengths.encrypted);
        if (lengths.trailer == 0) {
            writer.writeStandardTrailer();
        } else {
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
