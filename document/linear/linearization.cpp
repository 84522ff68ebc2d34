#include "document/linear/linearization.h"

#include <algorithm>

#include "document/document.h"
#include "objects/access.h"
#include "objects/lexer.h"
#include "support/arithmetic.h"
#include "support/scope.h"

using namespace vern::objects;

namespace vern::document {
namespace {

// The linearization dictionary must lie within this many bytes. Reads may run on by as much beyond what they want.
constexpr int32_t kBlock = 1024;

void send(KSFile file, KSRangeList& ranges) {
    if (ranges.count() > 0) KSFileMReadRequest(file, ranges.data(), ranges.count());
}

// What is read next lies at the end, so that is asked for first. A large file would not fit the data cache.
void requestRestOfFile(KSFile file, int32_t length) {
    constexpr int32_t kSmallFile = 20480, kLargeFile = 2000000, kLikelyXRefLength = 8192;
    KSRangeList ranges;
    if (length > kLargeFile) {
        ranges.add(length - kLargeFile, kLargeFile);
    } else {
        if (length >= kSmallFile) {
            ranges.add(length - kBlock, kBlock);
            ranges.add(length - kLikelyXRefLength, kLikelyXRefLength);
        }
        ranges.add(kBlock, length - kBlock);
    }
    send(file, ranges);
}

// Runs `body`, and answers false if it raised because of what the file holds.
bool holdsUp(FunctionRef<void()> body) {
    try {
        body();
        return true;
    } catch (const Error& error) {
        if (isTransient(error)) throw;
        return false;
    }
}

// "0000000000 65535 f", after at most two blanks: the line of object 0, which is always free, and with which every
// main table begins.
bool startsWithFreeXRefLine(std::string_view text) {
    constexpr size_t kGenerationAt = 11, kKindAt = 17;
    for (int skipped = 0; skipped < 2 && !text.empty() && isSpace(text[0]); ++skipped) text.remove_prefix(1);
    if (text.size() <= kKindAt) return false;
    for (size_t at = 0; at < kKindAt - 1; ++at) {
        const bool isSeparator = at == kGenerationAt - 1;
        if (isSeparator ? text[at] != ' ' : !isDigit(text[at])) return false;
    }
    return text[kKindAt - 1] == ' ' && text[kKindAt] == 'f';
}

// The object system takes the main table's lines from T. In a file whose bytes are all at hand, a T that misses them
// would leave every page unreadable, and the file is better read as any other. A progressive file's T is believed,
// since checking it would mean waiting for the end of the file.
bool mainXRefIsWhereSaid(KSFile file, const LinearLayout& layout) {
    if (isSlow(file)) return true;
    char text[kXRefLineLength + 2];
    KSFileSetPos(file, layout.mainXRef);
    return startsWithFreeXRefLine({text, size_t(KSFileRead(file, text, sizeof text))});
}

}  // namespace

Owned<Linearization> PDLinearOpen(KSFile file, OvoDoc objects) {
    char head[kBlock];
    KSFileSetPos(file, 0);
    if (KSFileRead(file, head, kBlock) < kBlock) return nullptr;

    const int32_t length = KSFileGetEOF(file);
    const auto layout = PDLinearParseDict({head, kBlock}, length);
    if (!layout || !mainXRefIsWhereSaid(file, *layout)) {
        requestRestOfFile(file, length);
        return nullptr;
    }
    auto linearization = make<Linearization>(file, objects, *layout);
    linearization->requestPage(layout->firstPage);
    return linearization;
}

Linearization::Linearization(KSFile file, OvoDoc objects, const LinearLayout& layout)
    : file_(file), objects_(objects), layout_(layout) {}

const HintTables* Linearization::hints() {
    if (!tables_ && !hintsDropped_) {
        hintsDropped_ = !holdsUp([&] {
            HintTables read = readHints();
            if (!tables_) tables_ = std::move(read);  // The host may have had them read while we waited.
        });
    }
    return hintsDropped_ ? nullptr : &*tables_;
}

HintTables Linearization::readHints() const {
    // Encrypted hints would be read as noise. And the tables are laid out for a file that starts with page 0.
    const bool usable = !isDict(OvoDocGetEncryptDict(objects_)) && layout_.firstPage == 0 &&
                        layout_.hintLength <= layout_.fileLength - layout_.hintOffset;
    require(usable, SyntaxError::BadHintStream);

    Vector<uint8_t> object(layout_.hintLength);
    KSFileSetPos(file_, layout_.hintOffset);
    require(KSFileRead(file_, object.data(), layout_.hintLength) == layout_.hintLength, SyntaxError::BadHintStream);
    return PDLinearReadHints(object, layout_);
}

std::optional<OvoObj> Linearization::findPage(int32_t number) {
    requestPage(number);
    if (number == layout_.firstPage) {
        if (!firstPage_) holdsUp([&] { firstPage_ = readPageAt(fileOffsetOf(objects_, layout_.firstPageObject)); });
        return firstPage_;
    }
    std::optional<OvoObj> page;
    if (const HintTables* tables = hints()) {
        if (!holdsUp([&] { page = readPageAt(tables->pages[number].offset); })) hintsDropped_ = true;
    }
    return page;
}

// Raises unless a page's object starts there.
OvoObj Linearization::readPageAt(int32_t offset) const {
    const KSStm stream = OvoDocGetStm(objects_);
    const ScopeExit putBack([&, before = stream->tell()] { stream->seek(before); });
    stream->seek(offset);
    OvoToken number, generation;
    const int32_t start = offset + OvoLexGetToken(stream, true, nullptr, nullptr, &number);
    OvoLexGetToken(stream, true, nullptr, nullptr, &generation);
    require(offset > 0 && number.isInteger() && generation.isInteger(), SyntaxError::BadObjectHeader);
    require(number.value > 0 && number.value <= layout_.maxObjects(), SyntaxError::BadObjectHeader);

    // A hint that is a byte too high finds "2 0 obj" in "12 0 obj". A page that was edited has no offset any more.
    const int32_t listed = fileOffsetOf(objects_, number.value);
    require(listed == 0 || (listed >= offset && listed <= start), SyntaxError::BadObjectHeader);

    const OvoObj page = reference(objects_, number.value, generation.value);
    require(isDict(page) && isName(OvoDictGet(page, "Type"_atom), "Page"_atom), DocError::BadPageObject);
    return page;
}

std::optional<int32_t> Linearization::numberOfPage(OvoObj page) {
    if (!isIndirect(page)) return std::nullopt;
    int32_t candidate = layout_.firstPage;
    if (OvoObjGetID(page) != layout_.firstPageObject) {
        const HintTables* tables = hints();
        if (!tables) return std::nullopt;
        const int32_t offset = fileOffsetOf(objects_, OvoObjGetID(page));
        const auto found = std::partition_point(tables->pages.begin(), tables->pages.end(),
                                                [&](const HintTables::Page& hint) { return hint.offset < offset; });
        if (found == tables->pages.end() || found->offset != offset) return std::nullopt;
        candidate = int32_t(found - tables->pages.begin());
    }
    const auto confirmed = findPage(candidate);
    return confirmed && identityOf(*confirmed) == identityOf(page) ? std::optional(candidate) : std::nullopt;
}

void Linearization::requestPageOf(OvoObj obj) {
    const HintTables* tables = isIndirect(obj) ? hints() : nullptr;
    if (!tables) return;
    const int32_t object = OvoObjGetID(obj);
    const auto page = std::partition_point(tables->pages.begin() + 1, tables->pages.end(), [&](const auto& hint) {
        return hint.firstObject + hint.objectCount <= object;
    });
    if (page != tables->pages.end()) requestPage(int32_t(page - tables->pages.begin()));
}

void Linearization::requestPage(int32_t number) {
    KSRangeList ranges;
    if (number == layout_.firstPage) {
        ranges.add(kBlock, layout_.firstPageEnd);
    } else if (const HintTables* tables = hints()) {
        addPage(ranges, *tables, tables->pages[number]);
    }
    send(file_, ranges);
}

void Linearization::addPage(KSRangeList& ranges, const HintTables& tables, const HintTables::Page& page) {
    const int32_t block = pageBytes(objects_);
    if (!std::exchange(mainXRefRequested_, true)) ranges.add(layout_.mainXRef, block + kXRefLineLength);
    ranges.add(layout_.mainXRef + xrefBlockOf(page.firstObject) - 2,
               2 * block + int64_t(page.objectCount) * kXRefLineLength + 2);

    // Each shared group follows the part of the page that first needs it, so that drawing can start early.
    constexpr int32_t kShortPage = 100, kFractions = 16, kLead = 300;
    const auto references = tables.referencesOf(page);
    auto next = references.begin();
    int64_t asked = 0;
    for (; page.length >= kShortPage && next != references.end() && next->numerator < tables.denominator; ++next) {
        const int64_t needed = (int64_t(next->numerator) + 1) * (page.length / kFractions) + kLead;
        ranges.add(page.offset + asked, needed - asked);
        asked = needed;
        addGroup(ranges, tables, next->group);
    }
    if (asked > 0) ranges.add(page.offset + asked, page.length - asked + kBlock);
    for (; next != references.end(); ++next) addGroup(ranges, tables, next->group);
    if (asked == 0) ranges.add(page.offset, int64_t(page.length) + kBlock);
}

void Linearization::addGroup(KSRangeList& ranges, const HintTables& tables, uint32_t index) const {
    const HintTables::Section& group = tables.groups[index];
    const int64_t lines = index < tables.firstPageGroups
                              ? layout_.firstXRefLineBase + xrefBlockOf(group.firstObject - layout_.firstXRefObject)
                              : layout_.mainXRef + xrefBlockOf(group.firstObject);
    ranges.add(lines - 2, pageBytes(objects_) + kXRefLineLength + 2);
    if (group.length > 0) ranges.add(group.offset, roundUp<int64_t>(group.length, kBlock));
}

// Where, within a cross-reference table, the block starts that the object system reads for one of its lines.
int64_t Linearization::xrefBlockOf(int32_t line) const {
    const int32_t linesPerBlock = pageBytes(objects_) / kXRefLineLength;
    return int64_t(line / linesPerBlock * linesPerBlock) * kXRefLineLength;
}

}  // namespace vern::document
