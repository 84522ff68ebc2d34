/*
 * Runs the operators that change the graphics state without painting. Values are stored in the
 * machine's state on every run, and those the port also needs are passed on only when the run
 * draws, so a run that merely measures still sees the right line width.
 */
#include "content/operators/state.h"

#include <algorithm>

#include "content/machine.h"

namespace vern::content {
namespace {

using namespace graphics;

void saveOrRestore(Machine& machine, Element element) {
    // Inside a text object the operator is reported, but carried out all the same.
    if (machine.text().depth == 1) machine.report(ContentError::IllegalInTextObject, nameOf(element.op()).data());
    element.op() == Op::Save ? machine.save() : machine.restore();
    machine.announce(element);
}

void setDash(Machine& machine, std::span<const Fixed> numbers) {
    PDGState& state = machine.state();
    // The last number is the phase and the rest are dashes: 3, 2, 0 gives two dashes and phase 0.
    // There must be at least one number.
    state.dashCount = int16_t(numbers.size() - 1);
    state.dashPhase = numbers.back();
    std::copy_n(numbers.begin(), state.dashCount, state.dashes.begin());
    if (machine.draws()) GFSetDash(machine.port(), state.dashPhase, state.dashCount, state.dashes.data());
}

}  // namespace

void runStateOperator(Machine& machine, Element element) {
    PDGState& state = machine.state();
    const auto set = [&](auto& field, int32_t value, void (*setOnPort)(GFPort, int32_t)) {
        field = std::remove_reference_t<decltype(field)>(value);
        if (machine.draws()) setOnPort(machine.port(), value);
    };
    switch (element.op()) {
    case Op::Save:
    case Op::Restore: return saveOrRestore(machine, element);
    case Op::Concat: return machine.concat(element.matrix());
    case Op::Dash: return setDash(machine, element.numbers());
    case Op::LineWidth: return set(state.lineWidth, element.number(), GFSetLineWidth);
    case Op::MiterLimit: return set(state.miterLimit, element.number(), GFSetMiterLimit);
    case Op::LineJoin: return set(state.lineJoin, element.integer(), GFSetLineJoin);
    case Op::LineCap: return set(state.lineCap, element.integer(), GFSetLineCap);
    // Flatness and intent are only noted in the state; the port is not told here.
    case Op::Flatness: state.flatness = element.number(); return;
    case Op::Intent: state.intent = element.name(); return;
    default: return;  // gs and PS mean something only to a printer
    }
}

}  // namespace vern::content
