#include "ui/controls/FallbackFileDialog.h"

#include "ui/controls/DialogFolders.h"
#include "ui/controls/FileDialogTabOrder.h"

#include <QColor>
#include <QFileInfo>
#include <QPointer>
#include <QQmlContext>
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

QQuickItem* pathBarOf(QObject* shown)
{
    return itemIn(shown->property("header").value<QQuickItem*>(),
                  [](QQuickItem* item) { return item->inherits("QQuickFolderBreadcrumbBar"); });
}

// Gives a Qt Quick item of Qt's own the name a screen reader says for it
// (its Accessible.name), the attached property found through the imports
// of `document`, an object of the dialog's own file.
void nameForReader(QObject* item, const QString& name, QObject* document)
{
    QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(document)).write(name);
}

void nameRow(QObject* row, QObject* list)
{
    if (row->inherits("QQuickFileDialogDelegate"))
        nameForReader(row, row->property("fileName").toString(), list);
}

// Names each row the dialog's list makes. Rows come and go with the folder
// shown and the scrolling, as children of the list's content item, which
// says so as they come and as they go, the last time while it is being
// taken down. So its signal only asks for a pass on the next turn of the
// event loop, which runs only if the rows and their list still live then
// (the namer, and what it asked for, goes with the content item), and the
// pass names each row from its own file's name.
class RowNamer : public QObject {
public:
    RowNamer(QQuickItem* rows, QObject* list) : QObject(rows), rows_(rows), list_(list)
    {
        setObjectName(QStringLiteral("rowNamer"));
        connect(rows, &QQuickItem::childrenChanged, this, &RowNamer::askForPass);
    }

    void nameAll()
    {
        passAsked_ = false;
        if (!rows_ || !list_)
            return;
        for (QQuickItem* row : rows_->childItems())
            nameRow(row, list_);
    }

private:
    void askForPass()
    {
        if (passAsked_)
            return;
        passAsked_ = true;
        QMetaObject::invokeMethod(this, &RowNamer::nameAll, Qt::QueuedConnection);
    }

    QPointer<QQuickItem> rows_;
    QPointer<QObject> list_;
    bool passAsked_ = false;
};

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
    QQuickItem* pathBar = pathBarOf(shown);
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

void FallbackFileDialog::nameForReaders(QObject* shown)
{
    if (!shown)
        return;
    if (QQuickItem* pathBar = pathBarOf(shown)) {
        nameForReader(pathBar, QStringLiteral("Location"), pathBar);
        if (auto* up = pathBar->property("upButton").value<QQuickItem*>())
            nameForReader(up, QStringLiteral("Up One Folder"), pathBar);
    }
    // The footer's fields are labelled by text beside them that Qt 6.4
    // does not tie to them: each is given the words its label shows.
    if (auto* footer = shown->property("footer").value<QQuickItem*>()) {
        const struct {
            const char* kind;
            const char* objectName;
            const char* name;
        } fields[] = {
            {"QQuickTextField", "fileNameTextField", "File name"},
            {"QQuickComboBox", nullptr, "Filter"},
            {"QQuickDialogButtonBox", nullptr, "Dialog buttons"},
        };
        for (const auto& field : fields) {
            QQuickItem* found = itemIn(footer, [&](QQuickItem* item) {
                return item->inherits(field.kind) &&
                       (!field.objectName || item->objectName() == QLatin1String(field.objectName));
            });
            if (found)
                nameForReader(found, QString::fromLatin1(field.name), footer);
        }
    }
    auto* list = shown->property("contentItem").value<QQuickItem*>();
    auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!rows)
        return;
    auto* namer =
        static_cast<RowNamer*>(rows->findChild<QObject*>(QStringLiteral("rowNamer"), Qt::FindDirectChildrenOnly));
    if (!namer)
        namer = new RowNamer(rows, list);
    // The rows made before it showed; those made after are named as made.
    namer->nameAll();
}

void FallbackFileDialog::keepTabOrder(QObject* shown)
{
    FileDialogTabOrder::keep(shown);
}

void FallbackFileDialog::selectHighlightedRow(QObject* shown)
{
    auto* list = shown ? shown->property("contentItem").value<QQuickItem*>() : nullptr;
    auto* row = list ? list->property("currentItem").value<QQuickItem*>() : nullptr;
    const QUrl file = row && row->property("highlighted").toBool() ? row->property("file").toUrl() : QUrl();
    if (file.isValid() && shown->property("selectedFile").toUrl() != file)
        shown->setProperty("selectedFile", file);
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
