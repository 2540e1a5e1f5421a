#pragma once

#include "display/DisplayObject.h"

#include <vector>

namespace tessaru {

// A node with children, drawn in order (the last child on top). It owns its children. Adding a
// child that has a parent moves it (also within the same container, where it goes to the new
// index); adding a node to itself or to one of its descendants is refused (asserts in debug).
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() { m_asContainer = this; }
    ~DisplayObjectContainer() override;

    // Returns the child it was given (typed as given), or null when refused.
    template <class T> std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        return insertChild(child, -1) ? std::move(child) : nullptr;
    }
    template <class T> std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        return insertChild(child, index) ? std::move(child) : nullptr;
    }
    // Removing a node that is not a child returns null (asserts in debug).
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();

    [[nodiscard]] int numChildren() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] const DisplayObjectPtr& getChildAt(int index) const;
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    // Moves a child to `index` (clamped to the valid range).
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    [[nodiscard]] DisplayObjectPtr getChildByName(const QString& name) const;
    // Whether `node` is this container or one of its descendants.
    [[nodiscard]] bool contains(const DisplayObject* node) const;
    [[nodiscard]] const std::vector<DisplayObjectPtr>& children() const { return m_children; }

    // Whether the children can be pointer targets; when off, a hit on any of them targets this
    // container (if it is mouseEnabled).
    [[nodiscard]] bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool on);

protected:
    [[nodiscard]] bool isInteractive() const override { return true; }

private:
    friend class DisplayObject;
    friend class Renderer;
    friend class HitTester;
    bool insertChild(const DisplayObjectPtr& child, int index);
    static void collect(const DisplayObjectPtr& node, std::vector<Attached>& nodes);

    std::vector<DisplayObjectPtr> m_children;
    bool m_mouseChildren{true};
};

} // namespace tessaru
