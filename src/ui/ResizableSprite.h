#pragma once

#include "display/Sprite.h"

namespace tessaru {

// The base of every sized interface node: width and height are plain stored values set by the
// owner (default 100 × 100), independent of what the node draws. A change calls redrawWidth() /
// redrawHeight() at once; a subclass with costly layout instead queues its redraw through
// RenderUtils::addFunction. Both hooks also run each time the node is added to the stage.
class ResizableSprite : public Sprite {
public:
    ResizableSprite() = default;
    ~ResizableSprite() override;

    [[nodiscard]] double width() const override { return _width; }
    [[nodiscard]] double height() const override { return _height; }
    void setWidth(double value) override;
    void setHeight(double value) override;

protected:
    // Lay out and draw for the current _width / _height. Every subclass overrides both; the base
    // versions throw std::logic_error.
    virtual void redrawWidth();
    virtual void redrawHeight();
    void onAddedToStage() override;

    double _width{100.0};
    double _height{100.0};
};

} // namespace tessaru
