/*
 * Gives the tests the title of the dialog on screen; a hidden layer or an element that is no
 * Dialog yields an empty string.
 */
#include "AppTestSupport.h"

#include "pages/Dialog.h"
#include "ui/StyledTextSprite.h"

namespace tessaru::testing_app {

QString AppTest::dialogTitle() const {
    const DialogViewer& layer = viewer().dialogViewer();
    if (!layer.isVisible())
        return {};
    const auto dialog = std::dynamic_pointer_cast<Dialog>(layer.currentElement());
    return dialog ? dialog->title()->text() : QString();
}

} // namespace tessaru::testing_app
