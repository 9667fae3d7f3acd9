#include "ui/pickers/EmojiCatalog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace halcyonite::ui {

std::vector<EmojiEntry> EmojiCatalog::parse(const QString& text)
{
    static const QRegularExpression groupLine(QStringLiteral("^#\\s*group:\\s*(.+?)\\s*$"));
    // codepoints ; status # emoji E<version> name
    static const QRegularExpression entryLine(
        QStringLiteral("^[0-9A-Fa-f ]+;\\s*fully-qualified\\s*#\\s*(\\S+)\\s+E\\d+\\.\\d+\\s+(.+?)\\s*$"));
    std::vector<EmojiEntry> entries;
    QString group;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (const auto match = groupLine.match(line); match.hasMatch()) {
            group = match.captured(1);
            continue;
        }
        if (const auto match = entryLine.match(line); match.hasMatch())
            entries.push_back({match.captured(1), match.captured(2), group});
    }
    return entries;
}

std::vector<EmojiEntry> EmojiCatalog::load(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        std::vector<EmojiEntry> entries = parse(QString::fromUtf8(file.readAll()));
        if (!entries.empty())
            return entries;
    }
    return builtIn();
}

std::vector<EmojiEntry> EmojiCatalog::builtIn()
{
    return {
        {QStringLiteral("✨"), QStringLiteral("sparkles"), QStringLiteral("Activities")},
        {QStringLiteral("😀"), QStringLiteral("grinning face"), QStringLiteral("Smileys & Emotion")},
        {QStringLiteral("❤️"), QStringLiteral("red heart"), QStringLiteral("Smileys & Emotion")},
        {QStringLiteral("🌸"), QStringLiteral("cherry blossom"), QStringLiteral("Animals & Nature")},
        {QStringLiteral("🍃"), QStringLiteral("leaf fluttering in wind"), QStringLiteral("Animals & Nature")},
        {QStringLiteral("🦋"), QStringLiteral("butterfly"), QStringLiteral("Animals & Nature")},
        {QStringLiteral("⭐"), QStringLiteral("star"), QStringLiteral("Travel & Places")},
        {QStringLiteral("🌙"), QStringLiteral("crescent moon"), QStringLiteral("Travel & Places")},
        {QStringLiteral("❄️"), QStringLiteral("snowflake"), QStringLiteral("Travel & Places")},
        {QStringLiteral("🔥"), QStringLiteral("fire"), QStringLiteral("Travel & Places")},
        {QStringLiteral("💧"), QStringLiteral("droplet"), QStringLiteral("Travel & Places")},
        {QStringLiteral("🎈"), QStringLiteral("balloon"), QStringLiteral("Activities")},
    };
}

const std::vector<EmojiEntry>& EmojiCatalog::installed()
{
    static const std::vector<EmojiEntry> entries = load(installedPath());
    return entries;
}

QString EmojiCatalog::lastGraphemeCluster(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return text.mid(start < 0 ? 0 : start);
}

} // namespace halcyonite::ui
