#pragma once

#include "display/Sprite.h"
#include "ui/Box.h"
#include "ui/Picture.h"

#include <cstdint>
#include <memory>

namespace tessaru {

// A picture with a size, an optional kept aspect ratio and a thin frame. The frame lies over the
// picture's edge (borderInside) or around it, the picture then inset by the border. Sizes are
// rounded to whole units unless roundDimensions is off.
class SmartBitmap : public Sprite {
public:
    // Takes the picture (switching its smoothing on); the size starts at the picture's.
    explicit SmartBitmap(std::shared_ptr<Picture> picture);

    [[nodiscard]] double width() const override { return _width; }
    [[nodiscard]] double height() const override { return _height; }
    // With maintainAspectRatio the other side follows from the picture's aspect ratio.
    void setWidth(double value) override;
    void setHeight(double value) override;

    [[nodiscard]] bool roundDimensions() const { return _roundDimensions; }
    void setRoundDimensions(bool on);
    [[nodiscard]] bool borderInside() const { return _borderInside; }
    void setBorderInside(bool on);
    // Frame thickness in units (not density-scaled).
    [[nodiscard]] double border() const { return _border; }
    void setBorder(double value);
    [[nodiscard]] double borderAlpha() const { return _borderAlpha; }
    void setBorderAlpha(double value);
    [[nodiscard]] int32_t borderColor() const { return _borderColor; }
    void setBorderColor(int32_t value);
    [[nodiscard]] bool maintainAspectRatio() const { return _maintainAspectRatio; }
    // Switching it on derives the height from the width at once.
    void setMaintainAspectRatio(bool on);

    [[nodiscard]] const std::shared_ptr<Picture>& picture() const { return m_picture; }
    // Takes the picture off and frees its pixels; the node draws only its frame afterwards.
    void dispose();

private:
    [[nodiscard]] double offset() const { return _borderInside ? 0.0 : _border; }
    [[nodiscard]] double aspect() const;
    void redraw();
    void restyleFrame();

    double _width;
    double _height;
    bool _roundDimensions{true};
    bool _borderInside{true};
    double _border{1.0};
    double _borderAlpha{0.5};
    int32_t _borderColor{0};
    bool _maintainAspectRatio{true};
    std::shared_ptr<Picture> m_picture;
    std::shared_ptr<Box> m_frame;
};

} // namespace tessaru
