#pragma once

#include "display/DisplayObject.h"

#include <QColor>
#include <QTextLayout>

#include <memory>

namespace tessaru {

// Draws one laid-out line of a QTextLayout with the layout's formats (fonts, colours with their
// alpha, letter spacing). The node's origin is the line's top-left corner; the line's own position
// inside the layout is ignored, so callers place the node. The layout is shared by the lines of one
// block and must not be changed while they show it (lay out anew and make new lines instead).
// Text without a foreground in its format is drawn in `color`. Hits on it go to its parent. A line
// keeps no rasterization of its own: drawn from Qt's glyph cache it costs a frame little more than
// copying an image of its size and nothing to make, where a page of text kept as images holds
// most of a screen's memory.
class TextLine : public DisplayObject {
public:
    TextLine(std::shared_ptr<const QTextLayout> layout, int lineIndex, QColor color = Qt::black);

    [[nodiscard]] const std::shared_ptr<const QTextLayout>& layout() const { return m_layout; }
    [[nodiscard]] int lineIndex() const { return m_lineIndex; }
    [[nodiscard]] QTextLine line() const;
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    [[nodiscard]] QRectF inkBounds() const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;

private:
    std::shared_ptr<const QTextLayout> m_layout;
    int m_lineIndex;
    QColor m_color;
    mutable bool m_inkValid{false};
    mutable QRectF m_ink;
};

} // namespace tessaru
