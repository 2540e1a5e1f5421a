#pragma once

#include "display/Bitmap.h"
#include "ui/ResizableSprite.h"
#include "ui/TextSprite.h"

#include <memory>

namespace tessaru {

// The title bar of the information pages: the header picture stretched to the bar (shared by every
// header of that size) and a white caption centred a little below the middle of the part of the bar
// under the top safe area.
class PageHeader : public ResizableSprite {
public:
    // Width over height of the bar without the safe area.
    static constexpr double RATIO = 6.4;

    PageHeader();

    void setText(const QString& text);
    [[nodiscard]] const std::shared_ptr<TextSprite>& captionField() const { return m_captionField; }

    // Drops the background (its pixels are shared) and removes it.
    void dispose();

protected:
    void redrawWidth() override;
    void redrawHeight() override;

private:
    void redrawBackground();
    void takeBackground();

    std::shared_ptr<Bitmap> m_background;
    std::shared_ptr<TextSprite> m_captionField;
};

} // namespace tessaru
