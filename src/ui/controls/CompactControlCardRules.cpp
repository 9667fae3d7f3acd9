/*
 * Chooses between number entry and plain text by unwrapping both script values, then testing the
 * value and the bounds.
 */
#include "ui/controls/CompactControlCardRules.h"

#include <QJSValue>
#include <QVariantList>

namespace halcyonite::ui {

bool CompactControlCardRules::showsEntry(const QVariant& givenValue, const QVariant& givenRange)
{
    // Script values arrive wrapped; undefined and null mean "not given".
    const auto plain = [](const QVariant& v) {
        return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
    };
    const QVariant value = plain(givenValue);
    const QVariant range = plain(givenRange);
    if (!value.isValid() || value.isNull() || !value.canConvert<double>())
        return false;
    // A range that cannot become a list turns into an empty one here and fails the size test.
    const QVariantList bounds = range.toList();
    return bounds.size() == 2 && bounds[0].canConvert<double>() && bounds[1].canConvert<double>();
}

} // namespace halcyonite::ui
