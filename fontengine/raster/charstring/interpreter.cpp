#include "fontengine/raster/charstring/interpreter.h"

#include "fontengine/raster/charstring/calculator.h"
#include "fontengine/raster/charstring/pen.h"
#include "fontengine/raster/hints/hinter.h"

namespace vern::fontengine {
namespace {

constexpr int kMaxSubrDepth = 11;

// Subroutines that call each other many times over can run for ever, near enough. Real glyphs
// need a few hundred operators; every segment takes one, so this bounds the outline too.
constexpr int kOperatorBudget = 1 << 15;
constexpr int kCounterControlCost = kOperatorBudget / 8;
// One call gives counter control no more than the stack can hold beside the count and the othersubr's number.
constexpr int32_t kMaxCounterOperands = 22;

// What follows an operator.
enum class Flow { Continue, Restart, Stop };

// Reads a program and the subroutines that it calls, and does its arithmetic.
class Reader {
public:
    Reader(const LoadedFont& font, ProgramMemory& memory)
        : calculator(stack, memory, font.desc().lenBuildCharArray), font_(font) {}

    void start(CharString program) {
        if (program.empty()) fail(Result::NoCharString);
        rest_ = program;
        depth_ = 0;
        stack.clear();
        calculator.forgetResults();
    }

    uint8_t nextByte() {
        require(!rest_.empty());
        const uint8_t byte = rest_.front();
        rest_ = rest_.subspan(1);
        return byte;
    }

    // Pushes numbers and follows calls. It answers Return only when the program itself returns.
    Operator nextOperator() {
        constexpr uint8_t kFirstNumber = 32;
        for (;;) {
            const uint8_t byte = nextByte();
            if (byte >= kFirstNumber) {
                pushNumber(byte);
                continue;
            }
            spend(1);
            const auto op = static_cast<Operator>(byte);
            if (op == Operator::CallSubr)
                call(stack.popInteger() + font_.desc().subroutineNumberBias);
            else if (op == Operator::Return && depth_ > 0)
                rest_ = callers_[--depth_];
            else
                return op;
        }
    }

    void spend(int operators) { require((budget_ -= operators) >= 0); }

    OperandStack stack;
    Calculator calculator;

private:
    void pushNumber(int first) {
        if (first <= 246) return stack.push(widen(first - 139));
        if (first <= 250) return stack.push(widen((first - 247) * 256 + nextByte() + 108));
        if (first <= 254) return stack.push(widen(-(first - 251) * 256 - nextByte() - 108));
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | nextByte();
        stack.pushInteger(static_cast<int32_t>(bits));
    }

    void call(int32_t index) {
        require(index >= 0 && index < font_.subrCount() && depth_ < kMaxSubrDepth);
        callers_[depth_++] = rest_;
        rest_ = font_.subr(index);
        if (rest_.empty()) fail(Result::NoCharString);
    }

    const LoadedFont& font_;
    CharString rest_;
    std::array<CharString, kMaxSubrDepth> callers_;
    int depth_ = 0;
    int budget_ = kOperatorBudget;
};

class NoOutput final : public PathSink {
    void begin() override {}
    void moveTo(FixedPoint) override {}
    void lineTo(FixedPoint) override {}
    void curveTo(FixedPoint, FixedPoint, FixedPoint, FixedPoint) override {}
    void closePath() override {}
};

enum class Goal { Outline, Metrics, DesignConversion };

class Interpreter {
public:
    Interpreter(Goal goal, const LoadedFont& font, RasterFont& prepared, Hinting hinting, Hinter& hinter,
                GlyphMetrics& metrics, PathSink& sink)
        : goal_(goal),
          font_(font),
          prepared_(prepared),
          hinter_(hinter),
          metrics_(metrics),
          reader_(font, prepared.memory),
          pen_(prepared, hinting, hinter, sink) {
        hinter_.startGlyph(prepared, hinting);
    }

    std::optional<Accent> run(CharString program);

private:
    Flow execute(Operator op);
    Flow execute(Escape op);
    Flow callOtherSubr();
    Flow controlCounters(int32_t operandCount, bool apply);
    Flow setWidth(Point sideBearing, Point advance);
    Flow addStem(Axis axis);
    Flow addTripleStem(Axis axis);
    Flow composeAccent();
    Flow endChar();
    void setWeightsAndOrigin();
    void moveBy(Point delta) { pen_.moveTo(pen_.position() + delta); }
    void curveBy(Point first, Point second, Point third);

    Point stemOrigin() const { return sideBearing_ + origin_; }
    static Flow restartUnless(bool going) { return going ? Flow::Continue : Flow::Restart; }

    Goal goal_;
    const LoadedFont& font_;
    RasterFont& prepared_;
    Hinter& hinter_;
    GlyphMetrics& metrics_;
    Reader reader_;
    OperandStack& stack_ = reader_.stack;
    Calculator& calculator_ = reader_.calculator;
    Pen pen_;
    Point sideBearing_, origin_;
    std::optional<Accent> accent_;
};

std::optional<Accent> Interpreter::run(CharString program) {
    for (Flow flow = Flow::Restart; flow != Flow::Stop;) {
        reader_.start(program);
        hinter_.startPass();
        sideBearing_ = origin_ = {};
        pen_.begin();
        pen_.moveTo({});
        do {
            flow = execute(reader_.nextOperator());
        } while (flow == Flow::Continue);
    }
    return accent_;
}

Flow Interpreter::execute(Operator op) {
    switch (op) {
    case Operator::HStem: return addStem(kAxisY);
    case Operator::VStem: return addStem(kAxisX);
    case Operator::HMoveTo: moveBy({stack_.take<1>()[0], 0}); break;
    case Operator::VMoveTo: moveBy({0, stack_.take<1>()[0]}); break;
    case Operator::RMoveTo: {
        const auto [dx, dy] = stack_.take<2>();
        moveBy({dx, dy});
        break;
    }
    case Operator::AbsoluteMoveTo: {
        const auto [x, y] = stack_.take<2>();
        pen_.moveTo({x + sideBearing_.x, y});
        break;
    }
    case Operator::HLineTo: pen_.lineAlong(kAxisX, stack_.take<1>()[0]); break;
    case Operator::VLineTo: pen_.lineAlong(kAxisY, stack_.take<1>()[0]); break;
    case Operator::RLineTo: {
        const auto [dx, dy] = stack_.take<2>();
        pen_.lineTo(pen_.position() + Point{dx, dy});
        break;
    }
    case Operator::RRCurveTo: {
        const auto [dx1, dy1, dx2, dy2, dx3, dy3] = stack_.take<6>();
        curveBy({dx1, dy1}, {dx2, dy2}, {dx3, dy3});
        break;
    }
    case Operator::VHCurveTo: {
        const auto [dy1, dx2, dy2, dx3] = stack_.take<4>();
        curveBy({0, dy1}, {dx2, dy2}, {dx3, 0});
        break;
    }
    case Operator::HVCurveTo: {
        const auto [dx1, dx2, dy2, dy3] = stack_.take<4>();
        curveBy({dx1, 0}, {dx2, dy2}, {0, dy3});
        break;
    }
    case Operator::AbsoluteCurveTo: {
        const auto [x1, y1, x2, y2, x3, y3] = stack_.take<6>();
        pen_.curveTo({x1 + sideBearing_.x, y1}, {x2 + sideBearing_.x, y2}, {x3 + sideBearing_.x, y3});
        break;
    }
    case Operator::ClosePath:
        stack_.clear();
        pen_.closePath();
        break;
    case Operator::HSbw: {
        const auto [bearing, advance] = stack_.take<2>();
        return setWidth({bearing, 0}, {advance, 0});
    }
    case Operator::EndChar: return endChar();
    case Operator::Escape: return execute(static_cast<Escape>(reader_.nextByte()));
    case Operator::Return:
        // A conversion program is a subroutine, and may end like one.
        require(goal_ == Goal::DesignConversion);
        return Flow::Stop;
    default: fail(Result::Failed);
    }
    return Flow::Continue;
}

Flow Interpreter::execute(Escape op) {
    switch (op) {
    case Escape::DotSection: stack_.clear(); break;
    case Escape::HStem3: return addTripleStem(kAxisY);
    case Escape::VStem3: return addTripleStem(kAxisX);
    case Escape::Seac: return composeAccent();
    case Escape::Sbw: {
        const auto [bearingX, bearingY, advanceX, advanceY] = stack_.take<4>();
        return setWidth({bearingX, bearingY}, {advanceX, advanceY});
    }
    case Escape::CallOtherSubr: return callOtherSubr();
    case Escape::SetWeightsAndOrigin: setWeightsAndOrigin(); break;
    case Escape::SetCurrentPoint: {
        const auto [x, y] = stack_.take<2>();
        pen_.setPosition({x, y});
        break;
    }
    default: calculator_.execute(op);
    }
    return Flow::Continue;
}

Flow Interpreter::callOtherSubr() {
    const auto subr = static_cast<OtherSubr>(stack_.popInteger());
    const int32_t operandCount = stack_.popInteger();
    const auto operands = [&](int32_t wanted) {
        require(operandCount == wanted);
        return stack_.popMany(wanted);
    };
    switch (subr) {
    case OtherSubr::FlexStart:
        stack_.popMany(operandCount);
        pen_.startFlex();
        break;
    case OtherSubr::FlexPoint: stack_.popMany(operandCount); break;
    case OtherSubr::FlexEnd: {
        const std::span<const Fixed> heightAndEnd = operands(3);
        pen_.endFlex(heightAndEnd.front());
        calculator_.setResults(heightAndEnd.subspan(1));
        break;
    }
    case OtherSubr::ReplaceHints: calculator_.setResults(operands(1)); return restartUnless(hinter_.replaceHints());
    case OtherSubr::HintSubrNumber:
        // The subroutine that does nothing, as a font is told when hints cannot be replaced.
        operands(1);
        calculator_.setResults(std::array{3 * kFixedOne});
        break;
    case OtherSubr::FitGlobally: operands(0); return restartUnless(hinter_.requestGlobalFit());
    case OtherSubr::CounterArguments: return controlCounters(operandCount, false);
    case OtherSubr::CounterControl: return controlCounters(operandCount, true);
    default: return calculator_.callOtherSubr(subr, operandCount) ? Flow::Continue : Flow::Stop;
    }
    return Flow::Continue;
}

Flow Interpreter::controlCounters(int32_t operandCount, bool apply) {
    require(operandCount > 0 && operandCount <= kMaxCounterOperands);
    hinter_.addCounterArguments(stack_.popMany(operandCount));
    require(stack_.size() == 0);
    if (!apply || !hinter_.hasCounterArguments()) return Flow::Continue;

    reader_.spend(kCounterControlCost);
    if (!hinter_.controlCounters(sideBearing_)) return Flow::Restart;
    pen_.begin();
    pen_.moveTo(pen_.position());
    return Flow::Continue;
}

Flow Interpreter::setWidth(Point sideBearing, Point advance) {
    switch (metrics_.override) {
    case GlyphMetrics::Override::All:
        sideBearing = Point::of(metrics_.sideBearing);
        advance = Point::of(metrics_.advance);
        break;
    case GlyphMetrics::Override::BearingAndAdvanceX: sideBearing.x = Point::of(metrics_.sideBearing).x; [[fallthrough]];
    case GlyphMetrics::Override::AdvanceX: advance.x = Point::of(metrics_.advance).x; break;
    case GlyphMetrics::Override::None: break;
    }
    metrics_.sideBearing = sideBearing.narrowed();
    metrics_.advance = advance.narrowed();
    metrics_.deviceSideBearing = prepared_.transformPoint(metrics_.sideBearing);
    metrics_.deviceAdvance = prepared_.transformPoint(metrics_.advance);
    if (goal_ != Goal::Outline) return Flow::Stop;

    sideBearing_ = sideBearing;
    pen_.moveTo(sideBearing);
    return Flow::Continue;
}

Flow Interpreter::addStem(Axis axis) {
    constexpr Wide kThinnestStem = widen(4);
    const auto [edge, width] = stack_.take<2>();
    if (absolute(width) < kThinnestStem) return Flow::Continue;
    return restartUnless(hinter_.addStem(StemHint::of(axis, stemOrigin()[axis] + edge, width)));
}

Flow Interpreter::addTripleStem(Axis axis) {
    const auto operands = stack_.take<6>();
    const auto stem = [&](int i) {
        return StemHint::of(axis, stemOrigin()[axis] + operands[2 * i], operands[2 * i + 1]);
    };
    return restartUnless(hinter_.addTripleStem({stem(0), stem(1), stem(2)}));
}

Flow Interpreter::composeAccent() {
    const auto [accentBearing, dx, dy, base, accent] = stack_.take<5>();
    const Point offset = sideBearing_ + Point{dx - accentBearing, dy};
    accent_ = {font_.glyphOfStandardCode(pixelAt(base)), font_.glyphOfStandardCode(pixelAt(accent)),
               prepared_.toDevice(offset)};
    return Flow::Stop;
}

Flow Interpreter::endChar() {
    if (hinter_.isCollecting()) {
        hinter_.fitCollectedStems();
        return Flow::Restart;
    }
    pen_.finish();
    return Flow::Stop;
}

void Interpreter::setWeightsAndOrigin() {
    constexpr int kMaxDesignValues = 4;
    require(stack_.size() > 2 && stack_.size() <= 2 + kMaxDesignValues);
    calculator_.setDesign(stack_.popMany(stack_.size() - 2));
    const auto [dx, dy] = stack_.take<2>();
    origin_ = origin_ + Point{dx, dy};
    pen_.moveTo(origin_);
}

void Interpreter::curveBy(Point first, Point second, Point third) {
    const Point control1 = pen_.position() + first, control2 = control1 + second;
    pen_.curveTo(control1, control2, control2 + third);
}

void runWithoutDrawing(Goal goal, const LoadedFont& font, RasterFont& prepared, CharString program,
                       GlyphMetrics& metrics) {
    Hinter hinter;
    NoOutput nowhere;
    Interpreter(goal, font, prepared, Hinting::Off, hinter, metrics, nowhere).run(program);
}

}  // namespace

void measureGlyph(const LoadedFont& font, RasterFont& prepared, CharString program, GlyphMetrics& metrics) {
    runWithoutDrawing(Goal::Metrics, font, prepared, program, metrics);
}

std::optional<Accent> drawGlyph(const LoadedFont& font, RasterFont& prepared, CharString program, Hinting hinting,
                                Hinter& hinter, GlyphMetrics& metrics, PathSink& sink) {
    return Interpreter(Goal::Outline, font, prepared, hinting, hinter, metrics, sink).run(program);
}

bool runDesignProgram(const LoadedFont& font, std::span<const uint8_t> program, DesignRegistry& registry) {
    return resultOf([&] {
               RasterFont sizeless;
               sizeless.memory = {registry, {}, static_cast<uint32_t>(font.desc().initialRandomSeed)};
               GlyphMetrics unused;
               runWithoutDrawing(Goal::DesignConversion, font, sizeless, program, unused);
               registry = sizeless.memory.registry;
               return Result::Ok;
           }) == Result::Ok;
}

}  // namespace vern::fontengine
