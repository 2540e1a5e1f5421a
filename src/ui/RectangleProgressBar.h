#pragma once

#include "ui/AbstractProgressBar.h"
#include "ui/Box.h"

#include <cstdint>
#include <memory>

namespace tessaru {

// A bar of two 100 × 100 boxes, the filled part (foreground) and the rest (background) beside it;
// sized from outside by scaling the node. A box whose opacity is 0 is hidden.
class RectangleProgressBar : public AbstractProgressBar {
public:
    explicit RectangleProgressBar(uint32_t foregroundColor = 0xFFFFFF, double foregroundAlpha = 1.0,
                                  uint32_t backgroundColor = 0xFFFFFF, double backgroundAlpha = 0.25);

    [[nodiscard]] const std::shared_ptr<Box>& foreground() const { return m_foreground; }
    [[nodiscard]] const std::shared_ptr<Box>& background() const { return m_background; }

protected:
    void redrawAmount() override;

private:
    std::shared_ptr<Box> m_background;
    std::shared_ptr<Box> m_foreground;
};

} // namespace tessaru
