/*
 * Draws one line of a shared QTextLayout with the node's origin at the line's top-left corner.
 * Painting, bounds and ink all fetch the line through line() and subtract its position, so they
 * agree on coordinates. A line that cannot be fetched paints nothing and has empty content bounds.
 */
#include "display/TextLine.h"

#include <QRawFont>

#include <QGlyphRun>
#include <QPainter>

namespace tessaru {

TextLine::TextLine(std::shared_ptr<const QTextLayout> layout, int lineIndex, QColor color)
    : m_layout(std::move(layout)), m_lineIndex(lineIndex), m_color(color) {}

// A null layout or an index outside 0 to lineCount() - 1 gives a default QTextLine, whose
// isValid() is false; callers test that before using it.
QTextLine TextLine::line() const {
    if (!m_layout || m_lineIndex < 0 || m_lineIndex >= m_layout->lineCount())
        return {};
    return m_layout->lineAt(m_lineIndex);
}

void TextLine::setColor(const QColor& color) {
    if (color == m_color)
        return;
    invalidateContent();
    m_color = color;
}

void TextLine::paintContent(QPainter& painter) const {
    const QTextLine l = line();
    if (!l.isValid())
        return;
    painter.setPen(m_color);
    l.draw(&painter, -l.position());
}

QRectF TextLine::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    const QTextLine l = line();
    if (!l.isValid())
        return {};
    // Aligned text can start right of the line's position: position x 10 and text x 40 give a box
    // starting at 30.
    const QRectF r = l.naturalTextRect();
    return QRectF(r.x() - l.position().x(), 0, r.width(), l.height());
}

// Computed on first use and kept; setColor() leaves it valid because colour does not move glyphs.
QRectF TextLine::inkBounds() const {
    if (!m_inkValid) {
        // Glyphs may reach past their advance and line box (italics, tight tracking, tall marks).
        const QTextLine l = line();
        QRectF ink = contentBounds(true);
        if (l.isValid()) {
            for (const QGlyphRun& run : l.glyphRuns()) {
                ink = ink.united(run.boundingRect().translated(-l.position()));
                // A run's box is its logical one; with tight tracking a glyph's outline reaches past it.
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                    // This box is relative to the glyph's origin on the baseline, so it is shifted
                    // by the glyph's place in the layout and then into node coordinates.
                    const QRectF glyph = font.boundingRect(glyphs[i]);
                    if (!glyph.isEmpty())
                        ink = ink.united(glyph.translated(positions[i] - l.position()));
                }
            }
        }
        m_ink = ink.adjusted(-2, -2, 2, 2);
        m_inkValid = true;
    }
    return m_ink;
}

bool TextLine::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

} // namespace tessaru
