#pragma once

#include "display/Sprite.h"

namespace tessaru {

// One thing an overlay layer shows at a time (a dialog box, a menu, a tooltip balloon). Its
// visibility (tween name "visibility") is its opacity: above 0 it is shown, composited as one
// group while below 1; at 0 or less it is hidden and takes no input.
class PageViewerOverlayElement : public Sprite {
public:
    PageViewerOverlayElement();
    ~PageViewerOverlayElement() override;

    [[nodiscard]] double visibility() const { return _visibility; }
    void setVisibility(double value);

    // Called by the layer when it drops the element; subclasses release their parts here.
    virtual void destroy() {}
    // On its way out the element is drawn from its group's image alone: once that image is made,
    // the images of its parts are let go (they would only serve to make it again).
    void releasePartsOnceGrouped();

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    double _visibility{1.0};

private:
    bool m_partsReleased{false};
};

} // namespace tessaru
