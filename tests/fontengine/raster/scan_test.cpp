/*
 * Checks the two scanners that turn outlines into runs of pixels, the flattening of curves into
 * lines, and the merging and painting of runs. Shapes are polygons in floating-point pixels; scan
 * feeds them to either scanner. Slow but simple geometry (windingAt, touches) decides what the ink
 * ought to be, and checkRandomShapes compares it with the scanners' pixels over hundreds of
 * tangled shapes. Small cases with drawn pictures cover thin parts, gaps and ties.
 */
#include <cmath>
#include <random>

#include "fontengine/raster/scan/glyph_scanner.h"
#include "fontengine/raster/scan/outline_scanner.h"
#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

// Coordinates are in pixels, with y pointing up; scan converts them to Fixed.
struct Vertex {
    double x, y;
};
using Polygon = std::vector<Vertex>;
using Shape = std::vector<Polygon>;

template <class Scanner>
RunArray scan(Scanner& scanner, const Shape& shape) {
    // The calls must come in this order: begin, the polygons, end, then toRuns. The edge from the
    // last vertex back to the first is never sent, so the scanner has to close each polygon
    // itself. A polygon needs at least one vertex.
    scanner.begin();
    for (const Polygon& polygon : shape) {
        scanner.moveTo({doubleToFixed(polygon[0].x), doubleToFixed(polygon[0].y)});
        for (size_t i = 1; i < polygon.size(); ++i)
            scanner.lineTo({doubleToFixed(polygon[i].x), doubleToFixed(polygon[i].y)});
    }
    scanner.end();
    RunArray runs;
    scanner.toRuns(runs);
    return runs;
}

RunArray scanGlyph(const Shape& shape, const ScanSettings& settings = {}) {
    GlyphScanner scanner;
    scanner.configure(settings);
    return scan(scanner, shape);
}

RunArray scanOutline(const Shape& shape) {
    OutlineScanner scanner(kFixedOne);
    return scan(scanner, shape);
}

Polygon box(double left, double bottom, double right, double top) {
    // Counterclockwise, so the winding number inside is 1.
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

template <class Visit>
void forEachEdge(const Shape& shape, Visit visit) {
    // The remainder joins the last vertex to the first, closing the polygon as the scanners do.
    for (const Polygon& polygon : shape)
        for (size_t i = 0; i < polygon.size(); ++i) visit(polygon[i], polygon[(i + 1) % polygon.size()]);
}

// Positive when the point lies to the left of the line.
double sideOf(Vertex a, Vertex b, Vertex p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

int windingAt(const Shape& shape, Vertex p) {
    // Counts edges crossed by a ray to the right: up adds one and down takes one away. An edge
    // owns its lower end but not its upper, so a ray through a vertex is not counted twice, and
    // level edges never count.
    int winding = 0;
    forEachEdge(shape, [&](Vertex a, Vertex b) {
        if (a.y <= p.y && b.y > p.y && sideOf(a, b, p) > 0) ++winding;
        if (b.y <= p.y && a.y > p.y && sideOf(a, b, p) < 0) --winding;
    });
    return winding;
}

// Whether an edge passes through the inside of the pixel.
bool touches(const Shape& shape, double x, double y) {
    bool touched = false;
    forEachEdge(shape, [&](Vertex a, Vertex b) {
        if (std::max(a.x, b.x) <= x || std::min(a.x, b.x) >= x + 1 || std::max(a.y, b.y) <= y ||
            std::min(a.y, b.y) >= y + 1)
            return;
        // The edge's line goes through the inside when corners lie strictly on both sides of it.
        // An edge along the border gives 0 at two corners and one sign at the others, and so does
        // not touch.
        const auto [least, most] = std::minmax(
            {sideOf(a, b, {x, y}), sideOf(a, b, {x + 1, y}), sideOf(a, b, {x, y + 1}), sideOf(a, b, {x + 1, y + 1})});
        touched |= least < 0 && most > 0;
    });
    return touched;
}

// Calls `check(shape, isInk, x, y)` for every pixel of many tangled shapes. On the coarser of their
// two grids, corners and edges often lie on pixel boundaries and centres.
template <class Scan, class Check>
void checkRandomShapes(Scan scanShape, Check check) {
    constexpr int kReach = 6;
    // The fixed seed gives the same shapes in every run, so a failing trial number can be
    // repeated.
    std::mt19937 random(1);
    for (int trial = 0; trial < 400 && !testing::Test::HasFailure(); ++trial) {
        // Odd trials use half pixels and even ones 1/1024. With 2 steps the remainder is 0 to 23,
        // which gives -6 to 5.5.
        const unsigned steps = trial % 2 ? 2 : 1024;
        const auto coordinate = [&] { return double(random() % (2 * kReach * steps)) / steps - kReach; };
        Shape shape(1 + random() % 2);
        for (Polygon& polygon : shape)
            for (size_t count = 3 + random() % 5; count > 0; --count) polygon.push_back({coordinate(), coordinate()});

        SCOPED_TRACE(trial);
        const RunArray runs = scanShape(shape);
        GlyphBitmap bitmap;
        ASSERT_EQ(runsToBitmap(runs, runs.bounds(), bitmap), Result::Ok);
        // Goes two pixels beyond the shapes' reach, to catch ink that strays outside them.
        for (int y = -kReach - 2; y < kReach + 2; ++y)
            for (int x = -kReach - 2; x < kReach + 2; ++x) check(shape, isInk(bitmap, x, y), x, y);
    }
}

TEST(OutlineScanner, MarksExactlyThePixelsThatAreInsideOrTouched) {
    checkRandomShapes(scanOutline, [](const Shape& shape, bool ink, int x, int y) {
        // Inside means a winding number other than 0, so parts that overlap stay filled.
        EXPECT_EQ(ink, touches(shape, x, y) || windingAt(shape, {x + 0.5, y + 0.5}) != 0) << x << ' ' << y;
    });
}

TEST(OutlineScanner, RefusesOpenPathsAndPointsBeyondSixteenBits) {
    OutlineScanner scanner(kFixedOne);
    RunArray runs;
    // A line without begin, moveTo or end leaves a path that toRuns must refuse.
    scanner.lineTo({intToFixed(3), intToFixed(3)});
    EXPECT_EQ(resultOf([&] { return scanner.toRuns(runs), Result::Ok; }), Result::BadPathRecord);
    EXPECT_EQ(resultOf([&] { return scanOutline({box(0, 0, 40000, 1)}), Result::Ok; }), Result::ScanBufferFull);
    // The limit is on each coordinate and not on the extent: this box is 60000 pixels wide.
    EXPECT_EQ(scanOutline({box(-30000, -30000, 30000, 30000)}).bounds(), PixelBox({-30000, -30000, 30000, 30000}));
}

TEST(GlyphScanner, MarksEveryInsideCentreAndNothingFarFromTheOutline) {
    checkRandomShapes([](const Shape& shape) { return scanGlyph(shape); },
                      [](const Shape& shape, bool ink, int x, int y) {
                          // A centre that lies on an edge may go either way.
                          int inside = 0;
                          // Tries four points close around the centre and counts those inside,
                          // here by odd winding numbers, unlike the test of the outline scanner.
                          for (double dx : {-0.002, 0.002})
                              for (double dy : {-0.001, 0.001})
                                  inside += windingAt(shape, {x + 0.5 + dx, y + 0.5 + dy}) % 2 != 0;
                          // Moving the pixel slightly both ways makes edges that run along its
                          // border count as near.
                          const bool nearEdge =
                              touches(shape, x - 0.001, y - 0.001) || touches(shape, x + 0.001, y + 0.001);
                          // With all four points inside, the pixel must be ink. With none inside
                          // and no edge near, it must be white. Between these, both are allowed.
                          EXPECT_TRUE(ink ? inside > 0 || nearEdge : inside < 4) << x << ' ' << y;
                      });
}

TEST(GlyphScanner, KeepsThinPartsFromDroppingOut) {
    // The first bar misses the centres at 0.5 and is kept all the same. The crossbar from 1.6 to
    // 1.9 misses the centre rows 1.5 and 2.5 but joins two stems, so it stays; the lone bar from
    // 0.6 to 1.4 also lies between centre rows and leaves nothing. A path of two points gives no
    // ink, while an upright one of three without area does. From 0.5 to 2.5 a box gets two rows,
    // not three, as just one of its ends counts.
    const std::pair<Shape, const char*> cases[] = {
        {{box(0.55, 0, 0.95, 3)}, "#/#/#"},
        {{{{0, 0}, {1, 0}, {1, 1.6}, {4, 1.6}, {4, 0}, {5, 0}, {5, 4}, {4, 4}, {4, 1.9}, {1, 1.9}, {1, 4}, {0, 4}}},
         "#...#/#...#/#####/#...#"},
        {{{{0, 0}, {1, 0}, {1, 1.6}, {4, 1.6}, {4, 1.9}, {0, 1.9}}}, "####/#..."},
        {{{{0, 0.3}, {8, 2.3}, {8, 2.6}, {0, 0.6}}}, "......##/..####../##......"},
        {{box(0, 0.6, 5, 1.4)}, ""},
        {{{{0, 0}, {3, 3}}, box(5, 0, 6, 1)}, "#"},
        {{{{0, 0}, {0, 2}, {0, 2}}}, "#/#"},
        {{box(0, 0.5, 1, 2.5)}, "#/#"},
    };
    for (const auto& [shape, picture] : cases) EXPECT_EQ(pictureOf(scanGlyph(shape)), picture);
}

// Takes away the ink that hangs together with a pixel, if only at corners.
void erasePiece(GlyphBitmap& bitmap, int32_t x, int32_t y) {
    // Stops the recursion at white pixels and, as the neighbours of edge pixels are tried too,
    // beyond the box.
    if (!isInk(bitmap, x, y)) return;
    const int32_t column = x - bitmap.box.xMin;
    // Rows start at yMin and the leftmost pixel is the highest bit: column 10 is 0x20 in the
    // second byte. The bit must go before the neighbours are visited, or two pixels would call
    // each other forever.
    bitmap.bits[(y - bitmap.box.yMin) * bitmap.rowBytes() + column / 8] ^= 0x80 >> column % 8;
    // Counts through the offsets -1 to 1 in both directions; the pixel itself is among them but
    // already white.
    for (int i = 0; i < 9; ++i) erasePiece(bitmap, x + i % 3 - 1, y + i / 3 - 1);
}

TEST(GlyphScanner, LeavesRealLettersInOnePiece) {
    for (const char* name :
         {"NimbusRoman-Italic", "NimbusSans-Regular", "NimbusSans-Bold", "NimbusMonoPS-Regular", "Z003-MediumItalic"}) {
        const LoadedFont font = test::loadFont(test::readUrwFont(name));
        for (int size = 6; size <= 24; ++size) {
            SizedFont sized(font, upright(size));
            // These letters are single pieces, so i and j with their dots are left out. Erasing
            // from the first ink of the bottom row must therefore leave nothing.
            for (char letter : std::string_view("abcegkmoswxzGMQSW")) {
                GlyphBitmap rest = sized.bitmap({&letter, 1});
                int32_t x = rest.box.xMin;
                while (x < rest.box.xLimit && !isInk(rest, x, rest.box.yMin)) ++x;
                erasePiece(rest, x, rest.box.yMin);
                EXPECT_EQ(pictureOf(rest).find('#'), std::string::npos) << name << ' ' << size << ' ' << letter;
            }
        }
    }
}

TEST(GlyphScanner, SeparatesPartsThatTheOutlineKeepsApart) {
    // The matrix is the identity, so distances in the character equal those in pixels.
    const ScanSettings separating{.separates = true, .toCharacter = {kFixedOne, 0, 0, kFixedOne}};
    const struct {
        Shape shape;
        const char *touching, *separated;
    } cases[] = {
        // End to end: the lower of two equally dispensable pixels goes.
        {{box(0, 0, 1, 2.9), box(0, 3.1, 1, 5)}, "#/#/#/#/#", "#/#/./#/#"},
        // An arm gives way to the stem that it nearly meets.
        {{box(0, 1, 2.9, 2), box(3.1, 0, 4, 3)}, "...#/####/...#", "...#/##.#/...#"},
        // The end of a diagonal steps aside, which is better than losing a pixel.
        {{{{1, 0}, {2, 0}, {1, 1.4}, {1, 3}, {0, 3}, {0, 1.4}}, box(2, 1, 3, 3)}, "#.#/#.#/.#.", "#.#/#.#/#.."},
        // A part that is a single pixel stays.
        {{box(0, 0, 0.9, 1), box(1.1, 0, 2, 1)}, "##", "##"},
    };
    // Scans each shape twice, to show that the parts do touch, or nearly so, until separation is
    // asked for.
    for (const auto& each : cases) {
        EXPECT_EQ(pictureOf(scanGlyph(each.shape)), each.touching);
        EXPECT_EQ(pictureOf(scanGlyph(each.shape, separating)), each.separated);
    }
}

TEST(Flattening, StaysWithinTheFlatnessAndWastesNoLines) {
    struct Lines final : PolygonSink {
        Lines() : PolygonSink(flatnessAt(0)) {}
        void begin() override {}
        void moveTo(FixedPoint) override {}
        // curveTo of the base class breaks a curve into lines and sends them here; the start of
        // the curve is not among them.
        void lineTo(FixedPoint to) override { ends.push_back({fixedToDouble(to.h), fixedToDouble(to.v)}); }
        void closePath() override {}
        Polygon ends;
    };
    const auto at = [](double x, double y) { return FixedPoint{doubleToFixed(x), doubleToFixed(y)}; };

    Lines straight;
    straight.curveTo(at(0, 0), at(10, 5), at(20, 10), at(30, 15));
    EXPECT_EQ(straight.ends.size(), 1u);

    for (double radius : {5, 100, 900}) {
        Lines arc;
        Vertex from{radius, 0};
        arc.curveTo(at(radius, 0), at(radius, 0.5523 * radius), at(0.5523 * radius, radius), at(0, radius));
        for (Vertex to : arc.ends) {
            // The middle of a chord is where it strays furthest from the arc, so its distance from
            // the centre shows the error.
            EXPECT_NEAR(std::hypot(from.x + to.x, from.y + to.y) / 2, radius, 0.3);
            from = to;
        }
        EXPECT_EQ(from.x, 0);
        // The sag of a chord grows with the radius and with the square of its angle, so the lines
        // needed grow with the square root of the radius: at most 8 for 5, and 120 for 900.
        EXPECT_LE(arc.ends.size(), 4 * std::sqrt(radius));
    }
}

TEST(Flattening, RoundsMirrorImagesAlike) {
    struct Lines final : PolygonSink {
        explicit Lines(Flips flips) : PolygonSink(flatnessAt(0)) {
            // Must be set before curveTo, whose lines come back to lineTo, where the flips are
            // undone.
            flips_ = flips;
            const auto at = [flips](Wide x, Wide y) { return flips({x, y}).narrowed(); };
            curveTo(at(1234, 777), at(300001, 9999), at(700003, 250001), at(711111, 999999));
        }
        void begin() override {}
        void moveTo(FixedPoint) override {}
        void lineTo(FixedPoint to) override { ends.push_back(flips_.undo(Point::of(to))); }
        void closePath() override {}
        std::vector<Point> ends;
    };
    // Compares exact values: a curve flipped, flattened and flipped back must equal the one never
    // flipped, or mirrored strokes would round differently.
    for (Flips flips : {Flips{.negateY = true}, Flips{.negateX = true, .exchange = true}})
        EXPECT_EQ(Lines(flips).ends, Lines({}).ends);
}

TEST(Runs, MergeAndPaintAcrossAnyWindow) {
    RunArray base, accent, both;
    base.add(0, {3, 11});
    base.add(2, {0, 2});
    base.add(2, {14, 16});
    accent.add(7, {0, 3});
    accent.add(9, {1, 2});
    // Moves the accent by 2 across and -5 up, so its rows 7 and 9 land on 2 and 4. In row 2 its
    // run 0 to 3 becomes 2 to 5, which meets the base's 0 to 2 and joins it as 0 to 5.
    both.merge(base, accent, 2, -5);
    EXPECT_EQ(pictureOf(both), "...#............/................/#####.........##/................/...########.....");
    EXPECT_EQ(both.row(2).size(), 2u);

    GlyphBitmap strip;
    // The window is 11 pixels wide, so a row takes two bytes, lowest row first. Row 0 has ink in
    // columns 4 to 10, the seven bits of 0xFE. In row 2 column 4 gives 0x80 and column 14, the
    // eleventh, 0x20 in the second byte; column 15 is cut off.
    ASSERT_EQ(runsToBitmap(both, {4, 0, 15, 3}, strip), Result::Ok);
    EXPECT_EQ(strip.bits, Vector<uint8_t>({0xFE, 0, 0, 0, 0x80, 0x20}));
}

}  // namespace
}  // namespace vern::fontengine
