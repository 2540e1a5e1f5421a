/*
 * Works through a list of pieces by having prepareNext request itself again until the list is used
 * up. Weak pointers let a piece be destroyed while it waits, and start and stop both drop the
 * outstanding request before the list changes.
 */
#include "game/PiecePreparation.h"

#include "display/Renderer.h"
#include "ui/RenderUtils.h"

namespace tessaru {

PiecePreparation::~PiecePreparation() {
    stop();
}

void PiecePreparation::start(std::vector<std::weak_ptr<DisplayObject>> pieces) {
    stop();
    m_pieces = std::move(pieces);
    if (!done()) {
        RenderUtils::addFunctionLater(this, this, &PiecePreparation::prepareNext, 1);
    }
}

void PiecePreparation::stop() {
    RenderUtils::cancelLater(this);
    RenderUtils::removeFunctions(this);
    m_pieces.clear();
    m_next = 0;
}

void PiecePreparation::prepareNext() {
    while (!done()) {
        const std::shared_ptr<DisplayObject> piece = m_pieces[m_next++].lock();
        if (!piece || piece->stage() == nullptr) {
            // Skipped pieces do not use up the turn: the loop goes on until one piece has been
            // rasterized or the list ends.
            continue;
        }
        const QTransform toDevice = piece->concatenatedTransform();
        if (Renderer::layerIsCurrent(*piece, toDevice)) {
            continue;
        }
        // Its nested layers (the captions) are rasterized with it.
        Renderer::prepareLayer(*piece, toDevice);
        break;
    }
    if (!done()) {
        RenderUtils::addFunctionLater(this, this, &PiecePreparation::prepareNext, 1);
    } else {
        m_pieces.clear();
        m_next = 0;
    }
}

} // namespace tessaru
