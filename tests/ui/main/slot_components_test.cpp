// The main window's named slots find the type that fills them: at once for a
// module the application has, and quietly nothing for a missing module or
// type. Looking never reaches for the network: a QML document at a URL the
// engine does not read itself is fetched, with its folder, through a network
// access manager, and that loads the TLS library into the process for good.

#include "ui/main/SlotComponents.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <gtest/gtest.h>

#include <atomic>

namespace halcyonite {
namespace {

using ui::SlotComponents;

// Counts the network access managers the engine makes (its loader thread's
// included).
class CountingManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override
    {
        ++made;
        return new QNetworkAccessManager(parent);
    }
    std::atomic<int> made{0};
};

TEST(SlotComponents, FindsATypeAtOnceAndNeverThroughTheNetwork)
{
    CountingManagerFactory managers;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&managers);
    SlotComponents finder(&engine);

    struct Case {
        const char* module;
        const char* typeName;
        bool found;
    };
    const Case cases[] = {
        {"QtQuick", "Item", true},
        {"Halcyonite.Panels", "ContourPanel", true},
        {"Halcyonite.Panels", "NoSuchPanel", false},
        {"Halcyonite.Nowhere", "ContourPanel", false},
        {"QtQuick", "lowercase", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.typeName);
        QQmlComponent* component = finder.find(QString::fromLatin1(c.module), QString::fromLatin1(c.typeName));
        EXPECT_EQ(component != nullptr, c.found);
        if (component)
            EXPECT_TRUE(component->isReady());
        // Asked again: the same answer from the cache.
        EXPECT_EQ(finder.find(QString::fromLatin1(c.module), QString::fromLatin1(c.typeName)), component);
    }
    // Nothing arrived later, and no network access manager was ever made.
    EXPECT_EQ(finder.revision(), 0);
    EXPECT_EQ(managers.made.load(), 0);
}

} // namespace
} // namespace halcyonite
