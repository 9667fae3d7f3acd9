#pragma once
// The neon theme's font list: every installed face this system can open,
// as PostScript name (the stored value) and display name (family and
// style), sorted case-insensitively by display name and then by PostScript
// name, so equal display names keep one order on every run. Built once per
// process. The search is trimmed and keeps faces whose display name or
// PostScript name contains it in any letter case. A selection that is no
// listed face is shown by the name of the face it is drawn in, or, naming
// none, as its own text, with no row highlighted.

#include "ui/pickers/SearchablePickerModel.h"

#include <QString>

#include <vector>

namespace halcyonite::ui {

struct FontOption {
    QString id; // PostScript name
    QString displayName;
    QString family;
    QString styleName;
};

// Sorted as the list shows them (stable).
void sortFontOptions(std::vector<FontOption>& options);
// The installed faces that open, sorted; built once, safely from any thread.
const std::vector<FontOption>& installedFontOptions();

// What a person reads for the stored font name `name`: a listed face's
// display name; for a name the font catalogue resolves otherwise (a family
// name, or a PostScript name of the default scenes such as
// "TimesNewRomanPSMT" that stands for an installed family), the family and
// style the sign is drawn in; any other name as it is stored, so a name no
// font carries still shows. The stored value itself never changes.
QString fontDisplayName(const std::vector<FontOption>& options, const QString& name);

// Qt 6.4 finds the QML type of a base by its full name.
class NeonFontPickerModel : public halcyonite::ui::SearchablePickerModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString selectedDisplayName READ selectedDisplayName NOTIFY selectionChanged)
    // The face the trigger draws in: empty family for the default face.
    Q_PROPERTY(QString selectedFamily READ selectedFamily NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedStyle READ selectedStyle NOTIFY selectionChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, DisplayNameRole, FamilyRole, StyleRole, SelectedRole };

    explicit NeonFontPickerModel(QObject* parent = nullptr);
    NeonFontPickerModel(std::vector<FontOption> options, QObject* parent = nullptr);

    QString selectedDisplayName() const;
    QString selectedFamily() const;
    QString selectedStyle() const;

    Q_INVOKABLE QString idAt(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int candidateCount() const override { return int(options_.size()); }
    QStringList searchTexts(int candidate) const override;
    int selectedRole() const override { return SelectedRole; }

private:
    const FontOption* selectedOption() const;

    std::vector<FontOption> options_;
};

} // namespace halcyonite::ui
