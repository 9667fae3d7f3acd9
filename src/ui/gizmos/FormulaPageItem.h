#pragma once
// The web view under LaTeXFormulaView: it shows the formula page (see
// LaTeXFormulaPage) for `latex` in `textColor`, and loads the page again on
// every change of either.
//
// The web view exists only while the item is shown (ShownWebViewItem). Its
// profile is private (nothing kept between views) and it refuses every
// request that would leave the application: MathJax comes from
// the resources, so a formula typesets offline.

#include "ui/gizmos/ShownWebViewItem.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class FormulaPageItem : public halcyonite::ui::ShownWebViewItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString latex READ latex WRITE setLatex NOTIFY latexChanged)
    Q_PROPERTY(QString textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    // Pages loaded since the item was made.
    Q_PROPERTY(int loads READ loads NOTIFY loaded)

public:
    explicit FormulaPageItem(QQuickItem* parent = nullptr);
    ~FormulaPageItem() override;

    QString latex() const { return latex_; }
    void setLatex(const QString& latex);
    QString textColor() const { return textColor_; }
    void setTextColor(const QString& color);
    int loads() const { return loads_; }

    // The page as it is loaded.
    QString page() const;
    // Requests the views of this item refused, over its whole life.
    int refusedRequests() const;

signals:
    void latexChanged();
    void textColorChanged();
    void loaded();
    void consoleMessage(int level, const QString& message);

protected:
    void viewMade(platform::WebView& made) override;
    void viewGoing(platform::WebView& going) override;

private:
    void reload();

    QString latex_;
    QString textColor_;
    int loads_ = 0;
    int refusedBefore_ = 0;
};

} // namespace halcyonite::ui
