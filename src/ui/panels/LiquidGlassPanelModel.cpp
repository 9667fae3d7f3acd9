/*
 * Shows the wallpaper and lens choices of the liquid glass record and writes new ones back.
 * Nothing is cached: every getter reads the record afresh and falls back to an empty, false or
 * "None" value while there is no store. A setter copies the whole record, changes one field and
 * stores the copy, so the other fields survive. All properties share one notify signal.
 */
#include "ui/panels/LiquidGlassPanelModel.h"

#include "settings/EnumTable.h"
#include "settings/SettingsStore.h"
#include "ui/panels/ChosenFiles.h"

namespace halcyonite::ui {

namespace {

QString raw(auto value)
{
    // A string view need not end in a null character, so its length is passed along.
    const std::string_view text = rawValue(value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template <typename E>
std::optional<E> parse(const QString& raw)
{
    return parseEnum<E>(raw.toStdString());
}

} // namespace

void LiquidGlassPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::liquidGlassChanged);
}

QString LiquidGlassPanelModel::imageFileName() const
{
    const QString path = settings() ? settings()->liquidGlass().imagePath : QString();
    // Trimming serves the test only; a path that has a name in it goes on as stored.
    if (path.trimmed().isEmpty())
        return QStringLiteral("None");
    return lastPathComponent(path);
}

bool LiquidGlassPanelModel::showsUploadHint() const
{
    return settings() && settings()->liquidGlass().imagePath.isEmpty();
}

QString LiquidGlassPanelModel::imageSizing() const
{
    return settings() ? raw(settings()->liquidGlass().imageSizing) : QString();
}

bool LiquidGlassPanelModel::lensEnabled() const
{
    return settings() && settings()->liquidGlass().lensEnabled;
}

QString LiquidGlassPanelModel::lensShape() const
{
    return settings() ? raw(settings()->liquidGlass().lensShape) : QString();
}

QString LiquidGlassPanelModel::lensSymbol() const
{
    // The name is returned whatever the shape is, so only `lensShape` tells whether the symbol is
    // in use.
    return settings() ? settings()->liquidGlass().lensSymbol : QString();
}

bool LiquidGlassPanelModel::chooseWallpaper(const QVariant& chosen)
{
    const std::optional<QString> path = acceptedPicture(chosen);
    if (!path)
        return false;
    SettingsStore* store = settings();
    // The screens first, then the record, once, whatever they made of it.
    if (QObject* window = editingState())
        QMetaObject::invokeMethod(window, "setDesktopPictureOnEveryScreen", Q_ARG(QString, *path));
    // Copied after the window's call, so that writing it back cannot undo a change made to the
    // record while that call ran.
    LiquidGlassParameters glass = store->liquidGlass();
    glass.imagePath = *path;
    store->setLiquidGlass(glass);
    return true;
}

void LiquidGlassPanelModel::setImageSizing(const QString& rawValue)
{
    const auto sizing = parse<LiquidGlassImageSizing>(rawValue);
    if (!sizing || !settings())
        return;
    LiquidGlassParameters glass = settings()->liquidGlass();
    glass.imageSizing = *sizing;
    settings()->setLiquidGlass(glass);
}

void LiquidGlassPanelModel::setLensShape(const QString& rawValue)
{
    const auto shape = parse<LiquidGlassLensShape>(rawValue);
    // The symbol "shape" comes with a symbol: only the picker sets it.
    if (!shape || *shape == LiquidGlassLensShape::sfSymbol || !settings())
        return;
    LiquidGlassParameters glass = settings()->liquidGlass();
    glass.lensShape = *shape;
    settings()->setLiquidGlass(glass);
}

void LiquidGlassPanelModel::pickLensSymbol(const QString& name)
{
    SettingsStore* store = settings();
    if (!store)
        return;
    LiquidGlassParameters glass = store->liquidGlass();
    glass.lensSymbol = name;
    store->setLiquidGlass(glass);
    // Read again, so the second write builds on what the store holds after the first and not on
    // the older copy.
    glass = store->liquidGlass();
    glass.lensShape = LiquidGlassLensShape::sfSymbol;
    store->setLiquidGlass(glass);
}

} // namespace halcyonite::ui
