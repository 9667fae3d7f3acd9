#pragma once
// The page the formula view typesets one LaTeX formula in: MathJax 3's
// TeX-to-SVG bundle, display maths in a division with the id "math", the
// text in the given colour on a transparent background.
//
// MathJax is not fetched from anywhere: the page loads the copy built into
// the application's resources (kMathJaxScriptUrl), and the view loads the
// page with kFormulaPageBaseUrl as its base.
//
// The formula is HTML-escaped (&, <, > in that order). The colour goes into
// the page's style only when it is a CSS colour: #rgb, #rgba, #rrggbb,
// #rrggbbaa or a keyword (letters only); anything else leaves the colour
// out, which shows the web view's default text colour, as an invalid colour
// would, and can never close the style element.

#include <QString>

namespace halcyonite::ui {

inline constexpr char kFormulaPageBaseUrl[] = "qrc:/halcyonite/web/";
inline constexpr char kMathJaxScriptUrl[] = "qrc:/halcyonite/web/npm/mathjax@3/es5/tex-svg.js";

QString formulaPage(const QString& latex, const QString& textColor);
QString escapedHtmlText(const QString& text);
bool isCssColor(const QString& text);

} // namespace halcyonite::ui
