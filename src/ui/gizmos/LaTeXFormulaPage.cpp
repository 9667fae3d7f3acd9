/*
 * Builds the complete HTML text for one formula by joining fixed page parts with the script
 * address, a checked colour and the escaped formula. The two inserted inputs are handled
 * differently because they land in different places: the colour inside a style rule, the formula
 * inside the body. The file keeps no state, so equal inputs give equal pages.
 */
#include "ui/gizmos/LaTeXFormulaPage.h"

#include <algorithm>

namespace halcyonite::ui {

namespace {

bool isHexDigit(QChar c)
{
    // Compares ASCII ranges directly, so digits of other scripts, which QChar::isDigit() accepts,
    // are refused.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QString escapedHtmlText(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;". Quotes stay as they are, so the result suits element text but not attribute
    // values.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return escaped;
}

// Checks the form, not the meaning: "#12345" fails for its five digits and "rgb(0,0,0)" for its
// brackets, while an unknown word made of letters passes.
bool isCssColor(const QString& text)
{
    if (text.startsWith(QLatin1Char('#'))) {
        const qsizetype digits = text.size() - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
            return false;
        // Starts after the "#", which is not a hex digit itself.
        return std::all_of(text.begin() + 1, text.end(), isHexDigit);
    }
    // The longest keyword, "lightgoldenrodyellow", has 20 letters.
    return !text.isEmpty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), isAsciiLetter);
}

QString formulaPage(const QString& latex, const QString& textColor)
{
    const QString color = isCssColor(textColor) ? textColor : QString();
    // Backslashes pass through two languages in the script: four here become two in JavaScript
    // source, which reads them as one. The display delimiters around the formula sit in HTML, so
    // two here are enough.
    return QStringLiteral("<!doctype html>\n"
                          "<html>\n"
                          "<head>\n"
                          "  <meta charset=\"utf-8\">\n"
                          "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                          "  <script>\n"
                          "    window.MathJax = {\n"
                          "      tex: { inlineMath: [['$', '$'], ['\\\\(', '\\\\)']] },\n"
                          "      svg: { fontCache: 'none' }\n"
                          "    };\n"
                          "  </script>\n"
                          "  <script defer src=\"")
        + QLatin1String(kMathJaxScriptUrl)
        + QStringLiteral("\"></script>\n"
                         "  <style>\n"
                         "    html, body {\n"
                         "      margin: 0; padding: 0; background: transparent; color: ")
        + color
        + QStringLiteral(";\n"
                         "      font-family: -apple-system, BlinkMacSystemFont, \"SF Pro Display\", sans-serif;\n"
                         "    }\n"
                         "    #math {\n"
                         "      padding: 8px 10px;\n"
                         "      font-size: 15px;\n"
                         "      line-height: 1.22;\n"
                         "      white-space: normal;\n"
                         "    }\n"
                         "  </style>\n"
                         "</head>\n"
                         "<body>\n"
                         "  <div id=\"math\">\\[")
        + escapedHtmlText(latex)
        + QStringLiteral("\\]</div>\n"
                         "</body>\n"
                         "</html>");
}

} // namespace halcyonite::ui
