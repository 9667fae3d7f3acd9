#pragma once
// Every rule of the numeric row of the theme panels: a value in a closed
// range, its text in an entry field, the step buttons and the message a
// refused entry shows. The row's QML only lays these out.
//
// The value is a two-way double. A row can also be bound to a property of a
// settings object (`target` and `targetProperty`, e.g. the store and
// "masterIntensity"): it then reads the property, follows its change signal
// and writes through it, like any other writer of the store. Or to a number
// key of the scene payload (`target` the settings store and `payloadKey`,
// e.g. "smokeDensity"): it reads the key's field, follows the store and
// writes through the key as applying a scene would.
//
// A row bound to a key with a range in the payload key range table (by
// `payloadKey`, or a `targetProperty` that is such a key, as
// "autoPilotSpeed") takes its bounds from there, the bounds the shaders
// clamp to; `minimum` and `maximum` as written hold only for other rows.
//
// Typed text is read as every number field reads it (TypedNumber): a text
// that is no number or a number outside the range is refused with its
// message and neither the value nor the typed text changes; Escape puts
// back the stored value and takes the message away. Return always commits; leaving the
// field commits only text the user edited since the field last showed the
// value, so a value changed meanwhile elsewhere is not put back.

#include <QColor>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "settings/PayloadKey.h"
#include "ui/controls/FloatFormat.h"
#include "ui/controls/TypedNumber.h"

#include <optional>
#include <vector>

namespace halcyonite::ui {

class SliderRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
    Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY formatChanged)
    // Any object with the named property (the store, a panel's model), so QObject.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString targetProperty READ targetProperty WRITE setTargetProperty NOTIFY targetChanged)
    Q_PROPERTY(QString payloadKey READ payloadKey WRITE setPayloadKey NOTIFY targetChanged)

    Q_PROPERTY(QString inputText READ inputText NOTIFY inputTextChanged)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(bool inputFocused READ inputFocused WRITE setInputFocused NOTIFY inputFocusedChanged)

    Q_PROPERTY(QString numericFormat READ numericFormat NOTIFY formatChanged)
    // The value as a screen reader hears it: as shown, with the format's unit.
    Q_PROPERTY(QString valueText READ valueText NOTIFY valueTextChanged)
    Q_PROPERTY(double stepSize READ stepSize NOTIFY formatChanged)
    Q_PROPERTY(double controlWidth READ controlWidth NOTIFY controlWidthChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY labelChanged)
    Q_PROPERTY(QString upperLabel READ upperLabel NOTIFY controlWidthChanged)
    Q_PROPERTY(QString lowerLabel READ lowerLabel NOTIFY controlWidthChanged)

public:
    static inline const QString invalidNumberMessage = TypedNumber::invalidNumberMessage;

    explicit SliderRowModel(QObject* parent = nullptr);

    QString label() const { return label_; }
    void setLabel(const QString& label);
    double value() const { return value_; }
    // A write from outside the row: the text follows unless the field has
    // focus.
    void setValue(double value);
    double minimum() const { return keyRange_ ? keyRange_->minimum : minimum_; }
    void setMinimum(double minimum);
    double maximum() const { return keyRange_ ? keyRange_->maximum : maximum_; }
    void setMaximum(double maximum);
    QString format() const { return format_; }
    void setFormat(const QString& format);
    QObject* target() const { return target_; }
    void setTarget(QObject* target);
    QString targetProperty() const { return targetProperty_; }
    void setTargetProperty(const QString& name);
    QString payloadKey() const { return payloadKey_; }
    void setPayloadKey(const QString& key);

    QString inputText() const { return inputText_; }
    QString validationMessage() const { return validationMessage_; }
    bool inputFocused() const { return inputFocused_; }
    // Gaining focus changes nothing; losing it commits edited text, or shows
    // the current value when nothing was edited.
    void setInputFocused(bool focused);

    QString numericFormat() const { return parsed_.numeric; }
    QString valueText() const { return parsed_.spoken(value()); }
    double stepSize() const { return parsed_.step; }
    double controlWidth() const;
    QColor accentColor() const { return accentColorFor(label_); }
    QString upperLabel() const { return parsed_.format(maximum()); }
    QString lowerLabel() const { return parsed_.format(minimum()); }

    // What the user typed; marks the text as edited.
    Q_INVOKABLE void editInput(const QString& text);
    // The text shows `value` in the row's format.
    Q_INVOKABLE void syncInputText();
    // One press of a step button: +1 plus, -1 minus.
    Q_INVOKABLE void step(int direction);
    // Return in the field.
    Q_INVOKABLE void commitInput();
    // Escape in the field: the stored value again, without a message.
    // False when there was nothing to put back, so the key may go on to
    // whatever else answers it.
    Q_INVOKABLE bool revertInput();

    // The scale's accent for a label: one of four colours by a fixed hash
    // of the label (FNV-1a), so a row keeps its colour across launches.
    static QColor accentColorFor(const QString& label);

signals:
    void labelChanged();
    void valueChanged();
    void rangeChanged();
    void formatChanged();
    void valueTextChanged();
    void targetChanged();
    void inputTextChanged();
    void validationMessageChanged();
    void inputFocusedChanged();
    void controlWidthChanged();

private slots:
    void onTargetChanged() { readTarget(); }

private:
    void writeValue(double value);
    void readTarget();
    void readPayloadKey(bool always);
    void connectTarget();
    bool connectPayloadKey();
    void updateKeyRange();
    void setInputText(const QString& text, bool edited);
    void setValidationMessage(const QString& message);

    QString label_;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    QString format_ = QStringLiteral("%.2f");
    FloatFormat parsed_ = FloatFormat::parse(format_);
    QPointer<QObject> target_;
    QString targetProperty_;
    QMetaProperty boundProperty_;
    QString payloadKey_;
    const PayloadKey* boundKey_ = nullptr;
    // The bounds of the key the row binds, as the table writes them.
    struct Range {
        double minimum;
        double maximum;
    };
    std::optional<Range> keyRange_;
    std::vector<QMetaObject::Connection> targetConnections_;

    QString inputText_;
    bool inputEdited_ = false;
    QString validationMessage_;
    bool inputFocused_ = false;
};

} // namespace halcyonite::ui
