#pragma once
// The math panel's rules beyond its slider grid: the preset picker, the
// "Custom" chip, the formula card and the custom function editor.
//
// A picked preset replaces the whole `math` record with that preset's
// defaults (a to e and the rest reset, the custom expressions emptied) and
// clears the editor's error line. "Custom" keeps every number, switches the
// custom curve on and fills an empty (or blank) stored expression with its
// default, then reloads the editor from the record. The picker lists only
// the five built-in curves, so it shows the custom preset as "sineCosine".
//
// The editor's two texts and its error line are the main window's cells
// (`mathCustomXDraft`, `mathCustomYDraft`, `mathCustomError`, an empty error
// meaning none), so typed text outlives the panel being rebuilt. Only
// `apply` moves the texts into the record: both trimmed, both present, both
// accepted by the curve expression compiler, else the first failure's
// message (x before y) goes to the error line and the record is left as it
// was. The compiled programs are only a check; the engine compiles the
// stored text itself, so a name it does not know passes here and fails
// only when the curve is drawn.

#include "ui/panels/WindowPanelModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class MathPanelModel : public halcyonite::ui::WindowPanelModel {
    Q_OBJECT
    QML_ELEMENT

    // The stored preset's raw value.
    Q_PROPERTY(QString preset READ preset NOTIFY mathValuesChanged)
    // The preset is `custom`: the chip is drawn selected and the formula
    // card is the editor. `useCustomFunction` plays no part.
    Q_PROPERTY(bool isCustom READ isCustom NOTIFY mathValuesChanged)
    Q_PROPERTY(QString pickerSelection READ pickerSelection NOTIFY mathValuesChanged)
    // The built-in preset's LaTeX source (the custom preset's while custom).
    Q_PROPERTY(QString formula READ formula NOTIFY mathValuesChanged)
    Q_PROPERTY(QString xDraft READ xDraft WRITE setXDraft NOTIFY mathValuesChanged)
    Q_PROPERTY(QString yDraft READ yDraft WRITE setYDraft NOTIFY mathValuesChanged)
    Q_PROPERTY(QString error READ error NOTIFY mathValuesChanged)

public:
    static constexpr const char* defaultXExpression = "0.72 * sin(3.0 * t)";
    static constexpr const char* defaultYExpression = "0.52 * cos(5.0 * t)";
    static constexpr const char* bothRequired = "Both x(t) and y(t) are required.";

    explicit MathPanelModel(QObject* parent = nullptr);

    QString preset() const;
    bool isCustom() const;
    QString pickerSelection() const;
    QString formula() const;
    QString xDraft() const;
    void setXDraft(const QString& text);
    QString yDraft() const;
    void setYDraft(const QString& text);
    QString error() const;

    // The picker's choice (a raw value of a built-in preset; anything else
    // is ignored).
    Q_INVOKABLE void pickPreset(const QString& raw);
    // The "Custom" chip.
    Q_INVOKABLE void selectCustom();
    // "Apply Function".
    Q_INVOKABLE void apply();
    // Reloads the editor's texts from the record, untrimmed, and clears
    // the error line (the window's own rule, reached by name).
    Q_INVOKABLE void syncDrafts();

signals:
    void mathValuesChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit mathValuesChanged(); }
};

} // namespace halcyonite::ui
