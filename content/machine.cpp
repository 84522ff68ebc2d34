/*
 * Runs display lists element by element, on a port if the run draws. A pass sets out from `begin`,
 * which surveys the surroundings, resets the state and saves the port; `run` then walks a list
 * from a position that the caller keeps, so that it can be called again after a stop; and `end`
 * unwinds the states and the port. Each element goes to a handler chosen by the range its operator
 * falls in. Nested content uses the same stack of states, but a NestedRun gives it a frame of its
 * own and puts the outer one back.
 */
#include "content/machine.h"

#include <algorithm>
#include <cmath>

#include <vern/support/strings.h>

#include "content/operators/color.h"
#include "content/operators/paths.h"
#include "content/operators/state.h"
#include "content/operators/xobjects.h"
#include "content/text/text_operators.h"
#include "document/page.h"
#include "objects/access.h"
#include "support/files/errors.h"

namespace vern::content {
namespace {

using namespace graphics;

// Nested runs share the stack with the page, so this bounds their states together.
constexpr size_t kMaxStates = 208;
constexpr int kMaxNesting = 32;
// Forms that each draw the next several times multiply without ever going deep.
constexpr uint32_t kMaxNestedRuns = 1'000'000;

constexpr uint32_t kTicksBetweenCancelChecks = 30;
uint32_t lastCancelCheck = 0;  // by any machine

constexpr size_t kMaxLineShown = 79;

int32_t PDPortMaxDepth(GFPort port) {
    GFDeviceEnum walk;
    if (!GFBeginPortDeviceEnum(port, &walk)) return 0;
    int32_t depth = 0;
    while (const GFDevice* device = GFNextPortDevice(&walk))
        depth = std::max<int32_t>(depth, device->bitmap->bitsPerPixel);
    GFEndPortDeviceEnum(&walk);
    return depth;
}

Environment surveyEnvironment(const Setup& setup) {
    Environment environment{.greekThreshold = intToFixed(PDPrefGetGreekLevel()),
                            .antialiasThreshold = intToFixed(PDPrefGetAntialiasLevel()),
                            .calibratedColor = PDPrefGetCalColor() != 0};
    if (setup.textServer) environment.textServerKind = callHost(setup.textServer->getKind, setup.textServer);
    if (setup.port) {
        environment.portHasPixels = GFGetPortKind(setup.port) == kGFPixelPort;
        environment.portDepth = environment.portHasPixels ? PDPortMaxDepth(setup.port) : 0;
        GFGetDeviceMatrix(setup.port, nullptr, &environment.pageToDevice);
    }
    return environment;
}

// Answers the level to go back to.
int32_t savePort(GFPort port) {
    // Read before the save, so that going back to this level undoes the save itself as well as any
    // left open above it. From level 3, with two more left open, the port stands at 6 and
    // restorePort restores three times.
    const int32_t level = GFGetSaveLevel(port);
    GFGSave(port);
    return level;
}

void restorePort(GFPort port, int32_t level) {
    for (int32_t count = GFGetSaveLevel(port) - level; count > 0; --count) GFGRestore(port);
}

// The line around the stream's position, as far as its buffer holds it.
void copyCurrentLine(const KSStmRec& stream, std::span<char, kMaxLineShown + 1> line) {
    constexpr std::string_view kLineEnds = "\r\n";
    constexpr size_t kMostBefore = 60;
    std::string_view before = asText(stream.consumed());
    before.remove_prefix(before.size() - std::min(before.size(), kMostBefore));
    // Without a line end in these bytes find_last_of answers npos, and npos + 1 wraps to 0, so
    // nothing is removed.
    before.remove_prefix(before.find_last_of(kLineEnds) + 1);
    // 60 bytes before leave room for 19 after, which makes 79 and keeps the last place for the
    // zero.
    const std::string_view after = asText(stream.buffered()).substr(0, kMaxLineShown - before.size());

    size_t length = before.copy(line.data(), before.size());
    length += after.copy(line.data() + length, after.find_first_of(kLineEnds));
    line[length] = '\0';
}

}  // namespace

Machine::Machine(PDDoc document, OvoObj content, OvoObj resourceDict)
    : doc(document),
      file(document->file),
      resources{.owner = content, .dictionary = resourceDict},
      textWorkspace(make<TextWorkspace>()) {
    state_ = states_.emplace_back(make<PDGState>()).get();
}

Machine::~Machine() = default;

// ---- The run

void Machine::begin() {
    environment = surveyEnvironment(setup);
    state() = initialState();
    state().updateRect = setup.updateRect;
    // The clip never reaches beyond the update area, whatever the caller asks for.
    state().clipRect = intersected(setup.updateRect, setup.clipRect);

    frame_.characterCount = 0;
    backgroundPending = setup.eraseFirst;
    imageLeftOut = false;
    xobjectsDrawn = 0;
    updateRects.clear();
    if (setup.port) portLevel_ = savePort(setup.port);
}

void Machine::end() {
    pending.reset();
    textWorkspace->endRun();
    popTo(1);
    // The level is empty unless `begin` saved a port, and is cleared afterwards, so a second `end`
    // restores nothing.
    if (setup.port && portLevel_) restorePort(setup.port, *portLevel_);
    portLevel_.reset();
}

void Machine::run(DisplayList& list, DisplayList::Position& position, RunFlags flags) {
    // A list that comes to draw itself, directly or through others, arrives here while it is still
    // marked as running.
    require(!list.running, ContentError::AlreadyRunning);
    const ScopedValue running(list.running, true);
    frame_.list = &list;
    frame_.flags = flags;

    // What measures a form or a glyph is kept for later, so it must not stop half-way.
    const bool mayStop = !isNested() || does(kRunDraw | kRunTextCallback | kRunElementCallback);
    const bool mayBeBusy = fileIsProgressive && !isNested();
    // The position already stands after the element that left a pending drawing, so the drawing
    // goes first, and is finished even if the list has no more elements.
    while (pending || list.seek(position)) {
        if (pending) [[unlikely]] {
            // Taken out of `pending` for the call: if `resume` raises, the drawing is freed and
            // not tried again.
            Owned<PendingDrawing> drawing = std::move(pending);
            if (!drawing->resume(*this)) pending = std::move(drawing);
        } else {
            mayBeBusy ? runResumably(list.at(position)) : runElement(list.at(position));
            ++position.instruction;
        }
        // Tested after the work, so that a call gets at least one step done even if the deadline
        // has passed.
        if (mayStop && (stopped || checkCancel() || isOutOfTime())) break;
    }
}

void Machine::runElement(Element element) {
    const Op op = element.op();
    // Path has a higher value than BeginText, so it must be picked out before the ranges are
    // tested, from the highest down.
    if (op == Op::Path) return PDOpPath(*this, element);
    if (op >= Op::BeginText) return runTextOperator(*this, element);
    if (op >= Op::FillGray) return runColorOperator(*this, element);
    if (op == Op::XObject) return PDOpDo(*this, element);
    if (op == Op::InlineImage) return PDOpInlineImage(*this, element);
    runStateOperator(*this, element);
}

// An element whose bytes have not arrived is run again later, and must not have moved anything on by then.
void Machine::runResumably(Element element) {
    const TextState textBefore = text();
    const int32_t charactersBefore = characterCount();
    const int32_t xobjectsBefore = xobjectsDrawn;
    try {
        runElement(element);
    } catch (const Error&) {
        // If 120 characters were counted before the element and 130 when it raised, the count goes
        // back to 120, or the next try would count ten of them twice.
        text() = textBefore;
        characterCount() = charactersBefore;
        xobjectsDrawn = xobjectsBefore;
        throw;
    }
}

// ---- The graphics state

PDGState Machine::initialState() const {
    PDGState initial;
    if (!objects::isDirectScalar(resources.defaultGray)) {
        initial.fill.space = resources.defaultGray;
        initial.fill.color.calibrated = true;
        initial.stroke = initial.fill;
    }
    return initial;
}

void Machine::pushState() {
    require(depth_ < kMaxStates, GeneralError::LimitExceeded);
    // States popped earlier are overwritten and used again, so only a new greatest depth
    // allocates.
    if (depth_ == states_.size()) states_.push_back(make<PDGState>());
    state_ = &(*states_[depth_++] = *state_);
}

// Frees nothing. `depth` must be at least 1, as the state below it becomes the current one.
void Machine::popTo(size_t depth) {
    depth_ = depth;
    state_ = states_[depth - 1].get();
}

void Machine::save() {
    pushState();
    if (draws()) GFGSave(port());
}

void Machine::restore() {
    // A Q in nested content cannot pop the states of whatever drew it, and on the page the first
    // state always stays.
    require(depth_ > frame_.baseDepth, ContentError::UnbalancedState);
    popTo(depth_ - 1);
    if (draws()) GFGRestore(port());
}

void Machine::concat(const FixedMatrix& matrix) {
    state_->ctm = vern::concat(state_->ctm, matrix);
    // A run that only measures changes its own matrix and leaves the port alone.
    if (draws()) GFConcat(port(), &matrix);
}

// ---- What is drawn, and where

bool Machine::PDContentRectHitsUpdateList(Rect16 bounds) const {
    return std::any_of(updateRects.begin(), updateRects.end(),
                       [&](Rect16 rect) { return !isEmpty(intersected(rect, bounds)); });
}

void Machine::erase() {
    // Cleared even if the port has no pixels, so that paintBackground does not come here again.
    backgroundPending = false;
    if (environment.portHasPixels) PDContentPaintUpdateArea(port(), setup.updateRect, environment.pageToDevice);
}

void PDContentPaintUpdateArea(GFPort port, Rect16 area, const FloatMatrix& pageToDevice) {
    // Along one axis of the device: the pixel before the area, and the one after it.
    const auto extent = [&](double perX, double perY, double offset) {
        // Limited before the conversion, because a double outside the range of int16_t has no
        // defined result there.
        const auto pixel = [](double at) { return int16_t(std::fmin(std::fmax(at, INT16_MIN), INT16_MAX)); };
        const auto [lowX, highX] = std::minmax({perX * area.left, perX * area.right});
        const auto [lowY, highY] = std::minmax({perY * area.yMin, perY * area.yMax});
        // The extremes of the two products add up to those of the four corners, also under
        // rotation. With perX 2, perY 0 and offset 0.5, an area from 10 to 20 spans 20.5 to 40.5,
        // which gives 19 and 42.
        return std::pair(pixel(std::floor(lowX + lowY + offset) - 1), pixel(std::ceil(highX + highY + offset) + 1));
    };
    const auto [left, right] = extent(pageToDevice.a, pageToDevice.c, pageToDevice.h);
    const auto [yMin, yMax] = extent(pageToDevice.b, pageToDevice.d, pageToDevice.v);

    // Keeps the white set below from replacing the gray that the content has chosen.
    const int32_t level = savePort(port);
    GFSetGray(port, kFixedOne);
    GFFillDeviceRect(port, {left, yMin, right, yMax});
    restorePort(port, level);
}

// ---- The caller

bool Machine::askHost(bool force) {
    if (!force) {
        const uint32_t now = KSTicks();
        // Unsigned subtraction stays right when the ticks wrap: from 0xFFFFFFF0 to 0x10 is 32, so
        // the host is asked.
        if (now - lastCancelCheck < kTicksBetweenCancelChecks) return false;
        lastCancelCheck = now;
    }
    return cancelled = callHost(setup.cancelProc, setup.cancelData);
}

// The sign of the difference allows for wrapping, as long as the two are less than 2^31 ticks
// apart. With a deadline of 5 and the clock at 0xFFFFFFFE it is -7: not yet.
bool Machine::isPastDeadline() const { return int32_t(KSTicks() - deadline) >= 0; }

void Machine::report(ContentError error, const char* text) {
    if (!page) raise(error);
    tell(error, text);
}

void Machine::tell(KSErrorCode code, const char* text) {
    if (!page) return;
    document::PDPageLogDrawError(page, code, text);
    if (toldWhileReading) {
        // Keeping the note takes memory. If that fails the run goes on, since the log has already
        // been told.
        std::ignore = caught([&] {
            toldWhileReading->push_back({code, Block<char>(text ? KSallocstrcpy(text) : nullptr)});
        });
    }
}

void Machine::tellNumber(ContentError error, int32_t number) {
    char text[sizeof "-2147483648"];
    Int32ToCString(number, text);
    tell(error, text);
}

void Machine::syntaxError(ContentError error) {
    char line[kMaxLineShown + 1] = "";
    if (source) copyCurrentLine(*source, line);
    tell(error, line);
}

// ---- Forms, patterns and glyphs

NestedRun::NestedRun(Machine& machine, RunFlags flags)
    : machine_(machine), outer_(machine.frame_), depth_(machine.depth_) {
    // Reset only from the page's level, so it counts all runs beneath one element. If each run
    // starts ten more, the seventh level would bring the total to 1,111,111, past the limit though
    // the nesting is shallow.
    if (!machine.isNested()) machine.nestedRuns_ = 0;
    require(machine.nesting_ < kMaxNesting && machine.nestedRuns_ < kMaxNestedRuns, ContentError::AlreadyRunning);
    // May raise, in which case the destructor does not run, so it comes before the counters and
    // the frame are touched.
    machine.pushState();

    ++machine.nestedRuns_;
    ++machine.nesting_;
    // The base is the depth after the push, so the copied state cannot be popped from inside.
    machine.frame_ = {.flags = flags, .baseDepth = machine.depth_};
    if (machine.draws()) portLevel_ = savePort(machine.port());
}

NestedRun::~NestedRun() {
    // Asked while the inner frame is in place, because its flags decided whether the port was
    // saved.
    if (machine_.draws()) restorePort(machine_.port(), portLevel_);
    machine_.pending.reset();
    machine_.popTo(depth_);
    machine_.frame_ = outer_;
    --machine_.nesting_;
}

void NestedRun::run(DisplayList& list) {
    DisplayList::Position position;
    machine_.run(list, position, machine_.flags());
    // A run that was stopped or cancelled leaves elements over, and may then rightly have a q
    // open; the destructor pops it.
    const bool cutShort = list.seek(position);
    require(cutShort || machine_.depth_ == machine_.frame_.baseDepth, ContentError::UnbalancedState);
}

}  // namespace vern::content
