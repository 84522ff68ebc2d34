// The operators of a charstring that compute and draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fontengine/raster/charstring/operand_stack.h"
#include "fontengine/raster/charstring/operators.h"
#include "fontengine/raster/charstring/program_memory.h"

namespace vern::fontengine {

class Calculator {
public:
    Calculator(OperandStack& stack, ProgramMemory& memory, size_t transientLength)
        : stack_(stack), memory_(memory), transientLength_(transientLength) {}

    // Fails the glyph for an operator that is none of its own.
    void execute(Escape op);

    // Runs an othersubr that computes, or else hands its operands back through `pop`.
    // False when the glyph has to end here, since it blends and the font has no masters.
    bool callOtherSubr(OtherSubr subr, int32_t operandCount);

    // What the following `pop`s deliver, in order.
    void setResults(std::span<const Fixed> results);
    void forgetResults() { nextResult_ = resultCount_ = resultsOnStack_ = 0; }

    // Weights from design values between -100 and 100, one an axis.
    void setDesign(std::span<const Fixed> design);

private:
    static constexpr size_t kMaxResults = 4;

    void pop();
    bool blend(int results, int32_t operandCount);
    void compute(Escape op, int32_t operandCount, int32_t wanted, int results);
    void store();
    void load();
    void storeWeights();
    void roll();

    std::span<Fixed> transient();
    Fixed& transientAt(int32_t index);
    std::span<Fixed> registry(int32_t which);

    OperandStack& stack_;
    ProgramMemory& memory_;
    size_t transientLength_;

    std::array<Fixed, kMaxResults> results_{};
    size_t nextResult_ = 0, resultCount_ = 0;
    size_t resultsOnStack_ = 0;  // these are where `pop` would put them already
};

}  // namespace vern::fontengine
