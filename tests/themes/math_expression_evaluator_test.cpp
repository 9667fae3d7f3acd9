// Evaluating compiled curve expressions in 32-bit floats: checked against
// Python's math module as an outside reference, plus the guards and the
// evaluation errors the math editor and the curve sampler rely on.

#include "themes/MathExpressionCompiler.h"
#include "themes/MathExpressionError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace halcyonite {
namespace {

// Compiles expression texts and checks the values or errors that evaluating them gives. One test
// sends its cases and sample points as JSON to a python3 child process, gets back one row per case
// with one entry per point, and holds each float result against that answer, where null stands for
// a non-finite result and must match error 303. The other tests use expected values written in
// place, for the guards, constants, variable slots, error texts and long inputs. Helpers turn a
// thrown error into an optional, and several checks call evaluateIfFinite beside evaluate so that
// the two cannot drift apart.
float evaluate(const QString& text, const MathExpressionVariables& variables = {})
{
    return MathExpressionCompiler::compile(text).evaluate(variables);
}

// The error an evaluation throws, or nullopt when it returns a value.
std::optional<MathExpressionError> evaluationError(const MathExpressionCompiler::Compiled& compiled,
                                                   const MathExpressionVariables& variables = {})
{
    // Catches only MathExpressionError, so an exception of another type escapes and fails the
    // running test instead of being taken for an expected error.
    try {
        compiled.evaluate(variables);
    } catch (const MathExpressionError& error) {
        // Copied into the optional, because the caught object does not live past the handler.
        return error;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Python reference. The script reads the cases as JSON, evaluates each
// expression in double precision with the same guards (division by zero is 0,
// square root and logarithm clamp, arc sine and arc cosine clamp), rounds the
// result to a 32-bit float and answers null where that is not finite.

const char* const kReferenceScript = R"PY(
import ast, json, math, struct, sys

def f32_from_bits(bits):
    return struct.unpack('<f', struct.pack('<I', bits))[0]

PI = f32_from_bits(0x40490FDA)
TAU = f32_from_bits(0x40C90FDA)
SMALLEST_LOG_ARGUMENT = f32_from_bits(0x358637BD)

def clamp_unit(x):
    return min(max(x, -1.0), 1.0)

def div(a, b):
    return 0.0 if b == 0 else a / b

def power(a, b):
    try:
        return math.pow(a, b)
    except OverflowError:
        return math.inf
    except ValueError:
        return math.nan

def safe(f):
    def call(x):
        try:
            return f(x)
        except OverflowError:
            return math.inf
        except ValueError:
            return math.nan
    return call

FUNCTIONS = {
    'sin': safe(math.sin), 'cos': safe(math.cos), 'tan': safe(math.tan),
    'asin': lambda x: math.asin(clamp_unit(x)) if not math.isnan(x) else math.nan,
    'acos': lambda x: math.acos(clamp_unit(x)) if not math.isnan(x) else math.nan,
    'atan': math.atan,
    'sqrt': lambda x: math.sqrt(x) if x >= 0 else 0.0,
    'abs': abs,
    'log': lambda x: math.log(x if x > SMALLEST_LOG_ARGUMENT else SMALLEST_LOG_ARGUMENT) if not math.isnan(x) else math.nan,
    'exp': safe(math.exp),
    'floor': lambda x: float(math.floor(x)), 'ceil': lambda x: float(math.ceil(x)),
    'div': div, 'power': power,
}

class Guards(ast.NodeTransformer):
    def visit_BinOp(self, node):
        self.generic_visit(node)
        name = {ast.Div: 'div', ast.Pow: 'power'}.get(type(node.op))
        if name is None:
            return node
        return ast.copy_location(ast.Call(ast.Name(name, ast.Load()), [node.left, node.right], []), node)

def to_f32(x):
    try:
        y = struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return None
    return y if math.isfinite(y) else None

request = json.load(sys.stdin)
answers = []
for case in request['cases']:
    tree = ast.fix_missing_locations(Guards().visit(ast.parse(case['python'], mode='eval')))
    code = compile(tree, '<expression>', 'eval')
    row = []
    for point in request['points']:
        names = dict(FUNCTIONS, pi=PI, tau=TAU, **point)
        row.append(to_f32(eval(code, {'__builtins__': {}}, names)))
    answers.append(row)
json.dump(answers, sys.stdout)
)PY";

// The Python text is filled in where the two syntaxes differ. Unary minus binds tighter than ^
// here, so "-2^2" is 4, while Python reads -2**2 as -4 and needs "(-2)^2". Upper-case names and
// calls without parentheses need rewriting too.
struct ReferenceCase {
    QString text;   // as the user types it
    QString python; // the same expression in Python syntax; empty: text with ^ as **
};

// Crosses two parameter sets with nine values of t into 18 points. t varies fastest, so points 0
// to 8 share the first set and 9 to 17 the second.
std::vector<MathExpressionVariables> samplePoints()
{
    // Negative values, zero and values beyond 1 are all needed: they reach the square root,
    // logarithm and arc clamps, the division by zero in 1/(t*t), and not-a-number results such as
    // t^t at -2.2.
    const std::vector<float> ts{-3.1415925f, -2.2f, -1.05f, -0.3f, 0.0f, 0.45f, 1.3f, 2.6f, 3.1415925f};
    // Filled by position in the order t, time, a, b, c, d, e. The leading 0 for t is overwritten
    // in the loop below. The first set has time at 0, the second has a negative a.
    const std::vector<MathExpressionVariables> parameterSets{
        {0.0f, 0.0f, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f},
        {0.0f, 12.375f, -0.6f, 3.5f, 2.25f, 0.125f, 1.5f},
    };
    std::vector<MathExpressionVariables> points;
    for (const MathExpressionVariables& parameters : parameterSets) {
        for (const float t : ts) {
            MathExpressionVariables point = parameters;
            point.t = t;
            points.push_back(point);
        }
    }
    return points;
}

// Rows follow the order of the cases and entries the order of the points, so the caller matches
// them by index. When Python does not start or its output is not JSON, the array is empty and the
// caller's size check fails.
QJsonArray referenceValues(const std::vector<ReferenceCase>& cases, const std::vector<MathExpressionVariables>& points)
{
    QJsonArray jsonCases;
    for (const ReferenceCase& c : cases) {
        QString python = c.python.isEmpty() ? c.text : c.python;
        // Python's ^ is exclusive or, so each one becomes **. This also runs on the hand-written
        // Python texts, which may therefore use ^ as well. Both operators group to the right:
        // 2^3^2 becomes 2**3**2, or 512.
        python.replace("^", "**");
        jsonCases.append(QJsonObject{{"python", python}});
    }
    QJsonArray jsonPoints;
    for (const MathExpressionVariables& p : points) {
        // Doubles hold the 32-bit values exactly, so Python computes from the same inputs.
        jsonPoints.append(QJsonObject{{"t", double(p.t)},
                                      {"time", double(p.time)},
                                      {"a", double(p.a)},
                                      {"b", double(p.b)},
                                      {"c", double(p.c)},
                                      {"d", double(p.d)},
                                      {"e", double(p.e)}});
    }
    QProcess python;
    // Passing the script with -c leaves standard input free for the request. No shell is involved,
    // so the quotes and line breaks in the script need no escaping.
    python.start("python3", {"-c", kReferenceScript});
    if (!python.waitForStarted(10000))
        return {};
    python.write(QJsonDocument(QJsonObject{{"cases", jsonCases}, {"points", jsonPoints}}).toJson());
    // The script's json.load reads up to the end of its input. Without this close it would keep
    // waiting, and the wait below would run to its limit of 60 seconds.
    python.closeWriteChannel();
    python.waitForFinished(60000);
    const QByteArray errors = python.readAllStandardError();
    // A Python traceback becomes the failure message. The check is not fatal, as ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_EQ(python.exitCode(), 0) << errors.toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

TEST(MathExpressionEvaluator, AgreesWithPythonMathWithinFloatPrecision)
{
    // Besides ordinary formulas, the list holds cases that leave the float range at some points
    // only: exp(t*30) is finite at t = 2.6, about 7e33, but at t = 3.1415925 it passes the largest
    // float, near 3.4e38, and Python answers null.
    const std::vector<ReferenceCase> cases{
        {"t", ""},
        {"sin(t)", ""},
        {"SIN(T)*A", "sin(t)*a"},
        {"a*cos(b*t + c) - d/e", ""},
        {"t^2 - 3*t + 2", ""},
        {"exp(-t*t/2)", ""},
        {"sqrt(t)", ""},
        {"sqrt(-4)", ""},
        {"log(t)", ""},
        {"log(0)", ""},
        {"asin(t/2) + acos(t/3)", ""},
        {"asin(t) * acos(t)", ""},
        {"atan(t*time)", ""},
        {"tan(t/3)", ""},
        {"floor(t*2.5) + ceil(t)", ""},
        {"ceil(-t) - floor(-t)", ""},
        {"-2^2 + t", "(-2)^2 + t"},
        {"-t^2", "(-t)^2"},
        {"-sin(t)^2", "(-sin(t))^2"},
        {"2^3^2 / 64", ""},
        {"2^-1 * t", ""},
        {"e^t", ""},
        {"pi*t/tau", ""},
        {"time*0.5 + sin(time)", ""},
        {"(t+1)/(t-t)", ""},
        {"1/(t*t)", ""},
        {"exp(t*30)", ""},
        {"t^t", ""},
        {"(-8)^(1/3)", ""},
        {"abs(t)^0.5", ""},
        {"sin t + 1", "sin(t) + 1"},
        {"sin cos t", "sin(cos(t))"},
        {"2.5*a - .5*b + 3.*c", "2.5*a - 0.5*b + 3.0*c"},
        {"cos(tau*t)^2 + sin(tau*t)^2", ""},
        {"exp(log(abs(t)+1))", ""},
        {"a*sin(b*t + time) * exp(-abs(t)*c/4) + d*cos(e*t)", ""},
        {"1/exp(100) + atan(exp(100))", ""},
    };
    const std::vector<MathExpressionVariables> points = samplePoints();
    const QJsonArray reference = referenceValues(cases, points);
    // Must stay fatal and ahead of the loop, which indexes the rows by case number.
    ASSERT_EQ(reference.size(), qsizetype(cases.size())) << "python3 gave no usable answer";

    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Compiled once and evaluated at every point, so the comparison also covers reuse of one
        // compiled value.
        const MathExpressionCompiler::Compiled compiled = MathExpressionCompiler::compile(cases[i].text);
        const QJsonArray row = reference[qsizetype(i)].toArray();
        ASSERT_EQ(row.size(), qsizetype(points.size()));
        for (std::size_t j = 0; j < points.size(); ++j) {
            SCOPED_TRACE(cases[i].text.toStdString() + " at t=" + std::to_string(points[j].t)
                         + " time=" + std::to_string(points[j].time));
            const QJsonValue expected = row[qsizetype(j)];
            if (expected.isNull()) {
                const auto error = evaluationError(compiled, points[j]);
                // The message is built only when the assertion fails, that is, when evaluate
                // returned a value, so calling it again here does not throw.
                ASSERT_TRUE(error.has_value()) << "gave " << compiled.evaluate(points[j]);
                EXPECT_EQ(error->code(), 303);
                EXPECT_FALSE(compiled.evaluateIfFinite(points[j]).has_value());
                continue;
            }
            const double want = expected.toDouble();
            const float got = compiled.evaluate(points[j]);
            // The tolerance is absolute up to a magnitude of 1 and relative above it: 2e-5 for an
            // expected 0.5, but 0.004 for an expected 200. A fixed bound would be far too strict
            // for the large exp results.
            EXPECT_NEAR(got, want, 2e-5 * std::max(1.0, std::fabs(want)));
            EXPECT_EQ(compiled.evaluateIfFinite(points[j]), std::optional<float>(got));
        }
    }
}

// ---------------------------------------------------------------------------

TEST(MathExpressionEvaluator, GuardsMakeOperationsTotal)
{
    struct Case {
        QString text;
        float expected;
    };
    // In "1/-0" the divisor is negative zero, which compares equal to zero and so must take the
    // same guard. exp(100) is about 2.7e43, infinite as a float, yet 1/exp(100) is 0: only the
    // final result has to be finite.
    const std::vector<Case> cases{
        {"1/0", 0.0f},
        {"0/0", 0.0f},
        {"1/-0", 0.0f},
        {"sqrt(-4)", 0.0f},
        {"sqrt((-8)^0.5)", 0.0f}, // not-a-number argument
        {"asin(2)", std::asin(1.0f)},
        {"acos(-5)", std::acos(-1.0f)},
        {"log(0)", std::log(0.000001f)},
        {"log(-3)", std::log(0.000001f)},
        {"-2^2", 4.0f},
        {"2^3^2", 512.0f},
        {"2^-1", 0.5f},
        {"1/exp(100)", 0.0f},                    // an infinite intermediate is fine
        {"atan(exp(100))", std::atan(INFINITY)}, // so is dividing it away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compared exactly, so a clamp has to land on the very argument used in the table, such as
        // 1.0f for asin(2). Zero and negative zero count as equal.
        EXPECT_EQ(evaluate(c.text), c.expected);
    }
    // Written decimals back up the table, whose entries come from the std functions. Floats near
    // 1.57 lie about 1.2e-7 apart, so a bound of 1e-7 accepts just the one float.
    EXPECT_NEAR(evaluate("asin(2)"), 1.5707964f, 1e-7f);
    EXPECT_NEAR(evaluate("log(0)"), -13.815511f, 1e-5f);
}

TEST(MathExpressionEvaluator, ConstantsHaveTheirExactBits)
{
    // The bits are one step below the float nearest to pi, 0x40490FDB, so a constant rounded in
    // the usual way fails here. The reference script builds its PI and TAU from the same bits, and
    // tau is exactly twice pi.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(evaluate("pi")), 0x40490FDAu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(evaluate("tau")), 0x40C90FDAu);
    EXPECT_EQ(evaluate("PI"), 3.1415925f);
    EXPECT_NE(evaluate("pi"), 3.14159265358979f);
}

TEST(MathExpressionEvaluator, VariablesComeFromTheirOwnSlots)
{
    // Every slot holds a different value, so reading the wrong one shows up. The name e is a plain
    // variable with the value 11 here, not Euler's number.
    const MathExpressionVariables v{.t = 1.5f, .time = 20.0f, .a = 2.0f, .b = 3.0f, .c = 5.0f, .d = 7.0f, .e = 11.0f};
    struct Case {
        QString text;
        float expected;
    };
    const std::vector<Case> cases{
        {"t", 1.5f}, {"time", 20.0f}, {"a", 2.0f},  {"b", 3.0f},     {"c", 5.0f},
        {"d", 7.0f}, {"e", 11.0f},    {"E", 11.0f}, {"TiMe", 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(evaluate(c.text, v), c.expected);
    }
}

TEST(MathExpressionEvaluator, FailuresCarryCodeAndExactText)
{
    using Kind = RPNToken::Kind;
    // Holds a compiled value instead of a text, so that hand-built token lists can sit in the same
    // table. The label names the case in the trace.
    struct Case {
        std::string label;
        MathExpressionCompiler::Compiled compiled;
        int code;
        QString description;
    };
    const auto compiled = [](const QString& text) { return MathExpressionCompiler::compile(text); };
    // Errors surface in token order. "1e3" compiles to 1 and e3, and the unknown name is reported
    // before the surplus value could be. "2t" ends with two values on the stack, "+1" gives its
    // operator one value instead of two, and "()" leaves none; all three are 304.
    const std::vector<Case> cases{
        {"x", compiled("x"), 300, "Unknown variable 'x'"},
        {"1e3", compiled("1e3"), 300, "Unknown variable 'e3'"},
        {"t\u00b2", compiled("T\u00b2"), 300, "Unknown variable 't\u00b2'"},
        // The compiler never emits these; a compiled value built by hand can hold them.
        {"%", {{RPNToken::number(1), RPNToken::number(2), RPNToken::oper("%")}}, 301, "Unsupported operator '%'"},
        {"sinh", {{RPNToken::number(1), RPNToken::function("sinh")}}, 302, "Unsupported function 'sinh'"},
        {"exp(100)", compiled("exp(100)"), 303, "Expression evaluated to a non-finite result"},
        {"(-8)^(1/3)", compiled("(-8)^(1/3)"), 303, "Expression evaluated to a non-finite result"},
        {"log(nan)", compiled("log((-8)^0.5)"), 303, "Expression evaluated to a non-finite result"},
        {"huge number", compiled("99999999999999999999999999999999999999999"), 303,
         "Expression evaluated to a non-finite result"},
        {"2t", compiled("2t"), 304, "Invalid expression stack state"},
        {"sin(t, 2)", compiled("sin(t, 2)"), 304, "Invalid expression stack state"},
        {"+1", compiled("+1"), 304, "Invalid expression stack state"},
        {"sin -t", compiled("sin -t"), 304, "Invalid expression stack state"},
        {"()", compiled("()"), 304, "Invalid expression stack state"},
        {"no tokens", {}, 304, "Invalid expression stack state"},
        {"lone u-", {{RPNToken::oper("u-")}}, 304, "Invalid expression stack state"},
        {"lone function", {{RPNToken{Kind::function, 0.0f, "sin"}}}, 304, "Invalid expression stack state"},
        // Too few values is found before the unknown operator.
        {"% on one value", {{RPNToken::number(1), RPNToken::oper("%")}}, 304, "Invalid expression stack state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto error = evaluationError(c.compiled, {.t = 0.5f});
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->description(), c.description);
        // evaluateIfFinite returns nothing for every failure in the table, unknown names and stack
        // errors included, not just for non-finite results.
        EXPECT_FALSE(c.compiled.evaluateIfFinite({.t = 0.5f}).has_value());
    }
}

TEST(MathExpressionEvaluator, LongExpressionsUseAStackAsDeepAsNeeded)
{
    // 200 values wait on the stack before the first operator runs.
    QString text = "1";
    // Each round adds four characters, so the text reaches 797, within the compiler's limit of
    // 1000. More than 249 rounds would give the length error 205 instead.
    for (int i = 0; i < 199; ++i)
        text = "1+(" + text + ")";
    EXPECT_EQ(evaluate(text), 200.0f);

    QString nested = "t";
    // Each minus follows the start or a "(", so it is unary. The 300 sign changes cancel out
    // because the count is even, which gives back 2. At three characters a round the text is 901
    // long.
    for (int i = 0; i < 300; ++i)
        nested = "-(" + nested + ")";
    EXPECT_EQ(evaluate(nested, {.t = 2.0f}), 2.0f);
}

TEST(MathExpressionEvaluator, EvaluatingLeavesTheCompiledValueUnchanged)
{
    const MathExpressionCompiler::Compiled compiled = MathExpressionCompiler::compile("a*sin(t)+time");
    // Taken before evaluating, so that the comparison below would reveal any change to the
    // compiled value.
    const MathExpressionCompiler::Compiled copy = compiled;
    EXPECT_EQ(compiled.evaluate({.t = 1.0f, .time = 2.0f, .a = 3.0f}), 3.0f * std::sin(1.0f) + 2.0f);
    EXPECT_EQ(compiled, copy);
    EXPECT_TRUE(compiled.readsVariable(u"time"));
    // The whole name has to match: timex does not count as time. The text still compiles, since
    // unknown names are rejected only on evaluation.
    EXPECT_FALSE(MathExpressionCompiler::compile("sin(t)*timex").readsVariable(u"time"));
}

} // namespace
} // namespace halcyonite
