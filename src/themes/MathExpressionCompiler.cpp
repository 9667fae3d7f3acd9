/*
 * Turns the text of a curve expression into reverse Polish tokens in two passes. The tokenizer
 * lower-cases the text, splits it into user-perceived characters and groups those into numbers,
 * names and punctuation; the converter then reorders the tokens with a shunting-yard stack. Bad
 * characters, malformed numbers and unbalanced parentheses throw here. Operand counts and unknown
 * variable names are not checked: "2 t" compiles to two values, and evaluating it fails with 304
 * because one value must remain.
 */
#include "themes/MathExpressionCompiler.h"

#include "themes/MathExpressionError.h"
#include "themes/MathExpressionFunctions.h"

#include <QTextBoundaryFinder>
#include <charconv>
#include <limits>

namespace halcyonite {
namespace {

using Token = MathExpressionCompiler::Token;

// The code point that classifies a user-perceived character: its first one.
char32_t firstCodePoint(QStringView character)
{
    // The character must not be empty; the tokenizer's splitting loop yields at least one code
    // unit for each. An unpaired surrogate is returned as it is.
    const QChar first = character.front();
    if (first.isHighSurrogate() && character.size() > 1 && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, character[1]);
    return first.unicode();
}

bool isNumeric(QStringView character)
{
    // Covers more than ASCII digits on purpose: in "2²" the superscript joins the run, and
    // readNumber then rejects the whole run.
    return QChar::isNumber(firstCodePoint(character));
}

bool startsNumber(QStringView character)
{
    return isNumeric(character) || character == u".";
}

bool isLetter(QStringView character)
{
    return QChar::isLetter(firstCodePoint(character));
}

bool continuesName(QStringView character)
{
    return isLetter(character) || isNumeric(character) || character == u"_";
}

// Reads a run of numeric characters and points the way the C locale reads a
// decimal number: ASCII digits with at most one point and at least one digit.
// Other numeric characters (superscripts, fractions, other scripts' digits)
// make the run invalid rather than being read as something else.
std::optional<float> readNumber(const QString& run)
{
    QByteArray ascii;
    ascii.reserve(run.size());
    int points = 0;
    int digits = 0;
    for (const QChar ch : run) {
        if (ch == u'.')
            ++points;
        else if (ch >= u'0' && ch <= u'9')
            ++digits;
        else
            return std::nullopt;
        ascii.append(static_cast<char>(ch.unicode()));
    }
    // Rejects "1.2.3" and a lone "."; "1." and ".5" both pass.
    if (points > 1 || digits == 0)
        return std::nullopt;

    const char* first = ascii.constData();
    const char* last = first + ascii.size();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc() && end == last)
        return value;
    // This error covers both overflow and underflow, so the digits decide below which one it was.
    if (error != std::errc::result_out_of_range)
        return std::nullopt;
    // Too large for a float reads as infinity; too small, as the nearest
    // representable value (possibly zero).
    const qsizetype point = ascii.indexOf('.');
    const QByteArray whole = point < 0 ? ascii : ascii.left(point);
    // A nonzero digit before the point means the value is at least 1, so it can only have been too
    // large: 1 followed by 39 zeros gives infinity, while a point followed by 60 zeros and a 1
    // goes on to the double.
    for (const char digit : whole) {
        if (digit != '0')
            return std::numeric_limits<float>::infinity();
    }
    double tiny = 0.0;
    std::from_chars(first, last, tiny, std::chars_format::fixed);
    return static_cast<float>(tiny);
}

class Tokenizer {
public:
    // The entries of characters_ are views into text_, so they are cut from the lower-cased member
    // and text_ must not change afterwards.
    explicit Tokenizer(const QString& text) : text_(text.toLower())
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
        qsizetype start = 0;
        while (start < text_.size()) {
            qsizetype end = finder.toNextBoundary();
            if (end <= start)
                end = text_.size(); // no further boundary: the rest is one character
            characters_.push_back(QStringView(text_).mid(start, end - start));
            start = end;
        }
    }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < characters_.size()) {
            const QStringView ch = characters_[i];
            if (QChar::isSpace(firstCodePoint(ch))) {
                ++i;
            } else if (startsNumber(ch)) {
                // Letters end the run, so there is no exponent form: "1e5" becomes the number 1
                // and the name "e5".
                const QString run = takeWhile(i, startsNumber);
                const std::optional<float> value = readNumber(run);
                if (!value)
                    throw MathExpressionError::invalidNumber(run);
                tokens.push_back({Token::Kind::number, *value, {}});
            } else if (isLetter(ch)) {
                // Digits and underscores may follow the first letter but not replace it; a leading
                // "_" falls through to punctuation and throws.
                tokens.push_back({Token::Kind::identifier, 0.0f, takeWhile(i, continuesName)});
            } else {
                tokens.push_back(punctuation(ch));
                ++i;
            }
        }
        return tokens;
    }

private:
    // Takes the character at i and every following one that satisfies
    // predicate; leaves i after the last one taken.
    QString takeWhile(std::size_t& i, bool (*predicate)(QStringView))
    {
        QString run = characters_[i++].toString();
        while (i < characters_.size() && predicate(characters_[i]))
            run += characters_[i++];
        return run;
    }

    static Token punctuation(QStringView ch)
    {
        if (ch == u"+" || ch == u"-" || ch == u"*" || ch == u"/" || ch == u"^")
            return {Token::Kind::oper, 0.0f, ch.toString()};
        if (ch == u"(")
            return {Token::Kind::lparen, 0.0f, {}};
        if (ch == u")")
            return {Token::Kind::rparen, 0.0f, {}};
        if (ch == u",")
            return {Token::Kind::comma, 0.0f, {}};
        throw MathExpressionError::unsupportedCharacter(ch.toString());
    }

    QString text_;
    std::vector<QStringView> characters_;
};

struct OperatorRule {
    int precedence;
    bool rightAssociative;
};

// Unary minus binds tighter than "^", so "-t^2" squares the negated t. "^" groups from the right:
// "2^3^2" is 2^9 = 512. The others group from the left: "8-3-2" is 3.
OperatorRule ruleOf(QStringView symbol)
{
    if (symbol == u"u-")
        return {4, true};
    if (symbol == u"^")
        return {3, true};
    if (symbol == u"*" || symbol == u"/")
        return {2, false};
    return {1, false}; // "+" and "-"
}

// What waits on the shunting-yard stack.
struct Pending {
    enum class Kind { function, oper, lparen };
    Kind kind;
    QString text;
};

// Must not be given an open parenthesis, which would come out as an operator; the callers check
// for one before popping.
RPNToken emitted(const Pending& pending)
{
    return pending.kind == Pending::Kind::function ? RPNToken::function(pending.text) : RPNToken::oper(pending.text);
}

class RPNConverter {
public:
    // Good for one run per converter, since the output is moved out at the end. `previous` points
    // into the caller's vector, which stays unchanged meanwhile.
    std::vector<RPNToken> run(const std::vector<Token>& tokens)
    {
        const Token* previous = nullptr;
        for (const Token& token : tokens) {
            handle(token, previous);
            previous = &token;
        }
        // What is left waits for no further operand and comes out from the top down; a parenthesis
        // still here was never closed.
        while (!stack_.empty()) {
            if (stack_.back().kind == Pending::Kind::lparen)
                throw MathExpressionError::unclosedParenthesis();
            popToOutput();
        }
        return std::move(output_);
    }

private:
    void handle(const Token& token, const Token* previous)
    {
        switch (token.kind) {
        case Token::Kind::number: output_.push_back(RPNToken::number(token.value)); break;
        case Token::Kind::identifier:
            // A function waits on the stack until its argument has been written, while a variable
            // goes straight to the output.
            if (MathExpressionFunctions::isFunctionName(token.text))
                stack_.push_back({Pending::Kind::function, token.text});
            else
                output_.push_back(RPNToken::variable(token.text));
            break;
        case Token::Kind::oper: pushOperator(isUnaryMinus(token, previous) ? QStringLiteral("u-") : token.text); break;
        case Token::Kind::lparen: stack_.push_back({Pending::Kind::lparen, {}}); break;
        case Token::Kind::rparen:
            if (!popToOpenParenthesis())
                throw MathExpressionError::unmatchedClosingParenthesis();
            // The search leaves the parenthesis on top, so it is dropped here. A function directly
            // beneath it owns the group and follows it: with f a function, "f(t+1)" gives t 1 + f.
            stack_.pop_back();
            if (!stack_.empty() && stack_.back().kind == Pending::Kind::function)
                popToOutput();
            break;
        case Token::Kind::comma:
            // Finishes the part before the comma but keeps the parenthesis, which the closing one
            // still has to find.
            popToOpenParenthesis(); // a stray comma outside parentheses is not an error
            break;
        }
    }

    static bool isUnaryMinus(const Token& token, const Token* previous)
    {
        if (token.text != u"-")
            return false;
        // A minus is unary where no operand can have just ended. In "t-1" or "(t)-1" it is binary;
        // in "2*-t" it follows an operator and becomes "u-".
        return previous == nullptr || previous->kind == Token::Kind::oper || previous->kind == Token::Kind::lparen
            || previous->kind == Token::Kind::comma;
    }

    void pushOperator(const QString& symbol)
    {
        const OperatorRule current = ruleOf(symbol);
        while (!stack_.empty()) {
            const Pending& top = stack_.back();
            // Operators outside an open parenthesis must wait until the group inside it is
            // complete.
            if (top.kind == Pending::Kind::lparen)
                break;
            if (top.kind == Pending::Kind::oper) {
                const int topPrecedence = ruleOf(top.text).precedence;
                // Equal precedence pops only for left grouping. In "2^-1" the waiting "^" (3) does
                // not outrank "u-" (4), so it stays and the output is 2 1 u- ^, which is 0.5.
                const bool pops = topPrecedence > current.precedence
                    || (topPrecedence == current.precedence && !current.rightAssociative);
                if (!pops)
                    break;
            }
            // A waiting function gets here without a precedence check, so it binds tighter than
            // any operator after it: "f t^2" gives t f 2 ^. The pop invalidates `top`, which is
            // why each pass fetches it again.
            popToOutput();
        }
        stack_.push_back({Pending::Kind::oper, symbol});
    }

    // Pops operators and functions until an open parenthesis is on top;
    // false when the stack runs empty first.
    bool popToOpenParenthesis()
    {
        while (!stack_.empty()) {
            if (stack_.back().kind == Pending::Kind::lparen)
                return true;
            popToOutput();
        }
        return false;
    }

    void popToOutput()
    {
        // Copy the entry out before removing it; the stack must not be empty.
        output_.push_back(emitted(stack_.back()));
        stack_.pop_back();
    }

    std::vector<Pending> stack_;
    std::vector<RPNToken> output_;
};

} // namespace

MathExpressionCompiler::Compiled MathExpressionCompiler::compile(const QString& text)
{
    // Checked before tokenizing, so overlong text costs no further work; the length counts UTF-16
    // units, not visible characters.
    if (text.size() > maximumLength)
        throw MathExpressionError::tooLong(maximumLength);
    const std::vector<Token> tokens = tokenize(text);
    // Text of nothing but spaces also yields no tokens and ends here.
    if (tokens.empty())
        throw MathExpressionError::emptyExpression();
    return Compiled{toRPN(tokens)};
}

std::vector<MathExpressionCompiler::Token> MathExpressionCompiler::tokenize(const QString& text)
{
    return Tokenizer(text).run();
}

std::vector<RPNToken> MathExpressionCompiler::toRPN(const std::vector<Token>& tokens)
{
    return RPNConverter().run(tokens);
}

} // namespace halcyonite
