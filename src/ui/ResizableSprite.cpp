/*
 * Keeps a node's stored size and turns a real change of it into a redraw call, as adding the node
 * to the stage also does.
 */
#include "ui/ResizableSprite.h"

#include "ui/RenderUtils.h"

#include <stdexcept>

namespace tessaru {

ResizableSprite::~ResizableSprite() {
    // Withdraws what is still queued for this node, so that no delayed redraw reaches a destroyed
    // object.
    RenderUtils::removeFunctions(this);
}

void ResizableSprite::setWidth(double value) {
    if (value == _width)
        return;
    _width = value;
    redrawWidth();
}

void ResizableSprite::setHeight(double value) {
    if (value == _height)
        return;
    _height = value;
    redrawHeight();
}

void ResizableSprite::redrawWidth() {
    throw std::logic_error("Error: the method redrawWidth() of ResizableSprite has to be overridden.");
}

void ResizableSprite::redrawHeight() {
    throw std::logic_error("Error: the method redrawHeight() of ResizableSprite has to be overridden.");
}

void ResizableSprite::onAddedToStage() {
    redrawWidth();
    redrawHeight();
}

} // namespace tessaru
