#pragma once
// System symbols by name, drawn from open icon artwork installed with the
// application's packages (see SymbolNameTable.h for which artwork draws each
// name). A symbol is drawn as a silhouette in one colour, as large as fits a
// box, keeping its proportions, centred in it; what is drawn is a plain
// QImage, so any thread may draw (the theme engines draw on the render
// thread).
//
//     QImage mask = SymbolImage::image("drop.fill", {256, 256}, {38.4, 38.4, 179.2, 179.2});
//     if (mask.isNull()) ...   // unknown name or unreadable artwork: the caller's fallback
//
// Names are matched exactly as stored ("star.fill", not "Star.Fill"); an
// unknown name is not an error, it simply draws nothing.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace halcyonite::platform {

class SymbolImage {
public:
    // Whether the name is one of the known symbols (its artwork may still be
    // missing from this system; drawing then fails like an unknown name).
    static bool isKnown(const QString& name);

    // Every known symbol name, in the order a symbol picker lists them.
    static QStringList names();

    // A transparent `canvas` with the symbol filled in `color` inside `box`;
    // null for an unknown name, artwork that cannot be read or an empty box.
    static QImage image(const QString& name, QSize canvas, const QRectF& box, const QColor& color = Qt::white);

    // Draws the symbol into `target` of `painter`; false, drawing nothing,
    // where image() would be null.
    static bool draw(QPainter& painter, const QString& name, const QRectF& target, const QColor& color);

    // Where the artwork is read from; Debian installs it there.
    static QString bootstrapIconFolder();
    static QString materialDesignIconFont();
};

} // namespace halcyonite::platform
