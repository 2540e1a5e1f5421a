#include "pages/ScreenPreparation.h"

#include "model/LearningMethod.h"
#include "pages/AbstractInfoPage.h"
#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"

#include <cmath>

namespace tessaru {

void ScreenPreparation::finishPending() {
    StretchedImages::finishPreparations();
    ImageLibrary::finishPreparations();
}

void ScreenPreparation::prepareAhead(double width, double height) {
    const int w = static_cast<int>(std::ceil(width));
    const int h = static_cast<int>(std::ceil(height));
    // Pages that fill the screen ask for these at the screen's size.
    StretchedImages::prepare(ImageLibrary::BACKGROUND_WOOD, w, h);
    StretchedImages::prepare(ImageLibrary::BACKGROUND_GAME, w, h);
    AbstractInfoPage::prepareAhead(width, height);
    // The game pieces' faces, drawn at the screen's density.
    for (const char* face : {ImageLibrary::BACKGROUND_PIECE_BIG, ImageLibrary::BACKGROUND_PIECE_SMALL_A,
                             ImageLibrary::BACKGROUND_PIECE_SMALL_B, ImageLibrary::BACKGROUND_PIECE_SMALL_C})
        ImageLibrary::prepare(QString::fromLatin1(face));
    // The new-game wizard's first page shows a picture of each method.
    for (const LearningMethodInfo& method : LearningMethods::all())
        ImageLibrary::prepare(ImageLibrary::methodThumbnail(method.id));
}

} // namespace tessaru
