#pragma once
// Qt Quick's own file dialog, as FileChooserDialog shows it where no desktop
// portal runs: dressed in the window's appearance, and saving under the name
// its name field shows.
//
//     onVisibleChanged: if (visible) {
//         shownDialog = FallbackFileDialog.shown(dialog, parentWindow)
//         FallbackFileDialog.dress(shownDialog, Appearance.dark)
//         FallbackFileDialog.nameForReaders(shownDialog)
//     }
//     Connections { target: FallbackFileDialog.nameField(shownDialog); function onAccepted() { ... } }
//     Connections { target: shownDialog ? shownDialog.contentItem : null
//                   function onCurrentItemChanged() { FallbackFileDialog.selectHighlightedRow(shownDialog) } }
//     onAccepted: finish([FallbackFileDialog.namedFile(shownDialog, selectedFile)])
//
// What it does not do: it never opens or closes the dialog, and a dialog
// drawn otherwise than Qt 6.4's Basic style draws it is left as it is.

#include <QObject>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class FallbackFileDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The dialog Qt Quick shows for `dialog` (a FileDialog) in `window`
    // while it shows, or null (the desktop's chooser shows instead). It is
    // made the first time the FileDialog opens and kept for the next times.
    Q_INVOKABLE static QObject* shown(QObject* dialog, QWindow* window);

    // Dresses the shown dialog in the light or dark appearance: its style
    // keeps a light palette of its own whatever the application's, with
    // white text on a pale blue selected row, and a white path bar under
    // any palette.
    Q_INVOKABLE static void dress(QObject* shown, bool dark);

    // Names what a screen reader meets unnamed in the shown dialog: the
    // path bar ("Location") and its "up" button (an arrow alone), the name
    // field, the filter and the button row, and each file's row (Qt 6.4
    // draws the file's name in a label inside the row and gives the row no
    // name), those made later too, as the folder changes or the list
    // scrolls.
    Q_INVOKABLE static void nameForReaders(QObject* shown);

    // Gives the shown dialog one Tab order, Shift+Tab the same in reverse
    // (FileDialogTabOrder); once for each dialog, however often it opens.
    Q_INVOKABLE static void keepTabOrder(QObject* shown);

    // Makes the row the shown dialog's list draws as chosen (its current
    // row: the first as a folder opens, or where the arrow keys moved) the
    // one it takes. Qt 6.4 draws that row chosen and yet takes only a row
    // clicked, so its Open button did nothing until a click.
    Q_INVOKABLE static void selectHighlightedRow(QObject* shown);

    // The shown dialog's file-name field (a TextField, shown only when it
    // saves).
    Q_INVOKABLE static QObject* nameField(QObject* shown);

    // Puts the name of the file the shown dialog has selected (a file's
    // row, or the file it opened on) in its name field; a folder or a typed
    // name leaves the field as it is. Qt 6.4's field shows the selected name
    // only until a name is typed, and then keeps that name, the next time
    // the dialog opens too, whatever is selected since.
    Q_INVOKABLE static void showSelectedName(QObject* shown);

    // The file a save dialog was accepted on: the name its field shows, in
    // the folder it shows. Qt 6.4 makes a typed name a URL without a scheme
    // (so not a local file) and reads "#" or "%" in it as URL syntax; with
    // no name in the field, `selected`.
    Q_INVOKABLE static QUrl namedFile(QObject* shown, const QUrl& selected);
};

} // namespace halcyonite::ui
