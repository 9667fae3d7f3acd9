#pragma once
// A table group's collapsible header as its disclosure shows it: the title
// and icon, whether the effect's switch is on, whether the whole disclosure
// is locked and whether only its switch is, the window cell that keeps it
// open, and how many groups from this one it holds. A group without a
// header reads as the empty record (no title, one group). QML reads it as
// `panelGroupHeader`:
//
//     title: headerModel.header.title
//     groupCount: headerModel.header.groups

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

struct PanelGroupHeader {
    Q_GADGET
    QML_VALUE_TYPE(panelGroupHeader)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(bool isOn MEMBER isOn)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(bool switchLocked MEMBER switchLocked)
    Q_PROPERTY(QString expandedCell MEMBER expandedCell)
    Q_PROPERTY(int groups MEMBER groups)

public:
    QString title;
    QString icon;
    bool isOn = false;
    bool locked = false;
    // Locked with the disclosure, or on its own condition.
    bool switchLocked = false;
    QString expandedCell;
    int groups = 1;

    friend bool operator==(const PanelGroupHeader&, const PanelGroupHeader&) = default;
};

} // namespace halcyonite::ui
