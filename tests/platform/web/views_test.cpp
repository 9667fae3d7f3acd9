// Web views as the desktop's garden and ticker and the window's previews use
// them: made, loaded with a page of text, and let go, again and again.

#include "platform/web/WebView.h"
#include "support/ProcessEventsUntil.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <malloc.h>

#include <chrono>
#include <cstddef>

// The web engine must be set up before the application object exists.
static const bool webEngineInitialised = [] {
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace {

using halcyonite::platform::WebView;
using halcyonite::test::processEventsUntil;

// Bytes the C library's heap holds for the program, mapped blocks included.
std::size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A page of about `bytes` of text that shows nothing.
QString pageOfSize(int bytes)
{
    return QStringLiteral("<!doctype html><html><body><!--") + QString(bytes, QLatin1Char('x'))
        + QStringLiteral("--></body></html>");
}

// One view made inside `parent`, the page loaded to its end, the view let go.
void loadAndLetGo(QQuickItem* parent, const QString& page)
{
    WebView view(parent);
    ASSERT_TRUE(view.isValid());
    bool ended = false;
    QObject::connect(&view, &WebView::loadFinished, [&ended] { ended = true; });
    QObject::connect(&view, &WebView::loadFailed, [&ended] { ended = true; });
    view.loadHtml(page);
    ASSERT_TRUE(processEventsUntil([&ended] { return ended; }, std::chrono::seconds(120)));
}

// What is left to do once the views are gone (queued calls, deferred
// deletions) is done.
void settle()
{
    processEventsUntil([] { return false; }, std::chrono::milliseconds(500));
}

TEST(WebView, PagesLoadedAndLetGoLeaveNoCopiesOfTheirTextBehind)
{
    QQuickWindow window;
    window.resize(240, 160);
    window.show();
    // 1 MB of page: its address (the page, base64-coded) stays under the
    // engine's 2 MB limit for an address, and each copy of it left behind
    // is some 2.7 MB as Qt text.
    const QString page = pageOfSize(1 << 20);
    // The first view starts the engine, whose own memory is not in question.
    loadAndLetGo(window.contentItem(), page);
    settle();
    const std::size_t before = heapInUse();
    constexpr int views = 4;
    for (int made = 0; made < views; ++made)
        loadAndLetGo(window.contentItem(), page);
    settle();
    const std::size_t after = heapInUse();
    // Kept, the copies came to some 24 MB a load; what the views themselves
    // vary by stays under one copy of the page over all four loads.
    EXPECT_LT(after, before + (std::size_t(2) << 20))
        << "the heap grew by " << (after - before) / 1024 << " KB over " << views << " views";
}

} // namespace
