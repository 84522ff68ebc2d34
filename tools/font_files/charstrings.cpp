/*
 * Translates between Type 1 charstrings and glyph outlines. Reader runs one charstring and
 * collects contours and stems in absolute coordinates; Writer takes one such glyph per master and
 * produces a single charstring whose varying operands are blended. The first master sets the loops
 * and the operators, so the others need the same stems, contours and kinds of segment in the same
 * order. What Writer emits works only alongside the subroutines from blendSubroutines, which it
 * calls by number.
 */
#include "tools/font_files/charstrings.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vern::tools {
namespace {

// An operator of two bytes is kept as one number with the escape in the high byte: 12 and 1 become
// 12 * 256 + 1 = 3073.
enum Operator {
    kHStem = 1,
    kVStem = 3,
    kVMoveTo = 4,
    kRLineTo = 5,
    kHLineTo = 6,
    kVLineTo = 7,
    kRRCurveTo = 8,
    kClosePath = 9,
    kCallSubr = 10,
    kReturn = 11,
    kEscape = 12,
    kHsbw = 13,
    kEndChar = 14,
    kRMoveTo = 21,
    kHMoveTo = 22,
    kVHCurveTo = 30,
    kHVCurveTo = 31,
    kVStem3 = kEscape << 8 | 1,
    kHStem3 = kEscape << 8 | 2,
    kCallOtherSubr = kEscape << 8 | 16,
    kPop = kEscape << 8 | 17,
};

// A number takes one byte, two or five.
constexpr int kFirstNumberByte = 32, kZeroByte = 139, kPositiveByte = 247, kNegativeByte = 251, kLongByte = 255;
// The largest sizes that fit: 246 - 139 = 107 in one byte, and 3 * 256 + 255 + 108 = 1131 in two.
constexpr int kMaxOneByte = 107, kMaxTwoBytes = 1131;

// The format reserves the subroutines up to this one, which announces new hints.
constexpr int kHintReplacementSubr = 4;

class Reader {
public:
    explicit Reader(std::string_view code) : code_(code) {}

    // Leaves the reader spent, as the glyph is moved out. Numbers pile up until an operator uses
    // them, then all are dropped. Code that ends without an endchar throws from `next`.
    Glyph read(std::string_view name) && {
        glyph_.name = name;
        for (int byte = next(); byte != kEndChar; byte = next()) {
            if (byte >= kFirstNumberByte) {
                operands_.push_back(number(byte));
            } else {
                run(byte == kEscape ? kEscape << 8 | next() : byte);
                operands_.clear();
            }
        }
        // Writer pairs the stems of different masters by index, so they need a common order,
        // whatever order the hints came in.
        for (std::vector<Stem>& stems : glyph_.stems) std::ranges::sort(stems, {}, &Stem::low);
        return std::move(glyph_);
    }

private:
    int next() { return uint8_t(code_.at(position_++)); }
    double at(size_t index) const { return operands_.at(index); }

    int number(int first) {
        if (first < kPositiveByte) return first - kZeroByte;
        // The two-byte forms take over where one byte ends: 247, 0 is 108 and 250, 255 is 1131,
        // while 251, 0 is -108.
        if (first < kNegativeByte) return (first - kPositiveByte) * 256 + next() + kMaxOneByte + 1;
        if (first < kLongByte) return -((first - kNegativeByte) * 256 + next() + kMaxOneByte + 1);
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | next();
        return int32_t(bits);
    }

    void run(int op) {
        switch (op) {
        case kHsbw:
            // The pen starts at the left side bearing, which is also the origin that stem hints
            // are measured from.
            pen_ = origin_ = {at(0), 0};
            glyph_.advance = at(1);
            return;
        case kHStem:
        case kHStem3: return addStems(kY);
        case kVStem:
        case kVStem3: return addStems(kX);
        case kRMoveTo: return move({at(0), at(1)});
        case kHMoveTo: return move({at(0), 0});
        case kVMoveTo: return move({0, at(0)});
        case kRLineTo: return line({at(0), at(1)});
        case kHLineTo: return line({at(0), 0});
        case kVLineTo: return line({0, at(0)});
        case kRRCurveTo: return curve({at(0), at(1)}, {at(2), at(3)}, {at(4), at(5)});
        case kVHCurveTo: return curve({0, at(0)}, {at(1), at(2)}, {at(3), 0});
        case kHVCurveTo: return curve({at(0), 0}, {at(1), at(2)}, {0, at(3)});
        case kClosePath: return close();
        case kCallSubr:
            // A change of hints is skipped, because the stems of all hint sets are gathered into
            // one.
            if (operands_.size() == 1 && at(0) == kHintReplacementSubr) return;
        }
        // Also reached from a call to another subroutine. Stopping is better than going on with an
        // outline that lacks a piece.
        throw std::runtime_error(glyph_.name + " uses the charstring operator " + std::to_string(op));
    }

    // All the hints become one set, in which none may overlap: the first to claim a place keeps it.
    void addStems(Axis axis) {
        std::vector<Stem>& stems = glyph_.stems[axis];
        // The three-stem operators just bring three pairs instead of one. An odd operand at the
        // end throws.
        for (size_t i = 0; i < operands_.size(); i += 2) {
            const double edge = origin_[axis] + at(i), other = edge + at(i + 1);
            // A width may be negative: an edge at 50 with a width of -20 makes a stem from 30 to
            // 50.
            const Stem stem{std::min(edge, other), std::max(edge, other)};
            // Touching counts as overlapping, so after 0 to 20 a stem from 20 to 40 is dropped.
            const auto overlaps = [&](const Stem& kept) { return kept.low <= stem.high && stem.low <= kept.high; };
            if (std::ranges::none_of(stems, overlaps)) stems.push_back(stem);
        }
    }

    void move(Point step) { pen_ = pen_ + step; }

    void line(Point step) {
        if (step != Point{}) contour_.push_back(Segment::line(pen_, pen_ + step));
        move(step);
    }

    void curve(Point a, Point b, Point c) {
        contour_.push_back({{pen_, pen_ + a, pen_ + a + b, pen_ + a + b + c}});
        move(a + b + c);
    }

    void close() {
        if (contour_.empty()) return;
        // The closing line is made explicit, but the pen stays put, because in Type 1 the next
        // move starts from the point before closepath.
        if (pen_ != contour_.front().start()) contour_.push_back(Segment::line(pen_, contour_.front().start()));
        glyph_.contours.push_back(std::move(contour_));
        contour_.clear();
    }

    std::string_view code_;
    size_t position_ = 0;
    std::vector<double> operands_;
    Point origin_, pen_;
    Contour contour_;
    Glyph glyph_;
};

using Value = PerMaster<int>;

Value minus(Value a, const Value& b) {
    for (size_t m = 0; m < kMasterCount; ++m) a[m] -= b[m];
    return a;
}

bool varies(const Value& value) { return std::ranges::min(value) != std::ranges::max(value); }

std::string number(int value) {
    const int size = std::abs(value), excess = size - kMaxOneByte - 1;
    // 300 has an excess of 192 and becomes 247, 192; -300 becomes 251, 192. Beyond 1131 either
    // way, the long form stores four bytes, highest first.
    if (size <= kMaxOneByte) return {char(value + kZeroByte)};
    if (size <= kMaxTwoBytes) return {char((value > 0 ? kPositiveByte : kNegativeByte) + excess / 256), char(excess)};
    return {char(kLongByte), char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string code(Operator op) { return op >> 8 ? std::string{char(kEscape), char(op)} : std::string{char(op)}; }

// The values in the first master, then how the other masters differ, and the call that blends them.
std::string blend(const std::vector<Value>& values) {
    std::string text;
    for (const Value& value : values) text += number(value[0]);
    for (const Value& value : values) {
        for (size_t m = 1; m < kMasterCount; ++m) text += number(value[m] - value[0]);
    }
    // The subroutine number encodes how many values are blended: one value calls 5, two call 6.
    return text + number(kHintReplacementSubr + int(values.size())) + code(kCallSubr);
}

std::string command(const std::vector<Value>& operands, Operator op) {
    std::string text;
    for (auto first = operands.begin(); first != operands.end();) {
        const auto limit = first + std::min<ptrdiff_t>(kMaxBlendedValues, operands.end() - first);
        // Neighbouring values that vary share one call, up to the limit, and a value equal in all
        // masters is written plainly. The results land on the stack in operand order, so the
        // operator sees no difference.
        const auto last = std::find_if_not(first, limit, varies);
        text += first == last ? number(first->front()) : blend({first, last});
        first = std::max(last, first + 1);
    }
    return text + code(op);
}

class Writer {
public:
    explicit Writer(const PerMaster<Glyph>& masters) : masters_(masters) {}

    std::string write() && {
        // The side bearing is written as 0, so the stems and the first move can use absolute
        // positions.
        text_ = command({Value{}, rounded([](const Glyph& glyph) { return glyph.advance; })}, kHsbw);
        writeStems(kY, kHStem);
        writeStems(kX, kVStem);
        for (size_t contour = 0; contour < masters_[0].contours.size(); ++contour) writeContour(contour);
        return text_ + code(kEndChar);
    }

private:
    template <class Measure>
    Value rounded(Measure measure) const {
        Value value;
        for (size_t m = 0; m < kMasterCount; ++m) value[m] = int(std::lround(measure(masters_[m])));
        return value;
    }

    void writeStems(Axis axis, Operator op) {
        for (size_t i = 0; i < masters_[0].stems[axis].size(); ++i) {
            const Value low = rounded([&](const Glyph& glyph) { return glyph.stems[axis][i].low; });
            const Value high = rounded([&](const Glyph& glyph) { return glyph.stems[axis][i].high; });
            // The width is the difference of the rounded edges, which keeps both edges exact: 10.4
            // and 30.6 give 10 and 21, not 10 and 20.
            text_ += command({low, minus(high, low)}, op);
        }
    }

    void writeContour(size_t index) {
        const Contour& contour = masters_[0].contours[index];
        // The step runs from wherever the previous contour left the pen, so contours have to be
        // written in order.
        text_ += command(stepsTo(index, 0, {0}), kRMoveTo);
        for (size_t i = 0; i < contour.size(); ++i) {
            if (!contour[i].isLine()) {
                text_ += command(stepsTo(index, i, {1, 2, 3}), kRRCurveTo);
            } else if (i + 1 < contour.size()) {
                text_ += command(stepsTo(index, i, {3}), kRLineTo);
            }
        }
        text_ += code(kClosePath);
    }

    // Takes the pen through some points of a segment. Positions are rounded, not steps, so that errors do not add up.
    std::vector<Value> stepsTo(size_t contour, size_t segment, std::initializer_list<size_t> points) {
        std::vector<Value> steps;
        for (const size_t point : points) {
            for (const Axis axis : {kX, kY}) {
                // Positions of 10.4, 20.8 and 31.2 round to 10, 21 and 31, so the steps are 10, 11
                // and 10.
                const Value position =
                    rounded([&](const Glyph& glyph) { return glyph.contours[contour][segment].points[point][axis]; });
                steps.push_back(minus(position, pen_[axis]));
                pen_[axis] = position;
            }
        }
        return steps;
    }

    const PerMaster<Glyph>& masters_;
    std::array<Value, 2> pen_{};
    std::string text_;
};

}  // namespace

Glyph readCharString(std::string_view name, std::string_view code) { return Reader(code).read(name); }

std::string blendedCharString(const PerMaster<Glyph>& masters) { return Writer(masters).write(); }

std::vector<std::string> blendSubroutines() {
    // Fills the numbers 0 to 4 with bare returns, so that the first blending subroutine lands at
    // 5, where `blend` looks for it.
    std::vector<std::string> subroutines(kHintReplacementSubr + 1, code(kReturn));
    for (int count = 1; count <= kMaxBlendedValues; ++count) {
        std::string text =
            number(count * kMasterCount) + number(kFirstBlendOtherSubr + count - 1) + code(kCallOtherSubr);
        // Each pop brings one result back to the stack: for two values, twice kMasterCount
        // arguments go in and two numbers come out.
        for (int i = 0; i < count; ++i) text += code(kPop);
        subroutines.push_back(text + code(kReturn));
    }
    return subroutines;
}

}  // namespace vern::tools
