#pragma once
// Questions put to a formula view's page by script, answered in short steps
// (support/ProcessEventsUntil.h says why a web page needs them).

#include "platform/web/WebView.h"
#include "support/ProcessEventsUntil.h"
#include "ui/gizmos/FormulaPageItem.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QVariant>

#include <chrono>
#include <memory>

namespace halcyonite::testing {

// The script's answer in the page of `item`; null when none came in time.
// The answer may come after the time is up, so it lands in shared storage.
inline QVariant pageAnswer(ui::FormulaPageItem* item, const QString& script,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    struct Answer {
        bool came = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    if (!item->view())
        return {};
    item->view()->evaluate(script, [answer](const QVariant& value) {
        answer->came = true;
        answer->value = value;
    });
    test::processEventsUntil([&] { return answer->came; }, timeout);
    return answer->value;
}

// Asks the page until the script answers true (the formula typeset, say)
// or the time is up; while the item has no view, waits for one. A question
// is put once the one before is answered (or its view has gone: a gone view
// answers nothing), and not more often than every 50 ms, so the page gets on
// with its own work.
inline bool pageAnswersTrue(ui::FormulaPageItem* item, const QString& script, std::chrono::milliseconds timeout)
{
    struct Asking {
        bool pending = false;
        bool yes = false;
    };
    const auto asking = std::make_shared<Asking>();
    QPointer<platform::WebView> asked;
    QElapsedTimer sinceAsked;
    return test::processEventsUntil(
        [&] {
            if (asking->yes)
                return true;
            if (asking->pending && asked != item->view())
                asking->pending = false;
            if (!asking->pending && item->view() && (!sinceAsked.isValid() || sinceAsked.elapsed() >= 50)) {
                asking->pending = true;
                asked = item->view();
                asked->evaluate(script, [asking](const QVariant& result) {
                    asking->pending = false;
                    asking->yes = result.toBool();
                });
                sinceAsked.start();
            }
            return false;
        },
        timeout);
}

} // namespace halcyonite::testing
