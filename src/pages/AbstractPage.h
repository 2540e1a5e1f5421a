#pragma once

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "ui/Box.h"
#include "ui/ResizableSprite.h"

#include <QElapsedTimer>
#include <QString>

#include <limits>
#include <memory>

namespace tessaru {

// The base of every screen: a full-screen node that the page viewer stacks and slides. The viewer
// sets exitState (0 shown, -1 fully out to the left, 1 fully out to the right); the page draws
// itself at that offset, turns the changes into four notifications (about to show, shown, about
// to hide, hidden) and, while it slides, shows an opaque still image of itself instead of its live
// content. Size changes are laid out once per frame through the render queue.
//
// Build pages with make<T>(args...), which runs init() after construction, so that subclasses can
// build their content with virtual hooks in place.
class AbstractPage : public ResizableSprite {
public:
    AbstractPage();
    ~AbstractPage() override;

    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args) {
        auto page = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<AbstractPage*>(page.get())->init();
        return page;
    }

    // Store a changed value and queue redrawWidth() / redrawHeight().
    void setWidth(double value) override;
    void setHeight(double value) override;

    [[nodiscard]] double exitState() const { return _exitState; }
    // A changed value is drawn and its notifications are evaluated at once.
    void setExitState(double value);

    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return _isPaused; }

    // Returns any borrowed still image. Subclasses release their own parts first, then call this.
    virtual void dispose();

    // The name reported as the screen view: the class name without its namespace.
    [[nodiscard]] virtual QString className() const;

    // Whether the page shows its still image instead of its live content.
    [[nodiscard]] bool isLocked() const { return m_locked; }
    // Before a slide, on the frames ahead of it, and within this frame's budget (`frame` started
    // with the frame): prepareToShow rasterizes the cached parts of the content and the still
    // image the slide will show, prepareToLeave only the still image. True once all is ready.
    bool prepareToShow(const QElapsedTimer& frame, int64_t budgetNs);
    bool prepareToLeave(const QElapsedTimer& frame, int64_t budgetNs);
    // Returns a still image taken ahead for a slide that did not come.
    void dropPreparedStill();
    [[nodiscard]] const std::shared_ptr<Sprite>& contentContainer() const { return container; }

protected:
    // Builds the page's content once it is constructed; overrides call the base first.
    virtual void init() {}

    virtual void onPreShow() {}
    virtual void onPostShow() {}
    virtual void onPreHide() {}
    virtual void onPostHide() {}
    virtual void onPause() {}
    virtual void onResume() {}

    void redrawWidth() override;
    void redrawHeight() override;

    std::shared_ptr<Sprite> container;
    std::shared_ptr<Sprite> backgroundContainer;
    std::shared_ptr<Box> background;
    std::shared_ptr<BitmapData> bitmapCopyData;
    std::shared_ptr<Bitmap> bitmapCopy;
    double _exitState{std::numeric_limits<double>::quiet_NaN()};
    double _prevExitState{std::numeric_limits<double>::quiet_NaN()};
    bool _isPaused{false};

private:
    void redrawExitState();
    void redrawClip();
    void evaluateStateEvents();
    // Shows the still image instead of the content; `keepLayers` keeps the content's cached parts
    // (for a page coming into view, which shows them again once it arrives).
    void lock(bool keepLayers);
    void unlock();
    // Draws the still image once some of the page is in view (unless it was taken ahead).
    void drawStillIfInView();
    [[nodiscard]] bool stillIsCurrent() const;
    [[nodiscard]] bool stillFitsSize() const;
    const std::shared_ptr<BitmapData>& borrowStill();
    void releaseStill();
    void drawStill();
    bool prepareStill(const QElapsedTimer& frame, int64_t budgetNs);

    bool m_locked{false};
    bool m_stillDrawn{false};
    // The content's change count when the still image was drawn.
    uint64_t m_stillVersion{0};
};

} // namespace tessaru
