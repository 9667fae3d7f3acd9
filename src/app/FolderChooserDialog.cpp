#include "app/FolderChooserDialog.h"

#include <QAbstractItemView>
#include <QFileDialog>

namespace halcyonite {

QList<QUrl> chooseFoldersInDialog(const QString& message, const QString& acceptLabel)
{
    QFileDialog dialog;
    dialog.setWindowTitle(message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The lists of Qt's own dialog can be told to take several rows; a
    // desktop portal's dialog cannot.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, message);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

} // namespace halcyonite
