// The machine runs display lists. It holds what the operators share: the caller's setup, the graphics states and the
// resources. Forms, patterns and glyphs are just other lists, run on the same machine inside a NestedRun.
#pragma once

#include <optional>

#include <vern/content/drawing.h>

#include "content/errors.h"
#include "content/graphics_state.h"
#include "content/resources.h"
#include "support/function_ref.h"
#include "support/memory/owned.h"
#include "support/scope.h"

namespace vern::content {

class Machine;
struct TextWorkspace;

// Both answer false to stop the run. The second hears of text, paths, images, XObjects, q, Q, d0 and d1.
using TextCallback = FunctionRef<bool(Machine&, const PDTextRunInfo&)>;
using ElementCallback = FunctionRef<bool(Machine&, Element)>;

// What a run does with each element.
using RunFlags = uint16_t;
enum : RunFlags {
    kRunBounds = 1,
    kRunTextPositions = 2,
    kRunDraw = 4,
    kRunDrawnArea = 8,
    kRunTextCallback = 16,
    kRunElementCallback = 32,
    kRunType3Codes = 64,
};

enum class UpdateMode : uint8_t { Everything, SkipXObjects, OnlyXObjects };

// What the caller gives the machine for one pass.
struct Setup {
    GFPort port = nullptr;  // the pass draws if there is one
    FSTextServer textServer = nullptr;
    Fixed scale = kFixedOne;  // pixels to a point

    Rect16 defaultRect = kWholePlane;  // the media box
    Rect16 updateRect = kWholePlane;   // the crop box
    Rect16 clipRect = kWholePlane;     // what the caller wants drawn

    PDCancelProc cancelProc = nullptr;
    void* cancelData = nullptr;
    int32_t timeBudget = 0;  // in ticks; 0 for no limit

    std::optional<TextCallback> textCallback;  // if there are both, only this one is called
    std::optional<ElementCallback> elementCallback;
    const Vector<PDContentHighlight>* highlights = nullptr;

    int32_t xobjectLimit = -1;
    UpdateMode updateMode = UpdateMode::Everything;
    bool eraseFirst = false;
    bool forPageCache = false;
    bool stopWhenBusy = false;
    bool keepWholeList = false;      // whatever the shortage of memory
    bool collectType3Codes = false;  // and load every font of the page: a pass that prepares for PostScript
};

// The preferences and the device, as they were when the run began.
struct Environment {
    static constexpr int32_t kNoTextServer = -1;

    Fixed greekThreshold = 0;  // in pixels
    Fixed antialiasThreshold = 0;
    bool calibratedColor = false;
    bool portHasPixels = true;
    int32_t textServerKind = kNoTextServer;
    int32_t portDepth = 0;       // the most bits a pixel among the port's devices; 0 without pixels
    FloatMatrix pageToDevice{};  // the port's matrix before the content changed it
};

// The rest of an element that ran out of time or was cancelled.
class PendingDrawing {
public:
    virtual ~PendingDrawing() = default;
    // True when it is finished.
    virtual bool resume(Machine& machine) = 0;
};

class Machine {
public:
    // `resourceDict` may be null; see PDContentResCache.
    Machine(PDDoc document, OvoObj content, OvoObj resourceDict);
    ~Machine();
    Machine(const Machine&) = delete;

    // ---- The run

    // Whether the run has any of these flags.
    bool does(RunFlags flags) const { return (frame_.flags & flags) != 0; }
    bool draws() const { return does(kRunDraw); }
    RunFlags flags() const { return frame_.flags; }
    // Inside a form, a pattern or a glyph.
    bool isNested() const { return nesting_ > 0; }
    DisplayList& list() const { return *frame_.list; }
    GFPort port() const { return setup.port; }

    // Starts afresh with one graphics state, and saves the port's.
    void begin();
    // Runs from `position` until the list ends, the time is up, or the run is stopped or cancelled. When an element
    // raises, `position` stays at that element.
    void run(DisplayList& list, DisplayList::Position& position, RunFlags flags);
    // Ends the run, wherever it stands, and leaves the port as `begin` found it, if the setup still has one.
    void end();

    // ---- The graphics state. A state keeps its address for as long as it is on the stack.

    PDGState& state() const { return *state_; }
    TextState& text() const { return state_->text; }
    PDGState initialState() const;
    // These three also act on the port, if the run draws.
    void save();
    void restore();
    void concat(const FixedMatrix& matrix);

    // ---- Bounds

    // The box in the page's space of a rectangle in user space.
    Rect16 boundsOf(const FixedRect& rect) const { return enclosingRect16(transformRect(state_->ctm, rect)); }
    void addToDrawnArea(Rect16 bounds) {
        const Rect16 visible = intersected(bounds, state_->updateRect);
        if (!isEmpty(visible)) frame_.drawnArea = united(frame_.drawnArea, visible);
    }
    // Of the page, or of the innermost NestedRun.
    Rect16 drawnArea() const { return frame_.drawnArea; }
    // Nothing nested is, because its bounds were measured elsewhere.
    bool isClippedAway(Rect16 bounds) const { return !isNested() && isEmpty(intersected(bounds, state_->clipRect)); }
    UpdateMode updateMode() const { return isNested() ? UpdateMode::Everything : setup.updateMode; }
    // Whether only XObjects are being drawn, and none so far lies under these bounds.
    bool isOutsideUpdate(Rect16 bounds) const {
        return updateMode() == UpdateMode::OnlyXObjects && !PDContentRectHitsUpdateList(bounds);
    }

    // Clears the update area the first time something is drawn, if the setup asks for that. Called before each mark.
    void paintBackground() {
        if (backgroundPending && draws()) [[unlikely]]
            erase();
    }
    void erase();

    // ---- The caller

    // Each does nothing unless the run has its flag, and sets `stopped` if the callback asks for that.
    void announce(Element element) {
        if (does(kRunElementCallback) && !(*setup.elementCallback)(*this, element)) stopped = true;
    }
    void announce(const PDTextRunInfo& run) {
        if (does(kRunTextCallback) && !(*setup.textCallback)(*this, run)) stopped = true;
    }

    // Sets and answers `cancelled`. Unless forced, the host is asked only now and then.
    bool checkCancel(bool force = false) { return cancelled || (setup.cancelProc && askHost(force)); }
    // Never inside a NestedRun, which cannot be resumed.
    bool isOutOfTime() const { return setup.timeBudget != 0 && !isNested() && isPastDeadline(); }

    // The characters shown so far, and those to be highlighted. A NestedRun counts for itself and has no highlights.
    int32_t& characterCount() { return frame_.characterCount; }
    std::span<const PDContentHighlight> highlights() const {
        return setup.highlights && !isNested() ? std::span(*setup.highlights) : std::span<const PDContentHighlight>();
    }

    // ---- Problems that the run can pass over. `text` may be null.

    // Raises, unless the page's log lets the run go on.
    void report(ContentError error, const char* text = nullptr);
    // Goes to the page's log, if there is one, and never raises.
    void tell(KSErrorCode code, const char* text = nullptr);
    void tell(ContentError error, const char* text = nullptr) { tell(codeOf(error), text); }
    void tellNumber(ContentError error, int32_t number);
    // The same, with the line that the parser has reached.
    void syntaxError(ContentError error);

    PDDoc const doc;
    KSFile const file;
    PDPage page = nullptr;         // whose log hears of problems
    KSAtom formName = KSAtomNull;  // of the innermost form that is being read or run, for those problems
    OvoObj formBeingRead{};        // the stream of the innermost form that is being parsed, if any
    // What is told while a form is read, which it keeps: a later page that draws the form is told of it again.
    struct Told {
        KSErrorCode code = 0;
        Block<char> text;  // null if there was none, or no memory for it
    };
    Vector<Told>* toldWhileReading = nullptr;
    PDContentResCache resources;
    Owned<TextWorkspace> textWorkspace;

    // ---- For one pass

    Setup setup;
    uint32_t deadline = 0;
    bool fileIsProgressive = false;
    bool cancelled = false;
    bool stopped = false;
    KSStm source = nullptr;  // the stream being parsed

    // ---- For one run, which may take several passes

    Environment environment;
    Owned<PendingDrawing> pending;  // resumed in place of the next element
    bool backgroundPending = false;
    bool imageLeftOut = false;  // because its bytes have not arrived
    int32_t xobjectsDrawn = 0;
    Vector<Rect16> updateRects;  // of those, in UpdateMode::OnlyXObjects
    Vector<uint64_t> formsBeingRead;

private:
    friend class NestedRun;

    // What each NestedRun has for itself.
    struct Frame {
        DisplayList* list = nullptr;
        RunFlags flags = 0;
        size_t baseDepth = 1;  // the states that it may not pop
        Rect16 drawnArea = kNowhere;
        int32_t characterCount = 0;
    };

    void runElement(Element element);
    void runResumably(Element element);
    void pushState();
    void popTo(size_t depth);
    bool askHost(bool force);
    bool isPastDeadline() const;
    bool PDContentRectHitsUpdateList(Rect16 bounds) const;

    Vector<Owned<PDGState>> states_;  // those beyond the depth are spare
    size_t depth_ = 1;
    PDGState* state_ = nullptr;
    Frame frame_;
    int nesting_ = 0;
    uint32_t nestedRuns_ = 0;  // under the current element of the page
    std::optional<int32_t> portLevel_;
};

// The scope of a form, a pattern or a glyph. Inside it the machine has other flags and a copy of the graphics state,
// and the port is saved if it draws. All is put back at its end, however that comes.
//
//     NestedRun glyph(machine, kRunDraw);
//     machine.concat(matrix);
//     glyph.run(list);
class NestedRun {
public:
    // Raises AlreadyRunning for content that is nested too deeply.
    NestedRun(Machine& machine, RunFlags flags);
    ~NestedRun();
    NestedRun(const NestedRun&) = delete;

    // Runs a whole list. Raises AlreadyRunning if that is running, and UnbalancedState if it leaves a q open.
    void run(DisplayList& list);

private:
    Machine& machine_;
    Machine::Frame outer_;
    size_t depth_;
    int32_t portLevel_ = 0;
};

// Parses a whole form, pattern or glyph procedure. A syntax error in it comes out as NestedParseFailed; the busy error
// and lack of memory come out as they are.
DisplayList PDContentParseAll(Machine& machine, OvoObj stream);

// Paints `area` white, and a pixel more all round.
void PDContentPaintUpdateArea(GFPort port, Rect16 area, const FloatMatrix& pageToDevice);

}  // namespace vern::content
