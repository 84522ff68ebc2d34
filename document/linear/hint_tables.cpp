#include "document/linear/hint_tables.h"

#include "objects/errors.h"
#include "support/arithmetic.h"

namespace vern::document {
namespace {

void expect(bool condition) { require(condition, SyntaxError::BadHintStream); }

int32_t bounded(uint64_t value, int32_t limit) {
    expect(value <= uint64_t(limit));
    return int32_t(value);
}

// Big-endian fields without gaps between them.
class BitReader {
public:
    explicit BitReader(Bytes data) : data_(data) {}

    uint64_t read(uint32_t width) {
        expect(position_ + width <= data_.size() * 8);
        uint64_t value = 0;
        for (const size_t end = position_ + width; position_ < end; ++position_) {
            value = value << 1 | (data_[position_ / 8] >> (7 - position_ % 8) & 1);
        }
        return value;
    }

    // A header item that gives the width of other fields.
    uint32_t readWidth() { return uint32_t(bounded(read(16), 32)); }
    void skip(size_t bits) { position_ += bits; }
    // Each item is given for all entries in one run, and each run starts on a byte.
    void endRun() { position_ = roundUp<size_t>(position_, 8); }

private:
    Bytes data_;
    size_t position_ = 0;
};

// A quantity that is stored as its least value and a difference for each entry.
struct Spread {
    uint64_t next(BitReader& bits) const { return least + bits.read(width); }

    uint64_t least;
    uint32_t width;
};

class HintReader {
public:
    explicit HintReader(const LinearLayout& layout) : layout_(layout) {}

    HintTables read(Bytes data, int32_t sharedTable) && {
        BitReader pageBits(data), groupBits(data.subspan(sharedTable));
        readPageHeader(pageBits);
        readPages(pageBits);
        readGroups(groupBits);
        if (!tables_.groups.empty()) readReferences(pageBits);
        return std::move(tables_);
    }

private:
    // Positions are stated as if the hint stream were not there.
    uint64_t readPosition(BitReader& bits) const { return bits.read(32) + uint64_t(layout_.hintLength); }

    void readPageHeader(BitReader& bits) {
        constexpr size_t kContentItemBits = 2 * (32 + 16);
        objectCounts_.least = bits.read(32);
        firstPageOffset_ = readPosition(bits);
        objectCounts_.width = bits.readWidth();
        pageLengths_ = {bits.read(32), bits.readWidth()};
        bits.skip(kContentItemBits);
        referenceCountWidth_ = bits.readWidth();
        groupWidth_ = bits.readWidth();
        numeratorWidth_ = bits.readWidth();
        bits.skip(16);
        tables_.denominator = uint64_t(1) << numeratorWidth_;
    }

    void readPages(BitReader& bits) {
        // The first page's objects have the highest numbers, and the second page's start from 1.
        tables_.pages.resize(layout_.pageCount);
        uint64_t nextObject = 1;
        for (HintTables::Page& page : tables_.pages) {
            const bool isFirst = &page == tables_.pages.data();
            page.objectCount = bounded(objectCounts_.next(bits), layout_.maxObjects());
            page.firstObject = isFirst ? layout_.firstPageObject : bounded(nextObject, layout_.maxObjects());
            if (!isFirst) nextObject += page.objectCount;
        }
        bits.endRun();

        uint64_t offset = firstPageOffset_;
        for (HintTables::Page& page : tables_.pages) {
            place(page, offset, pageLengths_.next(bits));
            expect(page.length > 0);
        }
        bits.endRun();
    }

    void readGroups(BitReader& bits) {
        const uint64_t firstSharedObject = bits.read(32);
        const uint64_t sharedOffset = readPosition(bits);
        const uint64_t inFirstPage = bits.read(32);
        const int32_t count = bounded(bits.read(32), layout_.maxObjects());
        if (count == 0) return;
        bits.skip(16);
        const Spread lengths{bits.read(32), bits.readWidth()};
        tables_.firstPageGroups = bounded(inFirstPage, count);

        tables_.groups.resize(count);
        uint64_t offset = firstPageOffset_, object = layout_.firstPageObject;
        for (size_t index = 0; index < tables_.groups.size(); ++index) {
            if (index == inFirstPage) {
                offset = sharedOffset;
                object = firstSharedObject;
            }
            HintTables::Section& group = tables_.groups[index];
            group.firstObject = bounded(object++, layout_.maxObjects());
            place(group, offset, lengths.next(bits));
            const bool endsFirstPage = index + 1 == inFirstPage && index + 1 < tables_.groups.size();
            if (endsFirstPage) group.length = layout_.firstPageEnd - group.offset;
        }
    }

    void readReferences(BitReader& bits) {
        // Fields may have no width at all, so the stream's own length is no bound. But each reference stands for an
        // "n 0 R" in the file, unless pages share their resources: this leaves room for that.
        const int32_t limit = layout_.fileLength;
        uint64_t total = 0;
        for (HintTables::Page& page : tables_.pages) {
            page.firstReference = uint32_t(total);
            page.referenceCount = bounded(bits.read(referenceCountWidth_), int32_t(tables_.groups.size()));
            total = bounded(total + page.referenceCount, limit);
        }
        bits.endRun();

        tables_.references.resize(total);
        const int32_t lastGroup = int32_t(tables_.groups.size()) - 1;
        for (HintTables::Reference& used : tables_.references) used.group = bounded(bits.read(groupWidth_), lastGroup);
        bits.endRun();
        for (HintTables::Reference& used : tables_.references) used.numerator = uint32_t(bits.read(numeratorWidth_));
    }

    // Puts a section at `offset`, and moves that on to its end.
    void place(HintTables::Section& section, uint64_t& offset, uint64_t length) const {
        expect(offset + length <= uint64_t(layout_.fileLength));
        section.offset = int32_t(offset);
        section.length = int32_t(length);
        offset += length;
    }

    const LinearLayout& layout_;
    HintTables tables_;
    uint64_t firstPageOffset_ = 0;
    Spread objectCounts_{}, pageLengths_{};
    uint32_t referenceCountWidth_ = 0, groupWidth_ = 0, numeratorWidth_ = 0;
};

}  // namespace

HintTables PDLinearReadHints(Bytes object, const LinearLayout& layout) {
    const std::string_view text = asText(object);
    WordScanner keyword(text);
    expect(keyword.skipPast("stream"));
    const std::string_view dict = text.substr(0, keyword.position());
    const Bytes data = object.subspan(dict.size() + (text.substr(dict.size()).starts_with("\r\n") ? 2 : 1));

    WordScanner key(dict);
    expect(dict.find("/Filter") == dict.npos && key.skipPast("/S"));
    const int32_t sharedTable = key.number();
    expect(sharedTable > 0 && size_t(sharedTable) <= data.size());
    return HintReader(layout).read(data, sharedTable);
}

}  // namespace vern::document
