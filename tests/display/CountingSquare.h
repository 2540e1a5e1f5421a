#pragma once

#include "display/Sprite.h"

#include <QPainter>

#include <cstdint>

namespace tessaru {

// A filled square that counts how often its content is drawn.
class CountingSquare : public Sprite {
public:
    explicit CountingSquare(uint32_t rgb, double size = 20) {
        graphics().beginFill(rgb);
        graphics().drawRect(0, 0, size, size);
        graphics().endFill();
    }
    mutable int paints{0};

protected:
    void paintContent(QPainter& p) const override {
        ++paints;
        Sprite::paintContent(p);
    }
};

} // namespace tessaru
