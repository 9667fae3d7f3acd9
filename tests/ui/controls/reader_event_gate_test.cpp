// What a screen reader hears of a panel's slider row, on a real window: the
// gate (ReaderEventGate) lets through a change of a row's controls only
// while the row is shown, not while it is built under a parent not yet
// shown, taken out of the reader's tree or taken down; and no accessible
// item of the row that has no value to read carries a `value` (Qt Quick
// tells the bus of every change of such a property, a value event the
// bridge cannot answer).

#include "ui/QmlViewHarness.h"

#include "ui/controls/ReaderEventGate.h"

#include <QAccessible>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::ReaderEventGate;

constexpr const char* kRow = R"(
Item { id: owner; property bool built: false; property bool open: false
    Item { visible: owner.open; width: 300; height: 200
        Loader { active: owner.built
                 sourceComponent: Component {
                     SliderRow { objectName: "row"; width: 260; label: "Density"; minimum: 0; maximum: 1
                                 format: "%.2f"; value: 0.4 } } } } })";

// The row's items that carry an `Accessible` attachment, the row included.
std::vector<QPointer<QQuickItem>> accessibleItems(QQuickItem* row)
{
    std::vector<QPointer<QQuickItem>> found;
    std::vector<QQuickItem*> open{row};
    while (!open.empty()) {
        QQuickItem* item = open.back();
        open.pop_back();
        for (const QObject* child : item->children())
            if (child->inherits("QQuickAccessibleAttached"))
                found.emplace_back(item);
        for (QQuickItem* below : item->childItems())
            open.push_back(below);
    }
    return found;
}

// What the gate lets through of a name, value, text and state change, and
// of the item's being shown, for each of the row's accessible items.
std::vector<std::string> passed(const std::vector<QPointer<QQuickItem>>& items)
{
    std::vector<std::string> through;
    for (const QPointer<QQuickItem>& item : items) {
        if (!item)
            continue;
        QAccessibleEvent name(item.data(), QAccessible::NameChanged);
        QAccessibleValueChangeEvent value(item.data(), 0.5);
        QAccessibleTextUpdateEvent text(item.data(), 0, QStringLiteral("0.40"), QStringLiteral("0.50"));
        QAccessibleEvent shown(item.data(), QAccessible::ObjectShow);
        QAccessibleEvent hidden(item.data(), QAccessible::ObjectHide);
        for (QAccessibleEvent* event :
             {&name, static_cast<QAccessibleEvent*>(&value), static_cast<QAccessibleEvent*>(&text), &shown, &hidden})
            if (ReaderEventGate::passes(event))
                through.push_back(item->objectName().toStdString() + " " + std::to_string(int(event->type())));
    }
    return through;
}

TEST(ReaderEventGate, LetsThroughOnlyWhatChangesOnAShownRow)
{
    QmlViewHarness harness;
    QQuickItem* owner = harness.show(kRow, {320, 240});
    ASSERT_TRUE(owner);
    owner->setProperty("built", true);
    QQuickItem* row = harness.find("row");
    ASSERT_TRUE(row);
    const std::vector<QPointer<QQuickItem>> items = accessibleItems(row);
    ASSERT_GE(items.size(), 5U) << "the group, the scale, the field and the two step buttons";

    const std::vector<std::string> whileHidden = passed(items);
    EXPECT_TRUE(whileHidden.empty()) << "built under a parent not yet shown: " << whileHidden.front();

    owner->setProperty("open", true);
    // Each shown item's changes, and its being hidden or shown on its own
    // (an item the row hides, as an info button without text, says nothing).
    const auto shownItems = std::count_if(items.begin(), items.end(), [](const auto& i) { return i->isVisible(); });
    ASSERT_GE(shownItems, 5);
    EXPECT_EQ(passed(items).size(), std::size_t(5 * shownItems)) << "shown";

    for (const QPointer<QQuickItem>& item : items)
        for (QObject* child : item->children())
            if (child->inherits("QQuickAccessibleAttached"))
                child->setProperty("ignored", true);
    const std::vector<std::string> whileIgnored = passed(items);
    EXPECT_TRUE(whileIgnored.empty()) << "taken out of the reader's tree: " << whileIgnored.front();
    for (const QPointer<QQuickItem>& item : items)
        for (QObject* child : item->children())
            if (child->inherits("QQuickAccessibleAttached"))
                child->setProperty("ignored", false);

    owner->setProperty("built", false); // the row is let go, then deleted
    const std::vector<std::string> whileLeaving = passed(items);
    EXPECT_TRUE(whileLeaving.empty()) << "taken down: " << whileLeaving.front();
}

// Qt Quick sends a value event for every change of a `value` property of an
// item with an `Accessible` attachment; only an item a reader reads as a
// value may have one.
TEST(ReaderEventGate, OnlyARowsValueControlCarriesAValue)
{
    QmlViewHarness harness;
    QQuickItem* owner = harness.show(kRow, {320, 240});
    ASSERT_TRUE(owner);
    owner->setProperty("built", true);
    owner->setProperty("open", true);
    QQuickItem* row = harness.find("row");
    ASSERT_TRUE(row);
    QAccessible::setActive(true);
    for (const QPointer<QQuickItem>& item : accessibleItems(row)) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(item.data());
        ASSERT_TRUE(read);
        const int value = item->metaObject()->indexOfProperty("value");
        const bool notifies = value >= 0 && item->metaObject()->property(value).hasNotifySignal();
        EXPECT_TRUE(!notifies || read->valueInterface())
            << read->text(QAccessible::Name).toStdString() << " has a value a reader cannot read";
    }
    QAccessible::setActive(false);
}

} // namespace
