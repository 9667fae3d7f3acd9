#include "app/TrayIcon.h"

#include "app/TrayIconVisibility.h"
#include "platform/Log.h"
#include "platform/SymbolImage.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace halcyonite {

namespace {

// The waves on a dark round tile, so the icon reads on light and dark
// panels alike.
QIcon trayIconImage()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(24, 64, 92));
        painter.drawEllipse(QRectF(0, 0, size, size));
        const double inset = size * 0.2;
        platform::SymbolImage::draw(painter, TrayIcon::symbolName,
                                    QRectF(inset, inset, size - 2 * inset, size - 2 * inset), Qt::white);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

TrayIcon::TrayIcon(TrayIconVisibility& binding, TrayMenu content, QObject* parent)
    : QObject(parent),
      binding_(binding),
      content_(std::move(content)),
      menu_(std::make_unique<QMenu>()),
      tray_(std::make_unique<QSystemTrayIcon>())
{
    tray_->setIcon(trayIconImage());
    tray_->setToolTip(title);
    tray_->setContextMenu(menu_.get());
    rebuildMenu();
    connect(menu_.get(), &QMenu::aboutToShow, this, &TrayIcon::rebuildMenu);
    // A left click on the icon opens the menu, as a right click does. The
    // status areas of X desktops (and the StatusNotifierItem hosts, which Qt
    // asks to activate the icon rather than show its menu) hand a left click
    // to the application as a trigger and show nothing themselves.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !menu_->isVisible())
            menu_->popup(QCursor::pos());
    });
    connect(&binding_, &TrayIconVisibility::isInsertedChanged, this, &TrayIcon::followBinding);
    followBinding();
}

TrayIcon::~TrayIcon()
{
    tray_->hide();
}

void TrayIcon::followBinding()
{
    const bool shown = binding_.isInserted();
    if (shown && !QSystemTrayIcon::isSystemTrayAvailable() && !reportedMissingTray_) {
        reportedMissingTray_ = true;
        platform::log::info("Halcyonite: this desktop has no system tray; the tray icon appears when one starts");
    }
    tray_->setVisible(shown);
}

void TrayIcon::rebuildMenu()
{
    fillMenu(*menu_, content_.items());
}

void TrayIcon::fillMenu(QMenu& menu, const std::vector<TrayMenuItem>& rows)
{
    // The submenus of the previous build go with it; one may still be on
    // its way out of an event of its own, hence later.
    for (QMenu* old : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    menu.clear();
    for (const TrayMenuItem& row : rows) {
        if (row.isSeparator) {
            menu.addSeparator();
            continue;
        }
        if (row.isSubmenu()) {
            fillMenu(*menu.addMenu(row.title), row.children);
            continue;
        }
        QAction* action = menu.addAction(row.title);
        // Only a tip of its own: the menu shows tips, and one repeating
        // the title came up over the row beneath.
        if (!row.toolTip.isEmpty())
            action->setToolTip(row.toolTip);
        // A greyed row's tool tip is why it cannot act; the status tip
        // carries it too, for what shows that rather than tool tips.
        action->setEnabled(row.isEnabled);
        if (!row.isEnabled)
            action->setStatusTip(row.toolTip);
        action->setShortcut(row.keyEquivalent);
        // A key that works from anywhere (the pause key) is shown where a
        // key equivalent is, and is the row's key to a screen reader, but
        // the menu never claims it: the global grab runs it, once. A
        // widget shortcut of a menu is live only while the menu has the
        // focus, which a popped-up menu never takes.
        if (row.keyEquivalent.isEmpty() && !row.globalKey.isEmpty()) {
            action->setShortcut(QKeySequence(row.globalKey, QKeySequence::PortableText));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        QObject::connect(action, &QAction::triggered, &menu, [action = row.action] {
            if (action)
                action();
        });
    }
    menu.setToolTipsVisible(true);
}

} // namespace halcyonite
