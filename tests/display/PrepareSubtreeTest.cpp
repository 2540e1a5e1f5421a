#include "CountingSquare.h"
#include "display/Renderer.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
// A cached square that counts how often its content is drawn.
std::shared_ptr<CountingSquare> countingPiece(uint32_t rgb) {
    auto piece = std::make_shared<CountingSquare>(rgb);
    piece->setCacheAsBitmap(true);
    return piece;
}

} // namespace

TEST(Caching, AHiddenSubtreeIsRasterizedAheadWithinTheBudgetAndShownWithoutRedrawing) {
    HeadlessHost host(200, 200);
    auto layer = host.stage().addChild(std::make_shared<Sprite>());
    layer->setVisible(false);
    auto group = layer->addChild(std::make_shared<Sprite>());
    group->setPosition(30, 40);
    group->setAlpha(0.0);
    auto first = group->addChild(countingPiece(0x00FF00));
    auto second = group->addChild(countingPiece(0x0000FF));
    second->setX(50);
    auto hidden = group->addChild(countingPiece(0xFF0000));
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

// A group image made ahead is what a fade composites, and it goes when the group is switched
// off; a node hidden for a moment keeps its pieces' images if it says so.
TEST(Caching, GroupImagesAreMadeAheadAndFreedWhenTheGroupEnds) {
    HeadlessHost host(100, 100);
    host.stage().setColor(0x000000);
    auto group = host.stage().addChild(std::make_shared<Sprite>());
    group->setCompositeAsGroup(true);
    auto piece = group->addChild(countingPiece(0x00FF00));
    host.frame();
    const QTransform toDevice = group->concatenatedTransform();
    EXPECT_FALSE(Renderer::layerIsCurrent(*group, toDevice)); // opaque: drawn without a group image
    Renderer::prepareLayer(*group, toDevice);
    EXPECT_TRUE(Renderer::layerIsCurrent(*group, toDevice));

    const uint64_t built = Renderer::layersBuilt();
    group->setAlpha(0.5);
    host.frame();
    EXPECT_EQ(Renderer::layersBuilt(), built);
    EXPECT_NEAR(qGreen(host.stage().frameBuffer().pixel(5, 5)), 128, 1);
    EXPECT_EQ(piece->paints, 1);

    group->setCompositeAsGroup(false);
    EXPECT_GT(Renderer::layerBytes(*piece), 0);
    EXPECT_EQ(Renderer::layerBytes(*group), Renderer::layerBytes(*piece));

    group->setKeepsLayersWhenHidden(true);
    group->setVisible(false);
    EXPECT_GT(Renderer::layerBytes(*piece), 0);
    group->setVisible(true);
    group->setKeepsLayersWhenHidden(false);
    group->setVisible(false);
    EXPECT_EQ(Renderer::layerBytes(*group), 0);
}

// A subtree that shows only its rasterized parts (a page sliding in while it is prepared): a
// cached part without an image is left out of the frame, the rest is drawn; it shows as soon as it
// is rasterized (here by the stage's look-ahead after the frame), and is not drawn again for it.
TEST(Caching, ASubtreeShowingItsRasterizedPartsOnlyShowsEachPartOnceItIsReady) {
    HeadlessHost host(100, 40);
    auto tree = host.stage().addChild(std::make_shared<Sprite>());
    auto plain = tree->addChild(std::make_shared<CountingSquare>(0x00FF00));
    auto cached = tree->addChild(countingPiece(0x0000FF));
    cached->setX(50);
    tree->setShowsRasterizedOnly(true);
    host.frame();
    EXPECT_EQ(host.grab().pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(host.grab().pixel(55, 5), 0xFF000000u);
    ASSERT_TRUE(Renderer::layerIsCurrent(*cached, cached->concatenatedTransform()));

    tree->setX(1); // a sliding page moves every frame
    host.frame();
    EXPECT_EQ(host.grab().pixel(56, 5), 0xFF0000FFu);
    tree->setShowsRasterizedOnly(false);
    host.frame();
    EXPECT_EQ(host.grab().pixel(56, 5), 0xFF0000FFu);
    EXPECT_EQ(cached->paints, 1);
}

// Content scrolled farther than a screen from view lets go of its rasterizations when the stage
// paints; content near the screen and hidden content keep theirs.
TEST(Caching, ContentScrolledFarFromViewLetsGoOfItsRasterizations) {
    HeadlessHost host(100, 100);
    auto view = host.stage().addChild(std::make_shared<Sprite>());
    view->setScrollRect(QRectF(0, 0, 100, 100));
    auto near = view->addChild(countingPiece(0x00FF00));
    auto far = view->addChild(countingPiece(0x0000FF));
    far->setY(150);
    auto parked = host.stage().addChild(std::make_shared<Sprite>());
    parked->setKeepsLayersWhenHidden(true);
    auto hidden = parked->addChild(countingPiece(0xFF0000));
    host.frame();
    ASSERT_GT(Renderer::prepareSubtree(*view, QTransform(), 5), 0);
    ASSERT_GT(Renderer::prepareSubtree(*parked, QTransform(), 5), 0);
    parked->setVisible(false);
    EXPECT_GT(Renderer::layerBytes(*far), 0);

    view->setScrollRect(QRectF(0, 90, 100, 100));
    host.frame();
    EXPECT_GT(Renderer::layerBytes(*far), 0);
    EXPECT_GT(Renderer::layerBytes(*near), 0); // less than a screen away: within reach
    view->setScrollRect(QRectF(0, 400, 100, 100));
    host.frame();
    EXPECT_EQ(Renderer::layerBytes(*near), 0);
    EXPECT_EQ(Renderer::layerBytes(*far), 0);
    EXPECT_GT(Renderer::layerBytes(*hidden), 0);
}
