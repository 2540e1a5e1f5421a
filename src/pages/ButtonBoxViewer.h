#pragma once

#include "pages/OverlayButtonBox.h"
#include "pages/PageViewerOverlay.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace tessaru {

// The layer behavior that dialogs and menus share: it shows one button box at a time with a black
// cover, places it within a side margin, remembers the value of the button pressed and tells its
// owner by two events (a button was pressed; the layer has finished hiding, whatever closed it).
class ButtonBoxViewer : public PageViewerOverlay {
public:
    // The value of the button pressed in the box shown last; null when none was pressed.
    [[nodiscard]] QVariant getClickedButtonValue() const { return _clickedButtonValue; }
    [[nodiscard]] static double SIDE_MARGIN();

protected:
    ButtonBoxViewer(const DisplayObject* backgroundContainer, const char* clickedEvent, const char* closedEvent);

    // Clears the value, then adds and shows the box (opening the layer when it was closed).
    void showBox(const std::shared_ptr<OverlayButtonBox>& box);
    void redrawElement(PageViewerOverlayElement& element) override;
    void onClosed() override;

private:
    void onButtonClicked();

    QString m_clickedEvent;
    QString m_closedEvent;
    QVariant _clickedButtonValue;
};

} // namespace tessaru
