// Monitors named as the desktop's display settings name them, from EDID
// blocks as monitors send them (support/EdidBlocks.h): the product name,
// else manufacturer and product code, else the connector, numbered only
// where two shown monitors share a name.

#include "platform/MonitorName.h"
#include "support/EdidBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace halcyonite::platform {
namespace {

using namespace halcyonite::test::edid;

TEST(MonitorName, TheEdidNamesTheMonitor)
{
    QByteArray badChecksum = dellU2720Q;
    badChecksum[100] = 'X';
    QByteArray badHeader = dellU2720Q;
    badHeader[0] = '\x01';
    QByteArray controlInName = dellU2720Q;
    controlInName[96] = '\x07'; // within "DELL U2720Q"
    QByteArray noManufacturer = lgWithoutName;
    noManufacturer[8] = '\0';
    noManufacturer[9] = '\0';
    const struct {
        const char* what;
        QByteArray edid;
        const char* name;
    } cases[] = {
        {"product name", dellU2720Q, "DELL U2720Q"},
        {"with an extension block", dellWithExtension(), "DELL U2720Q"},
        {"no product name", lgWithoutName, "GSM 5B09"},
        {"free text only", laptopPanel, "AUO 123D"},
        {"a control character in the name", withChecksum(controlInName), "DEL A0C4"},
        {"no manufacturer either", withChecksum(noManufacturer), ""},
        {"checksum wrong", badChecksum, ""},
        {"header wrong", withChecksum(badHeader), ""},
        {"cut short", dellU2720Q.left(127), ""},
        {"none", QByteArray(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edidMonitorName(c.edid).toStdString(), c.name) << c.what;
}

TEST(MonitorName, TitlesNumberOnlyTheMonitorsThatShareAName)
{
    const std::vector<MonitorOutput> outputs{
        {60, "DP-1", dellU2720Q},
        {61, "DP-2", dellWithExtension()},
        {62, "HDMI-1", lgWithoutName},
        {63, "eDP-1", laptopPanel},
        {64, "VGA-1", {}},
        {65, "", {}},
        {66, "DP-3", dellU2720Q.left(64)},
        {67, "DP-4", {}}, // connected to nothing shown
    };
    const std::map<std::uint32_t, QString> all{
        {60, "DELL U2720Q (1)"}, {61, "DELL U2720Q (2)"}, {62, "GSM 5B09"}, {63, "AUO 123D"},
        {64, "VGA-1"},           {65, "Display 65"},      {66, "DP-3"},     {4294967295u, "Display 4294967295"},
    };
    EXPECT_EQ(monitorTitles(outputs, {4294967295u, 66, 65, 64, 63, 62, 61, 60}), all);
    // One Dell shown: nothing to tell apart.
    EXPECT_EQ(monitorTitles(outputs, {61, 62}),
              (std::map<std::uint32_t, QString>{{61, "DELL U2720Q"}, {62, "GSM 5B09"}}));
    // Two monitors without EDID on connectors of one name (a test server
    // calls every output "screen").
    EXPECT_EQ(monitorTitles({{7, "screen", {}}, {3, "screen", {}}}, {7, 3}),
              (std::map<std::uint32_t, QString>{{3, "screen (1)"}, {7, "screen (2)"}}));
    EXPECT_TRUE(monitorTitles(outputs, {}).empty());
}

} // namespace
} // namespace halcyonite::platform
