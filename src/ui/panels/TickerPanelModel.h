#pragma once
// The ticker panel's rules: the band chips (select, add, remove), the band
// being edited, and every control of the band editor, which all edit that
// band. The grid's rows are table rows bound to this model by id
// ("position", "height", "speed", "direction", "bandColor", ...).
//
// - The edited band is min(max(count, 1) − 1, max(selectedBandIndex, 0)); the
//   stored index is never corrected, and only the chip, add and remove
//   actions write it. With no band at all every control shows its fallback
//   and ignores writes.
// - Each write copies the record, changes the one band and assigns it back:
//   one change hook.
// - "Position" shows 1 − positionY and pauses the bands while it moves: each
//   write stores motionPaused with the position and takes a new token; 0.18 s
//   later the motion resumes, but only for the latest token.
// - "Speed" is the magnitude of scrollSpeed; the sign follows the direction
//   (positive or zero for left), and a direction write applies it again.
// - Colours are written opaque: the band's own opacity is left as it was.
// - Adding appends a band from the template (its place, tilt and direction
//   alternate with the count) and selects it; removing needs two bands and
//   selects the band that moved into the place, or the new last one.

#include "ui/panels/StorePanelModel.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace halcyonite {
class SettingsStore;
struct TickerBand;
} // namespace halcyonite

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class TickerPanelModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int bandCount READ bandCount NOTIFY customValuesChanged)
    Q_PROPERTY(int editedIndex READ editedIndex NOTIFY customValuesChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY customValuesChanged)
    Q_PROPERTY(QString content READ content NOTIFY customValuesChanged)
    Q_PROPERTY(QString separatorSymbol READ separatorSymbol NOTIFY customValuesChanged)
    Q_PROPERTY(QString fontName READ fontName NOTIFY customValuesChanged)

public:
    static constexpr int resumeDelayMs = 180;

    explicit TickerPanelModel(QObject* parent = nullptr);

    int bandCount() const;
    // -1 while there is no band.
    int editedIndex() const;
    bool canRemove() const { return bandCount() >= 2; }
    QString content() const;
    QString separatorSymbol() const;
    QString fontName() const;

    Q_INVOKABLE void selectBand(int index);
    Q_INVOKABLE void addBand();
    Q_INVOKABLE void removeBand(int index);
    Q_INVOKABLE void setContent(const QString& text);
    Q_INVOKABLE void setSeparatorSymbol(const QString& symbol);
    Q_INVOKABLE void setFontName(const QString& name);
    // The dot of a chip: its band's colour, or red for an index gone stale.
    Q_INVOKABLE QColor chipColor(int index) const;

    // The text area's columns for its width w: pickers p = max((w − 24)/3,
    // 180), content c = max(2p + 12, 320).
    Q_INVOKABLE double pickerColumnWidth(double width) const { return pickerColumn(width); }
    Q_INVOKABLE double contentColumnWidth(double width) const { return contentColumn(width); }
    static double pickerColumn(double width);
    static double contentColumn(double width);

    QVariant customValue(std::string_view id) const override;
    void setCustomValue(std::string_view id, const QVariant& value) override;

    // The pause token of the latest position write, and the resume it
    // schedules (tests call it with an older token).
    std::uint64_t pauseToken() const { return pauseToken_; }
    void resumeMotion(std::uint64_t token);

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit customValuesChanged(); }

private:
    // Changes the edited band (and the record, for the pause) in one write;
    // nothing while there is no band.
    template <typename Change>
    void editBand(Change change);
    const TickerBand* editedBand() const;

    std::uint64_t pauseToken_ = 0;
};

} // namespace halcyonite::ui
