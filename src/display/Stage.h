#pragma once

#include "display/DamageTracker.h"
#include "display/DisplayObjectContainer.h"
#include "display/PointerInput.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <cstdint>

namespace tessaru {

class InputFocusTarget;

// The root of a displayed tree: it owns the frame buffer the tree is painted into, drives the
// frame (tick, render notification, paint), turns pointer and key input into events and tracks
// what changed so that only the damaged area is painted. A host (window or headless) owns one
// stage and feeds it input and frames. Painting happens only in frame()/paint().
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height);
    ~Stage() override;

    // The most recently created stage that is still alive (the application's screen), or null.
    [[nodiscard]] static Stage* current();

    [[nodiscard]] int stageWidth() const { return m_size.width(); }
    [[nodiscard]] int stageHeight() const { return m_size.height(); }
    // Resizes the frame buffer, repaints everything and dispatches RESIZE.
    void resize(int width, int height);
    // The opaque colour shown where nothing is drawn (0xRRGGBB, black by default).
    [[nodiscard]] uint32_t color() const { return m_color; }
    void setColor(uint32_t rgb);

    // Asks for one RENDER event before the next paint. Requests made while RENDER is being
    // dispatched are delivered at the next frame.
    void invalidate();
    [[nodiscard]] bool isRenderRequested() const { return m_renderRequested; }

    // One frame: FrameTicker::tick() (tweens, timers), the RENDER event if requested, then paint().
    // Returns whether anything was painted.
    bool frame();
    // When the next frame is needed, as a Clock::msSinceStart() time: FrameTicker::NOW while there
    // is damage to paint, a RENDER to dispatch, a pointer held down or a tween running; else the
    // earliest time a ticked listener asks for (a timer's due time), or FrameTicker::NEVER when the
    // stage is idle. A window host sleeps until then, or until input arrives.
    [[nodiscard]] int64_t nextFrameMs() const;
    void dispatchRender();
    // Paints the damaged area, if any, into the frame buffer.
    bool paint();
    // Without a frame buffer of its own, the stage is painted by its host into a picture that keeps
    // its pixels from one frame to the next (a window's backing store of the stage's size): frame()
    // and paint() then paint nothing, and the host calls takeDamage() and paintRegion(). Turning the own buffer back
    // on repaints it whole; turning it off lets go of its memory (a full-screen image).
    void setPaintsOwnFrame(bool own);
    [[nodiscard]] bool paintsOwnFrame() const { return m_ownFrame; }
    // The damaged area, taken: the host paints it with paintRegion() into `target` (of the stage's
    // size, holding what the previous paint left). Returns whether anything was painted.
    [[nodiscard]] QRegion takeDamage();
    bool paintRegion(QImage& target, const QRegion& region);
    // Marks the whole stage damaged.
    void repaintAll();
    // The own frame buffer (null while the host paints the stage elsewhere).
    [[nodiscard]] const QImage& frameBuffer() const { return m_frame; }
    // The area painted by the latest paint() (empty when it painted nothing) and pixel counts.
    [[nodiscard]] const QRegion& lastPaintedRegion() const { return m_lastPainted; }
    [[nodiscard]] int64_t lastPaintedPixels() const { return m_lastPaintedPixels; }
    [[nodiscard]] int64_t totalPaintedPixels() const { return m_totalPaintedPixels; }
    [[nodiscard]] int64_t paintCount() const { return m_paintCount; }

    // Pointer input in stage pixels (see PointerInput for the event sequence).
    void pointerDown(QPointF p) { m_pointer.down(p); }
    void pointerMove(QPointF p) { m_pointer.move(p); }
    void pointerUp(QPointF p) { m_pointer.up(p); }
    void pointerLeave() { m_pointer.leave(); }
    void wheel(QPointF p, double delta) { m_pointer.wheel(p, delta); }
    // A right-click at a point (CONTEXT_MENU); it neither presses nor releases.
    void contextMenu(QPointF p) { m_pointer.contextMenu(p); }
    [[nodiscard]] QPointF pointerPosition() const { return m_pointer.position(); }
    [[nodiscard]] bool hasPointer() const { return m_pointer.hasPointer(); }
    [[nodiscard]] bool isPointerDown() const { return m_pointer.isDown(); }
    // The innermost node of the pointer event being dispatched (the node under the pointer).
    [[nodiscard]] DisplayObject* pointerTarget() const { return m_pointer.target(); }
    // Wheel steps of the MOUSE_WHEEL event being dispatched (positive away from the user).
    [[nodiscard]] double wheelDelta() const { return m_pointer.wheelDelta(); }
    [[nodiscard]] Qt::CursorShape cursorShape() const { return m_pointer.cursorShape(); }
    // The pointer event being dispatched is handled by `owner` (see PointerInput::claim): outer
    // scroll views and the like then leave it alone. The first claim holds.
    void claimPointerEvent(const void* owner) { m_pointer.claim(owner); }
    [[nodiscard]] const void* pointerEventClaimer() const { return m_pointer.claimer(); }
    // Re-evaluates which nodes the pointer is over (after the tree changed under a still pointer).
    void updatePointerHover() { m_pointer.refreshHover(); }

    // Keys: the focused input target sees a key first; otherwise KEY_DOWN is dispatched on the
    // stage. Returns whether the key was consumed (by the target, or by a listener's preventDefault).
    bool keyDown(int keyCode, const QString& text = {}, Qt::KeyboardModifiers modifiers = {});
    void keyUp(int keyCode);
    [[nodiscard]] int keyCode() const { return m_keyCode; }
    [[nodiscard]] const QString& keyText() const { return m_keyText; }
    [[nodiscard]] Qt::KeyboardModifiers keyModifiers() const { return m_keyModifiers; }
    void preventDefault() { m_defaultPrevented = true; }
    [[nodiscard]] bool isDefaultPrevented() const { return m_defaultPrevented; }

    // Application state: dispatches ACTIVATE / DEACTIVATE on a change.
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    // Text input focus (null clears it). The host shows the on-screen keyboard while focused.
    void setFocus(InputFocusTarget* target);
    // Clears the focus if `target` has it; targets call this before they die.
    void clearFocus(const InputFocusTarget* target);
    [[nodiscard]] InputFocusTarget* focus() const { return m_focus; }
    void inputMethodCommit(const QString& commit, const QString& preedit = {}, int replaceStart = 0,
                           int replaceLength = 0);

    // Removes `owner`'s listeners from every living stage (called by dying nodes).
    static void removeListenersOfOwner(const void* owner);

private:
    friend class DisplayObject;
    friend class DisplayObjectContainer;
    [[nodiscard]] DamageTracker& damage() { return m_damage; }
    // A frame buffer of the stage's size, filled with its colour, when it paints its own (else none).
    void makeOwnFrame();

    QImage m_frame;
    QSize m_size;
    bool m_ownFrame{true};
    uint32_t m_color{0x000000};
    bool m_renderRequested{false};
    bool m_inRender{false};
    bool m_renderRequestedDuringRender{false};
    DamageTracker m_damage;
    PointerInput m_pointer;
    QRegion m_lastPainted;
    int64_t m_lastPaintedPixels{0};
    int64_t m_totalPaintedPixels{0};
    int64_t m_paintCount{0};
    int m_keyCode{0};
    QString m_keyText;
    Qt::KeyboardModifiers m_keyModifiers;
    bool m_defaultPrevented{false};
    bool m_active{true};
    InputFocusTarget* m_focus{nullptr};
};

} // namespace tessaru
