#pragma once
// The neon panel's three text blocks. The sign text: every edit stores the
// first 56 characters of what was typed, a character being what the reader
// sees as one (a grapheme cluster: an emoji with its skin tone counts
// once), and the header's counter counts the stored text the same way
// ("12/56"). The font: the stored PostScript name as it stands (also one no
// installed font has), shown by the name of the face it is drawn in
// (fontDisplayName), and a pick stores the picked one. The wire style's
// header names the stored style. The rest of the panel is a table.

#include "ui/panels/StorePanelModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class NeonPanelModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY textChanged)
    Q_PROPERTY(QString fontName READ fontName NOTIFY textChanged)
    Q_PROPERTY(QString fontDisplayName READ fontDisplayName NOTIFY textChanged)
    Q_PROPERTY(QString wireStyleName READ wireStyleName NOTIFY textChanged)

public:
    static constexpr int maximumLength = 56;

    explicit NeonPanelModel(QObject* parent = nullptr);

    QString text() const;
    QString counterText() const;
    QString fontName() const;
    QString fontDisplayName() const;
    QString wireStyleName() const;

    // The field's text changed: the cut text is stored.
    Q_INVOKABLE void edit(const QString& typed);
    Q_INVOKABLE void pickFont(const QString& postScriptName);

    static int characterCount(const QString& text);
    static QString firstCharacters(const QString& text, int count);

signals:
    void textChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit textChanged(); }
};

} // namespace halcyonite::ui
