#pragma once

#include "display/DisplayObject.h"

#include <memory>
#include <vector>

namespace tessaru {

// Rasterizes the cached layers of pieces before they come into view: one whole piece a frame, in
// the order given (the one that shows first, first), from the next render notification on, in
// frames that paint nothing as well. A round's new pieces thus never all rasterize in the frame
// that first shows them. Pieces that are gone or off the stage by their turn are passed over.
// Interface thread.
class PiecePreparation {
public:
    PiecePreparation() = default;
    ~PiecePreparation();
    PiecePreparation(const PiecePreparation&) = delete;
    PiecePreparation& operator=(const PiecePreparation&) = delete;

    // Replaces what is still to prepare by `pieces`.
    void start(std::vector<std::weak_ptr<DisplayObject>> pieces);
    void stop();
    [[nodiscard]] bool done() const { return m_next >= m_pieces.size(); }

private:
    void prepareNext();

    std::vector<std::weak_ptr<DisplayObject>> m_pieces;
    std::size_t m_next{0};
};

} // namespace tessaru
