#include "display/Renderer.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
// A cached square that counts how often its content is drawn.
class CountingPiece : public Sprite {
public:
    explicit CountingPiece(uint32_t rgb) {
        setCacheAsBitmap(true);
        graphics().beginFill(rgb);
        graphics().drawRect(0, 0, 20, 20);
        graphics().endFill();
    }
    mutable int paints{0};

protected:
    void paintContent(QPainter& p) const override {
        ++paints;
        Sprite::paintContent(p);
    }
};
} // namespace

TEST(Caching, AHiddenSubtreeIsRasterizedAheadWithinTheBudgetAndShownWithoutRedrawing) {
    HeadlessHost host(200, 200);
    auto layer = host.stage().addChild(std::make_shared<Sprite>());
    layer->setVisible(false);
    auto group = layer->addChild(std::make_shared<Sprite>());
    group->setPosition(30, 40);
    group->setAlpha(0.0);
    auto first = group->addChild(std::make_shared<CountingPiece>(0x00FF00));
    auto second = group->addChild(std::make_shared<CountingPiece>(0x0000FF));
    second->setX(50);
    auto hidden = group->addChild(std::make_shared<CountingPiece>(0xFF0000));
    hidden->setVisible(false);
    host.frame();

    EXPECT_EQ(Renderer::prepareSubtree(*group, group->concatenatedTransform(), 1), 0);
    EXPECT_EQ(first->paints + second->paints, 1);
    EXPECT_EQ(Renderer::prepareSubtree(*group, group->concatenatedTransform(), 5), 4);
    EXPECT_EQ(first->paints, 1);
    EXPECT_EQ(second->paints, 1);
    EXPECT_EQ(hidden->paints, 0); // what will not show is not prepared

    layer->setVisible(true);
    group->setAlpha(1.0);
    host.frame();
    EXPECT_EQ(first->paints, 1);
    EXPECT_EQ(second->paints, 1);
    EXPECT_EQ(host.stage().frameBuffer().pixel(35, 45), 0xFF00FF00u);
    EXPECT_EQ(host.stage().frameBuffer().pixel(85, 45), 0xFF0000FFu);
    EXPECT_EQ(host.stage().frameBuffer().pixel(65, 45), host.stage().frameBuffer().pixel(5, 5));
}
