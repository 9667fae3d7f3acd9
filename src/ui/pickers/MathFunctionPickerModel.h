#pragma once
// The math function picker's list: the five built-in presets (never
// "custom"), narrowed by the search text. The query is trimmed; a preset
// stays when its display name, or else its LaTeX source, contains it in any
// letter case; the plain formula is not searched. The selection is the
// preset's raw value; the trigger shows its display name ("Custom" for
// custom, with no row highlighted).

#include "settings/ThemeOptions.h"
#include "ui/pickers/SearchablePickerModel.h"

#include <vector>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class MathFunctionPickerModel : public halcyonite::ui::SearchablePickerModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1, NameRole, FormulaRole, LatexRole, SelectedRole };

    explicit MathFunctionPickerModel(QObject* parent = nullptr);

    QString selectedName() const;

    // The raw value of listed row `row`; empty when out of range.
    Q_INVOKABLE QString valueAt(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int candidateCount() const override { return int(presets_.size()); }
    QStringList searchTexts(int candidate) const override;
    int selectedRole() const override { return SelectedRole; }

private:
    std::vector<MathFunctionPreset> presets_;
};

} // namespace halcyonite::ui
