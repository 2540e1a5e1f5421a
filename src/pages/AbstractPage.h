#pragma once

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "ui/Box.h"
#include "ui/ResizableSprite.h"

#include <QString>

#include <cstdint>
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
    // Whether the still image shows the whole content. A page sliding in starts moving at once: its
    // cached parts are rasterized a few milliseconds a frame (PREPARATION_BUDGET_NS) while it moves,
    // its still image shows what is ready meanwhile, and the whole page once all is.
    [[nodiscard]] bool stillIsComplete() const { return m_stillDrawn && m_stillComplete; }
    static constexpr int64_t PREPARATION_BUDGET_NS = 3'000'000;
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
    // Shows the still image instead of the content; `incoming` (a page coming into view) keeps the
    // content's cached parts, which it shows again once it arrives, and gets them ready while it
    // slides; a page leaving gives them up.
    void lock(bool incoming);
    void unlock();
    // Draws the still image once some of the page is in view (unless a current one is held).
    void drawStillIfInView();
    [[nodiscard]] bool inView() const;
    [[nodiscard]] bool stillIsCurrent() const;
    [[nodiscard]] bool stillFitsSize() const;
    const std::shared_ptr<BitmapData>& borrowStill();
    void releaseStill();
    void drawStill();
    // The still image of the parts already rasterized (the rest shows once it is).
    void drawPartialStill();
    void continuePreparing();
    void schedulePreparing();

    bool m_locked{false};
    bool m_incoming{false};
    bool m_stillDrawn{false};
    bool m_stillComplete{false};
    // Set while a preparation step is queued for a coming frame (also its queue key).
    bool m_preparing{false};
    // The content's change count when the still image was drawn.
    uint64_t m_stillVersion{0};
};

} // namespace tessaru
