#pragma once

namespace tessaru {

// Names of the events the display tree dispatches. Pointer events bubble: they are dispatched on
// the node under the pointer, then on each ancestor up to the stage, and each listener receives
// the node it listens on as the event's target; `Stage::pointerTarget()` names the innermost node.
// Positions are read from `Stage::pointerPosition()` or `DisplayObject::mouseX()/mouseY()`.
struct MouseEvent {
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_UP = "mouseUp";
    // Press and release on the same node.
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    // The secondary button of a mouse (a right-click) at the pointer; a touch screen has none.
    static constexpr const char* CONTEXT_MENU = "contextMenu";
    // Not bubbling: sent to every node that the pointer enters or leaves (ancestors included).
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
};

// Events of the stage and of a node's life on it.
struct StageEvent {
    // On the stage, once per frame after `Stage::invalidate()`, before painting.
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    // On the stage; `Stage::keyCode()`, `keyText()`, `preventDefault()`.
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    // Application activation and deactivation, on the stage.
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    // On a node when it joins or leaves a tree rooted at a stage (after its onAddedToStage hook).
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
};

// Key codes the stage reports besides Qt's key codes.
struct KeyCode {
    // The hardware back key. Its number is Qt's Page Up, so hosts report Page Up as PAGE_UP and
    // never pass Qt::Key_PageUp on (see platform/DesktopKeys).
    static constexpr int BACK = 16777238;
    // Page Up, moved off the back key's number (outside the range of Qt's key codes).
    static constexpr int PAGE_UP = 0x01FF0016;
};

} // namespace tessaru
