#include "ui/panels/NeonPanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/components/SegmentedOptionMembers.h"

#include <QTextBoundaryFinder>

namespace halcyonite::ui {

NeonPanelModel::NeonPanelModel(QObject* parent) : QObject(parent) {}

QObject* NeonPanelModel::store() const
{
    return store_.data();
}

void NeonPanelModel::setStore(QObject* store)
{
    auto* settings = qobject_cast<SettingsStore*>(store);
    if (settings == store_)
        return;
    disconnect(connection_);
    store_ = settings;
    if (settings)
        connection_ = connect(settings, &SettingsStore::neonChanged, this, &NeonPanelModel::textChanged);
    emit storeChanged();
    emit textChanged();
}

QString NeonPanelModel::text() const
{
    return store_ ? store_->neon().text : QString();
}

QString NeonPanelModel::counterText() const
{
    return QStringLiteral("%1/%2").arg(characterCount(text())).arg(maximumLength);
}

QString NeonPanelModel::fontName() const
{
    return store_ ? store_->neon().fontName : QString();
}

QString NeonPanelModel::wireStyleName() const
{
    // The name the wire style's segmented control gives the case.
    if (!store_)
        return {};
    const std::string_view raw = rawValue(store_->neon().wireStyle);
    return segmentedCaseLabel(QStringLiteral("NeonWireStyleSegmentedControl"),
                              QString::fromUtf8(raw.data(), qsizetype(raw.size())));
}

void NeonPanelModel::pickFont(const QString& postScriptName)
{
    if (!store_)
        return;
    NeonParameters neon = store_->neon();
    neon.fontName = postScriptName;
    store_->setNeon(neon);
}

void NeonPanelModel::edit(const QString& typed)
{
    if (!store_)
        return;
    NeonParameters neon = store_->neon();
    neon.text = firstCharacters(typed, maximumLength);
    store_->setNeon(neon);
}

int NeonPanelModel::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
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
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace halcyonite::ui
