#include "pages/ScreenPreparation.h"

#include "pages/AbstractInfoPage.h"
#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"

#include <cmath>

namespace tessaru {

void ScreenPreparation::prepareAhead(double width, double height) {
    const int w = static_cast<int>(std::ceil(width));
    const int h = static_cast<int>(std::ceil(height));
    // Pages that fill the screen ask for these at the screen's size.
    StretchedImages::prepare(ImageLibrary::BACKGROUND_WOOD, w, h);
    StretchedImages::prepare(ImageLibrary::BACKGROUND_GAME, w, h);
    AbstractInfoPage::prepareAhead(width, height);
}

} // namespace tessaru
