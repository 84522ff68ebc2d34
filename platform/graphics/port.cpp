// Making ports, and their state.
#include "platform/graphics/port.h"

#include <cstdlib>

#include "platform/gdi/surface.h"
#include "platform/graphics/device.h"

using namespace vern::graphics;

namespace {

constexpr PDMemProcs kCHeap{[](size_t size, void*) { return std::malloc(size); },
                            [](void* block, void*) { std::free(block); }};

// The record keeps a copy of the memory procs, since GFDisposePort must free the block with the
// same ones. Null when the block cannot be had.
GFPort newPort(const PDMemProcs* memory, GFDevice& device, HDC dc) {
    if (!memory) memory = &kCHeap;
    void* block = memory->alloc(sizeof(GFPortRec), memory->clientData);
    return block ? new (block) GFPortRec{.memory = *memory, .device = &device, .dc = dc} : nullptr;
}

// Only window ports ask. The port's proc may supply a context; if it gives none, or one without
// pixels, the window's own is used.
void askForDeviceContext(GFPort port) {
    if (!port->window) return;
    HDC dc = nullptr;
    if (port->proc) port->proc(kGFQueryDeviceContext, nullptr, &dc, port->procData);
    port->dc = dc && dc->target.bits ? dc : &port->window->dc;
}

void setSpace(GFPort port, uint32_t kind, const GFCalParams& params) { port->state.space = {kind, params}; }

}  // namespace

Pixmap GFPortRec::target() const { return dc ? dc->target : pixelsOf(*device); }

// Built on first use and again when the device's calibration no longer matches. Building allocates
// and may throw, so call this inside attempt; the reference holds until the next rebuild.
const Monitor& GFPortRec::monitor() {
    const GFDeviceCal& calibration = calibrationOf(*device);
    if (!calibratedMonitor || !calibratedMonitor->isFor(calibration))
        calibratedMonitor = std::make_unique<Monitor>(calibration);
    return *calibratedMonitor;
}

GFPort GFNewWindowPort(HWND window, const PDMemProcs* memory) {
    GFPort port = GFNewDCPort(VernWindowGetDC(window), memory);
    // Set only after the port exists. It is what makes GFBeginDrawing ask for a context again.
    if (port) port->window = window;
    return port;
}

GFPort GFNewDCPort(HDC dc, const PDMemProcs* memory) {
    return dc && dc->target.bits ? newPort(memory, screenDevice(), dc) : nullptr;
}

GFPort GFNewPort(const PDMemProcs* memory, GFDevice* device) {
    return device && device->bitmap ? newPort(memory, *device, nullptr) : nullptr;
}

void GFDisposePort(GFPort port) {
    if (!port) return;
    // Copied out first, because the procs live in the record that the next line destroys.
    const PDMemProcs memory = port->memory;
    port->~GFPortRec();
    memory.free(port, memory.clientData);
}

void GFSetPortProc(GFPort port, GFPortProc proc, void* clientData) {
    if (!port) return;
    port->proc = proc;
    port->procData = clientData;
}

// Calls nest. Only the outermost begin clears the error and asks for the context, so an error from
// an inner drawing can still be read after the last end. Surplus ends are ignored.
void GFBeginDrawing(GFPort port, KSBool begin) {
    if (!port) return;
    if (!begin) {
        if (port->openDrawings > 0) --port->openDrawings;
    } else if (port->openDrawings++ == 0) {
        port->error = 0;
        askForDeviceContext(port);
    }
}

int32_t GFGetPortError(GFPort port) { return port ? port->error : 0; }

void GFGSave(GFPort port) {
    if (!port) return;
    // Once a save is lost, later ones are only counted too, even if memory is back. If A is saved,
    // B fails and C follows, lostSaves is 2: two restores count down and change nothing, and the
    // third brings back A.
    if (port->lostSaves > 0 || !port->attempt([&] { port->saved.push_back(port->state); })) ++port->lostSaves;
}

void GFGRestore(GFPort port) {
    if (!port) return;
    if (port->lostSaves > 0) {
        --port->lostSaves;
    } else if (!port->saved.empty()) {
        port->state = std::move(port->saved.back());
        port->saved.pop_back();
    }
}

void GFConcat(GFPort port, const FixedMatrix* matrix) {
    if (!port || !matrix) return;
    // The new matrix applies first and the old one after it. Under a matrix that doubles, a
    // translation by 10 thus moves marks by 20 pixels.
    port->state.matrix = toMatrix(*matrix).then(port->state.matrix);
}

void GFSetMatrix(GFPort port, const FixedMatrix* matrix) {
    if (port && matrix) port->state.matrix = toMatrix(*matrix);
}

void GFTranslate(GFPort port, Fixed x, Fixed y) {
    if (!port) return;
    port->state.matrix = Matrix{.h = toDouble(x), .v = toDouble(y)}.then(port->state.matrix);
}

namespace vern::graphics {

int32_t GFGetPortKind(GFPort) { return kGFPixelPort; }

// The walk holds one device at most. It starts successfully even when the device has no bitmap,
// with `next` null.
bool GFBeginPortDeviceEnum(GFPort port, GFDeviceEnum* walk) {
    walk->next = port->device->bitmap ? port->device : nullptr;
    return true;
}

// Lost saves count as levels, so a caller that restores down to a remembered level makes the right
// number of calls.
int32_t GFGetSaveLevel(GFPort port) { return static_cast<int32_t>(port->saved.size()) + port->lostSaves; }

// The float form is written whenever asked for. The fixed form is written only if all six numbers
// fit; otherwise it is left untouched and FloatOnly tells the caller so.
GFMatrixForm GFGetDeviceMatrix(GFPort port, FixedMatrix* fixed, FloatMatrix* floating) {
    const Matrix& m = port->state.matrix;
    if (floating) {
        const auto narrow = [](double value) { return static_cast<float>(value); };
        *floating = {narrow(m.a), narrow(m.b), narrow(m.c), narrow(m.d), narrow(m.h), narrow(m.v)};
    }
    for (const double value : {m.a, m.b, m.c, m.d, m.h, m.v})
        if (value < toDouble(kFixedMin) || value > toDouble(kFixedMax)) return GFMatrixForm::FloatOnly;
    if (fixed) *fixed = toFixedMatrix(m);
    return GFMatrixForm::Fixed;
}

void GFSetLineWidth(GFPort port, Fixed width) { port->state.line.width = std::abs(toDouble(width)); }

void GFSetDash(GFPort port, Fixed phase, int32_t count, const Fixed* lengths) {
    port->state.line.dash = count > 0 ? DashPattern::make(phase, {lengths, static_cast<size_t>(count)}) : DashPattern{};
}

void GFSetLineCap(GFPort port, int32_t cap) {
    // Numbers outside the enum would be used as table indices by the stroker, so they fall back to
    // the default.
    const bool known = cap >= 0 && cap <= static_cast<int32_t>(LineCap::Square);
    port->state.line.cap = known ? static_cast<LineCap>(cap) : LineCap::Butt;
}

void GFSetLineJoin(GFPort port, int32_t join) {
    const bool known = join >= 0 && join <= static_cast<int32_t>(LineJoin::Bevel);
    port->state.line.join = known ? static_cast<LineJoin>(join) : LineJoin::Miter;
}

// A mitre is never shorter than the pen is wide, so a limit below 1 has no meaning and is raised
// to 1.
void GFSetMiterLimit(GFPort port, Fixed limit) { port->state.line.miterLimit = std::max(toDouble(limit), 1.0); }

// The colour is worked out now, with the space now in force; setting another space later does not
// change it. If memory runs out, the old colour stays and the port's error is set.
void GFSetColor(GFPort port, const GFColor& color) {
    State& state = port->state;
    Components components;
    std::transform(color.components, color.components + components.size(), components.begin(), toDouble);
    if (needsMonitor(color.kind, color.calibrated != 0, state.space))
        port->attempt([&] { state.color = port->monitor().show(color.kind, components, state.space); });
    else
        state.color = fromDeviceColor(color.kind, components);
}

// Components not named here are zero.
void GFSetGray(GFPort port, Fixed level) { GFSetColor(port, {.kind = kGFGray, .components = {level}}); }

void GFSetCMYKColor(GFPort port, Fixed cyan, Fixed magenta, Fixed yellow, Fixed black) {
    GFSetColor(port, {.kind = kGFCMYK, .components = {cyan, magenta, yellow, black}});
}

// The port holds one calibrated space at a time, so each of these three setters replaces what
// another had set.
void GFSetCalGray(GFPort port, const GFCalParams& space) { setSpace(port, kGFGray, space); }

void GFSetCalRGB(GFPort port, const GFCalParams& space) { setSpace(port, kGFRGB, space); }

void GFSetLab(GFPort port, const GFCalParams& space) { setSpace(port, kGFLab, space); }

}  // namespace vern::graphics
