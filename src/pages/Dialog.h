#pragma once

#include "pages/OverlayButtonBox.h"
#include "ui/StyledTextSprite.h"

#include <functional>

namespace tessaru {

// A vector symbol "class": each call makes a new node of the symbol (PageViewer::ICON_WARNING, or a
// lambda over SymbolLibrary::create).
using SymbolClass = std::function<std::shared_ptr<DisplayObject>()>;

// A dialog box: a title beside an icon, a message under them and a centred row of buttons, the
// box centred vertically in the area the viewer gives it. Needs at least one button (the box's
// height is measured from the first).
class Dialog : public OverlayButtonBox {
public:
    [[nodiscard]] static double ROUNDED_CORNER_RADIUS();
    [[nodiscard]] static double PADDING_RECTANGLE();
    [[nodiscard]] static double MARGIN_VERTICAL();
    [[nodiscard]] static double MARGIN_HORIZONTAL();
    [[nodiscard]] static double MARGIN_BUTTONS();

    // `icon` makes the icon; empty for none.
    Dialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
           const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose);

    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& title() const { return m_title; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& message() const { return m_message; }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& icon() const { return m_icon; }

protected:
    void redraw() override;

private:
    std::shared_ptr<StyledTextSprite> m_title;
    std::shared_ptr<StyledTextSprite> m_message;
    std::shared_ptr<DisplayObject> m_icon;
};

} // namespace tessaru
