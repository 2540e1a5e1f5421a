#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"

namespace tessaru {

// A container with its own vector drawing (drawn below its children). The usual base of
// interface nodes; it can be a pointer target.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() : m_graphics(this) {}

    [[nodiscard]] Graphics& graphics() { return m_graphics; }
    [[nodiscard]] const Graphics& graphics() const { return m_graphics; }
    [[nodiscard]] QPainterPath maskArea() const override { return m_graphics.fillArea(); }

protected:
    void paintContent(QPainter& painter) const override { m_graphics.paint(painter); }
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override { return m_graphics.bounds(withStrokes); }
    [[nodiscard]] QRectF opaqueContentRect() const override { return m_graphics.opaqueRect(); }
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;
    [[nodiscard]] bool prefersRasterCache(const QTransform& toDevice) const override;

private:
    Graphics m_graphics;
};

} // namespace tessaru
