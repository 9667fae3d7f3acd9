/*
 * Maps function names to plain float functions through one constant table, which find searches
 * from front to back. Four wrappers pull their argument into the domain first; the others hand it
 * straight to the standard library, so a result can still overflow: exp(100) is infinite in a
 * float.
 */
#include "themes/MathExpressionFunctions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace halcyonite {
namespace {

// Arguments at or below this are read as this before the logarithm, so log(0)
// is a large negative number rather than minus infinity.
constexpr float kSmallestLogArgument = std::bit_cast<float>(std::uint32_t{0x358637BD}); // 0.000001

float clampToUnit(float x)
{
    // NaN passes through unchanged: it fails neither comparison.
    if (x < -1.0f)
        return -1.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

float sine(float x)
{
    return std::sin(x);
}
float cosine(float x)
{
    return std::cos(x);
}
float tangent(float x)
{
    return std::tan(x);
}
float arcSine(float x)
{
    // Without the clamp an argument of 1.5 would give NaN; with it the result is asin(1), about
    // 1.571.
    return std::asin(clampToUnit(x));
}
float arcCosine(float x)
{
    return std::acos(clampToUnit(x));
}
float arcTangent(float x)
{
    return std::atan(x);
}
float squareRoot(float x)
{
    // Written so that NaN fails the comparison and becomes 0, as -4 does.
    return std::sqrt(x >= 0.0f ? x : 0.0f);
}
float absolute(float x)
{
    return std::fabs(x);
}
float logarithm(float x)
{
    // 0 and -5 both give about -13.8. NaN fails the comparison and stays NaN.
    return std::log(x <= kSmallestLogArgument ? kSmallestLogArgument : x);
}
float exponential(float x)
{
    return std::exp(x);
}
float roundDown(float x)
{
    return std::floor(x);
}
float roundUp(float x)
{
    return std::ceil(x);
}

struct Entry {
    QStringView name;
    MathExpressionFunctions::Function apply;
};

// The array size must follow the rows: a larger one leaves entries with an empty name and a null
// function.
constexpr std::array<Entry, 12> kFunctions{{
    {u"sin", sine},
    {u"cos", cosine},
    {u"tan", tangent},
    {u"asin", arcSine},
    {u"acos", arcCosine},
    {u"atan", arcTangent},
    {u"sqrt", squareRoot},
    {u"abs", absolute},
    {u"log", logarithm},
    {u"exp", exponential},
    {u"floor", roundDown},
    {u"ceil", roundUp},
}};

} // namespace

MathExpressionFunctions::Function MathExpressionFunctions::find(QStringView name)
{
    for (const Entry& entry : kFunctions) {
        if (entry.name == name)
            return entry.apply;
    }
    return nullptr;
}

} // namespace halcyonite
