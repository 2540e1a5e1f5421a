/*
 * Paints one wizard picture straight into a QImage. ThumbnailPainter::method lays down a
 * background, switches the painter to the picture's natural units and draws the prompt tile. It
 * then follows one of three paths: a writing pad, a typed input, or a row of three answer tiles
 * shared by reading and writing. The helpers receive the painter already scaled, so their
 * rectangles and font sizes are in natural units and shrink or grow with the picture.
 */
#include "ui/ThumbnailPainter.h"

#include "ui/FontLibrary.h"
#include "ui/KanaStrokesSprite.h"
#include "ui/StrokeLibrary.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace tessaru {

namespace {

// A null or unloaded face leaves its tile unpainted; callers still draw the caption, so the
// picture stays readable without the art.
void drawFace(QPainter& p, QSvgRenderer* face, const QRectF& rect) {
    if (face != nullptr && face->isValid())
        face->render(&p, rect);
}

// Draws text centred on the drawn tile of a face (the face image has a shadow edge at right and bottom).
void drawCaption(QPainter& p, const QRectF& face, const QString& text, const QString& font, double pixelSize) {
    // Margins are counted in 148ths of the face width. On a face 148 wide and high the tile spans
    // x 4 to 141 and y 3 to 137, so the text centre is (72.5, 70) rather than (74, 74), which
    // keeps the shadow edge out of the centring.
    const double unit = face.width() / 148.0;
    const QRectF tile(face.x() + 4 * unit, face.y() + 3 * unit, face.width() - 11 * unit, face.height() - 14 * unit);
    QFont f = FontLibrary::font(font, pixelSize);
    p.setFont(f);
    p.setPen(QColor(0x1E, 0x14, 0x0C));
    p.drawText(tile, Qt::AlignCenter, text);
}

// A single-line input under the prompt tile, holding the sound of its kana and a caret.
void drawTypedInput(QPainter& p, double w, double h) {
    const QRectF box(w * 0.22, h * 0.64, w * 0.56, h * 0.24);
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x4A), 1.0));
    p.setBrush(QColor(0xFB, 0xF7, 0xEE));
    p.drawRoundedRect(box, 4, 4);
    QFont f = FontLibrary::font(QString::fromLatin1(FontLibrary::DROID_SANS), box.height() * 0.62);
    p.setFont(f);
    p.setPen(QColor(0x1E, 0x14, 0x0C));
    const QString sound = QStringLiteral("a");
    p.drawText(box, Qt::AlignCenter, sound);
    // The text is centred in the box, so its right edge lies half its advance past the centre; the
    // caret stands 1.5 units beyond that.
    const double half = QFontMetricsF(f).horizontalAdvance(sound) / 2;
    const double caretX = box.center().x() + half + 1.5;
    p.setPen(QPen(QColor(0x1E, 0x14, 0x0C), 1.0));
    p.drawLine(QPointF(caretX, box.top() + box.height() * 0.22), QPointF(caretX, box.bottom() - box.height() * 0.22));
}

// A writing pad with か half drawn: two strokes in ink, the last one faint.
void drawPad(QPainter& p, double w, double h) {
    const double side = h * 0.44;
    const QRectF box((w - side) / 2, h * 0.545, side, side * 0.92);
    p.setPen(QPen(QColor(0xD2, 0xC3, 0xAA), 1.0));
    p.setBrush(QColor(0xFC, 0xF8, 0xF0));
    p.drawRoundedRect(box, 4, 4);
    const KanaDrawing drawing = StrokeLibrary::strokes().drawingOf(QString::fromUtf8("\xE3\x81\x8B"));
    if (drawing.isEmpty())
        return;
    // One factor for both axes keeps the kana's proportions. The map fits the drawing's height to
    // the box, puts its top on the box's top and centres it sideways, so a drawing wider than the
    // box would stick out left and right.
    const double scale = box.height() / drawing.box.height();
    const QTransform map(scale, 0, 0, scale, box.center().x() - drawing.box.center().x() * scale,
                         box.top() - drawing.box.top() * scale);
    for (std::size_t i = 0; i < drawing.strokes.size(); ++i) {
        QPainterPath path;
        const auto& segments = drawing.strokes[i].segments();
        // The path moves only to the first segment's start; each later curve continues from the
        // end of the one before. Calling front() requires every stroke to have at least one
        // segment.
        path.moveTo(map.map(segments.front().p0));
        for (const CubicSegment& s : segments)
            path.cubicTo(map.map(s.c1), map.map(s.c2), map.map(s.p3));
        const QColor ink = i < 2 ? QColor::fromRgb(KanaStrokesSprite::INK) : QColor(0xE4, 0xD8, 0xC4);
        p.setPen(QPen(ink, box.height() * KanaStrokesSprite::INK_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

} // namespace

QImage ThumbnailPainter::method(Method method, QSize size, double scale, const QImage& background, const Faces& faces) {
    const bool write = method == Method::Write;
    // QImage leaves new pixels uninitialised, so the background has to cover the whole image
    // before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    // 72 dots per inch, so that the fonts' point sizes are pixels (as on the text layout device).
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!background.isNull())
        p.drawImage(QRectF(image.rect()), background,
                    QRectF(background.rect()).adjusted(0, background.height() * 0.2, 0, -background.height() * 0.3));
    else
        image.fill(QColor(0x5E, 0x29, 0x1A));
    // The background above was placed in pixels, so scaling starts only here. With 300 x 200
    // pixels and scale 2, w is 150 and h is 100. The scale must not be zero.
    p.scale(scale, scale);
    const double w = size.width() / scale;
    const double h = size.height() / scale;

    const double bigSide = h * 0.46;
    const QRectF big((w - bigSide) / 2, h * 0.06, bigSide, bigSide);
    drawFace(p, faces.big, big);
    if (method == Method::Draw) {
        drawCaption(p, big, QStringLiteral("ka"), QString::fromLatin1(FontLibrary::DROID_SANS), bigSide * 0.36);
        drawPad(p, w, h);
        p.end();
        return image;
    }
    if (method == Method::Type) {
        drawCaption(p, big, QString::fromUtf8("\xE3\x81\x82"), QString::fromLatin1(FontLibrary::MS_MINCHO),
                    bigSide * 0.52);
        drawTypedInput(p, w, h);
        p.end();
        return image;
    }
    const double smallSide = h * 0.34;
    // Four equal gaps surround three tiles. With w 150 and h 100 the tiles are 34 wide, the gap is
    // (150 - 102) / 4 = 12, and they start at 12, 58 and 104. Below a width of 1.02 h the gap
    // turns negative and the tiles overlap.
    const double gap = (w - 3 * smallSide) / 4;
    const double smallY = h - smallSide - h * 0.07;
    // Reading: a kana asks for its romanization; writing: a romanization asks for its kana.
    const QString kana[3] = {QString::fromUtf8("\xE3\x81\x95"), QString::fromUtf8("\xE3\x81\x8B"),
                             QString::fromUtf8("\xE3\x81\x9F")}; // sa, ka, ta
    const QString roman[3] = {QStringLiteral("o"), QStringLiteral("a"), QStringLiteral("e")};
    // Index of the framed answer; entry 1 of both arrays has to match the prompts drawn below.
    const int right = 1;
    if (write)
        drawCaption(p, big, QStringLiteral("ka"), QString::fromLatin1(FontLibrary::DROID_SANS), bigSide * 0.36);
    else
        drawCaption(p, big, QString::fromUtf8("\xE3\x81\x82"), QString::fromLatin1(FontLibrary::MS_MINCHO),
                    bigSide * 0.52);
    for (int i = 0; i < 3; ++i) {
        const QRectF face(gap + i * (smallSide + gap), smallY, smallSide, smallSide);
        drawFace(p, faces.small[i], face);
        if (write)
            drawCaption(p, face, kana[i], QString::fromLatin1(FontLibrary::MS_MINCHO), smallSide * 0.5);
        else
            drawCaption(p, face, roman[i], QString::fromLatin1(FontLibrary::DROID_SANS), smallSide * 0.4);
        if (i == right) {
            // The pressed frame of a tapped piece.
            const double unit = face.width() / 148.0;
            // Three units taller than the caption's tile, then 2 units wider on every side so that
            // the line runs around the piece instead of over it.
            const QRectF frame =
                QRectF(face.x() + 4 * unit, face.y() + 3 * unit, face.width() - 11 * unit, face.height() - 11 * unit)
                    .adjusted(-2, -2, 2, 2);
            p.setPen(QPen(QColor(0xFF, 0x99, 0x33), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame, 5, 5);
        }
    }
    return image;
}

} // namespace tessaru
