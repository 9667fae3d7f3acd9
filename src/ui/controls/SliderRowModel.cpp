/*
 * Keeps one number in step between the row, an optional bound object and the text of the entry
 * field. A change of target, property or key goes through connectTarget, which drops the old
 * binding, settles the bounds and reads the first value; later change signals come back through
 * readTarget. Steps and accepted text go out through writeValue. Incoming values leave the text
 * alone while the field has focus, whereas a step, an accepted commit or a revert refreshes it
 * regardless.
 */
#include "ui/controls/SliderRowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "settings/PayloadKeyRange.h"
#include "settings/PayloadKeyTable.h"
#include "settings/SettingsStore.h"
#include "ui/controls/ModelProperty.h"
#include "ui/controls/RangeSteps.h"
#include "ui/controls/TypedNumber.h"

#include <charconv>

namespace halcyonite::ui {

namespace {

// The four accents of the scales.
constexpr double kAccents[4][3] = {
    {0.38, 0.78, 0.97},
    {0.70, 0.74, 0.98},
    {0.58, 0.86, 0.70},
    {0.92, 0.72, 0.48},
};

std::uint32_t fnv1a(const QByteArray& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7F could sign-extend where char is signed and flip the
        // upper bits too, giving non-ASCII labels another colour.
        hash ^= std::uint8_t(c);
        // Unsigned overflow wraps modulo 2^32, which the hash relies on.
        hash *= 16777619u;
    }
    return hash;
}

// The double the table's text means: 0.05f is the table's "0.05", not the
// float's 0.0500000007, so a typed 0.05 is inside the range.
double asWritten(float value)
{
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 32 characters are ample.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    // The plain widened float stands if the text cannot be read back.
    double parsed = value;
    std::from_chars(std::begin(text), written.ptr, parsed);
    return parsed;
}

} // namespace

SliderRowModel::SliderRowModel(QObject* parent) : QObject(parent)
{
    // valueText is computed from both the value and the format, so a change of either announces
    // it.
    connect(this, &SliderRowModel::valueChanged, this, &SliderRowModel::valueTextChanged);
    connect(this, &SliderRowModel::formatChanged, this, &SliderRowModel::valueTextChanged);
}

void SliderRowModel::setLabel(const QString& label)
{
    updateProperty(this, label_, label, &SliderRowModel::labelChanged);
}

void SliderRowModel::setValue(double value)
{
    if (target_ && boundProperty_.isValid()) {
        writeValue(value);
        return;
    }
    value_ = value;
    emit valueChanged();
    if (!inputFocused_)
        syncInputText();
}

void SliderRowModel::writeValue(double value)
{
    if (boundKey_ && target_) {
        // The cast to the store holds because connectPayloadKey sets boundKey_ only after a
        // checked cast, and each change of target clears it. The value narrows to float here, so a
        // typed 0.05 is stored as about 0.0500000007.
        static_cast<SettingsStore*>(target_.data())->writePayloadKey(*boundKey_, PayloadValue(float(value)));
        // Also when the write changed nothing, so no signal came back.
        readPayloadKey(false);
        return;
    }
    if (target_ && boundProperty_.isValid()) {
        // The target's change signal brings the value back (readTarget).
        boundProperty_.write(target_, value);
        // With no change signal to wait for, the row reads back at once what the property made of
        // the value.
        if (!boundProperty_.hasNotifySignal())
            readTarget();
        return;
    }
    value_ = value;
    emit valueChanged();
}

// Kept even while a key's range overrides it; minimum() returns it again once keyRange_ is empty.
// The control width and the end labels are made from the bounds, hence the second signal.
void SliderRowModel::setMinimum(double minimum)
{
    if (updateProperty(this, minimum_, minimum, &SliderRowModel::rangeChanged))
        emit controlWidthChanged();
}

void SliderRowModel::setMaximum(double maximum)
{
    if (updateProperty(this, maximum_, maximum, &SliderRowModel::rangeChanged))
        emit controlWidthChanged();
}

void SliderRowModel::setFormat(const QString& format)
{
    if (format == format_)
        return;
    format_ = format;
    // Replaced before the signals go out, since their listeners read the step, width and spoken
    // text from parsed_.
    parsed_ = FloatFormat::parse(format);
    emit formatChanged();
    emit controlWidthChanged();
    if (!inputFocused_)
        syncInputText();
}

void SliderRowModel::setTarget(QObject* target)
{
    if (target == target_)
        return;
    target_ = target;
    connectTarget();
    emit targetChanged();
}

void SliderRowModel::setTargetProperty(const QString& name)
{
    if (name == targetProperty_)
        return;
    targetProperty_ = name;
    connectTarget();
    emit targetChanged();
}

void SliderRowModel::setPayloadKey(const QString& key)
{
    if (key == payloadKey_)
        return;
    payloadKey_ = key;
    connectTarget();
    emit targetChanged();
}

void SliderRowModel::updateKeyRange()
{
    // A payload key takes precedence over a target property, here as in connectTarget.
    const QString& name = payloadKey_.isEmpty() ? targetProperty_ : payloadKey_;
    const QByteArray utf8 = name.toUtf8();
    const PayloadKeyRange* row =
        name.isEmpty() ? nullptr : findPayloadKeyRange(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    std::optional<Range> range;
    if (row)
        range = Range{asWritten(row->minimum), asWritten(row->maximum)};
    // The right-hand side dereferences keyRange_ only when both ranges are present, because a
    // difference in presence has already decided the result.
    const bool changed = range.has_value() != keyRange_.has_value()
        || (range && (range->minimum != keyRange_->minimum || range->maximum != keyRange_->maximum));
    // Stored before the signals, so that listeners reading minimum() and maximum() get the new
    // bounds.
    keyRange_ = range;
    if (changed) {
        emit rangeChanged();
        emit controlWidthChanged();
    }
}

bool SliderRowModel::connectPayloadKey()
{
    auto* store = qobject_cast<SettingsStore*>(target_.data());
    const QByteArray utf8 = payloadKey_.toUtf8();
    const PayloadKey* key = findPayloadKey(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!store || !key || key->map != PayloadMap::numbers) {
        qWarning("SliderRowModel: %s is not a number key of the settings store", qPrintable(payloadKey_));
        return false;
    }
    boundKey_ = key;
    targetConnections_ = followEveryStoreChange(*store, this, "onTargetChanged()");
    // Forced, because a stored 0 equals the initial value_ and would otherwise leave the entry
    // text empty.
    readPayloadKey(true);
    return true;
}

void SliderRowModel::connectTarget()
{
    // Connections left in place would let the former target keep triggering reads of the new one.
    for (const QMetaObject::Connection& connection : targetConnections_)
        QObject::disconnect(connection);
    targetConnections_.clear();
    boundProperty_ = QMetaProperty();
    boundKey_ = nullptr;
    updateKeyRange();
    if (target_ && !payloadKey_.isEmpty()) {
        connectPayloadKey();
        return;
    }
    // The target and the property name may arrive in either order; nothing is bound until both are
    // there, and that is no cause for a warning.
    if (!target_ || targetProperty_.isEmpty())
        return;
    const QMetaObject* meta = target_->metaObject();
    const int index = meta->indexOfProperty(targetProperty_.toUtf8().constData());
    if (index < 0) {
        qWarning("SliderRowModel: %s has no property %s", meta->className(), qPrintable(targetProperty_));
        return;
    }
    boundProperty_ = meta->property(index);
    if (boundProperty_.hasNotifySignal()) {
        // The signal is known only at run time as a QMetaMethod, so the slot is looked up by name
        // as well. Renaming onTargetChanged means changing this string and the one in
        // connectPayloadKey.
        targetConnections_.push_back(connect(target_, boundProperty_.notifySignal(), this,
                                             metaObject()->method(metaObject()->indexOfSlot("onTargetChanged()"))));
    }
    readTarget();
}

void SliderRowModel::readPayloadKey(bool always)
{
    if (!boundKey_ || !target_)
        return;
    const PayloadValue read = boundKey_->read(static_cast<SettingsStore*>(target_.data())->values());
    // A key that reads as anything but a float leaves the current value standing.
    const double value = std::holds_alternative<float>(read) ? double(std::get<float>(read)) : value_;
    // Most changes of the store are other keys'.
    if (value == value_ && !always)
        return;
    value_ = value;
    emit valueChanged();
    if (!inputFocused_)
        syncInputText();
}

void SliderRowModel::readTarget()
{
    if (boundKey_) {
        readPayloadKey(false);
        return;
    }
    if (!target_ || !boundProperty_.isValid())
        return;
    value_ = boundProperty_.read(target_).toDouble();
    emit valueChanged();
    if (!inputFocused_)
        syncInputText();
}

void SliderRowModel::setInputFocused(bool focused)
{
    if (focused == inputFocused_)
        return;
    inputFocused_ = focused;
    emit inputFocusedChanged();
    if (focused)
        return;
    // Refused text stays marked as edited, so it is tried again at the next loss of focus unless a
    // sync replaces it first.
    if (inputEdited_)
        commitInput();
    else
        syncInputText();
}

double SliderRowModel::controlWidth() const
{
    // The longer of the two formatted bounds sets the width: seven characters give 67.2, while six
    // give 59.6 and fall back to 66.
    const qsizetype characters = std::max(parsed_.format(minimum()).size(), parsed_.format(maximum()).size());
    return std::max(66.0, 7.6 * double(characters) + 14.0);
}

void SliderRowModel::setInputText(const QString& text, bool edited)
{
    // Set before the early return: retyping the shown text still counts as an edit, and syncing to
    // identical text still clears the mark.
    inputEdited_ = edited;
    if (text == inputText_)
        return;
    inputText_ = text;
    emit inputTextChanged();
}

void SliderRowModel::setValidationMessage(const QString& message)
{
    updateProperty(this, validationMessage_, message, &SliderRowModel::validationMessageChanged);
}

void SliderRowModel::editInput(const QString& text)
{
    setInputText(text, true);
}

void SliderRowModel::syncInputText()
{
    setInputText(parsed_.format(value_), false);
}

void SliderRowModel::step(int direction)
{
    setValidationMessage(QString());
    // A range still being set clamps nothing into the store.
    if (!rangeIsSet({minimum(), maximum()}))
        return;
    // Starts from the stored value, not from uncommitted text. With a step of 0.05 and a maximum
    // of 1, 0.98 goes to 1.03 and is clamped to 1.
    const double amount = direction >= 0 ? parsed_.step : -parsed_.step;
    double v = value_ + amount;
    v = std::max(v, minimum());
    v = std::min(v, maximum());
    writeValue(v);
    syncInputText();
}

void SliderRowModel::commitInput()
{
    const TypedNumber typed = TypedNumber::read(inputText_, minimum(), maximum());
    // The refusal is empty for accepted text, so this also clears an earlier message.
    setValidationMessage(typed.refusal);
    if (!typed.value)
        return;
    writeValue(*typed.value);
    // Return leaves the focus in the field, where the read-back does not touch the text, so it is
    // refreshed here.
    syncInputText();
}

bool SliderRowModel::revertInput()
{
    const QString shown = inputText_;
    const bool hadMessage = !validationMessage_.isEmpty();
    setValidationMessage(QString());
    syncInputText();
    // Compares the text itself, not the edited mark: an edit that ended at the shown text counts
    // as nothing to put back.
    return hadMessage || inputText_ != shown;
}

QColor SliderRowModel::accentColorFor(const QString& label)
{
    // The divisor must match the number of rows in kAccents; changing it reassigns the colours of
    // existing labels.
    const auto& rgb = kAccents[fnv1a(label.toUtf8()) % 4];
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

} // namespace halcyonite::ui
