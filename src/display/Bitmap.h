#pragma once

#include "display/BitmapData.h"
#include "display/DisplayObject.h"

#include <memory>

namespace tessaru {

// A node showing a BitmapData at its pixel size (scale it to stretch). With smoothing, a scaled
// bitmap is resampled once at device resolution and the result reused while its on-screen size
// stays. Hits on it go to its parent.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    [[nodiscard]] const std::shared_ptr<BitmapData>& bitmapData() const { return m_data; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    [[nodiscard]] bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool on);

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    // The whole image when its format has no alpha channel.
    [[nodiscard]] QRectF opaqueContentRect() const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;
    [[nodiscard]] bool prefersRasterCache(const QTransform& toDevice) const override;

private:
    friend class BitmapData;
    void pixelsChanged() { invalidateContent(); }

    std::shared_ptr<BitmapData> m_data;
    bool m_smoothing{false};
};

} // namespace tessaru
