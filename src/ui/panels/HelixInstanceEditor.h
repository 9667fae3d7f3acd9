#pragma once
// The helix list of the helix panel: which helix is selected, the chips'
// select, "Add DNA" and "Delete Selected DNA", the placement picker's list
// and selection, the strand colour and the rotation of the selected helix.
//
// The selection is the window's (`selectedHelixInstanceIndex`), read
// clamped; every action that changes it writes the record's
// `selectedInstanceIndex` too. The list is never left empty: the default
// helix takes the place of the last one. New helices fill rows of three,
// left to right, each row 0.35 below the one before: x = ((n mod 3) − 1) ×
// 0.45, y = ⌊n / 3⌋ × −0.35 for the n-th.
//
// The placement picker takes this model as its `binding`.
//
// The strand rows of the panel are element rows of its table (list
// "helix"); with this model as their group's `custom` they edit the
// window's selected helix.

#include "ui/gizmos/HelixListBinding.h"
#include "ui/panels/WindowPanelModel.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class HelixInstanceEditor : public halcyonite::ui::WindowPanelModel, public HelixListBinding {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(halcyonite::ui::HelixListBinding)

    Q_PROPERTY(int count READ count NOTIFY customValuesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY customValuesChanged)
    Q_PROPERTY(QColor strandColor READ strandColor WRITE setStrandColor NOTIFY customValuesChanged)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY customValuesChanged)
    // The readouts beside the placement picker and the gizmo:
    // "x 0.45  y -0.35" and "1.00 rad" (C locale, two decimals).
    Q_PROPERTY(QString placementText READ placementText NOTIFY customValuesChanged)
    Q_PROPERTY(QString rotationText READ rotationText NOTIFY customValuesChanged)

public:
    explicit HelixInstanceEditor(QObject* parent = nullptr);

    // The window's selection clamped to the list.
    int count() const;
    int selectedIndex() const;
    // sRGB 0.38, 0.84, 0.98 while there is no helix.
    QColor strandColor() const;
    // Opacity dropped; white for a colour with none.
    void setStrandColor(const QColor& color);
    // 1 while there is no helix.
    double rotation() const;
    void setRotation(double radians);
    QString placementText() const;
    QString rotationText() const;

    Q_INVOKABLE void selectInstance(int index);
    Q_INVOKABLE void addInstance();
    // Ignored outside the list.
    Q_INVOKABLE void deleteInstance(int index);

    // The placement picker's list: an empty list becomes the default helix;
    // the record's selection is clamped to the new list and written with
    // it (always, even unchanged), and the window takes it.
    std::vector<HelixInstance> instances() const;
    void setInstances(std::vector<HelixInstance> instances);

    // The place of the n-th helix added.
    static HelixInstance placedInstance(std::size_t n);

    std::optional<std::int64_t> windowElementIndex(std::string_view list) const override;

    int selectedHelixIndex() const override { return selectedIndex(); }
    void selectHelix(int index) override { selectInstance(index); }
    void writeHelixInstances(std::vector<HelixInstance> list) override { setInstances(std::move(list)); }

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit customValuesChanged(); }

private:
    std::int64_t windowIndex() const;
    // Writes the record with this list and selection, then the window's.
    void assign(std::vector<HelixInstance> instances, std::int64_t selected);
};

} // namespace halcyonite::ui
