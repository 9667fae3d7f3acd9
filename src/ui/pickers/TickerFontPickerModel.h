#pragma once
// The ticker band's font list: sixty well-known families in six groups, of
// which only those this system can draw are offered (a family installed,
// or one the font catalogue's alias table maps to an installed one). The
// available groups are worked out once per process; a group with no
// available family has no section.
//
// The trigger shows the stored family as it is, also one that is not
// available here (marked so, and drawn in the default face): the picker
// never writes on its own, so opening a band made elsewhere keeps its font.
// Only a pick writes.

#include "ui/pickers/PickerListModel.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <span>
#include <vector>

namespace halcyonite::ui {

struct TickerFontGroup {
    QString id;
    QString title;
    QStringList fonts;
};

// The six groups with all sixty names, in order.
std::span<const TickerFontGroup> tickerFontGroups();
// The groups kept by `isAvailable`, each with only its available names;
// empty groups dropped.
std::vector<TickerFontGroup> availableTickerFontGroups(const std::function<bool(const QString&)>& isAvailable);
// The same over the font catalogue, computed once per process.
const std::vector<TickerFontGroup>& installedTickerFontGroups();

// Qt 6.4 finds the QML type of a base by its full name.
class TickerFontPickerModel : public halcyonite::ui::PickerListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool selectionAvailable READ selectionAvailable NOTIFY selectionChanged)
    // The family the trigger draws its text in; empty for the default face.
    Q_PROPERTY(QString selectionFamily READ selectionFamily NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, GroupRole, FamilyRole, SelectedRole };

    explicit TickerFontPickerModel(QObject* parent = nullptr);
    // Over given groups (tests inject the availability this way).
    TickerFontPickerModel(std::vector<TickerFontGroup> groups, QObject* parent = nullptr);

    bool selectionAvailable() const;
    QString selectionFamily() const;
    int count() const { return int(rows_.size()); }

    Q_INVOKABLE QString nameAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int selectedRole() const override { return SelectedRole; }

private:
    struct Row {
        QString name;
        QString groupTitle;
        QString family;
    };
    std::vector<Row> rows_;
};

} // namespace halcyonite::ui
