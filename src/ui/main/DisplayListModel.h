#pragma once
// The settings page's "Displays" card: one row per connected display in
// ascending id order, titled as the desktop's display settings name the
// monitor (see platform::monitorTitles: its EDID name, else its connector,
// else "Display <id>" with the id in full unsigned decimal, C locale), and
// whether the wallpaper is on there. The titles come from the source the
// application sets (RandR there); rows stay keyed by the display id the
// settings store keeps. The switches write through the settings store,
// which only changes displays the engine has reported.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class DisplayListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SettingsPanelModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, EnabledRole };

    // The title of each display id asked for; a display it leaves out is
    // "Display <id>".
    using TitleSource = std::function<std::map<std::uint32_t, QString>(const std::vector<std::uint32_t>& ids)>;

    explicit DisplayListModel(SettingsStore& settings, QObject* parent = nullptr);

    // Titles the rows from now on (and at once).
    void setTitleSource(TitleSource source);

    int count() const { return static_cast<int>(ids_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString title(std::uint32_t displayID);
    Q_INVOKABLE void setEnabled(int row, bool enabled);

signals:
    void countChanged();

private:
    void reload();

    SettingsStore& settings_;
    std::vector<std::uint32_t> ids_;
    TitleSource titleSource_;
    std::map<std::uint32_t, QString> titles_;
};

} // namespace halcyonite::ui
