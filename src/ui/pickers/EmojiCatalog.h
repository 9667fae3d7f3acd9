#pragma once
// The emoji the in-app palette offers: the fully-qualified entries of
// Unicode's emoji-test.txt, in the file's order, each with its name and the
// group its "# group:" line opened. Without the file, a short built-in list.
//
// Lines look like
//   1F600 ; fully-qualified # 😀 E1.0 grinning face
// and anything that does not parse is skipped.

#include <QString>

#include <vector>

namespace halcyonite::ui {

struct EmojiEntry {
    QString emoji;
    QString name;
    QString group;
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

    // The last user-perceived character of `text` (a ZWJ sequence, a toned
    // emoji or a flag stays whole); empty for empty text. An input method
    // that types into the palette's field gives whole sequences this way.
    static QString lastGraphemeCluster(const QString& text);
};

} // namespace halcyonite::ui
