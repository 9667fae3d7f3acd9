/*
 * Turns Unicode's emoji list into the entries the palette can draw. load() parses the file or
 * falls back to the built-in list, installed() keeps that result for the process, and drawable()
 * picks a spelling for each entry by laying it out with drawnWhole(). whenDrawableInstalled() runs
 * this chain once on a pool thread, then passes the list to the main thread, where the waiting
 * callbacks are called. The shared state has no lock, so only main-thread code may touch it.
 */
#include "ui/pickers/EmojiCatalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPointer>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QThreadPool>

#include <utility>

namespace halcyonite::ui {

std::vector<EmojiEntry> EmojiCatalog::parse(const QString& text)
{
    static const QRegularExpression groupLine(QStringLiteral("^#\\s*group:\\s*(.+?)\\s*$"));
    // codepoints ; status # emoji E<version> name
    static const QRegularExpression entryLine(QStringLiteral(
        "^[0-9A-Fa-f ]+;\\s*(fully-qualified|minimally-qualified|unqualified)\\s*#\\s*(\\S+)\\s+E\\d+\\.\\d+\\s+(.+?)\\s*$"));
    std::vector<EmojiEntry> entries;
    QString group;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (const auto match = groupLine.match(line); match.hasMatch()) {
            group = match.captured(1);
            continue;
        }
        const auto match = entryLine.match(line);
        // Blank lines, other comments and entries of a status the pattern does not list, such as
        // "component", end here.
        if (!match.hasMatch())
            continue;
        // Only a fully-qualified line opens an entry. Another status joins the last entry, and
        // only under the same name: the minimally-qualified "heart on fire" goes into the
        // `otherForms` of the entry before it, while a spelling that follows a different name is
        // dropped.
        if (match.capturedView(1) == u"fully-qualified")
            entries.push_back({match.captured(2), match.captured(3), group});
        // The file lists the other spellings right after their entry.
        else if (!entries.empty() && entries.back().name == match.capturedView(3))
            entries.back().otherForms.append(match.captured(2));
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
    // The first call reads and parses the file, later ones return the same list. C++ makes this
    // initialisation thread-safe, which matters because the worker thread calls it too.
    static const std::vector<EmojiEntry> entries = load(installedPath());
    return entries;
}

QFont EmojiCatalog::paletteFont()
{
    QFont font(paletteFamily());
    font.setPixelSize(palettePixelSize);
    return font;
}

bool EmojiCatalog::drawnWhole(const QString& text, const QFont& font, qreal cellWidth)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid())
        return false;
    // Wide enough that the text does not wrap, so this one line holds every glyph to be measured.
    line.setLineWidth(1e6);
    layout.endLayout();
    // One glyph of the face itself: a joined sequence is one, its parts
    // side by side are several. A part another face drew would widen the
    // line beyond that glyph (a variation selector such a face takes is
    // drawn as nothing).
    int ownGlyphs = 0;
    qreal ownWidth = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.rawFont().familyName() != font.family())
            continue;
        const QList<quint32> glyphs = run.glyphIndexes();
        ownGlyphs += int(glyphs.size());
        for (const QPointF advance : run.rawFont().advancesForGlyphIndexes(glyphs))
            ownWidth += advance.x();
    }
    const qreal width = line.naturalTextWidth();
    return ownGlyphs == 1 && width <= ownWidth + 0.5 && width <= cellWidth;
}

std::vector<EmojiEntry> EmojiCatalog::drawable(const std::vector<EmojiEntry>& entries, const QFont& font,
                                               qreal cellWidth)
{
    if (!QFontDatabase::families().contains(font.family()))
        return entries;
    std::vector<EmojiEntry> kept;
    kept.reserve(entries.size());
    for (const EmojiEntry& entry : entries) {
        QStringList spellings{entry.emoji};
        spellings += entry.otherForms;
        for (const QString& spelling : spellings) {
            if (!drawnWhole(spelling, font, cellWidth))
                continue;
            // Only `emoji` changes in the copy; `otherForms` stays as parsed and may still hold
            // the spelling now shown. The break below keeps it to one row per entry.
            EmojiEntry shown = entry;
            shown.emoji = spelling;
            kept.push_back(std::move(shown));
            break;
        }
    }
    return kept;
}

namespace {

// Main thread only.
struct DrawableInstalled {
    using Done = std::function<void(const std::vector<EmojiEntry>&)>;
    std::vector<EmojiEntry> entries;
    bool ready = false;
    bool started = false;
    std::vector<std::pair<QPointer<QObject>, Done>> waiting;
};

DrawableInstalled& drawableInstalled()
{
    static DrawableInstalled state;
    return state;
}

} // namespace

void EmojiCatalog::whenDrawableInstalled(QObject* context, std::function<void(const std::vector<EmojiEntry>&)> done)
{
    DrawableInstalled& state = drawableInstalled();
    if (state.ready) {
        // Here the callback runs before this function returns, so a caller must be ready for it at
        // the time of the call.
        done(state.entries);
        return;
    }
    state.waiting.emplace_back(context, std::move(done));
    // The callback is queued first, then the flag is tested and set in one step: the first caller
    // starts the check, and later ones only wait for its result.
    if (std::exchange(state.started, true))
        return;
    QThreadPool::globalInstance()->start([] {
        std::vector<EmojiEntry> entries = drawable(installed(), paletteFont(), paletteCellSize);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Queued to the application object, so the lambda runs in the main thread's event loop and
        // the worker never touches the shared state.
        QMetaObject::invokeMethod(
            app,
            [entries = std::move(entries)]() mutable {
                DrawableInstalled& state = drawableInstalled();
                state.entries = std::move(entries);
                state.ready = true;
                // The waiting list is emptied before the loop, so a callback that asks again
                // cannot change the vector being walked; `ready` is already set, and it is
                // answered at once. Each context is tested just before its call, since an earlier
                // callback may have deleted it.
                for (auto& [context, done] : std::exchange(state.waiting, {}))
                    if (context)
                        done(state.entries);
            },
            Qt::QueuedConnection);
    });
}

QString EmojiCatalog::lastGraphemeCluster(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    // The boundary before the end is where the last cluster starts. For "a😀", three UTF-16 units
    // long, it is 1, and mid(1) gives the whole emoji.
    const qsizetype start = finder.toPreviousBoundary();
    return text.mid(start < 0 ? 0 : start);
}

} // namespace halcyonite::ui
