// Compiling curve expressions: the text a user types in the math editor
// becomes tokens in evaluation order, or an error whose description the
// editor shows as it stands.

#include "themes/MathExpressionCompiler.h"
#include "themes/MathExpressionError.h"
#include "settings/ScenePayload.h"
#include "settings/ScenePayloadApply.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>

namespace halcyonite {
namespace {

// One token a word: numbers in their shortest form, variables by name,
// operators by symbol, functions as "name()".
std::string render(const std::vector<RPNToken>& tokens)
{
    std::string out;
    for (const RPNToken& token : tokens) {
        if (!out.empty())
            out += ' ';
        switch (token.kind) {
        case RPNToken::Kind::number: {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, token.value);
            out.append(buffer, result.ptr);
            break;
        }
        case RPNToken::Kind::variable:
        case RPNToken::Kind::oper: out += token.text.toStdString(); break;
        case RPNToken::Kind::function: out += token.text.toStdString() + "()"; break;
        }
    }
    return out;
}

struct CompileCase {
    QString text;
    std::string postfix; // expected tokens, when the text compiles
    int code = 0;        // expected error code, when it does not
    QString description = {};
};

CompileCase compiles(QString text, std::string postfix)
{
    return {std::move(text), std::move(postfix)};
}

CompileCase fails(QString text, int code, QString description)
{
    return {std::move(text), {}, code, std::move(description)};
}

TEST(MathExpressionCompiler, CompilesToPostfixOrFailsWithExactError)
{
    const std::vector<CompileCase> cases{
        // Empty input.
        fails("", 200, "Expression cannot be empty"),
        fails("   ", 200, "Expression cannot be empty"),
        fails("\t\n \u2003", 200, "Expression cannot be empty"),
        // Names are case-insensitive.
        compiles("SIN(T)", "t sin()"),
        compiles("sin(t)", "t sin()"),
        compiles("TIME * A", "time a *"),
        compiles("ABS(-T)", "t u- abs()"),
        // Precedence and associativity.
        compiles("-2^2", "2 u- 2 ^"),
        compiles("2^3^2", "2 3 2 ^ ^"),
        compiles("a-b-c", "a b - c -"),
        compiles("a/b/c", "a b / c /"),
        compiles("a+b*c", "a b c * +"),
        compiles("(a+b)*c", "a b + c *"),
        compiles("a*b^c", "a b c ^ *"),
        compiles("a^b*c", "a b ^ c *"),
        // Unary minus: at the start, after an operator, "(" or ",".
        compiles("2*-3", "2 3 u- *"),
        compiles("2^-1", "2 1 u- ^"),
        compiles("--t", "t u- u-"),
        compiles("sin(-t)", "t u- sin()"),
        compiles("-sin(t)", "t sin() u-"),
        compiles("-sin(t)^2", "t sin() u- 2 ^"),
        compiles("(1,-t)", "1 t u-"),
        compiles("+1", "1 +"),
        // A minus after a name is binary and pops a pending function first.
        compiles("sin -t", "sin() t -"),
        // Functions without parentheses reach up to the next operator.
        compiles("sin t + 1", "t sin() 1 +"),
        compiles("sin t^2", "t sin() 2 ^"),
        compiles("sin cos t", "t cos() sin()"),
        compiles("sin(t)^2", "t sin() 2 ^"),
        // A comma leaves an extra value for evaluation to reject.
        compiles("sin(t, 2)", "t 2 sin()"),
        compiles("1,2", "1 2"),
        compiles("()", ""),
        // Numbers: digits and at most one point; never signs or exponents.
        compiles(".5", "0.5"),
        compiles("2.", "2"),
        compiles("3.25*t", "3.25 t *"),
        compiles("0.1", "0.1"),
        compiles("1e3", "1 e3"),
        compiles("2t", "2 t"),
        compiles("99999999999999999999999999999999999999999", "inf"),
        compiles("0." + QString(50, u'0') + "1", "0"),
        compiles("0." + QString(44, u'0') + "1", "1e-45"),
        fails("1.2.3", 201, "Invalid number '1.2.3'"),
        fails(".", 201, "Invalid number '.'"),
        fails("t+..", 201, "Invalid number '..'"),
        // Other numeric characters start a number but do not read as one.
        fails("\u00bd", 201, "Invalid number '\u00bd'"),
        fails("\u00b2", 201, "Invalid number '\u00b2'"),
        fails("3\u0663", 201, "Invalid number '3\u0663'"),
        // Names: a letter, then letters, numeric characters and "_".
        compiles("x", "x"),
        compiles("a_1 + B2", "a_1 b2 +"),
        compiles("t\u00b2", "t\u00b2"),
        compiles("\u0394T", "\u03b4t"),
        compiles("e\u0301", "e\u0301"),
        // White space of any kind, line breaks included, separates tokens.
        compiles("t\r\n+\u00a01\u2003", "t 1 +"),
        compiles(" \tsin ( t ) ", "t sin()"),
        // Characters that start no token.
        fails("t # 2", 202, "Unsupported character '#'"),
        fails("_a", 202, "Unsupported character '_'"),
        fails("t % 2", 202, "Unsupported character '%'"),
        fails("t = 1", 202, "Unsupported character '='"),
        fails("2\u00d7t", 202, "Unsupported character '\u00d7'"),
        fails("t+#\u0301", 202, "Unsupported character '#\u0301'"),
        fails("\u24b6", 202, "Unsupported character '\u24d0'"), // shown lower-cased
        // Parentheses; tokenizing finishes before they are checked.
        fails("t)", 203, "Mismatched parentheses"),
        fails("())", 203, "Mismatched parentheses"),
        fails(")(", 203, "Mismatched parentheses"),
        fails("(t", 204, "Mismatched parentheses"),
        fails("(()", 204, "Mismatched parentheses"),
        fails("sin(", 204, "Mismatched parentheses"),
        fails("(#", 202, "Unsupported character '#'"),
    };

    for (const CompileCase& c : cases) {
        SCOPED_TRACE("text: " + c.text.toStdString());
        std::optional<MathExpressionCompiler::Compiled> compiled;
        std::optional<MathExpressionError> error;
        try {
            compiled = MathExpressionCompiler::compile(c.text);
        } catch (const MathExpressionError& e) {
            error = e;
        }
        if (c.code == 0) {
            ASSERT_TRUE(compiled.has_value()) << "failed with " << (error ? error->code() : 0);
            EXPECT_EQ(render(compiled->tokens), c.postfix);
        } else {
            ASSERT_TRUE(error.has_value()) << "compiled to " << render(compiled->tokens);
            EXPECT_EQ(error->code(), c.code);
            EXPECT_EQ(error->description(), c.description);
        }
    }
}

TEST(MathExpressionCompiler, TokenKindsAreKeptApart)
{
    using Kind = RPNToken::Kind;
    const auto tokens = MathExpressionCompiler::compile("sin(t) - 2.5").tokens;
    const std::vector<RPNToken> expected{
        {Kind::variable, 0.0f, "t"},
        {Kind::function, 0.0f, "sin"},
        {Kind::number, 2.5f, ""},
        {Kind::oper, 0.0f, "-"},
    };
    EXPECT_EQ(tokens, expected);
}

TEST(MathExpressionCompiler, ErrorsCarryTheirDomainCodeAndText)
{
    try {
        MathExpressionCompiler::compile("t ? 1");
        FAIL() << "compiled";
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const MathExpressionError*>(&e);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(MathExpressionError::domain, "MathExpression");
        EXPECT_EQ(error->code(), 202);
        EXPECT_STREQ(e.what(), "Unsupported character '?'");
    }
}

TEST(MathExpressionCompiler, TokenizerYieldsTokensInTextOrder)
{
    using Kind = MathExpressionCompiler::Token::Kind;
    const auto tokens = MathExpressionCompiler::tokenize("Sin(t_1, .5)^-2");
    const std::vector<MathExpressionCompiler::Token> expected{
        {Kind::identifier, 0.0f, "sin"}, {Kind::lparen, 0.0f, {}}, {Kind::identifier, 0.0f, "t_1"},
        {Kind::comma, 0.0f, {}},         {Kind::number, 0.5f, {}}, {Kind::rparen, 0.0f, {}},
        {Kind::oper, 0.0f, "^"},         {Kind::oper, 0.0f, "-"},  {Kind::number, 2.0f, {}},
    };
    EXPECT_EQ(tokens, expected);
}

TEST(MathExpressionCompiler, DeeplyNestedAndLongTextsCompile)
{
    // Deep nesting costs no stack in the tokenizer or the converter.
    const int depth = 5000;
    const QString nested = QString(depth, u'(') + "t" + QString(depth, u')');
    EXPECT_EQ(render(MathExpressionCompiler::toRPN(MathExpressionCompiler::tokenize(nested))), "t");

    const QString nestedWithinTheLimit = QString(499, u'(') + "t" + QString(499, u')');
    EXPECT_EQ(render(MathExpressionCompiler::compile(nestedWithinTheLimit).tokens), "t");

    QString sum = "1";
    for (int i = 0; i < 499; ++i)
        sum += "+1";
    sum += " ";
    ASSERT_EQ(sum.size(), MathExpressionCompiler::maximumLength);
    EXPECT_EQ(MathExpressionCompiler::compile(sum).tokens.size(), 999u);
}

// A text from a scene file can be any length; past the limit it is refused
// like any other text that does not compile, before a token is read.
TEST(MathExpressionCompiler, TextsLongerThanTheLimitAreACompileError)
{
    for (const qsizetype length : {MathExpressionCompiler::maximumLength + 1, qsizetype(2'000'000)}) {
        QString text = QString(length, u't');
        try {
            MathExpressionCompiler::compile(text);
            ADD_FAILURE() << length << " characters compiled";
        } catch (const MathExpressionError& error) {
            EXPECT_EQ(error.code(), 205);
            EXPECT_EQ(error.description(), "Expression is too long (at most 1000 characters)");
        }
    }
}

// A scene file whose custom curve holds two million characters: the text
// reaches the math settings as it stands, and compiling it (what the
// renderer and the math editor do) is refused at once with the length error.
TEST(MathExpressionCompiler, AnOverlongExpressionFromASceneIsRefusedWhenCompiled)
{
    const std::string longText(2'000'000, 't');
    const std::string json = R"({"themeRawValue":"math","numbers":{},"bools":{"mathUseCustomFunction":true},)"
                             R"("strings":{"mathPreset":"custom","mathCustomXExpression":")"
        + longText + R"(","mathCustomYExpression":"t"},"colors":{}})";
    const auto payload = decodeScenePayload(json);
    ASSERT_TRUE(payload) << payload.error().describe();
    SettingsValuesWriter writer{SettingsValues{}};
    applyScenePayloadKeys(*payload, Theme::math, writer);
    const MathParameters& math = writer.values().math;
    ASSERT_EQ(math.customXExpression.size(), qsizetype(longText.size()));

    for (const QString& text : {math.customXExpression, math.customYExpression}) {
        try {
            MathExpressionCompiler::compile(text);
            EXPECT_EQ(text, "t");
        } catch (const MathExpressionError& error) {
            EXPECT_EQ(text.size(), qsizetype(longText.size()));
            EXPECT_EQ(error.code(), 205);
        }
    }
}

} // namespace
} // namespace halcyonite
