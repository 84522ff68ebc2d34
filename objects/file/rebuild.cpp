// Repair: a scan of the file line by line, in which a later definition of an object replaces an earlier one.
#include "objects/document.h"
#include "objects/file/cross_reference.h"
#include "objects/file/scanning.h"
#include "objects/file/trailer.h"

namespace vern::objects {
namespace {

class Rebuilder {
public:
    explicit Rebuilder(OvoDocRec& doc)
        : doc_(doc), store_(doc.store()), stm_(doc.file.stm), tokens_(stm_), trailer_(doc) {}

    void run() {
        stm_->seek(0);
        while (stm_->peek() != KSStmRec::kEnd) scanLine();
        require(sawTrailer_, ObjectError::RebuildFailed);
        OvoDocRebuildFreeChain();

        // An identifier that is damaged too is no reason to give up the file.
        const Error error = {caught([&] { trailer_.storeIdentifier(); })};
        if (isTransient(error)) raise(error.code);
    }

private:
    void scanLine() {
        const int32_t start = stm_->tell();
        const OvoToken& token = tokens_.next();
        if (token.isInteger()) return scanObjectHeader(token.value, start);
        if (token.is("xref")) scanSection();  // It stops at a token that may be "trailer".
        if (token.is("trailer")) {
            trailer_.read();
            sawTrailer_ = true;
            return;
        }
        if (token.is("stream")) return skipData();
        skipLine();
    }

    // Many producers end a dictionary on the line of its keyword: "<< /Length 8 >> stream", even ">>stream".
    void skipLine() {
        if (skipLineEndingInStream(stm_)) skipData();
    }

    void skipData() {
        require(findEndstream(stm_).has_value(), ObjectError::RebuildFailed);
        OvoStmSkipLine(stm_);
    }

    void scanObjectHeader(int32_t number, int32_t start) {
        const int32_t afterNumber = stm_->tell();
        const std::optional<int32_t> generation = nextInteger();
        if (generation && tokens_.next().is("obj")) {
            if (Entry* entry = entryFor(number)) *entry = Entry::inFile(uint16_t(*generation), start);
            return;
        }
        // Looking ahead may have run into the next line, which must get its own turn. The lines of a string need none.
        if (tokens_.current().kind != OvoTokenKind::String) stm_->seek(afterNumber);
        skipLine();
    }

    std::optional<int32_t> nextInteger() {
        return tokens_.next().isInteger() ? std::optional(tokens_.current().value) : std::nullopt;
    }

    // The offsets in a section are of no use, but it tells which objects were deleted.
    void scanSection() {
        while (const std::optional<int32_t> first = nextInteger()) {
            const std::optional<int32_t> count = nextInteger();
            if (!count) return;
            for (int64_t number = *first; number < int64_t(*first) + *count; ++number) {
                const std::optional<int32_t> generation = nextInteger() ? nextInteger() : std::nullopt;
                if (!generation) return;
                applyLine(number, uint16_t(*generation), tokens_.next().is("n"));
            }
        }
    }

    void applyLine(int64_t number, uint16_t generation, bool inUse) {
        Entry* entry = entryFor(number);
        if (!entry) return;
        if (inUse && entry->inUse()) {
            entry->generation = generation;
        } else {
            *entry = Entry::free(generation + (inUse && generation != kLastGeneration));
        }
    }

    // Null for a number that no object can have.
    Entry* entryFor(int64_t number) {
        if (number <= 0 || number >= doc_.file.numberLimit) return nullptr;
        store_.indirectTable().extend(uint32_t(number) + 1);
        return &store_.edit(store_.indirectId(uint32_t(number)));
    }

    // In ascending order. Numbers that the file never mentioned stay out of it.
    void OvoDocRebuildFreeChain() {
        uint32_t next = 0;
        for (uint32_t number = store_.indirectTable().count() - 1; number != 0; --number) {
            const ObjectId id = store_.indirectId(number);
            if (store_.fetch(id).home == Home::Free) store_.edit(id).link = std::exchange(next, number);
        }
        store_.edit(store_.indirectId(0)) = Entry::free(kLastGeneration, next);
    }

    OvoDocRec& doc_;
    Store& store_;
    KSStm stm_;
    Tokens tokens_;
    Trailer trailer_;
    bool sawTrailer_ = false;
};

}  // namespace

void OvoDocRebuild(OvoDocRec& doc) {
    doc.file.rebuilt = true;
    doc.file.headerOffset = 0;  // The scan finds true positions.
    const Error error = {caught([&] { Rebuilder(doc).run(); })};
    // Bytes that have not arrived, or memory that ran short, say nothing of the file: a later try may succeed.
    if (isTransient(error)) raise(error.code);
    require(error.code == 0, ObjectError::RebuildFailed);
}

}  // namespace vern::objects
