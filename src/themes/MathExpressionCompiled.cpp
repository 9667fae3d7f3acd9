#include "themes/MathExpressionCompiled.h"

#include "themes/MathExpressionError.h"
#include "themes/MathExpressionFunctions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace halcyonite {
namespace {

// Constants as the curve presets use them: pi is one unit in the last place
// below the float nearest to pi, and tau is twice that.
constexpr float kPi = std::bit_cast<float>(std::uint32_t{0x40490FDA});  // 3.1415925
constexpr float kTau = std::bit_cast<float>(std::uint32_t{0x40C90FDA}); // 6.283185

// Every token pushes at most one value, so the stack never holds more values
// than there are tokens. Short expressions, the usual ones, keep it in place;
// only long ones allocate, and only this one buffer.
class ValueStack {
public:
    explicit ValueStack(std::size_t capacity)
    {
        if (capacity > inline_.size()) {
            heap_.resize(capacity);
            data_ = heap_.data();
        }
    }
    ValueStack(const ValueStack&) = delete;
    ValueStack& operator=(const ValueStack&) = delete;

    std::size_t size() const { return size_; }
    void push(float v) { data_[size_++] = v; }
    float pop() { return data_[--size_]; }
    float top() const { return data_[size_ - 1]; }

private:
    std::array<float, 64> inline_{};
    std::vector<float> heap_;
    float* data_ = inline_.data();
    std::size_t size_ = 0;
};

std::optional<float> variableValue(QStringView name, const MathExpressionVariables& v)
{
    if (name == u"t")
        return v.t;
    if (name == u"time")
        return v.time;
    if (name.size() == 1) {
        switch (name.front().unicode()) {
        case u'a': return v.a;
        case u'b': return v.b;
        case u'c': return v.c;
        case u'd': return v.d;
        case u'e': return v.e;
        default: break;
        }
    }
    if (name == u"pi")
        return kPi;
    if (name == u"tau")
        return kTau;
    return std::nullopt;
}

std::optional<float> applyBinary(QStringView symbol, float left, float right)
{
    if (symbol == u"+")
        return left + right;
    if (symbol == u"-")
        return left - right;
    if (symbol == u"*")
        return left * right;
    if (symbol == u"/")
        return right == 0.0f ? 0.0f : left / right; // dividing by zero of either sign draws 0, not a gap
    if (symbol == u"^")
        return std::pow(left, right);
    return std::nullopt;
}

// The outcome of one evaluation: the code of the first failure (0 when there
// is none), the value, and the token a failure is about.
struct Outcome {
    int code = 0;
    float value = 0.0f;
    const RPNToken* token = nullptr;
};

Outcome run(const std::vector<RPNToken>& tokens, const MathExpressionVariables& variables)
{
    ValueStack stack(tokens.size());
    for (const RPNToken& token : tokens) {
        switch (token.kind) {
        case RPNToken::Kind::number: stack.push(token.value); break;
        case RPNToken::Kind::variable: {
            const std::optional<float> value = variableValue(token.text, variables);
            if (!value)
                return {300, 0.0f, &token};
            stack.push(*value);
            break;
        }
        case RPNToken::Kind::oper: {
            if (token.text == u"u-") {
                if (stack.size() < 1)
                    return {304, 0.0f, &token};
                stack.push(-stack.pop());
                break;
            }
            if (stack.size() < 2)
                return {304, 0.0f, &token};
            const float right = stack.pop();
            const float left = stack.pop();
            const std::optional<float> result = applyBinary(token.text, left, right);
            if (!result)
                return {301, 0.0f, &token};
            stack.push(*result);
            break;
        }
        case RPNToken::Kind::function: {
            if (stack.size() < 1)
                return {304, 0.0f, &token};
            const MathExpressionFunctions::Function apply = MathExpressionFunctions::find(token.text);
            if (!apply)
                return {302, 0.0f, &token};
            stack.push(apply(stack.pop()));
            break;
        }
        }
    }
    if (stack.size() != 1)
        return {304, 0.0f, nullptr};
    const float value = stack.top();
    if (!std::isfinite(value))
        return {303, value, nullptr};
    return {0, value, nullptr};
}

} // namespace

float MathExpressionCompiled::evaluate(const MathExpressionVariables& variables) const
{
    const Outcome outcome = run(tokens, variables);
    switch (outcome.code) {
    case 0: return outcome.value;
    case 300: throw MathExpressionError::unknownVariable(outcome.token->text);
    case 301: throw MathExpressionError::unsupportedOperator(outcome.token->text);
    case 302: throw MathExpressionError::unsupportedFunction(outcome.token->text);
    case 303: throw MathExpressionError::nonFiniteResult();
    default: throw MathExpressionError::invalidStackState();
    }
}

std::optional<float> MathExpressionCompiled::evaluateIfFinite(const MathExpressionVariables& variables) const
{
    const Outcome outcome = run(tokens, variables);
    if (outcome.code != 0)
        return std::nullopt;
    return outcome.value;
}

bool MathExpressionCompiled::readsVariable(QStringView name) const
{
    for (const RPNToken& token : tokens) {
        if (token.kind == RPNToken::Kind::variable && token.text == name)
            return true;
    }
    return false;
}

} // namespace halcyonite
