#pragma once

#include "pages/OverlayBackdrop.h"
#include "pages/PageViewerOverlayElement.h"
#include "ui/Box.h"
#include "ui/ResizableSprite.h"

#include "display/Bitmap.h"
#include "display/BitmapData.h"

#include <QImage>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class QElapsedTimer;

namespace tessaru {

// A full-screen layer above the pages that shows one element at a time. While it opens it takes a
// blurred still image of the node below it (the page viewer: pages and any other open layer) once,
// tints it with a cover, fades in (from the frame after it is asked to, over the plain tint until
// the image is made) and takes every tap; a new element replaces the current one by a
// cross-fade (the old one fades out from the next frame, the new one in once it is rasterized). Its visibility (tween
// name "visibility") is its opacity: 0 is closed and hidden. The cover's tint is laid into the still image (one opaque
// image to draw per frame); the cover box stays, transparent, as the area that takes the taps.
class PageViewerOverlay : public ResizableSprite {
public:
    static constexpr double TIME_SHOW = 0.2;
    static constexpr double TIME_HIDE = 0.2;
    static constexpr double TIME_SHOW_ELEMENT = 0.2;
    static constexpr double TIME_HIDE_ELEMENT = 0.2;
    static constexpr double COVER_ALPHA = 0.7;
    // Time a frame may spend getting an opening layer or a new element ready before it fades in.
    static constexpr int64_t PREPARATION_BUDGET_NS = 3'000'000;

    // `backgroundContainer` is the node whose image the layer blurs; it must outlive the layer
    // (the page viewer, which owns its layers).
    explicit PageViewerOverlay(const DisplayObject* backgroundContainer);
    ~PageViewerOverlay() override;

    [[nodiscard]] double visibility() const { return _visibility; }
    // A changed value queues a layer redraw.
    void setVisibility(double value);
    // True from the start of showing until hiding has finished.
    [[nodiscard]] bool isVisible() const { return m_isVisible; }

    // Redraws the layer at once; while closed this discards the blurred image, so that the next
    // opening takes a fresh one.
    void updateBackground();
    // While the background moves (a page slide), an opening layer shows its plain tint over it and
    // takes its blurred image once it rests, so that no third full-screen image joins the slide's two.
    void setBackgroundMoving(bool moving);
    // When visible: starts closing and returns true. Otherwise false.
    bool tryToGoBack();

    [[nodiscard]] const std::vector<std::shared_ptr<PageViewerOverlayElement>>& elements() const { return m_elements; }
    [[nodiscard]] const std::shared_ptr<PageViewerOverlayElement>& currentElement() const { return m_currentElement; }
    // The blurred still image (null while none is held), for tests and benchmarks.
    [[nodiscard]] const std::shared_ptr<Bitmap>& backgroundBitmap() const { return m_backgroundBitmap; }
    // Asks the bitmap pool to keep a background image ready for a layer of that size.
    static void reserveBackground(double width, double height);

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    virtual void redrawVisibility();

    void show();
    void hide();
    void close() { hide(); }
    // The back key closes the layer through this.
    virtual void cancel() { close(); }
    // Whether a hide is running or about to (isVisible is still true then).
    [[nodiscard]] bool isHiding() const { return m_isHiding; }
    // Around adding a new element: prepareShow() makes a closed layer drop its old blurred image and
    // returns whether it was closed; finishShow() then opens it (a hiding layer fades in again).
    [[nodiscard]] bool prepareShow();
    void finishShow(bool wasClosed);

    void addElement(const std::shared_ptr<PageViewerOverlayElement>& element);
    void showElement(const std::shared_ptr<PageViewerOverlayElement>& element);
    void removeElement(const std::shared_ptr<PageViewerOverlayElement>& element);
    // Places an element in the layer; empty in the base.
    virtual void redrawElement(PageViewerOverlayElement& element) { (void)element; }
    // The layer has finished hiding; empty in the base.
    virtual void onClosed() {}

    void setCoverColor(int32_t color) { m_cover->setColor(color); }
    [[nodiscard]] const DisplayObject* backgroundContainer() const { return m_backgroundContainer; }
    [[nodiscard]] const std::shared_ptr<Sprite>& underElementContainer() const { return m_underElementContainer; }

private:
    [[nodiscard]] static double backgroundBlur();
    void redrawAfterResize();
    // Draws bands of the background container into the pending background within this frame's
    // budget; whether all are drawn.
    bool drawBackgroundWithin(const QElapsedTimer& frame);
    void redrawBackgroundBitmap();
    void setBackgroundBitmap(std::shared_ptr<BitmapData> data);
    // One step of an opening a frame: the elements' images, the pages drawn into the blurred
    // background (a frame or more), its blur, its enlargement.
    void continueOpening();
    // Rasterizes, within this frame's preparation budget (`frame` started with it), the cached parts
    // below `subtree` and then the group images of `groups` that their fades will composite. True
    // once all are ready.
    [[nodiscard]] bool prepareFade(const QElapsedTimer& frame, const DisplayObject& subtree,
                                   std::initializer_list<const DisplayObject*> groups);
    void cancelPendingBackground();
    void continueHiding();
    void startHiding();
    // In a cross-fade the outgoing element fades out from the next frame (fadeOut; removeOutgoing at
    // its end) and the incoming one fades in once it is ready (continueCrossFade, once a frame); one
    // still waiting ends at once when the layer hides.
    void fadeOut(const std::shared_ptr<PageViewerOverlayElement>& element);
    void removeOutgoing(const PageViewerOverlayElement* element);
    void continueCrossFade();
    void startCrossFade();
    void finishPendingCrossFade();
    void startShowing();
    void discardBackgroundBitmap();
    void onHidden();
    // Drops every element but the current one (the end of a cross-fade).
    void removeOldElements();

    double _visibility{0.0};
    bool m_isVisible{false};
    bool m_isHiding{false};
    bool m_showPending{false};
    bool m_backgroundMoving{false};
    bool m_backgroundMovedLastStep{false};
    const DisplayObject* m_backgroundContainer;
    std::shared_ptr<Sprite> m_coverContainer;
    std::shared_ptr<Bitmap> m_backgroundBitmap;
    // The background being made while a closed layer opens.
    OverlayBackdrop m_pendingBackground;
    std::shared_ptr<Box> m_cover;
    std::shared_ptr<Sprite> m_underElementContainer;
    std::shared_ptr<Sprite> m_elementContainer;
    std::vector<std::shared_ptr<PageViewerOverlayElement>> m_elements;
    std::shared_ptr<PageViewerOverlayElement> m_currentElement;
    bool m_crossFadePending{false};
    // Names the redraw that follows a resize by a frame.
    char m_resizeRedrawKey{0};
};

} // namespace tessaru
