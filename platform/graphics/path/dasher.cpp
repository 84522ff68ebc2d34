#include "platform/graphics/path/dasher.h"

#include <algorithm>
#include <utility>

namespace vern::graphics {
namespace {

using Vertex = Polylines::Vertex;

// A dash of no length still has a direction, which a square cap shows. It is made this long, in pixels.
constexpr double kDotLength = 1.0 / 1024;

// Dashes more than this to the pixel, along the part of the path that shows, are too fine to see one by one. A few
// more are always allowed, for the dots of a path that shows only a point or two.
constexpr double kMostDashesPerPixel = 2;
constexpr double kFewDashes = 64;

// The part [enter, leave] of a line, as fractions of it.
struct Fractions {
    double enter = 0, leave = 1;

    void keepWithin(double start, double change, double low, double high) {
        if (change == 0) {
            if (start < low || start > high) leave = -1;
            return;
        }
        const double atLow = (low - start) / change, atHigh = (high - start) / change;
        enter = std::max(enter, std::min(atLow, atHigh));
        leave = std::min(leave, std::max(atLow, atHigh));
    }
};

class Dasher {
public:
    Dasher(const DashPattern& pattern, const Matrix& deviceToUser, const Extent& view, size_t limit, Polylines& out)
        : pattern_(pattern), deviceToUser_(deviceToUser), view_(view), limit_(limit), out_(out) {
        for (int i = 0; i < pattern.count; ++i) period_ += toDouble(pattern.lengths[i]);
    }

    bool overflowed() const {
        const double seen = kFewDashes + kMostDashesPerPixel * visibleLength_;
        return static_cast<double>(out_.chains().size()) > std::min(static_cast<double>(limit_), seen);
    }

    void cutChain(std::span<const Vertex> chain, bool closed) {
        index_ = 0;
        remaining_ = toDouble(pattern_.lengths[0]);
        const double phase = std::fmod(toDouble(pattern_.phase), period_);
        skip(phase < 0 ? phase + period_ : phase);

        const auto elsewhere = [&](const Vertex& vertex) { return vertex.at != chain[0].at; };
        if (std::none_of(chain.begin(), chain.end(), elsewhere)) {
            if (isInk()) addDot(chain[0].at, {});
            return;
        }
        forEachLine(chain, closed, [&](const Vertex& from, const Vertex& to) { cutLine(from.at, to); });
    }

private:
    bool isInk() const { return index_ % 2 == 0; }

    void nextLength() {
        index_ = (index_ + 1) % pattern_.count;
        remaining_ = toDouble(pattern_.lengths[index_]);
        penDown_ = false;
    }

    // Moves through the pattern without drawing.
    void skip(double distance) {
        penDown_ = false;
        distance = std::fmod(distance, period_);
        while (distance > 0 && distance >= remaining_) {
            distance -= remaining_;
            nextLength();
        }
        remaining_ -= distance;
    }

    void addDot(Point at, Point direction) {
        out_.begin();
        out_.add(at);
        out_.add(at + direction * kDotLength);
    }

    void cutLine(Point from, const Vertex& to) {
        const Point change = to.at - from;
        const double length = deviceToUser_.applyLinear(change).length();
        if (!(length > 0 && std::isfinite(length))) return;

        Fractions shown;
        shown.keepWithin(from.x, change.x, view_.left, view_.right);
        shown.keepWithin(from.y, change.y, view_.top, view_.bottom);
        if (shown.enter >= shown.leave) return skip(length);

        if (shown.enter > 0) skip(length * shown.enter);
        visibleLength_ += change.length() * (shown.leave - shown.enter);
        const Vertex end = shown.leave < 1 ? Vertex{from + change * shown.leave, false} : to;
        walk(from + change * shown.enter, end, length * (shown.leave - shown.enter));
        if (shown.leave < 1) skip(length * (1 - shown.leave));
    }

    // Follows the pattern along a line that is `length` long in user space.
    void walk(Point from, const Vertex& to, double length) {
        const Point change = to.at - from;
        if (change == Point{}) return;
        for (double done = 0; !overflowed(); nextLength()) {
            const bool reachesEnd = remaining_ > length - done;
            const double step = reachesEnd ? length - done : remaining_;
            const Point start = from + change * (done / length);
            done += step;
            if (isInk() && pattern_.lengths[index_] == 0) {
                addDot(start, change * (1 / change.length()));
            } else if (isInk() && step > 0) {
                if (!std::exchange(penDown_, true)) {
                    out_.begin();
                    out_.add(start);
                }
                out_.add(reachesEnd ? to.at : from + change * (done / length), to.smooth);
            }
            if (reachesEnd) {
                remaining_ -= step;
                return;
            }
        }
    }

    const DashPattern& pattern_;
    const Matrix deviceToUser_;
    const Extent view_;
    const size_t limit_;
    Polylines& out_;
    double period_ = 0;
    double visibleLength_ = 0;  // in pixels, of the lines so far
    int index_ = 0;
    double remaining_ = 0;  // of the length at index_
    bool penDown_ = false;  // the last chain of out_ is a dash that goes on
};

}  // namespace

double DashPattern::inkShare() const {
    double ink = 0, period = 0;
    for (int i = 0; i < count; ++i) {
        period += toDouble(lengths[i]);
        if (i % 2 == 0) ink += toDouble(lengths[i]);
    }
    return period > 0 ? ink / period : 1;
}

DashPattern DashPattern::make(Fixed phase, std::span<const Fixed> lengths) {
    lengths = lengths.first(std::min<size_t>(lengths.size(), kGFMaxDashes));
    const bool anyNegative = std::any_of(lengths.begin(), lengths.end(), [](Fixed length) { return length < 0; });
    const bool anyPositive = std::any_of(lengths.begin(), lengths.end(), [](Fixed length) { return length > 0; });
    if (anyNegative || !anyPositive) return {};

    DashPattern pattern{.phase = phase};
    do {
        for (Fixed length : lengths) pattern.lengths[pattern.count++] = length;
    } while (pattern.count % 2 != 0);
    return pattern;
}

bool cutIntoDashes(const Polylines& lines, const DashPattern& pattern, const Matrix& userToDevice, const Extent& view,
                   size_t limit, Polylines& out) {
    if (!std::isnormal(userToDevice.determinant())) return false;
    out.clear();
    Dasher dasher(pattern, userToDevice.inverse(), view, limit, out);
    for (const Polylines::Chain& chain : lines.chains()) dasher.cutChain(lines.vertices(chain), chain.closed);
    return !dasher.overflowed();
}

}  // namespace vern::graphics
