/*
 * Keeps a container's ordered child list in step with each child's parent pointer and stage.
 * Adding and moving go through insertChild(), removal through removeChildAt(). Both run stage
 * hooks that may change the tree themselves, so the affected nodes are recorded with their attach
 * epoch before the first hook, and parent and position are read again afterwards. Every changed()
 * call here is made while the child is linked to this container: after linking on insertion,
 * before unlinking on removal.
 */
#include "display/DisplayObjectContainer.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"

#include <algorithm>

namespace tessaru {

namespace {
const DisplayObjectPtr kNoChild;
} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that live on (held elsewhere) become roots of their own trees.
    std::vector<Attached> ignored;
    // m_parent is a plain pointer and would dangle in a child that outlives this container. The
    // list filled below is dropped, so no removal hook is called from here.
    for (const auto& child : m_children) {
        child->m_parent = nullptr;
        if (child->m_stage)
            child->setStageRecursive(nullptr, ignored);
    }
}

// Lists a subtree, parents before children. The list must be complete before the first hook runs,
// because a hook may change the child lists that this walk reads.
void DisplayObjectContainer::collect(const DisplayObjectPtr& node, std::vector<Attached>& nodes) {
    nodes.push_back({node, node->m_attachEpoch});
    if (const auto* children = node->childList())
        for (const auto& child : *children)
            collect(child, nodes);
}

bool DisplayObjectContainer::insertChild(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this || (child->m_asContainer && child->m_asContainer->contains(this))) {
        Q_ASSERT_X(false, "DisplayObjectContainer::addChild", "a node cannot contain itself");
        return false;
    }
    const int count = numChildren();
    if (child->m_parent == this) {
        const int current = getChildIndex(child.get());
        // The target is the position after the erase, hence at most count - 1: moving A to 2 in A
        // B C D leaves B C D, then gives B C A D.
        const int target = (index < 0 || index >= count) ? count - 1 : index;
        if (current != target) {
            // `child` may refer to the very slot erased below.
            DisplayObjectPtr moved = child;
            moved->changed(ChangeGeometry);
            m_children.erase(m_children.begin() + current);
            m_children.insert(m_children.begin() + target, std::move(moved));
        }
        return true;
    }
    if (child->m_parent) {
        child->m_parent->removeChild(child.get());
        if (child->m_parent)
            return false; // a removal hook put it somewhere else
    }
    // Computed only now, since removal hooks may have changed this container's children too. A
    // negative or too large index appends.
    const int at = (index < 0 || index > numChildren()) ? numChildren() : index;
    m_children.insert(m_children.begin() + at, child);
    child->m_parent = this;
    Stage* stage = m_stage;
    std::vector<Attached> joined;
    if (stage)
        child->setStageRecursive(stage, joined);
    child->changed(ChangeGeometry);
    // Hooks start once the whole subtree is linked. A node whose stage or epoch no longer matches
    // its record is passed over, and the check is repeated because onAddedToStage() itself may
    // move the node.
    for (const auto& a : joined) {
        if (a.node->m_stage != stage || a.node->m_attachEpoch != a.epoch)
            continue;
        a.node->onAddedToStage();
        if (a.node->m_stage == stage && a.node->m_attachEpoch == a.epoch)
            a.node->dispatchEvent(StageEvent::ADDED_TO_STAGE);
    }
    return true;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    const int index = getChildIndex(child);
    if (index < 0) {
        Q_ASSERT_X(false, "DisplayObjectContainer::removeChild", "not a child");
        return nullptr;
    }
    return removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        Q_ASSERT_X(false, "DisplayObjectContainer::removeChildAt", "index out of range");
        return nullptr;
    }
    // This copy keeps the child alive through the hooks and the erase.
    DisplayObjectPtr child = m_children[static_cast<size_t>(index)];
    if (Stage* stage = m_stage) {
        // The hooks run while the subtree is still on the stage.
        std::vector<Attached> leaving;
        collect(child, leaving);
        for (const auto& a : leaving) {
            if (a.node->m_stage != stage || a.node->m_attachEpoch != a.epoch)
                continue;
            a.node->onRemovedFromStage();
            if (a.node->m_stage == stage && a.node->m_attachEpoch == a.epoch)
                a.node->dispatchEvent(StageEvent::REMOVED_FROM_STAGE);
        }
        if (child->m_parent != this)
            return child; // a hook already moved it
    }
    child->changed(ChangeGeometry);
    // Searched anew, since hooks may have shifted the children and made `index` stale.
    m_children.erase(std::find(m_children.begin(), m_children.end(), child));
    child->m_parent = nullptr;
    std::vector<Attached> ignored;
    if (child->m_stage) {
        child->setStageRecursive(nullptr, ignored);
        child->releaseLayers();
    }
    return child;
}

// Runs until the list is empty, so children that a hook adds meanwhile are removed as well.
void DisplayObjectContainer::removeChildren() {
    while (!m_children.empty())
        removeChildAt(numChildren() - 1);
}

// The reference points into the child list and holds only until that list changes; a bad index
// yields a static null pointer.
const DisplayObjectPtr& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return kNoChild;
    return m_children[static_cast<size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int current = getChildIndex(child);
    if (current < 0)
        return;
    // A found child means numChildren() is at least 1, so the clamp range is valid. insertChild()
    // then takes its reorder branch, which runs no stage hooks.
    insertChild(m_children[static_cast<size_t>(current)], std::clamp(index, 0, numChildren() - 1));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int ia = getChildIndex(a);
    const int ib = getChildIndex(b);
    if (ia < 0 || ib < 0 || ia == ib)
        return;
    m_children[static_cast<size_t>(ia)]->changed(ChangeGeometry);
    m_children[static_cast<size_t>(ib)]->changed(ChangeGeometry);
    std::swap(m_children[static_cast<size_t>(ia)], m_children[static_cast<size_t>(ib)]);
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const QString& name) const {
    for (const auto& child : m_children)
        if (child->name() == name)
            return child;
    return nullptr;
}

// Climbs the parent chain from `node`, so the cost depends on depth and not on the number of
// children. A null node gives false.
bool DisplayObjectContainer::contains(const DisplayObject* node) const {
    for (const DisplayObject* n = node; n; n = n->parent())
        if (n == this)
            return true;
    return false;
}

void DisplayObjectContainer::setMouseChildren(bool on) {
    m_mouseChildren = on;
}

} // namespace tessaru
