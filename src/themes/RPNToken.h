#pragma once

#include <QString>

namespace halcyonite {

// One step of a compiled curve expression. The evaluator runs the steps in
// order on a stack of values: numbers and variables push, operators and
// functions pop their operands and push the result.
struct RPNToken {
    enum class Kind { number, variable, oper, function };

    Kind kind = Kind::number;
    float value = 0.0f; // the number, when kind is number
    QString text;       // the variable or function name, or the operator ("u-" is unary minus)

    static RPNToken number(float v) { return {Kind::number, v, {}}; }
    static RPNToken variable(QString name) { return {Kind::variable, 0.0f, std::move(name)}; }
    static RPNToken oper(QString symbol) { return {Kind::oper, 0.0f, std::move(symbol)}; }
    static RPNToken function(QString name) { return {Kind::function, 0.0f, std::move(name)}; }

    friend bool operator==(const RPNToken&, const RPNToken&) = default;
};

} // namespace halcyonite
