// Opening a file: its header, and the pointer at its end to the newest cross-reference section.
#include <algorithm>

#include <vern/support/strings.h>

#include "objects/document.h"
#include "objects/file/cross_reference.h"
#include "objects/file/scanning.h"
#include "objects/file/trailer.h"
#include "support/arithmetic.h"

namespace vern::objects {
namespace {

constexpr size_t kHeadLength = 1023;
constexpr int32_t kTailLength = 1024;
constexpr int32_t kLeastFileLength = 40;
constexpr size_t kNotFound = std::string_view::npos;

struct Header {
    int32_t offset = 0;
    int32_t major = 0;
    int32_t minor = 0;
};

Header readHeader(KSStm stm) {
    char buffer[kHeadLength + 1] = {};
    stm->seek(0);
    const std::string_view head(buffer, stm->read(buffer, kHeadLength));

    Header header;
    size_t start = head.find("%PDF-");
    if (start != kNotFound) {
        header.offset = int32_t(start);
    } else {
        // The earliest files begin as PostScript does, and give their version further on.
        start = head.find("%!PS-Adobe-");
        if (start == kNotFound) start = head.find("%OVO-0.2");
    }
    constexpr std::string_view kVersionMark = "PDF-";
    const size_t mark = head.find(kVersionMark, start);
    require(mark != kNotFound, SyntaxError::NoHeader);

    const char* point = KSScanInt32(buffer + mark + kVersionMark.size(), &header.major);
    require(*point == '.', SyntaxError::NoHeader);
    KSScanInt32(point + 1, &header.minor);
    return header;
}

// The position of the second word before the last "%%EOF", which should be "startxref".
std::optional<int32_t> findStartxref(KSStm stm, int32_t length) {
    char buffer[kTailLength];
    const int32_t start = std::max(length - kTailLength, 0);
    stm->seek(start);
    const std::string_view tail(buffer, stm->read(buffer, sizeof buffer));

    size_t at = tail.rfind("%%EOF");
    if (at == kNotFound) return std::nullopt;
    for (int word = 0; word < 2; ++word) {
        while (at > 0 && isWhiteSpace(tail[at - 1])) --at;
        while (at > 0 && !isWhiteSpace(tail[at - 1])) --at;
    }
    return start + int32_t(at);
}

// Nothing, if the file is damaged.
std::optional<int32_t> findNewestSection(KSStm stm, int32_t length, int32_t headerOffset) {
    const std::optional<int32_t> keyword = findStartxref(stm, length);
    if (!keyword) return std::nullopt;

    Tokens tokens(stm);
    stm->seek(*keyword);
    if (!tokens.nextGuarded().is("startxref") || !tokens.nextGuarded().isInteger()) return std::nullopt;
    const int32_t position = saturatingAdd(headerOffset, tokens.current().value);
    if (position < 0 || position >= length || !tokens.nextGuarded(false).is("%%EOF")) return std::nullopt;

    stm->seek(position);
    return tokens.nextGuarded().is("xref") ? std::optional(position) : std::nullopt;
}

// Forgets what an attempt to read the file found.
void startOver(OvoDocRec& doc, const FileLayout& layout) {
    doc.store().clear();
    doc.root = doc.info = doc.encrypt = kNull;
    doc.file = layout;
}

// Reads the sections and the trailer that the file points to. False if they are damaged and repair is allowed: a
// trailer that cannot be used is damage like any other.
bool readStructure(OvoDocRec& doc, int32_t newest, int32_t lazyPosition, bool allowRebuild) {
    const Error error = {caught([&] {
        readCrossReference(doc, newest, lazyPosition);
        Trailer trailer(doc);
        trailer.read();
        trailer.storeIdentifier();
    })};
    if (error.code != 0 && (!allowRebuild || isTransient(error))) raise(error.code);
    return error.code == 0;
}

void open(OvoDocRec& doc, KSStm stm, bool allowRebuild, int32_t xrefPosition, int32_t lazyPosition) {
    const Header header = readHeader(stm);
    const int32_t length = stm->length();
    require(length >= kLeastFileLength, SyntaxError::FileTooShort);
    const std::optional<int32_t> newest =
        xrefPosition != 0 ? xrefPosition : findNewestSection(stm, length, header.offset);
    require(newest || allowRebuild, ObjectError::NeedsRebuild);

    ScopeExit destroy([&] { doc.destroy(); });
    doc.majorVersion = uint16_t(header.major);
    doc.minorVersion = uint16_t(header.minor);
    const FileLayout layout = {stm, header.offset,
                               std::clamp(uint32_t(length), FileLayout::kLeastNumberLimit, kMaxIndex)};
    startOver(doc, layout);

    if (!newest || !readStructure(doc, *newest, lazyPosition, allowRebuild)) {
        startOver(doc, layout);
        OvoDocRebuild(doc);
    }
    destroy.dismiss();
}

}  // namespace
}  // namespace vern::objects

void OvoDocOpen(OvoDoc doc, KSStm stm, KSBool allowRebuild, int32_t xrefPos, int32_t lazyPos) {
    vern::entry([&] {
        vern::requireArgument(stm != nullptr);
        vern::objects::open(vern::required(doc), stm, allowRebuild != 0, xrefPos, lazyPos);
    });
}
