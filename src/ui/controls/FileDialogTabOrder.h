#pragma once
// Tab and Shift+Tab in Qt Quick's own file dialog, one order both ways: the
// path bar's controls ("Up One Folder", then each folder of the path), the
// file list (its current row), the name field when it saves, the filter,
// then the dialog's buttons; Shift+Tab goes through the same controls in
// reverse, and both go round.
//
// Qt 6.4's dialog has no such order: its rows send Tab on to the filter,
// past the name field, and Shift+Tab to the path bar itself; Tab from the
// last button goes to "Up One Folder" and never back to the list, and
// Shift+Tab from there goes elsewhere again. So the dialog's Tab keys are
// taken here, before its own handling, while the keyboard is in it.
//
//     FileDialogTabOrder::keep(shown);   // once it shows; again does nothing

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;

namespace halcyonite::ui {

class FileDialogTabOrder : public QObject {
public:
    // For `shown`, Qt Quick's dialog (a QQuickFileDialogImpl) on show: lives
    // as long as the dialog's drawn item.
    static void keep(QObject* shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDialogTabOrder(QObject* shown, QQuickItem* drawn);
    // The dialog's stops in their order, each shown and enabled; the file
    // list stands for its rows.
    QList<QQuickItem*> stops() const;
    bool move(bool forward);

    QPointer<QObject> shown_;
    QPointer<QQuickItem> drawn_;
};

} // namespace halcyonite::ui
