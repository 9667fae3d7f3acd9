#include "platform/MonitorName.h"

#include <algorithm>
#include <array>
#include <set>

namespace halcyonite::platform {

namespace {

constexpr int baseBlockSize = 128;
constexpr std::array<unsigned char, 8> edidHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// The four 18-byte descriptors of the base block.
constexpr std::array<int, 4> descriptorOffsets{54, 72, 90, 108};
constexpr unsigned char productNameTag = 0xFC;

unsigned char byteAt(const QByteArray& edid, int i)
{
    return static_cast<unsigned char>(edid[i]);
}

bool isBaseBlock(const QByteArray& edid)
{
    if (edid.size() < baseBlockSize)
        return false;
    for (int i = 0; i < int(edidHeader.size()); ++i)
        if (byteAt(edid, i) != edidHeader[std::size_t(i)])
            return false;
    unsigned sum = 0;
    for (int i = 0; i < baseBlockSize; ++i)
        sum += byteAt(edid, i);
    return sum % 256 == 0;
}

// A display descriptor's 13 bytes of text end at a line feed and are padded
// with spaces; only printable ASCII is kept as a name.
QString descriptorText(const QByteArray& edid, int offset)
{
    QString text;
    for (int i = offset + 5; i < offset + 18; ++i) {
        const unsigned char c = byteAt(edid, i);
        if (c == 0x0A || c == 0x00)
            break;
        if (c < 0x20 || c > 0x7E)
            return {};
        text += QLatin1Char(char(c));
    }
    return text.trimmed();
}

QString productName(const QByteArray& edid)
{
    for (int offset : descriptorOffsets) {
        // A display descriptor, not a timing: its pixel clock and the byte
        // after are zero.
        if (byteAt(edid, offset) != 0 || byteAt(edid, offset + 1) != 0 || byteAt(edid, offset + 2) != 0)
            continue;
        if (byteAt(edid, offset + 3) != productNameTag)
            continue;
        if (QString text = descriptorText(edid, offset); !text.isEmpty())
            return text;
    }
    return {};
}

// Three letters of five bits each, big-endian, 1 standing for "A".
QString manufacturerAndProduct(const QByteArray& edid)
{
    const unsigned id = (unsigned(byteAt(edid, 8)) << 8) | byteAt(edid, 9);
    QString letters;
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (id >> shift) & 0x1F;
        if (letter < 1 || letter > 26)
            return {};
        letters += QLatin1Char(char('A' + letter - 1));
    }
    const unsigned product = byteAt(edid, 10) | (unsigned(byteAt(edid, 11)) << 8);
    return letters + QLatin1Char(' ') + QStringLiteral("%1").arg(product, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString edidMonitorName(const QByteArray& edid)
{
    if (!isBaseBlock(edid))
        return {};
    if (QString name = productName(edid); !name.isEmpty())
        return name;
    return manufacturerAndProduct(edid);
}

std::map<std::uint32_t, QString> monitorTitles(const std::vector<MonitorOutput>& outputs,
                                               const std::vector<std::uint32_t>& ids)
{
    const std::set<std::uint32_t> shown(ids.begin(), ids.end()); // ascending, each once
    std::map<std::uint32_t, QString> titles;
    std::map<QString, int> uses;
    for (std::uint32_t id : shown) {
        const auto output =
            std::find_if(outputs.begin(), outputs.end(), [id](const MonitorOutput& o) { return o.outputID == id; });
        QString title;
        if (output != outputs.end()) {
            title = edidMonitorName(output->edid);
            if (title.isEmpty())
                title = output->connector.trimmed();
        }
        // QString::number never groups digits, whatever the locale.
        if (title.isEmpty())
            title = QStringLiteral("Display ") + QString::number(id);
        titles[id] = title;
        ++uses[title];
    }
    std::map<QString, int> numbered;
    for (auto& [id, title] : titles)
        if (uses[title] > 1)
            title += QStringLiteral(" (%1)").arg(++numbered[title]);
    return titles;
}

} // namespace halcyonite::platform
