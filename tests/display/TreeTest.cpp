/*
 * Checks how containers keep their children: order, parent links, shared ownership, and the hooks
 * that run when a subtree joins or leaves a stage. Adding a node detaches it from its old parent,
 * and a move within a displayed tree counts as leaving and joining again. The hook tests have
 * nodes write to one shared log, so the order across parents and children can be compared as a
 * list.
 */
#include "display/DisplayEvents.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaru;

namespace {
// Records its stage hooks into a shared log.
class Probe : public Sprite {
public:
    // The name is set from the member because the parameter has been moved from by then. The log
    // is not owned and must outlive the probe.
    Probe(QString id, QStringList* log) : m_id(std::move(id)), m_log(log) { setName(m_id); }

protected:
    // The suffix tells whether stage() was set while the hook ran: "p+s" is p added with a stage,
    // and "p-s" is p removed while it still had one.
    void onAddedToStage() override { m_log->append(m_id + QStringLiteral("+") + (stage() ? "s" : "-")); }
    void onRemovedFromStage() override { m_log->append(m_id + QStringLiteral("-") + (stage() ? "s" : "-")); }

private:
    QString m_id;
    QStringList* m_log;
};

QStringList names(const DisplayObjectContainer& c) {
    QStringList out;
    for (const auto& child : c.children())
        out.append(child->name());
    return out;
}

std::shared_ptr<Sprite> named(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(QString::fromLatin1(name));
    return s;
}
} // namespace

TEST(Tree, AddRemoveReorderAndReAdd) {
    auto root = named("root");
    auto a = root->addChild(named("a"));
    auto b = root->addChild(named("b"));
    auto c = root->addChildAt(named("c"), 0);
    EXPECT_EQ(names(*root), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(a->parent(), root.get());

    root->addChild(c); // adding again moves it to the top
    EXPECT_EQ(names(*root), (QStringList{"a", "b", "c"}));
    root->setChildIndex(c.get(), 0);
    EXPECT_EQ(names(*root), (QStringList{"c", "a", "b"}));
    // The index is the child's place once the move is done: c goes from 0 to 1, and a slides to
    // the front.
    root->setChildIndex(c.get(), 1); // from the front, over a child that stays
    EXPECT_EQ(names(*root), (QStringList{"a", "c", "b"}));
    root->setChildIndex(c.get(), 0);
    root->swapChildren(a.get(), b.get());
    EXPECT_EQ(names(*root), (QStringList{"c", "b", "a"}));

    auto other = named("other");
    other->addChild(a); // adding a parented node moves it
    EXPECT_EQ(names(*root), (QStringList{"c", "b"}));
    EXPECT_EQ(a->parent(), other.get());

    EXPECT_EQ(root->removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root->getChildByName("c"), c);
    EXPECT_TRUE(root->contains(c.get()));
    EXPECT_FALSE(root->contains(a.get()));
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
    // An index past the end gives null.
    EXPECT_EQ(root->getChildAt(5), nullptr);
}

TEST(Tree, ChildrenOwnedElsewhereOutliveTheirContainer) {
    auto keep = named("keep");
    {
        auto parent = named("parent");
        parent->addChild(keep);
    }
    // The destroyed container cleared the link, so a surviving child does not point at a dead
    // parent.
    EXPECT_EQ(keep->parent(), nullptr);
    std::weak_ptr<Sprite> dropped;
    {
        auto parent = named("parent");
        // The returned pointer goes straight into a weak one, which leaves the container as the
        // child's owner.
        dropped = parent->addChild(named("dropped"));
    }
    EXPECT_TRUE(dropped.expired());
}

TEST(TreeDeathTest, RefusesCycles) {
    auto a = named("a");
    auto b = a->addChild(named("b"));
    // Debug builds must die here; where NDEBUG is defined, the macro just runs the statement and
    // expects no death.
    EXPECT_DEBUG_DEATH(b->addChild(a), "");
    EXPECT_DEBUG_DEATH(a->addChild(a), "");
}

TEST(Tree, StageHooksRunEachTimeParentsFirstAndRemovalWhileStillOnStage) {
    QStringList log;
    Stage stage(10, 10);
    auto p = std::make_shared<Probe>("p", &log);
    // Joined while p is off stage, so neither hook runs until p is added to the stage.
    p->addChild(std::make_shared<Probe>("c", &log));
    int addedEvents = 0;
    p->addEventListener(StageEvent::ADDED_TO_STAGE, &log, [&](const Event&) { ++addedEvents; });

    stage.addChild(p);
    EXPECT_EQ(log, (QStringList{"p+s", "c+s"}));
    stage.removeChild(p.get());
    EXPECT_EQ(log.mid(2), (QStringList{"p-s", "c-s"}));
    EXPECT_EQ(p->stage(), nullptr);
    stage.addChild(p);
    EXPECT_EQ(log.mid(4), (QStringList{"p+s", "c+s"}));
    EXPECT_EQ(addedEvents, 2);

    // Moving within the displayed tree leaves and rejoins it.
    auto holder = stage.addChild(named("holder"));
    log.clear();
    holder->addChild(p);
    EXPECT_EQ(log, (QStringList{"p-s", "c-s", "p+s", "c+s"}));
    // Nodes added off stage run nothing until their tree is displayed.
    log.clear();
    auto off = std::make_shared<Probe>("o", &log);
    named("x")->addChild(off);
    EXPECT_TRUE(log.isEmpty());
    // The counter is destroyed before the stage that still holds p, so the listener that refers to
    // it is removed.
    p->removeEventListeners(&log);
}

TEST(Tree, HookMayChangeTheTreeWhileItIsBeingAttached) {
    QStringList log;
    Stage stage(10, 10);
    class Remover : public Sprite {
    protected:
        void onAddedToStage() override {
            // Takes its only child away and adds a new one while the subtree is being attached.
            removeChildren();
            addChild(std::make_shared<Shape>());
        }
    };
    auto r = std::make_shared<Remover>();
    auto first = r->addChild(std::make_shared<Probe>("first", &log));
    stage.addChild(r);
    // Taken away before its turn: it is told it left, and not afterwards that it joined.
    EXPECT_EQ(log, QStringList{"first-s"});
    EXPECT_EQ(first->stage(), nullptr);
    EXPECT_EQ(r->numChildren(), 1);
    // The child added from inside the hook has been attached as well, although it was not there
    // when the attaching began.
    EXPECT_EQ(r->getChildAt(0)->stage(), &stage);
}
