#pragma once

#include "display/DisplayObject.h"

#include <QMarginsF>
#include <QSizeF>

#include <memory>

class QSvgRenderer;

namespace tessaru {

// An SVG panel that stretches without distorting its edges: the document is cut into nine parts
// by `insets` (in document units); the corners keep their shape, scaled by the smaller of the two
// stretch factors, the edges stretch along their side and the centre both ways. Its width and
// height set the drawn size (natural size: the view box). Hits on it go to its parent.
class SlicedSvgImage : public DisplayObject {
public:
    SlicedSvgImage(std::shared_ptr<QSvgRenderer> renderer, QMarginsF insets);

    [[nodiscard]] QSizeF naturalSize() const { return m_natural; }
    [[nodiscard]] QSizeF size() const { return m_size; }
    void setWidth(double w) override;
    void setHeight(double h) override;

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;
    [[nodiscard]] bool prefersRasterCache(const QTransform& toDevice) const override;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QMarginsF m_insets;
    QSizeF m_natural;
    QSizeF m_size;
};

} // namespace tessaru
