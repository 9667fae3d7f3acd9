/*
 * Loads the Placeholder type of the Halcyonite.Main module in a bare QML engine and checks that it
 * is created without warnings and is 640 wide by default.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)

TEST(MainQmlModule, PlaceholderLoadsWithoutWarnings)
{
    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    QList<QQmlError> warnings;
    // Connected before setData() so that warnings from loading are caught too.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QQmlComponent component(&engine);
    component.setData("import Halcyonite.Main\nPlaceholder {}", QUrl("inline.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(object->property("implicitWidth").toInt(), 640);
}
