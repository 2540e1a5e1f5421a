#pragma once

#include "display/Sprite.h"
#include "foundation/DeviceInfo.h"
#include "ui/MobileButton.h"
#include "ui/StyledTextSprite.h"
#include "ui/TextSprite.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tessaru::gallery {

// One page of the kit gallery: its root node, laid out for a screen `width` pixels wide, and the
// height it takes.
struct Page {
    std::shared_ptr<Sprite> root;
    double height{0.0};
};

// The pages, each built for the current density (AppUtils) at a given pixel width.
Page buildButtons(double width);
Page buildForms(double width);
Page buildScroll(double width);
Page buildPieces(double width);
// The page of that name (Gallery::pageNames()), or an empty page.
Page build(const QString& name, double width);

// An Android phone of 360 × 780 units at a density scale.
[[nodiscard]] DeviceInfo phoneAt(double densityScale);

// Shared pieces of the pages. Lengths are device pixels; `d` is the density scale.
[[nodiscard]] double density();
// A page-wide picture of the image library stretched over (0, 0, width, height).
void addBackground(Sprite& page, const char* image, double width, double height);
// A section heading at (x, y), made smaller when it would be wider than `maxWidth`; returns its
// height.
double addHeading(Sprite& page, const QString& text, double x, double y, uint32_t color, double maxWidth);
// A small caption centred under a control at (centreX, y), wrapped to `maxWidth` (0: one line).
std::shared_ptr<TextSprite> addLabel(Sprite& page, const QString& text, double centreX, double y, uint32_t color,
                                     bool shadow, double maxWidth = 0);
// Shows a button pressed and keeps it so after it is touched (a sample of the pressed state).
void keepPressed(MobileButton& button, double pressed = 1);

} // namespace tessaru::gallery
