#include "ui/controls/FallbackFileDialog.h"

#include "ui/controls/DialogFolders.h"

#include <QColor>
#include <QFileInfo>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace halcyonite::ui {

namespace {

// Qt Quick's own file dialog on show under `under`: the popup that draws
// the fallback (each FileDialog has one, made the first time it opens, and
// one shows at a time).
QObject* shownPopupUnder(QObject* under)
{
    for (QObject* child : under->findChildren<QObject*>())
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            return child;
    return nullptr;
}

QQuickItem* itemIn(QQuickItem* item, const auto& wanted)
{
    if (!item || wanted(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemIn(child, wanted))
            return found;
    return nullptr;
}

// The roles the dialog's rows, fields and buttons draw with, light and dark
// (the menu bar's colours). Qt 6.4's dialog draws its selected row as a
// fifteenth of the highlight over `light`, a pale tint in the light
// appearance, with the row's text in `highlightedText`: that text is the
// ordinary dark ink there, not white.
struct PaletteRole {
    const char* role;
    const char* light;
    const char* dark;
};
constexpr PaletteRole fallbackPalette[] = {
    {"window", "#f4f4f6", "#24252b"},
    {"windowText", "#1d1d1f", "#ececf0"},
    {"base", "#ffffff", "#2c2d33"},
    {"alternateBase", "#f0f0f3", "#303138"},
    {"text", "#1d1d1f", "#ececf0"},
    {"button", "#e9e9ec", "#34353c"},
    {"buttonText", "#1d1d1f", "#ececf0"},
    {"mid", "#d0d0d4", "#4a4b52"},
    {"dark", "#c4c4c8", "#55565e"},
    {"light", "#ffffff", "#3a3b42"},
    {"midlight", "#e8e8ec", "#3a3b42"},
    {"shadow", "#76767c", "#050507"},
    {"highlight", "#2f6fd6", "#3d85f5"},
    {"highlightedText", "#1d1d1f", "#ffffff"},
    {"placeholderText", "#8e8e93", "#8a8a94"},
    {"toolTipBase", "#e9e9ec", "#34353c"},
    {"toolTipText", "#1d1d1f", "#ececf0"},
};

QColor colourOf(const char* name, bool dark)
{
    for (const PaletteRole& role : fallbackPalette)
        if (qstrcmp(role.role, name) == 0)
            return QColor(QLatin1String(dark ? role.dark : role.light));
    return {};
}

void dressPalette(QObject* holder, bool dark)
{
    QObject* palette = holder ? holder->property("palette").value<QObject*>() : nullptr;
    if (!palette)
        return;
    for (const PaletteRole& role : fallbackPalette)
        palette->setProperty(role.role, colourOf(role.role, dark));
}

} // namespace

QObject* FallbackFileDialog::shown(QObject* dialog, QWindow* window)
{
    QObject* popup = dialog ? shownPopupUnder(dialog) : nullptr;
    if (!popup && window)
        popup = shownPopupUnder(window);
    return popup;
}

void FallbackFileDialog::dress(QObject* shown, bool dark)
{
    auto* rows = shown ? shown->property("contentItem").value<QQuickItem*>() : nullptr;
    QQuickItem* drawn = rows ? rows->parentItem() : nullptr;
    if (!drawn)
        return;
    dressPalette(shown, dark);
    // Qt 6.4 passes a popup's palette on to the items it holds only as the
    // popup is put in the window, when it opens, and the dialog is first
    // made as it opens, before the palette can be set. Put in again, it
    // passes the palette on now. (Each item takes its palette from its
    // parents whenever its window changes.)
    if (QQuickItem* overlay = drawn->parentItem()) {
        drawn->setParentItem(nullptr);
        drawn->setParentItem(overlay);
    }
    QQuickItem* pathBar = itemIn(shown->property("header").value<QQuickItem*>(),
                                 [](QQuickItem* item) { return item->inherits("QQuickFolderBreadcrumbBar"); });
    if (!pathBar)
        return;
    // The path bar's background is a bare rectangle with only its border
    // drawn from the palette, white under any palette (light text on white
    // in the dark appearance): it takes the fields' colour. Its "up" button
    // draws its arrow untinted, black, and so takes the buttons' text
    // colour.
    if (auto* fill = pathBar->property("background").value<QQuickItem*>())
        fill->setProperty("color", colourOf("base", dark));
    if (auto* up = pathBar->property("upButton").value<QQuickItem*>())
        QQmlProperty::write(up, QStringLiteral("icon.color"), colourOf("buttonText", dark));
}

QObject* FallbackFileDialog::nameField(QObject* shown)
{
    return itemIn(shown ? shown->property("footer").value<QQuickItem*>() : nullptr, [](QQuickItem* item) {
        return item->objectName() == QLatin1String("fileNameTextField");
    });
}

void FallbackFileDialog::showSelectedName(QObject* shown)
{
    QObject* field = nameField(shown);
    const QUrl selected = field ? shown->property("selectedFile").toUrl() : QUrl();
    if (selected.isLocalFile() && !selected.fileName().isEmpty() && !QFileInfo(selected.toLocalFile()).isDir())
        field->setProperty("text", selected.fileName());
}

QUrl FallbackFileDialog::namedFile(QObject* shown, const QUrl& selected)
{
    QObject* field = nameField(shown);
    const QString name = field ? field->property("text").toString() : QString();
    if (name.isEmpty())
        return selected;
    return DialogFolders::fileIn(shown->property("currentFolder").toUrl(), name);
}

} // namespace halcyonite::ui
