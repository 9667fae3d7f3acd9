#pragma once
// Qt Quick's own file dialog answered as a user does, in the window of the
// view under test.

#include "ui/QmlViewHarness.h"

#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace halcyonite::testing {

// The file dialog's row of `file`, once its folder is listed.
inline QQuickItem* dialogRowOf(QQuickItem* item, const QUrl& file)
{
    if (item->property("file").toUrl() == file)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* row = dialogRowOf(child, file))
            return row;
    }
    return nullptr;
}

// Answers a file dialog as a user does: it opens (by `opener`) in the folder
// of the file set beforehand; once the file's row is listed a click puts the
// keyboard focus on it, and Return takes it.
// The row is clicked rather than trusted to be where the dialog starts: the
// dialog lists folders on a thread, starting with the working folder when it
// is first made. Under load that first listing can land after the file's
// folder was asked for, use up the dialog's one move to the file set
// beforehand, and leave the file's folder on its first row, which Return
// would take.
inline void answerFileDialog(QmlViewHarness& harness, QObject* dialog, const QString& path,
                             const std::function<void()>& opener)
{
    const QUrl file = QUrl::fromLocalFile(path);
    dialog->setProperty("selectedFile", file);
    opener();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }));
    QQuickItem* const content = harness.window()->contentItem();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem* row = dialogRowOf(content, file);
        return row && row->isVisible() && row->height() > 0;
    }));
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(dialogRowOf(content, file)));
    const auto focusedRow = [&] {
        const QQuickItem* focused = harness.window()->activeFocusItem();
        return focused ? focused->property("file").toUrl() : QUrl();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedRow() == file; }))
        << "the focused row is " << focusedRow().toString().toStdString();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_EQ(dialog->property("selectedFile").toUrl(), file);
}

} // namespace halcyonite::testing
