#pragma once
// The emoji the in-app palette offers: the fully-qualified entries of
// Unicode's emoji-test.txt, in the file's order, each with its name and the
// group its "# group:" line opened. Without the file, a short built-in list.
//
// Lines look like
//   1F600 ; fully-qualified # 😀 E1.0 grinning face
//   2764 FE0F 200D 1F525 ; fully-qualified # ❤️‍🔥 E13.1 heart on fire
//   2764 200D 1F525 ; minimally-qualified # ❤‍🔥 E13.1 heart on fire
// and anything that does not parse is skipped. The other spellings of an
// entry (minimally qualified, unqualified) stay with it.
//
// The list is newer than what the installed colour font joins, and the text
// engine splits a sequence at a variation selector it finds in no emoji
// face: such a sequence is drawn as its parts side by side, running over
// its cell. The palette offers an entry only in a spelling the font draws
// as one picture no wider than a cell (drawnWhole), and leaves out the
// entries it has none for.

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace halcyonite::ui {

struct EmojiEntry {
    QString emoji;
    QString name;
    QString group;
    // The entry's other spellings, in the file's order.
    QStringList otherForms = {};
};

class EmojiCatalog {
public:
    static std::vector<EmojiEntry> parse(const QString& text);
    // The file's entries; the built-in list when it is missing or holds none.
    static std::vector<EmojiEntry> load(const QString& path);
    static std::vector<EmojiEntry> builtIn();
    // From Debian's unicode-data; read once per process.
    static const std::vector<EmojiEntry>& installed();
    static QString installedPath() { return QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt"); }

    // The face, size and cell the palette's grid draws in.
    static QString paletteFamily() { return QStringLiteral("Noto Color Emoji"); }
    static constexpr int palettePixelSize = 22;
    static constexpr int paletteCellSize = 38;
    static QFont paletteFont();

    // Whether `font` draws `text` as one picture of its own face, nothing
    // beside it, within `cellWidth`.
    static bool drawnWhole(const QString& text, const QFont& font, qreal cellWidth);
    // The entries in the first spelling drawn whole, that spelling made
    // their emoji; those without one left out. Unchecked when the font's
    // family is not installed under its own name: nothing could be judged
    // against a substitute.
    static std::vector<EmojiEntry> drawable(const std::vector<EmojiEntry>& entries, const QFont& font,
                                            qreal cellWidth);
    // installed() as the palette draws it. Checking some three thousand
    // sequences takes about a second, so it runs once per process on a
    // worker thread; `done` gets the list on the main thread, at once when
    // it is ready, never when `context` has gone. Main thread.
    static void whenDrawableInstalled(QObject* context, std::function<void(const std::vector<EmojiEntry>&)> done);

    // The last user-perceived character of `text` (a ZWJ sequence, a toned
    // emoji or a flag stays whole); empty for empty text. An input method
    // that types into the palette's field gives whole sequences this way.
    static QString lastGraphemeCluster(const QString& text);
};

} // namespace halcyonite::ui
