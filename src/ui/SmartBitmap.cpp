/*
 * Keeps a picture and its frame fitted to one outer size. Setters store the wanted value, derive
 * the other side where the ratio is kept, then call redraw() for geometry or restyleFrame() for
 * colour and alpha. The stored sizes stay unrounded; rounding happens only in the layout, so
 * repeated resizing does not pile up rounding errors.
 */
#include "ui/SmartBitmap.h"

#include <cmath>

namespace tessaru {

// The sizes are declared before m_picture and so initialised first, while the parameter still
// holds the picture; moving them below it would read an empty pointer. Without a picture the size
// is 0 × 0 and only the frame is added.
SmartBitmap::SmartBitmap(std::shared_ptr<Picture> picture)
    : _width(picture ? picture->pixelWidth() : 0.0), _height(picture ? picture->pixelHeight() : 0.0),
      m_picture(std::move(picture)), m_frame(std::make_shared<Box>(100, 100, 0, 1)) {
    if (m_picture) {
        m_picture->setSmoothing(true);
        addChild(m_picture);
    }
    addChild(m_frame);
    restyleFrame();
    redraw();
}

double SmartBitmap::aspect() const {
    if (!m_picture || m_picture->pixelHeight() <= 0)
        return 1.0;
    return m_picture->pixelWidth() / m_picture->pixelHeight();
}

// The derived side includes the border on both ends, so that the picture itself keeps its
// proportions also when the border lies outside it.
void SmartBitmap::setWidth(double value) {
    if (value == _width)
        return;
    // A 200 × 100 picture with an outside border of 10, set to 220 wide, becomes 120 high: (220 −
    // 20) / 2 + 20.
    _width = value;
    if (_maintainAspectRatio)
        _height = (_width - 2 * offset()) / aspect() + 2 * offset();
    redraw();
}

void SmartBitmap::setHeight(double value) {
    if (value == _height)
        return;
    _height = value;
    if (_maintainAspectRatio)
        _width = (_height - 2 * offset()) * aspect() + 2 * offset();
    redraw();
}

void SmartBitmap::setRoundDimensions(bool on) {
    if (on == _roundDimensions)
        return;
    _roundDimensions = on;
    redraw();
}

void SmartBitmap::setBorderInside(bool on) {
    if (on == _borderInside)
        return;
    _borderInside = on;
    redraw();
}

void SmartBitmap::setBorder(double value) {
    if (value == _border)
        return;
    _border = value;
    redraw();
}

void SmartBitmap::setBorderAlpha(double value) {
    if (value == _borderAlpha)
        return;
    _borderAlpha = value;
    restyleFrame();
}

void SmartBitmap::setBorderColor(int32_t value) {
    if (value == _borderColor)
        return;
    _borderColor = value;
    restyleFrame();
}

void SmartBitmap::setMaintainAspectRatio(bool on) {
    if (on == _maintainAspectRatio)
        return;
    _maintainAspectRatio = on;
    if (on) {
        _height = (_width - 2 * offset()) / aspect() + 2 * offset();
        redraw();
    }
}

void SmartBitmap::dispose() {
    if (!m_picture)
        return;
    // The picture leaves the child list before its pixels are freed. Dropping the pointer
    // afterwards makes a second call do nothing and aspect() return 1.
    removeChild(m_picture.get());
    m_picture->dispose();
    m_picture.reset();
}

void SmartBitmap::redraw() {
    const double w = _roundDimensions ? std::round(_width) : _width;
    const double h = _roundDimensions ? std::round(_height) : _height;
    const double o = offset();
    if (m_picture) {
        m_picture->setPosition(o, o);
        const double pw = m_picture->pixelWidth();
        const double ph = m_picture->pixelHeight();
        // A picture without pixels keeps its scale, which avoids a division by zero.
        if (pw > 0 && ph > 0) {
            m_picture->setScaleX((w - 2 * o) / pw);
            m_picture->setScaleY((h - 2 * o) / ph);
        }
    }
    m_frame->setWidth(w);
    m_frame->setHeight(h);
    m_frame->setOutlineWidth(_border);
}

void SmartBitmap::restyleFrame() {
    m_frame->setColor(_borderColor);
    m_frame->setAlpha(_borderAlpha);
    m_frame->setVisible(_borderAlpha > 0);
}

} // namespace tessaru
