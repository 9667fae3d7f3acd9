/*
 * Turns the ticker panel's reads and writes into changes of the ticker record in the settings
 * store. Reads go through editedBand(), which works out the selection again on each call, so no
 * band is cached here. Writes copy the whole record and end in one setTicker, either through
 * editBand() or, for the chip actions, directly. Ids given to customValue and setCustomValue are
 * looked up first among the plain number fields, then in branches for the values that need
 * converting. The pause token ties a position write to the delayed call that lets the bands move
 * again.
 */
#include "ui/panels/TickerPanelModel.h"

#include "settings/QColorConversion.h"
#include "settings/SettingsStore.h"
#include "ui/panels/SelectedElementBinding.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

namespace {

// The plain number fields of a band, with what they show while there is none.
struct BandNumber {
    std::string_view id;
    float TickerBand::*field;
    double fallback;
};

// Reading and writing both use this list, so a further plain float field needs just an entry here
// and a row with the same id. An id that is neither here nor in the branches below reads as an
// empty QVariant, and a write to it is dropped.
constexpr BandNumber bandNumbers[] = {
    {"height", &TickerBand::height, 60},
    {"angle", &TickerBand::angle, 0},
    {"spacing", &TickerBand::itemSpacing, 48},
    {"bandOpacity", &TickerBand::bandOpacity, 0.9},
    {"fontSize", &TickerBand::fontSize, 24},
    {"weight", &TickerBand::fontWeight, 800},
    {"letterSpacing", &TickerBand::letterSpacing, 0},
};

const BandNumber* bandNumber(std::string_view id)
{
    for (const BandNumber& n : bandNumbers)
        if (n.id == id)
            return &n;
    return nullptr;
}

// Zero for anything that is not a non-negative number.
float magnitude(double v)
{
    // NaN fails the comparison and so takes the 0 branch; testing v < 0 instead would let it
    // through to the stored speed.
    return v >= 0 ? float(v) : 0.0f;
}

} // namespace

TickerPanelModel::TickerPanelModel(QObject* parent) : StorePanelModel(parent) {}

void TickerPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::tickerChanged);
}

int TickerPanelModel::bandCount() const
{
    return settings() ? int(settings()->ticker().bands.size()) : 0;
}

int TickerPanelModel::editedIndex() const
{
    if (!settings())
        return -1;
    // A store without bands gives -1 just as a missing store does, so callers have a single
    // condition to test.
    const SelectedBand band = selectedBand(*settings());
    return band.hasElement() ? int(band.index()) : -1;
}

const TickerBand* TickerPanelModel::editedBand() const
{
    const int index = editedIndex();
    // The pointer leads into the band vector of the store's record. A setTicker can replace that
    // vector, so fetch the pointer again for each read and do not keep it across a write.
    return index < 0 ? nullptr : &settings()->ticker().bands[std::size_t(index)];
}

template <typename Change>
void TickerPanelModel::editBand(Change change)
{
    // The index is found before the copy is made and used on the copy; that holds because nothing
    // writes to the store in between. The callback gets the record as well as the band, so that
    // one setTicker can carry a change to both.
    const int index = editedIndex();
    if (index < 0)
        return;
    TickerParameters ticker = settings()->ticker();
    change(ticker, ticker.bands[std::size_t(index)]);
    settings()->setTicker(ticker);
}

QString TickerPanelModel::content() const
{
    const TickerBand* band = editedBand();
    return band ? band->content : QString();
}

QString TickerPanelModel::separatorSymbol() const
{
    const TickerBand* band = editedBand();
    return band ? band->separatorSymbol : QStringLiteral("\u2D58");
}

QString TickerPanelModel::fontName() const
{
    const TickerBand* band = editedBand();
    return band ? band->fontName : QStringLiteral("Helvetica Neue");
}

void TickerPanelModel::setContent(const QString& text)
{
    editBand([&](TickerParameters&, TickerBand& band) { band.content = text; });
}

void TickerPanelModel::setSeparatorSymbol(const QString& symbol)
{
    editBand([&](TickerParameters&, TickerBand& band) { band.separatorSymbol = symbol; });
}

void TickerPanelModel::setFontName(const QString& name)
{
    editBand([&](TickerParameters&, TickerBand& band) { band.fontName = name; });
}

void TickerPanelModel::selectBand(int index)
{
    if (!settings())
        return;
    TickerParameters ticker = settings()->ticker();
    // The index is stored as given, without a range check; bounds are applied when selectedBand()
    // reads it.
    ticker.selectedBandIndex = index;
    settings()->setTicker(ticker);
}

void TickerPanelModel::addBand()
{
    if (!settings())
        return;
    TickerParameters ticker = settings()->ticker();
    const std::size_t n = ticker.bands.size();
    const bool even = n % 2 == 0;
    TickerBand band;
    // n is the count before the new band joins, so successive bands start at 0.30, 0.42, 0.54 and
    // 0.66, and the fifth is at 0.30 again.
    band.positionY = std::min(0.30f + 0.12f * float(n % 4), 0.90f);
    band.angle = even ? -2.0f : 2.0f;
    band.scrollsLeft = even;
    // The sign has to agree with scrollsLeft. The first band (n = 0) gets 72 to the left at an
    // angle of -2, the second -72 to the right at 2.
    band.scrollSpeed = even ? 72.0f : -72.0f;
    ticker.bands.push_back(band);
    // The old count is the index of the band just appended.
    ticker.selectedBandIndex = std::int64_t(n);
    settings()->setTicker(ticker);
}

void TickerPanelModel::removeBand(int index)
{
    if (!settings())
        return;
    TickerParameters ticker = settings()->ticker();
    const int count = int(ticker.bands.size());
    if (count < 2 || index < 0 || index >= count)
        return;
    ticker.bands.erase(ticker.bands.begin() + index);
    // count is still the size before the erase, so count - 2 is the new last index. Of four bands,
    // removing index 3 selects min(2, 3) = 2, and removing index 1 selects 1, which now holds the
    // former band 2. The selection moves there even if another band was being edited.
    ticker.selectedBandIndex = std::min(count - 2, index);
    settings()->setTicker(ticker);
}

QColor TickerPanelModel::chipColor(int index) const
{
    if (!settings() || index < 0 || index >= bandCount())
        return QColor::fromRgbF(0.88f, 0.07f, 0.12f);
    const TickerBand& band = settings()->ticker().bands[std::size_t(index)];
    return qColorFromRgb({band.bandColorR, band.bandColorG, band.bandColorB});
}

double TickerPanelModel::pickerColumn(double width)
{
    // A width of 624 gives (624 - 24) / 3 = 200; a width of 400 would give about 125 and is raised
    // to 180.
    return std::max((width - 24) / 3, 180.0);
}

double TickerPanelModel::contentColumn(double width)
{
    // For a width of 624 this is 2 * 200 + 12 = 412, which together with another 12 and one picker
    // column of 200 fills the 624.
    return std::max(2 * pickerColumn(width) + 12, 320.0);
}

QVariant TickerPanelModel::customValue(std::string_view id) const
{
    const TickerBand* band = editedBand();
    if (const BandNumber* n = bandNumber(id))
        return band ? double(band->*(n->field)) : n->fallback;
    // positionY runs the other way from the slider: a stored 0.3 shows as 0.7, and setCustomValue
    // turns it back.
    if (id == "position")
        return band ? double(1.0f - band->positionY) : 0.5;
    if (id == "speed")
        return band ? double(std::fabs(band->scrollSpeed)) : 48.0;
    if (id == "direction")
        return band ? band->scrollsLeft : true;
    if (id == "bandColor")
        return band ? qColorFromRgb({band->bandColorR, band->bandColorG, band->bandColorB})
                    : QColor::fromRgbF(0.88f, 0.08f, 0.08f);
    if (id == "textColor")
        return band ? qColorFromRgb({band->textColorR, band->textColorG, band->textColorB}) : QColor(Qt::white);
    return {};
}

void TickerPanelModel::setCustomValue(std::string_view id, const QVariant& value)
{
    if (const BandNumber* n = bandNumber(id)) {
        editBand([&](TickerParameters&, TickerBand& band) { band.*(n->field) = float(value.toDouble()); });
    } else if (id == "position") {
        // Return before a token is taken. A new token without a write would void the resume still
        // pending from an earlier write, and motionPaused could stay set.
        if (editedIndex() < 0)
            return;
        editBand([&](TickerParameters& ticker, TickerBand& band) {
            band.positionY = float(1.0 - value.toDouble());
            // Set in the same setTicker as the position, so the store never holds the moved band
            // without the pause.
            ticker.motionPaused = true;
        });
        const std::uint64_t token = ++pauseToken_;
        // Passing this as the context cancels the call if the model is destroyed first. In a drag
        // that writes every 50 ms, each timer but the last finds a newer token and does nothing.
        QTimer::singleShot(resumeDelayMs, this, [this, token] { resumeMotion(token); });
    } else if (id == "speed") {
        editBand([&](TickerParameters&, TickerBand& band) {
            const float s = magnitude(value.toDouble());
            // A slider value of 40 is stored as -40 for a band that runs right; storing it
            // unsigned would turn the band round.
            band.scrollSpeed = band.scrollsLeft ? s : -s;
        });
    } else if (id == "direction") {
        editBand([&](TickerParameters&, TickerBand& band) {
            band.scrollsLeft = value.toBool();
            // The stored speed may be infinite or NaN, which a change of sign would carry on; it
            // becomes 0 here, so a direction write leaves a finite speed.
            const float m = std::isfinite(band.scrollSpeed) ? std::fabs(band.scrollSpeed) : 0.0f;
            band.scrollSpeed = band.scrollsLeft ? m : -m;
        });
    } else if (id == "bandColor" || id == "textColor") {
        const RGBColor c = rgbFromQColor(value.value<QColor>());
        editBand([&](TickerParameters&, TickerBand& band) {
            if (id == "bandColor") {
                band.bandColorR = c.red;
                band.bandColorG = c.green;
                band.bandColorB = c.blue;
            } else {
                band.textColorR = c.red;
                band.textColorG = c.green;
                band.textColorB = c.blue;
            }
        });
    }
}

void TickerPanelModel::resumeMotion(std::uint64_t token)
{
    // The store is read again now: only the motion flag changes.
    if (token != pauseToken_ || !settings())
        return;
    TickerParameters ticker = settings()->ticker();
    ticker.motionPaused = false;
    settings()->setTicker(ticker);
}

} // namespace halcyonite::ui
