/*
 * Connects the sign text, font and wire style to the neon record. Edits copy the record, change
 * one field and store it whole; without a store they do nothing and the getters return empty text.
 * The counter and the cut both walk grapheme boundaries, so they agree on what one character is.
 */
#include "ui/panels/NeonPanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/pickers/NeonFontPickerModel.h"
#include "ui/pickers/SegmentedOptionMembers.h"

#include <QTextBoundaryFinder>

namespace halcyonite::ui {

NeonPanelModel::NeonPanelModel(QObject* parent) : StorePanelModel(parent) {}

void NeonPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::neonChanged);
}

QString NeonPanelModel::text() const
{
    return settings() ? settings()->neon().text : QString();
}

QString NeonPanelModel::counterText() const
{
    return QStringLiteral("%1/%2").arg(characterCount(text())).arg(maximumLength);
}

QString NeonPanelModel::fontName() const
{
    return settings() ? settings()->neon().fontName : QString();
}

QString NeonPanelModel::fontDisplayName() const
{
    // The `ui::` is needed: the member of the same name hides the free function.
    return ui::fontDisplayName(installedFontOptions(), fontName());
}

QString NeonPanelModel::wireStyleName() const
{
    // The name the wire style's segmented control gives the case.
    if (!settings())
        return {};
    const std::string_view raw = rawValue(settings()->neon().wireStyle);
    return segmentedCaseLabel(QStringLiteral("NeonWireStyleSegmentedControl"),
                              QString::fromUtf8(raw.data(), qsizetype(raw.size())));
}

void NeonPanelModel::pickFont(const QString& postScriptName)
{
    if (!settings())
        return;
    NeonParameters neon = settings()->neon();
    neon.fontName = postScriptName;
    settings()->setNeon(neon);
}

void NeonPanelModel::edit(const QString& typed)
{
    if (!settings())
        return;
    NeonParameters neon = settings()->neon();
    neon.text = firstCharacters(typed, maximumLength);
    settings()->setNeon(neon);
}

int NeonPanelModel::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0 and returns -1 past the end: "ab" gives 1, 2, -1 and so counts 2.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString NeonPanelModel::firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before the limit, so nothing is cut.
        if (next < 0)
            return text;
        end = next;
    }
    // `end` counts UTF-16 units, not characters: a thumbs-up with a skin tone is one character but
    // four units, and is kept or dropped whole.
    return text.left(end);
}

} // namespace halcyonite::ui
