#pragma once
// The tiles of one segmented option control: one row per case of the
// member's enumeration in declared order, with its label, symbol, preview
// and whether it is the selection, plus the member's colours for the
// current appearance and its label layout.
//
// QML sees the selection as the raw value text. It is either a plain
// two-way value, or bound to the settings:
//   - `store` and `settingsKey`: a choice key of the payload table (e.g.
//     "netShape"), read from the store's values and written through the
//     store as applying a scene would;
//   - `target` and `targetProperty`: an enum-typed property of a settings
//     object (e.g. the store's "frameRateLimit"), converted by the member.
// Every `choose` writes, also when that case is already selected, and
// emits `picked`.

#include "ui/pickers/SegmentedOptionMembers.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class SegmentedOptionModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT

    Q_PROPERTY(QString member READ member WRITE setMember NOTIFY memberChanged)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY bindingChanged)
    Q_PROPERTY(QString settingsKey READ settingsKey WRITE setSettingsKey NOTIFY bindingChanged)
    // Any object with the named enum property, so QObject.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY bindingChanged)
    Q_PROPERTY(QString targetProperty READ targetProperty WRITE setTargetProperty NOTIFY bindingChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY appearanceChanged)

    Q_PROPERTY(QString layout READ layout NOTIFY memberChanged)
    Q_PROPERTY(int columns READ columns NOTIFY memberChanged)
    Q_PROPERTY(int count READ count NOTIFY memberChanged)
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor unselectedFill READ unselectedFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor selectedBorder READ selectedBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor unselectedBorder READ unselectedBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor selectedText READ selectedText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor unselectedText READ unselectedText NOTIFY appearanceChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1, LabelRole, SymbolRole, SelectedRole, PreviewRole };

    explicit SegmentedOptionModel(QObject* parent = nullptr);

    // Pictures for the cases of a member, by raw value (the app registers
    // its Dock-icon previews); a case without one shows its symbol.
    static void setPreviewImages(const QString& member, const QHash<QString, QUrl>& images);

    QString member() const { return member_; }
    void setMember(const QString& member);
    QString selection() const { return selection_; }
    void setSelection(const QString& selection);
    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    QString settingsKey() const { return settingsKey_; }
    void setSettingsKey(const QString& key);
    QObject* target() const { return target_; }
    void setTarget(QObject* target);
    QString targetProperty() const { return targetProperty_; }
    void setTargetProperty(const QString& name);
    bool dark() const { return dark_; }
    void setDark(bool dark);

    QString layout() const;
    int columns() const;
    int count() const { return rowCount(); }
    QColor selectedFill() const;
    QColor unselectedFill() const;
    QColor selectedBorder() const;
    QColor unselectedBorder() const;
    QColor selectedText() const;
    QColor unselectedText() const;

    // The click on tile `row`.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE int indexOf(const QString& rawValue) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void memberChanged();
    void selectionChanged();
    void bindingChanged();
    void appearanceChanged();
    // A tile was clicked: the value written.
    void picked(const QString& rawValue);

private slots:
    void refresh();

private:
    void rebind();
    void readBinding();
    void writeBinding(const QString& rawValue);
    void showSelection(const QString& selection);

    const SegmentedOptionMember* memberRow_ = nullptr;
    QString member_;
    QString selection_;
    QPointer<SettingsStore> store_;
    QString settingsKey_;
    QPointer<QObject> target_;
    QString targetProperty_;
    bool dark_ = false;
};

} // namespace halcyonite::ui
