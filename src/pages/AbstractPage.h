#pragma once

#include "ui/Box.h"
#include "ui/ResizableSprite.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace tessaru {

// The base of every screen: a full-screen node that the page viewer stacks and slides. The viewer
// sets exitState (0 shown, -1 fully out to the left, 1 fully out to the right); the page draws
// itself at that offset, turns the changes into four notifications (about to show, shown, about
// to hide, hidden). Sliding pages show their live content: a page sliding out is drawn from the
// cached parts it had on screen (given up once it is out of view), a page sliding in shows its
// parts as they get ready. Size changes are laid out once per frame through the render queue.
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

    // Ends any slide state. Subclasses release their own parts first, then call this.
    virtual void dispose();

    // The name reported as the screen view: the class name without its namespace.
    [[nodiscard]] virtual QString className() const;

    // Whether the page slides (the viewer gives pages no input meanwhile).
    [[nodiscard]] bool isLocked() const { return m_locked; }
    // Whether the sliding page shows its whole content. A page sliding in starts moving at once: its
    // cached parts are rasterized a few milliseconds a frame (PREPARATION_BUDGET_NS) while it
    // moves, it shows those that are ready meanwhile, and the whole page once all are. A page
    // sliding out was just on screen: its parts are ready.
    [[nodiscard]] bool showsWholeContent() const { return !m_incoming || m_ready; }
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
    double _exitState{std::numeric_limits<double>::quiet_NaN()};
    double _prevExitState{std::numeric_limits<double>::quiet_NaN()};
    bool _isPaused{false};

private:
    void redrawExitState();
    void redrawClip();
    void evaluateStateEvents();
    // A page coming into view (`incoming`) shows its content as its cached parts get ready while
    // it slides; a page leaving keeps its parts until it is out of view.
    void lock(bool incoming);
    void unlock();
    // Once an incoming page is in view, it prepares a first part of its content.
    void prepareIfInView();
    [[nodiscard]] bool inView() const;
    // Rasterizes the incoming content's cached parts for up to `budgetNs`; whether all are ready
    // (the whole content then shows).
    bool prepareWithin(int64_t budgetNs);
    void continuePreparing();
    void schedulePreparing();

    bool m_locked{false};
    bool m_incoming{false};
    bool m_ready{false};
    // Set while a preparation step is queued for a coming frame (also its queue key).
    bool m_preparing{false};
};

} // namespace tessaru
