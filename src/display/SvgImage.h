#pragma once

#include "display/DisplayObject.h"

#include <QByteArray>
#include <QSizeF>

#include <memory>

class QSvgRenderer;

namespace tessaru {

// A vector picture from SVG data, drawn by QtSvg at its on-screen size (rasterized once per size,
// so it is sharp at every density). Its natural size is the document's view box; scale it to
// resize. Hits on it go to its parent (its bounding box counts).
class SvgImage : public DisplayObject {
public:
    // Renderers are shared between images of the same document.
    explicit SvgImage(std::shared_ptr<QSvgRenderer> renderer);
    // Parses SVG text; an invalid document gives an empty picture (and a warning).
    static std::shared_ptr<QSvgRenderer> load(const QByteArray& svg);
    static std::shared_ptr<QSvgRenderer> loadFile(const QString& path);

    [[nodiscard]] QSizeF naturalSize() const { return m_size; }
    [[nodiscard]] const std::shared_ptr<QSvgRenderer>& renderer() const { return m_renderer; }

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;
    [[nodiscard]] bool prefersRasterCache(const QTransform& toDevice) const override;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QSizeF m_size;
};

} // namespace tessaru
