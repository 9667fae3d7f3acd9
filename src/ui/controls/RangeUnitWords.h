#pragma once
// The unit of a slider's or a dial's value in words, as a screen reader
// says it after the value. Qt 6.4's bridge gives a reader the value as a
// number alone (no value text, no object attributes), and a reader says the
// description after it: a description that held the value as shown ("85°")
// had the number said twice, and changed at every step. The unit alone is
// said once, after the number, and stays as it is while the value moves.
//
//     rangeUnitWords("85°") == "degrees";  rangeUnitWords("1.00") == ""

#include <QString>

namespace halcyonite::ui {

// What follows the number in `valueText`, in words ("0.50x" -> "times",
// "12 m/s" -> "metres per second"); a unit not in the table as it is
// written; empty when the value has no unit.
QString rangeUnitWords(const QString& valueText);

} // namespace halcyonite::ui
