#include "game/PieceFace.h"
#include "game/GamePiece.h"
#include "game/PiecePreparation.h"

#include "display/BitmapData.h"
#include "display/DisplayEvents.h"
#include "display/Renderer.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace tessaru {
namespace {

// A face picture with soft edges and a gradient, drawn at a higher resolution than its natural
// size, as the library's faces are.
Picture facePicture() {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 300, 300);
        g.setColorAt(0, QColor(250, 236, 210));
        g.setColorAt(1, QColor(190, 150, 100));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(7, 5, 281, 279), 31, 31);
    }
    return Picture(std::make_shared<BitmapData>(image), QSizeF(98, 98));
}

// A piece-like tile (a cached sprite) holding `face` scaled by `scale` at `position`.
std::shared_ptr<Sprite> tile(std::shared_ptr<Picture> face, QPointF scale, QPointF position) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setCacheAsBitmap(true);
    face->setSmoothing(true);
    face->setScaleX(scale.x());
    face->setScaleY(scale.y());
    sprite->addChild(std::move(face));
    sprite->setPosition(position.x(), position.y());
    return sprite;
}

// The shared rasterization must look exactly like the face's own cached one did, at any scale and
// wherever the tile lies; two faces of one kind and size share one rasterization.
TEST(PieceFaceTest, LooksExactlyLikeACachedPictureAndIsSharedPerScale) {
    const struct {
        QPointF scale;
        QPointF position;
    } cases[] = {{{1, 1}, {0, 0}}, {{2.5, 2.5}, {3.5, 7.25}}, {{3.673, 3.673}, {11, 2}}, {{2.1, 1.35}, {0.5, 0.5}}};
    const PieceFace::Keeper keeper;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale.x());
        const Picture source = facePicture();
        HeadlessHost expected(450, 420);
        auto cached = std::make_shared<Picture>(source.bitmapData(), source.naturalSize());
        cached->setCacheAsBitmap(true);
        expected.stage().addChild(tile(cached, c.scale, c.position));
        expected.frame();

        HeadlessHost actual(900, 420);
        actual.stage().addChild(tile(std::make_shared<PieceFace>(source), c.scale, c.position));
        const qsizetype before = PieceFace::sharedBytes();
        actual.stage().addChild(tile(std::make_shared<PieceFace>(source), c.scale, c.position + QPointF(450, 0)));
        actual.frame();
        EXPECT_GT(PieceFace::sharedBytes(), before);
        const qsizetype one = PieceFace::sharedBytes() - before;

        const QImage want = expected.grab();
        EXPECT_TRUE(actual.grab().copy(want.rect()) == want);
        // The second tile, moved whole pixels away from the first, shows the same pixels.
        EXPECT_TRUE(actual.grab().copy(want.rect().translated(450, 0)) == want);
        EXPECT_LE(one, qsizetype{4} * (98 * 4 + 4) * (98 * 4 + 4));
    }
}

// Faces at ever new sizes (a window being resized) hold a bounded number of rasterizations, and
// without a keeper the last face to go takes its rasterization along.
TEST(PieceFaceTest, SharedRasterizationsStayBounded) {
    const Picture source = facePicture();
    {
        const PieceFace::Keeper keeper;
        HeadlessHost host(300, 300);
        qsizetype largest = 0;
        for (int i = 0; i < 30; ++i) {
            auto face = std::make_shared<PieceFace>(source);
            face->setScale(1.0 + i * 0.05);
            host.stage().addChild(face);
            host.frame();
            largest = std::max(largest, PieceFace::sharedBytes());
            face->removeFromParent();
        }
        // Eight of the largest (98 × 2.45 px and a pixel of edge).
        EXPECT_LE(largest, qsizetype{8} * 4 * 243 * 243);
        EXPECT_GT(PieceFace::sharedBytes(), 0);
    }
    EXPECT_EQ(PieceFace::sharedBytes(), 0);
    {
        HeadlessHost host(300, 300);
        auto face = host.stage().addChild(std::make_shared<PieceFace>(source));
        host.frame();
        EXPECT_GT(PieceFace::sharedBytes(), 0);
        face->removeFromParent();
        face.reset();
        EXPECT_EQ(PieceFace::sharedBytes(), 0);
    }
}

// A piece whose caption is hidden still takes the pointer on its face.
TEST(PieceFaceTest, APieceWithItsCaptionHiddenTakesATapOnItsFace) {
    HeadlessHost host(300, 300);
    auto ka = std::make_shared<ScriptCharacter>();
    ka->symbol = QStringLiteral("か");
    ka->roman = QStringLiteral("ka");
    auto piece = host.stage().addChild(std::make_shared<GamePiece>(false, ka, false, false, false));
    piece->setPosition(50, 50);
    int downs = 0;
    piece->addEventListener(MouseEvent::MOUSE_DOWN, &downs, [&](const Event&) { ++downs; });
    host.frame();
    host.tap(50 + 20, 50 + 20);
    EXPECT_EQ(downs, 1);
    piece->removeEventListeners(&downs);
}

// The pieces given are rasterized one a frame, from the next frame on and in the order given,
// whether or not a frame paints; a piece gone or taken off the stage by its turn is passed over.
TEST(PieceFaceTest, PreparationRasterizesOnePieceAFrameInOrder) {
    HeadlessHost host(200, 200);
    std::vector<std::shared_ptr<Sprite>> tiles;
    for (int i = 0; i < 4; ++i) {
        // Off the screen to the right, where nothing paints them.
        tiles.push_back(host.stage().addChild(tile(std::make_shared<PieceFace>(facePicture()), {1, 1}, {400, 0})));
    }
    host.frame();
    PiecePreparation preparation;
    preparation.start({tiles[2], tiles[0], tiles[3], tiles[1]});
    tiles[3]->removeFromParent();
    tiles[1].reset();
    const auto current = [&](std::size_t i) {
        return tiles[i] && Renderer::layerIsCurrent(*tiles[i], tiles[i]->concatenatedTransform());
    };
    EXPECT_FALSE(current(2));
    host.frame();
    EXPECT_TRUE(current(2));
    EXPECT_FALSE(current(0));
    host.frame();
    EXPECT_TRUE(current(0));
    EXPECT_FALSE(current(3));
    host.frame();
    EXPECT_TRUE(preparation.done());
}

} // namespace
} // namespace tessaru
