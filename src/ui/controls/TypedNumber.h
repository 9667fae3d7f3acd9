#pragma once
// How every number field reads what was typed into it: the panel rows'
// entries and the compact entries of the parameter cards alike, so a number
// out of range is met the same way wherever it is typed.
//
// The text is trimmed and every "%" dropped, then read in the C locale with
// the whole text consumed. Text that is no number is refused with "Enter a
// valid number."; a number outside the closed range (an overflow like 1e999
// or a typed infinity too, and not-a-number) with "Enter <lo> to <hi>.", the
// bounds with two decimals. A refused text writes nothing: the field keeps
// it for the person to mend, and Escape puts back the stored value.

#include <QString>

#include <optional>

namespace halcyonite::ui {

struct TypedNumber {
    static inline const QString invalidNumberMessage = QStringLiteral("Enter a valid number.");

    // The number to store, or why not.
    std::optional<double> value;
    QString refusal;

    static TypedNumber read(const QString& text, double minimum, double maximum);
    static QString rangeMessage(double minimum, double maximum);
};

} // namespace halcyonite::ui
