// The CCITT fax decoder: Group 3 (ITU-T T.4) in one and two dimensions, and Group 4 (T.6). Each fill is one row.

#include <algorithm>
#include <bit>
#include <cstring>

#include "objects/access.h"
#include "objects/filters/decoder.h"
#include "objects/filters/fax_codes.h"
#include "objects/filters/filters.h"

namespace vern::objects {
namespace {

using fax::Code;
using fax::kEndOfLineZeros;
using fax::Meaning;

struct CCFParams {
    bool uncompressed = false;
    int16_t k = 0;  // below 0: Group 4; 0: one-dimensional; above 0: each row says which
    bool endOfLine = false;
    bool encodedByteAlign = false;
    uint16_t columns = 1728;
    uint16_t rows = 0;
    bool endOfBlock = true;  // only checked: the end of a block always ends the image
    bool blackIs1 = false;
};

CCFParams readParams(OvoObj dict) {
    CCFParams params;
    if (!isDict(dict)) return params;
    const auto flag = [&](KSAtom key, bool& value) { value = getBoolean(dict, key, value); };
    flag("Uncompressed"_atom, params.uncompressed);
    flag("EndOfLine"_atom, params.endOfLine);
    flag("EncodedByteAlign"_atom, params.encodedByteAlign);
    flag("EndOfBlock"_atom, params.endOfBlock);
    flag("BlackIs1"_atom, params.blackIs1);
    params.k = int16_t(getInteger(dict, "K"_atom, params.k));
    params.columns = getInteger(dict, "Columns"_atom, params.columns);
    params.rows = getInteger(dict, "Rows"_atom, params.rows);
    return params;
}

// Reads bits, the most significant first, and zeros after the end of the data.
class BitReader {
public:
    explicit BitReader(KSStm source) : source_(source) {}

    uint32_t peek(int count) {
        if (count_ < count) refill();
        return bits_ >> (64 - count);
    }
    void skip(int count) { bits_ <<= count, count_ -= count; }
    uint32_t take(int count) {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }

    template <class Table>
    Code peekCode(const Table& table) {
        return table.codes[peek(Table::kBits)];
    }

    bool exhausted() { return peek(1), count_ <= 0; }
    void alignToByte() { skip(std::max(count_, 0) % 8); }

    // Leaves the source at the end of the coded data, where the content of a page may go on.
    void giveBackWholeBytes() {
        for (; count_ >= 8; count_ -= 8) source_->unget(uint8_t(bits_ >> (64 - count_)));
        bits_ &= ~(UINT64_MAX >> std::max(count_, 0));
    }

private:
    void refill() {
        constexpr int kLongestPeek = 16;
        const Bytes bytes = source_->buffered();
        if (uint32_t word; bytes.size() >= sizeof word && count_ >= 0) {
            std::memcpy(&word, bytes.data(), sizeof word);
            bits_ |= uint64_t(__builtin_bswap32(word)) << (32 - count_);
            count_ += 32;
            return source_->consume(sizeof word);
        }
        for (int byte; count_ >= 0 && count_ < kLongestPeek && (byte = source_->get()) != KSStmRec::kEnd; count_ += 8)
            bits_ |= uint64_t(byte) << (56 - count_);
    }

    KSStm source_;
    uint64_t bits_ = 0;  // from the top down
    int count_ = 0;      // negative once zeros have been made up
};

// A row as the rising positions at which its colour changes. It starts white.
class Line {
public:
    explicit Line(int columns) : changes_(makeUninitialized<int32_t>(columns + 1 + kSentinels)) { seal(); }

    int32_t operator[](int index) const { return changes_[index]; }
    int size() const { return size_; }
    bool endsBlack() const { return size_ % 2 == 1; }

    void clear() { size_ = 0; }

    // Two changes in one place cancel.
    void changeAt(int32_t position) {
        if (size_ > 0 && changes_[size_ - 1] == position)
            --size_;
        else
            changes_[size_++] = position;
    }

    void seal() { std::fill_n(&changes_[size_], kSentinels, INT32_MAX); }

private:
    static constexpr int kSentinels = 4;

    Block<int32_t[]> changes_;
    int size_ = 0;
};

void flipBits(uint8_t* row, int from, int to) {
    uint8_t *first = row + from / 8, *last = row + to / 8;
    *first ^= 0xFF >> from % 8;
    *last ^= 0xFF >> to % 8;
    while (first != last) *++first ^= 0xFF;
}

class FaxDecoder final : public Decoder {
public:
    FaxDecoder(KSStm source, const CCFParams& params)
        : Decoder(source),
          params_(params),
          columns_(params.columns),
          input_(source),
          current_(columns_),
          reference_(columns_),
          row_(columns_ / 8 + 1) {}

private:
    enum class Start { OneDimensional, TwoDimensional, EndOfImage, Damaged };

    Bytes decode() override {
        const Start start = findRow();
        const bool decoded = start != Start::EndOfImage && start != Start::Damaged && decodeRow(start);
        input_.giveBackWholeBytes();
        if (decoded) return finishRow();
        start == Start::EndOfImage && !source().failed() ? end() : fail();
        return {};
    }

    Start findRow() {
        if (columns_ == 0 || (params_.rows > 0 && rowsDone_ == params_.rows)) return Start::EndOfImage;
        if (params_.encodedByteAlign && !params_.endOfLine) input_.alignToByte();
        if (params_.endOfLine && rowsDone_ == 0) {
            while (input_.peek(kEndOfLineZeros) != 0) input_.skip(1);
        }

        const int endOfImage = params_.k < 0 ? 2 : 6;  // that many ends of line in a row
        int endsOfLine = 0;
        bool oneDimensional = params_.k == 0;
        while (input_.peek(kEndOfLineZeros) == 0) {
            const int zeros = skipEndOfLine();
            if (input_.exhausted()) return Start::EndOfImage;
            if (endsOfLine > 0 && zeros > kEndOfLineZeros) return Start::Damaged;
            ++endsOfLine;
            if (params_.k > 0 && !(oneDimensional = input_.take(1))) break;
            if (endsOfLine == endOfImage) return Start::EndOfImage;
        }
        if (endsOfLine > 1) return Start::Damaged;
        if (endsOfLine == 0 && params_.k > 0) oneDimensional = input_.take(1);
        return oneDimensional ? Start::OneDimensional : Start::TwoDimensional;
    }

    // Answers the number of zeros before the one, as far as it matters.
    int skipEndOfLine() {
        int zeros = 0;
        while (!input_.exhausted() && input_.take(1) == 0) zeros = std::min(zeros + 1, kEndOfLineZeros + 1);
        return zeros;
    }

    bool decodeRow(Start coding) {
        current_.clear();
        position_ = 0;
        while (true) {
            if (inUncompressedMode_ && !decodeUncompressed()) return false;
            if (inUncompressedMode_) return true;
            const Meaning stop = coding == Start::OneDimensional ? decodeRuns() : decodeModes();
            if (stop != Meaning::Extension) return stop == Meaning::EndOfLine && position_ == columns_;
            if (!params_.uncompressed) return false;
            inUncompressedMode_ = true;
        }
    }

    bool rowGoesOn() const { return position_ < columns_ || params_.endOfLine; }

    // The decoding loops answer what stopped them; a full row counts as an end of line.
    Meaning decodeRuns() {
        while (rowGoesOn()) {
            if (const Meaning stop = decodeRun(); stop != Meaning::Terminating) return stop;
        }
        return Meaning::EndOfLine;
    }

    Meaning decodeRun() {
        const bool black = current_.endsBlack();
        Code code;
        do {
            code = black ? input_.peekCode(fax::kBlackRuns) : input_.peekCode(fax::kWhiteRuns);
            if (code.meaning == Meaning::EndOfLine) return code.meaning;
            input_.skip(code.length);
            position_ += code.value;
            if (position_ > columns_) return Meaning::Invalid;
        } while (code.meaning == Meaning::MakeUp);
        if (code.meaning == Meaning::Terminating) current_.changeAt(position_);
        return code.meaning;
    }

    Meaning decodeModes() {
        int b1 = current_.endsBlack();  // indexes the reference line's next change to the other colour
        while (rowGoesOn()) {
            const int32_t a0 = position_ == 0 && current_.size() == 0 ? -1 : position_;
            while (reference_[b1] <= a0) b1 += 2;

            const Code code = input_.peekCode(fax::kModes);
            if (code.meaning == Meaning::EndOfLine) break;
            input_.skip(code.length);
            if (code.meaning == Meaning::Vertical) {
                position_ = std::min(reference_[b1], columns_) + code.value;
                if (position_ <= a0 || position_ > columns_) return Meaning::Invalid;
                current_.changeAt(position_);
                b1 = std::abs(b1 - 1);
            } else if (code.meaning == Meaning::Pass) {
                position_ = std::min(reference_[b1 + 1], columns_);
            } else if (code.meaning == Meaning::Horizontal) {
                for (int run = 0; run < 2; ++run) {
                    if (const Meaning stop = decodeRun(); stop != Meaning::Terminating) return stop;
                }
            } else {
                return code.meaning;
            }
        }
        return Meaning::EndOfLine;
    }

    // A word is some zeros and a one. Up to four zeros are white pixels before a black one, and five are five white
    // ones. More leave the mode, after up to four white pixels, and the next bit is the colour to go on with.
    bool decodeUncompressed() {
        constexpr int kAllWhite = 5, kExit = 6;
        while (true) {
            const int zeros = std::countl_zero(input_.peek(kEndOfLineZeros) << (32 - kEndOfLineZeros));
            if (position_ == columns_ && zeros != kExit) return true;
            if (zeros >= kEndOfLineZeros) return false;
            input_.skip(zeros + 1);

            const int whites = zeros >= kExit ? zeros - kExit : zeros, blacks = zeros < kAllWhite;
            if (position_ + whites + blacks > columns_) return false;
            if (whites > 0) paint(false, whites);
            if (blacks > 0) paint(true, blacks);
            if (zeros >= kExit) {
                paint(input_.take(1), 0);
                inUncompressedMode_ = false;
                return true;
            }
        }
    }

    void paint(bool black, int pixels) {
        if (black != current_.endsBlack()) current_.changeAt(position_);
        position_ += pixels;
    }

    Bytes finishRow() {
        current_.seal();
        std::memset(row_.data(), params_.blackIs1 ? 0x00 : 0xFF, row_.size());
        for (int i = 0; i < current_.size(); i += 2)
            flipBits(row_.data(), current_[i], std::min(current_[i + 1], columns_));
        row_.back() &= 0xFF00 >> columns_ % 8;

        std::swap(current_, reference_);
        ++rowsDone_;
        return {row_.data(), size_t(columns_ + 7) / 8};
    }

    const CCFParams params_;
    const int32_t columns_;
    BitReader input_;
    Line current_, reference_;
    Vector<uint8_t> row_;
    int64_t rowsDone_ = 0;
    int32_t position_ = 0;
    bool inUncompressedMode_ = false;
};

}  // namespace

KSStm CCFStmRdOpen(KSStm source, OvoObj decodeParms) { return newStream<FaxDecoder>(source, readParams(decodeParms)); }

}  // namespace vern::objects
