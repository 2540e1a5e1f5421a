/*
 * Checks coordinate conversion, bounds and hit testing of the display tree against numbers that
 * can be worked out by hand. The first two tests use free-standing nodes, the others place nodes
 * on a stage and ask which one a point picks. Several tests change a node halfway and measure
 * again, so the order of their steps matters.
 */
#include "display/Bitmap.h"
#include "display/HitTester.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
// The offset goes into the drawing and not into the node's position: box(120, 0, 50, 50) covers x
// from 120 to 170 while its node stays at the parent's origin.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, const char* name = "") {
    auto s = std::make_shared<Sprite>();
    s->setName(QString::fromLatin1(name));
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Rotation brings in rounding errors, so points are compared with a tolerance.
void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}
} // namespace

TEST(Geometry, TransformsComposeDownTheTree) {
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto inner = outer->addChild(std::make_shared<Sprite>());
    inner->setPosition(10, 0);
    inner->setRotation(90); // clockwise: +x points down
    // From the inside out: (5, 0) turned by 90 degrees is (0, 5), moved by 10 it is (10, 5),
    // doubled (20, 10), and with the outer position (120, 60).
    expectPoint(inner->localToGlobal({5, 0}), {120, 60});
    expectPoint(inner->globalToLocal({120, 60}), {5, 0});

    // A scroll rectangle shifts the content by its origin.
    outer->setScrollRect(QRectF(10, 0, 50, 50));
    // The scroll origin is subtracted before the outer scale: (10, 5) becomes (0, 5), then (0,
    // 10), then (100, 60).
    expectPoint(inner->localToGlobal({5, 0}), {100, 60});
    expectPoint(outer->localToGlobal({10, 0}), {100, 50});
}

TEST(Geometry, BoundsWithAndWithoutStrokesAndScrollClip) {
    auto s = std::make_shared<Sprite>();
    s->graphics().lineStyle(4, 0);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 10, 20);
    s->graphics().endFill();
    EXPECT_EQ(s->getRect(s.get()), QRectF(0, 0, 10, 20));
    // A stroke 4 wide reaches 2 beyond the outline on each side, so 10 by 20 grows to 14 by 24.
    EXPECT_EQ(s->getBounds(s.get()), QRectF(-2, -2, 14, 24));

    auto parent = std::make_shared<Sprite>();
    parent->addChild(s);
    s->setPosition(5, 5);
    s->setScaleX(2);
    EXPECT_EQ(s->getRect(parent.get()), QRectF(5, 5, 20, 20));
    // The width includes the stroke and the scale, 14 * 2; setting it to 14 therefore brings the
    // scale back to 1.
    EXPECT_DOUBLE_EQ(s->width(), 28);
    s->setWidth(14);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    // Invisible children count in the bounds.
    auto hidden = parent->addChild(box(100, 0, 10, 10));
    hidden->setVisible(false);
    EXPECT_DOUBLE_EQ(parent->getRect(parent.get()).right(), 110);
    parent->setScrollRect(QRectF(0, 0, 50, 50));
    // The children together span x 5 to 110 and y 0 to 25; the scroll rectangle cuts the right
    // side at 50, which leaves 45 by 25.
    EXPECT_EQ(parent->getRect(parent.get()), QRectF(5, 0, 45, 25));
}

TEST(Geometry, HitTestingRules) {
    Stage stage(200, 200);
    // A frame: even–odd fill leaves a hole in the middle.
    auto frame = stage.addChild(std::make_shared<Sprite>());
    frame->setName("frame");
    frame->graphics().beginFill(0);
    frame->graphics().drawRect(0, 0, 100, 100);
    frame->graphics().drawRect(20, 20, 60, 60);
    frame->graphics().endFill();
    auto clear = stage.addChild(box(120, 0, 50, 50, "clear"));
    clear->setAlpha(0); // transparent hit areas still take hits
    auto hidden = stage.addChild(box(0, 120, 50, 50, "hidden"));
    hidden->setVisible(false);
    auto clipped = stage.addChild(box(0, 0, 200, 200, "clipped"));
    clipped->setPosition(120, 120);
    // Only 30 by 30 of the large box remains, covering 120 to 150 on the stage, so (130, 130) hits
    // and (160, 160) does not.
    clipped->setScrollRect(QRectF(0, 0, 30, 30));

    struct Case {
        QPointF at;
        // An empty name means that no node is picked.
        const char* target;
        bool shapeHit;
    } cases[] = {
        {{10, 10}, "frame", true}, {{50, 50}, "", false},         {{130, 10}, "clear", true},
        {{10, 130}, "", false},    {{130, 130}, "clipped", true}, {{160, 160}, "", false},
    };
    for (const auto& c : cases) {
        DisplayObject* t = HitTester::pick(stage, c.at);
        EXPECT_EQ(t ? t->name() : QString(), QString::fromLatin1(c.target)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(stage.hitTestPoint(c.at), c.shapeHit) << c.at.x() << "," << c.at.y();
    }
    // The box test ignores the hole.
    EXPECT_TRUE(frame->hitTestPoint({50, 50}, false));
}

TEST(Geometry, PointerTargetFollowsMouseEnabledAndMouseChildren) {
    Stage stage(100, 100);
    auto below = stage.addChild(box(0, 0, 100, 100, "below"));
    auto button = stage.addChild(std::make_shared<Sprite>());
    button->setName("button");
    auto face = button->addChild(box(0, 0, 50, 50, "face"));
    auto label = button->addChild(std::make_shared<Shape>()); // a leaf: hits go to its parent
    label->graphics().beginFill(0);
    // Lies clear of the face, which ends at x = 50, so each point tests one child alone.
    label->graphics().drawRect(60, 0, 20, 20);
    label->graphics().endFill();

    auto targetAt = [&](double x, double y) {
        DisplayObject* t = HitTester::pick(stage, {x, y});
        return t ? t->name() : QString();
    };
    EXPECT_EQ(targetAt(10, 10), "face");
    EXPECT_EQ(targetAt(70, 10), "button");
    EXPECT_EQ(targetAt(90, 90), "below");
    button->setMouseChildren(false);
    EXPECT_EQ(targetAt(10, 10), "button");
    // Mouse children are still off from the step above, so the whole button, face and label
    // included, lets the pointer through.
    button->setMouseEnabled(false); // transparent to the pointer: hits pass to what lies below
    EXPECT_EQ(targetAt(10, 10), "below");
    EXPECT_EQ(targetAt(70, 10), "below");
}

TEST(Geometry, MaskClipsHitsAndMaskIsNotHit) {
    Stage stage(100, 100);
    auto content = stage.addChild(box(0, 0, 100, 100, "content"));
    // Added last, so it lies above the content; if masks took hits, (10, 10) would pick it.
    auto mask = stage.addChild(std::make_shared<Shape>());
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 40, 40);
    mask->graphics().endFill();
    content->setMask(mask);
    EXPECT_EQ(HitTester::pick(stage, {10, 10}), content.get());
    EXPECT_EQ(HitTester::pick(stage, {60, 60}), nullptr);
    // (60, 60) lies outside the 40 by 40 mask, so the same point is picked again once the mask is
    // removed.
    content->setMask(nullptr);
    EXPECT_EQ(HitTester::pick(stage, {60, 60}), content.get());
}
