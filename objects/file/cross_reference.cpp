/*
 * Loads a file's chain of cross-reference sections into the indirect table, newest first.
 * readCrossReference skims a section for its extent, Size and Prev before it loads the lines, and
 * may leave the oldest section unread, noting its place in file.lazyPosition and file.lazyCount.
 * OvoDocReadXRefPage relies on those two fields to fill one page of entries later. Both ways write
 * only entries that are still Unread, which is how newer lines win over older ones.
 */
#include "objects/file/cross_reference.h"

#include <algorithm>

#include "objects/document.h"
#include "objects/file/scanning.h"
#include "support/arithmetic.h"
#include "support/bytes.h"

namespace vern::objects {
namespace {

struct Subsection {
    uint32_t first = 0;
    uint32_t count = 0;
};

// What can be learnt of a section without reading its lines.
struct Section {
    int32_t position = 0;
    // Just past the word "trailer", where parsing of the dictionary can begin.
    int32_t trailerPosition = 0;
    int32_t end = 0;
    int32_t subsections = 0;
    Subsection last;
    int32_t lastLines = 0;  // Where the lines of the last subsection begin.
    std::optional<int32_t> size;
    // As the file states it, without headerOffset. Empty in the oldest section.
    std::optional<int32_t> previous;

    // Only then is line n that of object n, so that a line can be found from the number alone. A
    // section starting "5 10" has object 5 on its first line.
    bool isInOnePiece() const { return subsections == 1 && last.first == 0; }
};

class SectionReader {
public:
    // The document's stream must be set already, as its length is taken here.
    explicit SectionReader(OvoDocRec& doc) : doc_(doc), stm_(doc.file.stm), length_(stm_->length()), tokens_(stm_) {}

    Section skim(int32_t position) {
        Section section;
        section.position = position;
        begin(position);
        while (const std::optional<Subsection> subsection = nextSubsection()) {
            ++section.subsections;
            section.last = *subsection;
            // The stream stands just past the count, and the 1 steps over a line end. If "0 6"
            // ends at 120, the lines begin at 121 and six of them end at 241. A longer line end
            // leaves blanks in front, which OvoDocReadXRefLine skips.
            section.lastLines = stm_->tell() + 1;
            // Worked out in 64 bits and checked against the file's length before it is narrowed
            // for the seek.
            const int64_t end = section.lastLines + int64_t(subsection->count) * kXRefLineLength;
            require(end <= length_, SyntaxError::BadXRefSubsection);
            stm_->seek(int32_t(end));
        }
        section.trailerPosition = stm_->tell();
        OvoDocReadTrailer(section);
        section.end = stm_->tell();

        // Sections do not overlap, so a chain of them that is longer than the file has come round again.
        covered_ += section.end - section.position;
        require(covered_ <= length_, SyntaxError::BadTrailer);
        return section;
    }

    // Newer sections are loaded first, so an entry that is filled already stays.
    void OvoDocReadXRefSection(int32_t position) {
        Store& store = doc_.store();
        begin(position);
        while (const std::optional<Subsection> subsection = nextSubsection()) {
            const uint32_t end = subsection->first + subsection->count;
            store.indirectTable().extend(end);
            for (uint32_t number = subsection->first; number < end; ++number) {
                // Read even if the entry is filled already, because the stream must pass this line
                // to reach the next.
                const Entry line = readLine(number);
                Entry& entry = store.edit(store.indirectId(number));
                if (entry.home == Home::Unread) entry = line;
            }
        }
    }

private:
    void begin(int32_t position) {
        require(position >= 0 && position < length_, SyntaxError::NoXRefSection);
        stm_->seek(position);
        require(tokens_.nextGuarded().is("xref"), SyntaxError::NoXRefSection);
    }

    int32_t integer(const OvoToken& token, SyntaxError error) {
        require(token.isInteger(), error);
        return token.value;
    }

    std::optional<Subsection> nextSubsection() {
        if (tokens_.nextGuarded().is("trailer")) return std::nullopt;
        const int64_t first = integer(tokens_.current(), SyntaxError::BadXRefSubsection);
        const int64_t count = integer(tokens_.nextGuarded(), SyntaxError::BadXRefSubsection);
        // The sum is made in 64 bits, so 2147483647 + 1 is refused instead of wrapping round.
        require(first >= 0 && count >= 0 && first + count <= doc_.file.numberLimit, SyntaxError::BadXRefSubsection);
        return Subsection{uint32_t(first), uint32_t(count)};
    }

    Entry readLine(uint32_t number) {
        const int32_t first = integer(tokens_.nextGuarded(), SyntaxError::BadXRefLine);
        const int32_t generation = integer(tokens_.nextGuarded(), SyntaxError::BadXRefLine);
        const bool inUse = tokens_.nextGuarded().is("n");
        require(inUse || tokens_.current().is("f"), SyntaxError::BadXRefLine);
        return entryForLine(number, first, generation, inUse);
    }

    // Picks Size and Prev out of the trailer, which cannot be parsed before there is a table.
    void OvoDocReadTrailer(Section& section) {
        require(tokens_.nextGuarded().is("<<"), SyntaxError::BadTrailer);
        // Only keys at depth 1 count: "<< /Size 12 /A << /Size 3 >> /Prev 900 >>" gives 12 and
        // 900. The inner "<<" raises the depth to 2, its ">>" brings it back to 1, and the last
        // ">>" ends the loop at 0.
        for (int32_t depth = 1; depth > 0 && tokens_.next().kind != OvoTokenKind::End;) {
            const OvoToken& token = tokens_.current();
            depth += int(token.is("<<")) - int(token.is(">>"));
            if (depth != 1 || !(token.is("/Size") || token.is("/Prev"))) continue;
            std::optional<int32_t>& value = token.is("/Size") ? section.size : section.previous;
            require(!value, SyntaxError::BadTrailer);
            value = integer(tokens_.next(), SyntaxError::BadTrailer);
        }
        require(section.size.has_value(), SyntaxError::BadTrailer);
    }

    OvoDocRec& doc_;
    KSStm stm_;
    int32_t length_;
    Tokens tokens_;
    // Adds up over all calls of skim, so one reader must serve one whole chain.
    int64_t covered_ = 0;
};

// An empty field gives 0. Ten digits fit in 64 bits, and 9999999999 comes out as 2147483647.
std::optional<int32_t> parseDigits(std::string_view field) {
    int64_t value = 0;
    for (const char digit : field) {
        if (!isDigit(digit)) return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return saturate<int32_t>(value);
}

// Reads "0000012345 00000 n ". The text may begin with the end of the line before.
std::optional<Entry> OvoDocReadXRefLine(uint32_t number, std::string_view text) {
    constexpr size_t kOffsetDigits = 10, kGenerationAt = 11, kGenerationDigits = 5, kKindAt = 17;
    const auto isBlank = [](char byte) { return int8_t(byte) <= ' '; };

    for (int skipped = 0; skipped < 2 && !text.empty() && isBlank(text[0]); ++skipped) text.remove_prefix(1);
    // 19 characters are enough: the kind at 17 and one blank after it. The separators at 10 and 16
    // need only be something other than digits.
    if (text.size() < kKindAt + 2 || isDigit(text[kGenerationAt - 1]) || isDigit(text[kKindAt - 1]))
        return std::nullopt;

    const std::optional<int32_t> first = parseDigits(text.substr(0, kOffsetDigits));
    const std::optional<int32_t> generation = parseDigits(text.substr(kGenerationAt, kGenerationDigits));
    const char kind = text[kKindAt];
    if (!first || !generation || (kind != 'n' && kind != 'f') || !isBlank(text[kKindAt + 1])) return std::nullopt;
    return entryForLine(number, *first, *generation, kind == 'n');
}

}  // namespace

void readCrossReference(OvoDocRec& doc, int32_t position, int32_t lazyPosition) {
    FileLayout& file = doc.file;
    EntryTable& table = doc.store().indirectTable();
    SectionReader reader(doc);

    const Section newest = reader.skim(position);
    // A Size above the limit, or a negative one, which the cast makes huge, is passed over without
    // an error.
    if (uint32_t(*newest.size) <= file.numberLimit) table.extend(uint32_t(*newest.size));

    Section section = newest;
    // A section is loaded only once it is known to have a predecessor, so the oldest leaves the
    // loop skimmed but not loaded. A chain of three loads two and counts 3.
    for (file.sections = 1; section.previous;) {
        ++file.sections;
        reader.OvoDocReadXRefSection(section.position);
        if (lazyPosition > 0) break;  // The rest of a linearized file may not have arrived yet.
        section = reader.skim(saturatingAdd(*section.previous, file.headerOffset));
    }

    if (lazyPosition > 0) {
        file.lazyPosition = lazyPosition;
        file.lazyCount = table.count();
    } else if (section.isInOnePiece()) {
        file.lazyPosition = section.lastLines;
        file.lazyCount = section.last.count;
        // Size may be less than the number of lines, and every lazy number needs an entry.
        table.extend(file.lazyCount);
    } else {
        reader.OvoDocReadXRefSection(section.position);
    }
    file.stm->seek(newest.trailerPosition);
}

void OvoDocReadXRefPage(OvoDocRec& doc, uint32_t number) {
    const FileLayout& file = doc.file;
    if (number >= file.lazyCount) return;
    require(file.stm != nullptr, GeneralError::NotAvailable);

    Store& store = doc.store();
    const uint32_t perPage = store.indirectTable().entriesPerPage();
    // The page's first object: with 51 entries to a page, number 120 gives 120 - 18 = 102, whose
    // line is 2040 bytes into the section.
    const uint32_t first = number - number % perPage;

    char buffer[kLargePageBytes];
    const auto restore = keepPosition(file.stm);
    file.stm->seek(saturatingAdd(file.lazyPosition, int32_t(first) * kXRefLineLength));
    // Reads the whole page size, not just the lines: 51 lines take 1020 of 1024 bytes, and the
    // spare ones make up for blanks in front.
    std::string_view lines(buffer, file.stm->read(buffer, size_t(doc.pageBytes)));

    for (uint32_t next = first; next < std::min(first + perPage, file.lazyCount); ++next) {
        if (Entry& entry = store.fetch(store.indirectId(next)); entry.home == Home::Unread) {
            const std::optional<Entry> line = OvoDocReadXRefLine(next, lines);
            require(line || next > number, SyntaxError::BadXRefLine);
            if (!line) return;
            entry = *line;
        }
        // Also done for entries that were filled before, to keep text and number in step. After a
        // short read the text runs empty, which counts as a bad line.
        lines.remove_prefix(std::min(lines.size(), size_t(kXRefLineLength)));
    }
}

}  // namespace vern::objects
