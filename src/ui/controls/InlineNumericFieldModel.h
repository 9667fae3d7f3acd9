#pragma once
// The rules of the compact number entry of a parameter card: the text it
// shows, its width, and what typing, Return and leaving the field do.
//
// Idle (not focused) the text mirrors the value in the field's format and
// follows every change of it. Editing (focused) the text is the user's.
// Return commits; leaving the field commits only text typed since the field
// last filled it, and otherwise refills it, so merely passing through the
// field neither rounds the value to the format nor puts back a value that
// changed elsewhere meanwhile.
//
// Committing reads the text as every number field does (TypedNumber): text
// that is no number, or a number outside the range, writes nothing and
// keeps the typed text with its message (validationMessage) for the person
// to mend; Escape (revert) puts back the stored value. A number in range is
// sent with `committed` for the caller to store, and shown formatted.
//
// The format is a C-style format of one floating-point conversion, "%.1f";
// the field's unit is its separate suffix. A format that is not one such
// conversion shows two decimals (see FloatFormat).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/controls/FloatFormat.h"

namespace halcyonite::ui {

class InlineNumericFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
    Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(QString inputText READ inputText NOTIFY inputTextChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(double fieldWidth READ fieldWidth NOTIFY fieldWidthChanged)
    // Why the last typed text was refused; empty otherwise.
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)

public:
    explicit InlineNumericFieldModel(QObject* parent = nullptr);

    double value() const { return value_; }
    // A value from its source: the text follows while the field is idle.
    void setValue(double value);
    double minimum() const { return minimum_; }
    void setMinimum(double minimum);
    double maximum() const { return maximum_; }
    void setMaximum(double maximum);
    QString format() const { return format_; }
    void setFormat(const QString& format);
    QString inputText() const { return inputText_; }
    QString validationMessage() const { return validationMessage_; }
    bool focused() const { return focused_; }
    void setFocused(bool focused);

    // The larger of 36 and 7 points a character of the wider formatted
    // bound.
    double fieldWidth() const;
    static double fieldWidthFor(double minimum, double maximum, const QString& format);

    // What the user typed.
    Q_INVOKABLE void editInput(const QString& text);
    // The text shows the value formatted.
    Q_INVOKABLE void resetText();
    // Return in the field.
    Q_INVOKABLE void commit();
    // Escape in the field: the stored value again, without a message.
    // False when there was nothing to put back, so the key may go on to
    // whatever else answers it.
    Q_INVOKABLE bool revert();

signals:
    void valueChanged();
    void rangeChanged();
    void formatChanged();
    void inputTextChanged();
    void focusedChanged();
    void fieldWidthChanged();
    void validationMessageChanged();
    // A typed number, clamped, for the caller to store.
    void committed(double value);

private:
    void setInputText(const QString& text, bool edited);
    void setValidationMessage(const QString& message);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    QString format_ = QStringLiteral("%.2f");
    FloatFormat parsed_ = FloatFormat::parse(format_);
    QString inputText_;
    QString validationMessage_;
    bool edited_ = false;
    bool focused_ = false;
};

} // namespace halcyonite::ui
