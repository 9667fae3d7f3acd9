#pragma once
// What a person calls a monitor, as the desktop's display settings call it:
// the monitor's own name from its EDID (the display product name, else its
// manufacturer and product code, "DEL A0C4"), else the connector RandR names
// ("DP-1"). Two monitors of one name get a number each, in identifier
// order, so they can be told apart; nothing else is numbered.
//
// The identifier the settings store keeps (the RandR output id) is not
// touched: these are titles only. Plain logic over what RandR reported, so
// tests hand it outputs and EDID blocks of their own.
//
//     monitorTitles({{60, "DP-1", edid}, {61, "HDMI-1", {}}}, {60, 61})
//         // {60: "DELL U2720Q", 61: "HDMI-1"}

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace halcyonite::platform {

// One output as RandR reports it.
struct MonitorOutput {
    std::uint32_t outputID = 0;
    QString connector; // the output's name: "DP-1", "HDMI-A-0"; may be empty
    QByteArray edid;   // the output's EDID property; empty when it has none
};

// The monitor's name from an EDID block: the display product name
// descriptor (tag 0xFC) as written, else the three-letter manufacturer id
// and the product code in hex ("DEL A0C4"). Empty when the block is not a
// valid EDID base block (shorter than 128 bytes, wrong header, checksum
// not zero) or names nothing.
QString edidMonitorName(const QByteArray& edid);

// The title of each of `ids` (the displays shown, in any order): its
// monitor's name, else its connector, else "Display <id>"; titles that come
// out the same are numbered " (1)", " (2)"... in ascending id order.
std::map<std::uint32_t, QString> monitorTitles(const std::vector<MonitorOutput>& outputs,
                                               const std::vector<std::uint32_t>& ids);

} // namespace halcyonite::platform
