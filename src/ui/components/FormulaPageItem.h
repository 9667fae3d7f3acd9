#pragma once
// The web view under LaTeXFormulaView: it shows the formula page (see
// LaTeXFormulaPage) for `latex` in `textColor`, and loads the page again on
// every change of either.
//
// A web view costs a renderer process, so one exists only while the item is
// visible in a window; it is made when the item is shown and destroyed when
// it is hidden. Its profile is private (nothing kept between views) and it
// refuses every request that would leave the application: MathJax comes from
// the resources, so a formula typesets offline.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace halcyonite::platform {
class WebView;
}

namespace halcyonite::ui {

class FormulaPageItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString latex READ latex WRITE setLatex NOTIFY latexChanged)
    Q_PROPERTY(QString textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(bool hasView READ hasView NOTIFY hasViewChanged)
    // Pages loaded since the item was made.
    Q_PROPERTY(int loads READ loads NOTIFY loaded)

public:
    explicit FormulaPageItem(QQuickItem* parent = nullptr);
    ~FormulaPageItem() override;

    QString latex() const { return latex_; }
    void setLatex(const QString& latex);
    QString textColor() const { return textColor_; }
    void setTextColor(const QString& color);
    bool hasView() const { return view_ != nullptr; }
    int loads() const { return loads_; }

    // The page as it is loaded.
    QString page() const;
    // The view while there is one (tests read the page through it).
    platform::WebView* view() const { return view_.get(); }
    // Requests the views of this item refused, over its whole life.
    int refusedRequests() const;

signals:
    void latexChanged();
    void textColorChanged();
    void hasViewChanged();
    void loaded();
    void consoleMessage(int level, const QString& message);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateView();
    void reload();

    QString latex_;
    QString textColor_;
    std::unique_ptr<platform::WebView> view_;
    int loads_ = 0;
    int refusedBefore_ = 0;
};

} // namespace halcyonite::ui
