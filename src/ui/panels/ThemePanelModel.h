#pragma once
// One group of a panel table as a list model of its visible rows, bound to
// the settings store. ThemePanel.qml makes one per group and a control per
// row.
//
// The model follows the store (each rebuilt snapshot): a row whose value
// changed gets `dataChanged` on the value role only, and rows whose
// condition turned insert or remove just themselves. The model never
// resets, since a reset would rebuild every control of the group and drop a
// slider's half-typed text or a drag in progress on each write.
//
//     ThemePanelModel { store: windowState.settings; table: "neon"; group: 0 }

#include "ui/panels/PanelCustomBindings.h"
#include "ui/panels/PanelGroupHeader.h"
#include "ui/panels/PanelTable.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class ThemePanelModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT

    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY bindingChanged)
    Q_PROPERTY(QString table READ table WRITE setTable NOTIFY bindingChanged)
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY bindingChanged)
    // The panel's own model for its custom rows.
    Q_PROPERTY(halcyonite::ui::PanelCustomBindings* custom READ custom WRITE setCustom NOTIFY bindingChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY bindingChanged)
    Q_PROPERTY(int columns READ columns NOTIFY bindingChanged)
    Q_PROPERTY(double spacing READ spacing NOTIFY bindingChanged)
    // The group's own condition holds and at least one row shows.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The group's lock holds: its controls take no input and are dimmed.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // The group's collapsible header; the empty record when it has none.
    Q_PROPERTY(halcyonite::ui::PanelGroupHeader header READ header NOTIFY headerChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        LabelRole,
        ValueRole,
        FromRole,
        ToRole,
        FormatRole,
        InfoTextRole,
        SubtitleRole,
        AccentRole,
        EnabledRole,
        OptionsRole,
        SlotRole,
        MinHeightRole,
        // Choice rows: the name the control gives the value; number rows:
        // the value as a screen reader hears it, unit included ("50%").
        ValueTextRole,
    };

    explicit ThemePanelModel(QObject* parent = nullptr);

    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    QString table() const { return tableId_; }
    void setTable(const QString& id);
    int group() const { return groupIndex_; }
    void setGroup(int group);
    PanelCustomBindings* custom() const;
    void setCustom(PanelCustomBindings* custom);
    int groupCount() const;
    int columns() const;
    double spacing() const;
    bool shown() const { return groupShown_ && !visible_.empty(); }
    bool locked() const { return locked_; }
    PanelGroupHeader header() const { return header_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A control's new value for the visible row `row`, in the control's type;
    // the value the row shows already writes nothing.
    Q_INVOKABLE void setValue(int row, const QVariant& value);
    // The header's switch; ignored while it is locked.
    Q_INVOKABLE void setHeaderOn(bool on);
    // The table row behind a visible row (tests).
    const PanelRow* panelRow(int row) const;

signals:
    void bindingChanged();
    void shownChanged();
    // The store changed and the group, hidden before, shows now (not sent
    // when a new table, group or store makes it show).
    void turnedShown();
    void lockedChanged();
    void headerChanged();

private:
    const PanelGroup* currentGroup() const;
    void rebind();
    void refresh();
    std::vector<int> visibleRows() const;
    QVariant read(const PanelRow& row) const;
    std::optional<std::int64_t> windowElementIndex(const PanelRow& row) const;
    PanelGroupHeader readHeader() const;
    void updateHeader();

    QPointer<SettingsStore> store_;
    QString tableId_;
    int groupIndex_ = 0;
    const PanelTable* table_ = nullptr;
    QMetaObject::Connection storeConnection_;
    QPointer<PanelCustomBindings> custom_;
    QMetaObject::Connection customConnection_;

    bool groupShown_ = false;
    bool locked_ = false;
    PanelGroupHeader header_;
    std::vector<int> visible_;     // table rows shown, ascending
    std::vector<QVariant> values_; // their last values, parallel to visible_
};

} // namespace halcyonite::ui
