#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace halcyonite {

// Why a curve expression could not be compiled (codes 200-205) or evaluated
// (codes 300-304). The description is what the math editor shows the user.
class MathExpressionError : public std::exception {
public:
    static constexpr const char* domain = "MathExpression";

    MathExpressionError(int code, QString description);

    int code() const { return m_code; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // Compiling.
    static MathExpressionError emptyExpression();
    static MathExpressionError invalidNumber(const QString& run);
    static MathExpressionError unsupportedCharacter(const QString& character);
    static MathExpressionError unmatchedClosingParenthesis();
    static MathExpressionError unclosedParenthesis();
    static MathExpressionError tooLong(qsizetype maximumLength);
    // Evaluating.
    static MathExpressionError unknownVariable(const QString& name);
    static MathExpressionError unsupportedOperator(const QString& symbol);
    static MathExpressionError unsupportedFunction(const QString& name);
    static MathExpressionError nonFiniteResult();
    static MathExpressionError invalidStackState();

private:
    int m_code;
    QString m_description;
    QByteArray m_utf8;
};

} // namespace halcyonite
