#include "fontengine/raster/charstring/calculator.h"

#include <algorithm>
#include <cmath>

namespace vern::fontengine {
namespace {

Wide truth(bool value) { return value ? kFixedOne : 0; }

Wide squareRoot(Wide value) { return value <= 0 ? 0 : static_cast<Wide>(std::sqrt(static_cast<double>(widen(value)))); }

// A range that does not lie within both vectors is quietly left alone.
void copyRange(std::span<const Fixed> from, int32_t fromIndex, std::span<Fixed> to, int32_t toIndex, int32_t count) {
    if (fromIndex < 0 || toIndex < 0 || count < 0) return;
    if (fromIndex + count > std::ssize(from) || toIndex + count > std::ssize(to)) return;
    std::copy_n(from.begin() + fromIndex, count, to.begin() + toIndex);
}

}  // namespace

void Calculator::execute(Escape op) {
    const auto binary = [this](auto operation) {
        const Wide b = stack_.pop(), a = stack_.pop();
        stack_.push(operation(a, b));
    };
    switch (op) {
    case Escape::And: return binary([](Wide a, Wide b) { return truth(a && b); });
    case Escape::Or: return binary([](Wide a, Wide b) { return truth(a || b); });
    case Escape::Eq: return binary([](Wide a, Wide b) { return truth(a == b); });
    case Escape::Add: return binary([](Wide a, Wide b) { return a + b; });
    case Escape::Sub: return binary([](Wide a, Wide b) { return a - b; });
    case Escape::Mul: return binary(times);
    case Escape::FixedDiv: return binary(over);
    case Escape::Div: return stack_.divide();
    case Escape::Not: return stack_.push(truth(!stack_.pop()));
    case Escape::Abs: return stack_.push(absolute(stack_.pop()));
    case Escape::Neg: return stack_.push(-stack_.pop());
    case Escape::Sqrt: return stack_.push(squareRoot(stack_.pop()));
    case Escape::IfElse: {
        const std::span<const Fixed> v = stack_.popMany(4);
        return stack_.push(v[2] <= v[3] ? v[0] : v[1]);
    }
    case Escape::Drop: stack_.pop(); return;
    case Escape::Dup: return stack_.push(stack_.top(1).front());
    case Escape::Exch: return std::swap(stack_.top(2).front(), stack_.top(2).back());
    case Escape::Index: return stack_.push(stack_.top(std::max(stack_.popInteger(), 0) + 1).front());
    case Escape::Roll: return roll();
    case Escape::Put: {
        Fixed& entry = transientAt(stack_.popInteger());
        entry = narrow(stack_.pop());
        return;
    }
    case Escape::Get: return stack_.push(transientAt(stack_.popInteger()));
    case Escape::Store: return store();
    case Escape::Load: return load();
    case Escape::Pop: return pop();
    default: fail(Result::Failed);
    }
}

bool Calculator::callOtherSubr(OtherSubr subr, int32_t operandCount) {
    forgetResults();
    switch (subr) {
    case OtherSubr::Blend1:
    case OtherSubr::OldBlend1: return blend(1, operandCount);
    case OtherSubr::Blend2:
    case OtherSubr::OldBlend2: return blend(2, operandCount);
    case OtherSubr::Blend3:
    case OtherSubr::OldBlend3: return blend(3, operandCount);
    case OtherSubr::Blend4:
    case OtherSubr::OldBlend4: return blend(4, operandCount);
    case OtherSubr::Blend6:
    case OtherSubr::OldBlend6: return blend(6, operandCount);
    case OtherSubr::Add: compute(Escape::Add, operandCount, 2, 1); break;
    case OtherSubr::Sub: compute(Escape::Sub, operandCount, 2, 1); break;
    case OtherSubr::Mul: compute(Escape::Mul, operandCount, 2, 1); break;
    case OtherSubr::Div: compute(Escape::FixedDiv, operandCount, 2, 1); break;
    case OtherSubr::Put:
    case OtherSubr::PutAlso: compute(Escape::Put, operandCount, 2, 0); break;
    case OtherSubr::Get: compute(Escape::Get, operandCount, 1, 1); break;
    case OtherSubr::IfElse: compute(Escape::IfElse, operandCount, 4, 1); break;
    case OtherSubr::Dup: compute(Escape::Dup, operandCount, 1, 2); break;
    case OtherSubr::Exch: compute(Escape::Exch, operandCount, 2, 2); break;
    case OtherSubr::StoreWeights:
        require(operandCount == 1);
        storeWeights();
        break;
    case OtherSubr::Random:
        require(operandCount == 0);
        memory_.randomSeed = memory_.randomSeed * 1103515245u + 12345u;
        stack_.push((memory_.randomSeed >> 16) + 1);
        resultsOnStack_ = 1;
        break;
    default: setResults(stack_.popMany(operandCount));
    }
    return true;
}

void Calculator::setResults(std::span<const Fixed> results) {
    forgetResults();
    // Operands beyond these are lost, which harms only a program that asks for them back.
    resultCount_ = std::min(results.size(), kMaxResults);
    std::copy_n(results.begin(), resultCount_, results_.begin());
}

void Calculator::setDesign(std::span<const Fixed> design) {
    DesignRegistry& registry = memory_.registry;
    registry.masterCount = 1 << design.size();
    for (int master = 1; master < registry.masterCount; ++master) {
        Wide weight = kFixedOne;
        for (size_t axis = 0; axis < design.size(); ++axis) {
            const Wide position = over(design[axis] + widen(100), widen(200));
            weight = times(weight, (master >> axis) & 1 ? position : kFixedOne - position);
        }
        registry.weights[master] = narrow(weight);
    }
}

void Calculator::pop() {
    if (resultsOnStack_ > 0) {
        --resultsOnStack_;
        return;
    }
    require(nextResult_ < resultCount_);
    stack_.push(results_[nextResult_++]);
}

// The operands are the first master's values, then for each value its deltas to the other masters.
bool Calculator::blend(int results, int32_t operandCount) {
    const DesignRegistry& registry = memory_.registry;
    if (registry.masterCount == 0) return false;
    require(operandCount == results * registry.masterCount);

    const std::span<Fixed> operands = stack_.top(operandCount);
    auto delta = operands.begin() + results;
    for (Fixed& value : operands.first(results))
        for (int master = 1; master < registry.masterCount; ++master)
            value = narrow(value + times(registry.weights[master], *delta++));
    stack_.popMany(operandCount - results);
    resultsOnStack_ = results;
    return true;
}

void Calculator::compute(Escape op, int32_t operandCount, int32_t wanted, int results) {
    require(operandCount == wanted);
    execute(op);
    resultsOnStack_ = results;
}

void Calculator::store() {
    const int32_t count = stack_.popInteger(), from = stack_.popInteger(), to = stack_.popInteger();
    copyRange(transient(), from, registry(stack_.popInteger()), to, count);
}

void Calculator::load() {
    const int32_t count = stack_.popInteger(), to = stack_.popInteger();
    copyRange(registry(stack_.popInteger()), 0, transient(), to, count);
}

void Calculator::storeWeights() {
    const int32_t index = stack_.popInteger(), count = memory_.registry.masterCount;
    require(index >= 0 && index + count <= std::ssize(transient()));
    copyRange(memory_.registry.weights, 0, transient(), index, count);
}

void Calculator::roll() {
    const int32_t shift = stack_.popInteger(), count = stack_.popInteger();
    require(count > 0);
    const std::span<Fixed> items = stack_.top(count);
    std::rotate(items.begin(), items.end() - (shift % count + count) % count, items.end());
}

std::span<Fixed> Calculator::transient() {
    memory_.transient.resize(transientLength_);
    return memory_.transient;
}

Fixed& Calculator::transientAt(int32_t index) {
    const std::span<Fixed> entries = transient();
    require(index >= 0 && index < std::ssize(entries));
    return entries[index];
}

std::span<Fixed> Calculator::registry(int32_t which) {
    enum { kWeights, kNormalizedDesign, kUserDesign };
    DesignRegistry& registry = memory_.registry;
    switch (which) {
    case kWeights: return std::span(registry.weights).first(registry.masterCount);
    case kNormalizedDesign: return std::span(registry.normalized).first(registry.axisCount);
    case kUserDesign: return std::span(registry.user).first(registry.axisCount);
    default: return {};
    }
}

}  // namespace vern::fontengine
