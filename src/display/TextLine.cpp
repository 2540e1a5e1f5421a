#include "display/TextLine.h"

#include <QPainter>

namespace tessaru {

namespace {
constexpr double kMaxCachedArea = 2048.0 * 1024.0;
} // namespace

TextLine::TextLine(std::shared_ptr<const QTextLayout> layout, int lineIndex, QColor color)
    : m_layout(std::move(layout)), m_lineIndex(lineIndex), m_color(std::move(color)) {}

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
    const QRectF r = l.naturalTextRect();
    return QRectF(r.x() - l.position().x(), 0, r.width(), l.height());
}

QRectF TextLine::inkBounds() const {
    const QRectF r = contentBounds(true);
    // Glyphs may reach past their advance (italics, tight tracking, accents above the ascent).
    const double m = r.height() * 0.25 + 2.0;
    return r.adjusted(-m, -m, m, m);
}

bool TextLine::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

bool TextLine::prefersRasterCache(const QTransform& toDevice) const {
    const QRectF r = toDevice.mapRect(inkBounds());
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
