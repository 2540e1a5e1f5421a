/*
 * Checks a game tile by setting its states and reading back what follows from them: alphas,
 * visibility, caption sizes, input and drawn pixels. States such as wrongness or rightness are
 * numbers from 0 to 1 that tweens move along, so tests look at them midway and again after the
 * tween's end. Tiles that are tapped, animated or drawn go on the headless host's stage through
 * onStage(), and advancing the host moves their tweens. Size and caption checks need no stage,
 * since the constructor already lays out the tile.
 */
#include "game/GamePiece.h"
#include "display/DisplayEvents.h"
#include "foundation/Random.h"
#include "foundation/ZTween.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaru {
namespace {

// The alphabet is katakana even for hiragana symbols such as きょ; the checks below compare only the
// symbol and the romanization.
std::shared_ptr<const ScriptCharacter> character(const QString& symbol, const QString& roman) {
    auto c = std::make_shared<ScriptCharacter>();
    c->symbol = symbol;
    c->roman = roman;
    c->alphabet = QStringLiteral("katakana");
    return c;
}

class GamePieceTest : public testing::Test {
protected:
    // The stage shares ownership of the tile, so loops over cases take it off again with
    // removeFromParent(). At the default position a small tile covers x from 20 to 118, which is
    // where the taps at (60, 60) land.
    std::shared_ptr<GamePiece> onStage(std::shared_ptr<GamePiece> piece, double x = 20, double y = 20) {
        piece->setPosition(x, y);
        host.stage().addChild(piece);
        return piece;
    }

    HeadlessHost host{400, 400};
    std::shared_ptr<const ScriptCharacter> ka = character(QStringLiteral("カ"), QStringLiteral("ka"));
};

// The constructor takes, in this order, whether the tile is big, its character, whether the
// caption is the kana rather than the romanization, whether it starts in the alternate typeface,
// and whether the caption is shown.
TEST_F(GamePieceTest, NaturalSizeIsTheFaceSize) {
    GamePiece big(true, ka, true, false, true);
    GamePiece small(false, ka, false, false, true);
    EXPECT_EQ(big.originalWidth(), 148.0);
    EXPECT_EQ(big.width(), 148.0);
    EXPECT_EQ(small.originalWidth(), 98.0);
    EXPECT_EQ(small.height(), small.originalHeight());
    EXPECT_EQ(big.character(), ka);
}

TEST_F(GamePieceTest, AlternateTypefaceCrossFadesToTheMainOne) {
    auto piece = onStage(std::make_shared<GamePiece>(true, ka, true, true, true));
    ASSERT_TRUE(piece->alternateCaption());
    EXPECT_EQ(piece->caption()->fontName(), "MSMincho");
    EXPECT_EQ(piece->alternateCaption()->fontName(), "DroidSansJapanese");
    EXPECT_FALSE(piece->caption()->visible());
    EXPECT_EQ(piece->alternateCaption()->alpha(), 1.0);

    // One state drives both captions, so their alphas add up to 1 midway. After 150 + 170 = 320 ms
    // the fade is over and the caption that faded out is invisible, not just transparent.
    piece->setAlternateCharState(false);
    host.advance(150);
    EXPECT_TRUE(piece->caption()->visible());
    EXPECT_TRUE(piece->alternateCaption()->visible());
    EXPECT_NEAR(piece->caption()->alpha() + piece->alternateCaption()->alpha(), 1.0, 1e-9);
    host.advance(170);
    EXPECT_EQ(piece->caption()->alpha(), 1.0);
    EXPECT_FALSE(piece->alternateCaption()->visible());

    piece->toggleAlternateCharState();
    host.advance(320);
    EXPECT_EQ(piece->alternateCharState(), 1.0);
    // The second argument skips the fade: the state is 0 without any advance of the clock.
    piece->setAlternateCharState(false, true);
    EXPECT_EQ(piece->alternateCharState(), 0.0);
}

TEST_F(GamePieceTest, CaptionsAreSizedAndTrackedByKind) {
    struct Case {
        bool isBig;
        bool isSymbol;
        const char* symbol;
        const char* roman;
        double scale; // the design size, which a caption too large for the face falls short of
        double tracking;
        bool fits;
    };
    const double k = GamePiece::SMALL_SCALE;
    // The design size is 1.45 for kana and 1.1 for romanization, times SMALL_SCALE on a small
    // tile. A compound kana takes another 0.78, which its romanization does not: 1.45 * 0.78 =
    // 1.131 for キャ, but a plain 1.1 for "dya". Tracking is -200 for kana, -10 for one or two
    // letters and -90 for three.
    const Case cases[] = {
        {true, true, "カ", "ka", 1.45, -200, true},
        {false, true, "カ", "ka", k * 1.45, -200, true},
        {true, true, "キャ", "kya", 1.45 * 0.78, -200, false},
        {false, false, "カ", "ka", k * 1.1, -10, true},
        {false, false, "ン", "n", k * 1.1, -10, true},
        {false, false, "シ", "shi", k * 1.1, -90, true},
        {true, false, "ヂャ", "dya", 1.1, -90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.symbol << " " << c.roman << (c.isSymbol ? " kana" : " roman"));
        GamePiece piece(c.isBig, character(QString::fromUtf8(c.symbol), QString::fromUtf8(c.roman)), c.isSymbol, false,
                        true);
        if (c.fits) {
            EXPECT_DOUBLE_EQ(piece.caption()->scaleX(), c.scale);
        } else {
            // A shrunk caption has no exact expected size, only a range: for キャ it must stay
            // between 0.7 * 1.131 = 0.7917 and 1.131.
            EXPECT_LT(piece.caption()->scaleX(), c.scale);
            EXPECT_GT(piece.caption()->scaleX(), 0.7 * c.scale);
        }
        EXPECT_DOUBLE_EQ(piece.caption()->scaleY(), piece.caption()->scaleX());
        EXPECT_DOUBLE_EQ(piece.caption()->trackingAsPhotoshop(), c.tracking);
        EXPECT_EQ(piece.caption()->text(), QString::fromUtf8(c.isSymbol ? c.symbol : c.roman));
        EXPECT_EQ(piece.alternateCaption() != nullptr, c.isSymbol);
        // The alternate typeface has outlines of its own and may have to shrink where the main one
        // fits, hence an upper bound instead of equality.
        if (c.isSymbol) {
            EXPECT_LE(piece.alternateCaption()->scaleX(), c.scale);
        }
    }
    // A compound kana starts from 0.78 of a single kana's size and is never larger.
    GamePiece single(true, ka, true, false, true);
    GamePiece compound(true, character(QStringLiteral("キャ"), QStringLiteral("kya")), true, false, true);
    EXPECT_LE(compound.caption()->scaleX(), 0.78 * single.caption()->scaleX());
}

// The box of stage pixels that change when the piece's caption is shown.
QRect captionPixels(HeadlessHost& host, GamePiece& piece) {
    // The second argument sets the state without a fade, so one frame is enough before each grab.
    // The caption is left hidden when the function returns.
    piece.setShowCharState(true, true);
    host.frame();
    const QImage shown = host.grab();
    piece.setShowCharState(false, true);
    host.frame();
    const QImage hidden = host.grab();
    // Starts as a null rectangle, which a union ignores. It stays empty if no pixel changes
    // enough, and the caller checks for that.
    QRect box;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = hidden.pixel(x, y);
            // The largest change among the three channels counts. A pixel that differs by (10, 24,
            // 5) is left out, one that differs by (10, 25, 5) is taken in, so faint edge pixels do
            // not widen the box.
            const int diff =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (diff > 24)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_F(GamePieceTest, LongAndCompoundCaptionsStayInsideTheFace) {
    struct Case {
        bool isBig;
        bool isSymbol;
        bool alternate;
        const char* symbol;
        const char* roman;
    };
    const Case cases[] = {
        {true, true, false, "キャ", "kya"},  {false, true, false, "キャ", "kya"},  {true, true, true, "きょ", "kyo"},
        {false, true, true, "きょ", "kyo"},  {false, true, false, "ぎゃ", "gya"},  {false, true, true, "ミュ", "myu"},
        {true, false, false, "ミュ", "myu"}, {false, false, false, "ミュ", "myu"}, {false, false, false, "ヂャ", "dya"},
        {true, false, false, "ヂャ", "dya"}, {false, false, false, "シ", "shi"},   {false, false, false, "ツ", "tsu"},
        {false, false, false, "ヲ", "wo"},   {false, true, false, "カ", "ka"},     {false, false, false, "ン", "n"},
    };
    const double x0 = 10;
    const double y0 = 10;
    // A big tile becomes 148 * 2 = 296 wide and ends at x = 306, still within the 400 pixels of
    // the stage.
    const double zoom = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isBig ? "big " : "small ") << (c.isSymbol ? c.symbol : c.roman)
                                        << (c.alternate ? " alternate" : ""));
        auto piece = onStage(
            std::make_shared<GamePiece>(c.isBig, character(QString::fromUtf8(c.symbol), QString::fromUtf8(c.roman)),
                                        c.isSymbol, c.alternate, true),
            x0, y0);
        piece->setWidth(piece->originalWidth() * zoom);
        piece->setHeight(piece->originalHeight() * zoom);
        // The caption checked must be the one the tile was built to show, since the pixel check
        // further down sees only that one.
        const TextSprite& caption = c.alternate ? *piece->alternateCaption() : *piece->caption();

        // In content coordinates the outline lies in the caption area; one that had to shrink is
        // centred on the axis it fills.
        const QRectF area = piece->captionArea();
        const QRectF ink = GamePiece::captionInk(caption);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), area.left() - 1e-6);
        EXPECT_LE(ink.right(), area.right() + 1e-6);
        EXPECT_GE(ink.top(), area.top() - 1e-6);
        EXPECT_LE(ink.bottom(), area.bottom() + 1e-6);
        // Ink as wide as the area means that the width limited the size. An axis with room to
        // spare is not required to be centred.
        if (std::abs(ink.width() - area.width()) < 1e-6) {
            EXPECT_NEAR(ink.center().x(), area.center().x(), 1e-6);
        }
        if (std::abs(ink.height() - area.height()) < 1e-6) {
            EXPECT_NEAR(ink.center().y(), area.center().y(), 1e-6);
        }

        // On screen every pixel the caption changes lies on the face inside its drawn edge.
        const QRect pixels = captionPixels(host, *piece);
        ASSERT_FALSE(pixels.isEmpty());
        // The margins are in the tile's own units and grow with the zoom. QRect::right() and
        // bottom() name the last pixel inside, so 1 is added to get the outer edge.
        EXPECT_GE(pixels.left(), x0 + GamePiece::MARGIN_LEFT * zoom);
        EXPECT_LE(pixels.right() + 1, x0 + (piece->originalWidth() - GamePiece::MARGIN_RIGHT) * zoom);
        EXPECT_GE(pixels.top(), y0 + GamePiece::MARGIN_TOP * zoom);
        EXPECT_LE(pixels.bottom() + 1, y0 + (piece->originalHeight() - GamePiece::MARGIN_BOTTOM) * zoom);
        piece->removeFromParent();
    }
}

TEST_F(GamePieceTest, TakesPointerDownOnlyWhenEnabledAndNeitherDimmedNorWrong) {
    struct Case {
        double enabled;
        double dimmed;
        double wrongness;
        bool takesInput;
    };
    // Only the exact resting values let input through: 0.99 enabled or 0.01 wrong already refuses
    // it, so a tile in the middle of such a tween cannot be picked.
    const Case cases[] = {
        {1, 0, 0, true},    {0.99, 0, 0, false}, {0, 0, 0, false}, {1, 1, 0, false},
        {1, 0.5, 0, false}, {1, 0, 0.01, false}, {1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.dimmed << " " << c.wrongness);
        auto piece = onStage(std::make_shared<GamePiece>(false, ka, false, false, true));
        piece->setEnabled(c.enabled);
        piece->setDimmed(c.dimmed);
        piece->setWrongness(c.wrongness);
        int downs = 0;
        piece->addEventListener(MouseEvent::MOUSE_DOWN, &downs, [&](const Event&) { ++downs; });
        host.tap(60, 60);
        // The delivered event and takesInput() are checked against the same expectation, so the
        // query cannot drift from what the tile really does.
        EXPECT_EQ(downs > 0, c.takesInput);
        EXPECT_EQ(piece->takesInput(), c.takesInput);
        piece->removeFromParent();
    }
}

TEST_F(GamePieceTest, DimmedAndWrongSettleAtAQuarterAndThreeQuartersOfTheVisibility) {
    auto piece = onStage(std::make_shared<GamePiece>(false, ka, false, false, true));
    piece->setDimmed(1);
    EXPECT_DOUBLE_EQ(piece->alpha(), 0.25);
    // Dimming is taken back first because it lowers the same alpha that the wrong mark is measured
    // by.
    piece->setDimmed(0);
    piece->markAsWrong();
    host.advance(20);
    EXPECT_GT(piece->wrongness(), 0.0);
    // Input stops as soon as wrongness leaves 0, not when the tween ends.
    EXPECT_FALSE(piece->mouseEnabled());
    host.advance(500);
    EXPECT_EQ(piece->wrongness(), 1.0);
    EXPECT_DOUBLE_EQ(piece->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(piece->wrongIcon()->alpha(), 0.8);
    EXPECT_TRUE(piece->wrongIcon()->visible());
    EXPECT_FALSE(piece->rightIcon()->visible());
    // The visibility multiplies the alpha that the states give: 0.5 * 0.75 = 0.375. At 0 the tile
    // is made invisible altogether.
    piece->setVisibility(0.5);
    EXPECT_DOUBLE_EQ(piece->alpha(), 0.375);
    piece->setVisibility(0);
    EXPECT_FALSE(piece->visible());
}

TEST_F(GamePieceTest, ShowingAHiddenCaptionFadesOnlyTheCaption) {
    auto piece = onStage(std::make_shared<GamePiece>(false, ka, true, false, false));
    EXPECT_FALSE(piece->caption()->visible());
    EXPECT_FALSE(piece->alternateCaption()->visible());
    // The alternate caption stays hidden throughout because the tile is in its main typeface;
    // showing the caption does not change that choice.
    piece->setShowCharState(true);
    host.advance(150);
    EXPECT_GT(piece->caption()->alpha(), 0.0);
    EXPECT_LT(piece->caption()->alpha(), 1.0);
    EXPECT_FALSE(piece->alternateCaption()->visible());
    EXPECT_EQ(piece->face()->alpha(), 1.0);
    EXPECT_FALSE(piece->rightIcon()->visible());
    EXPECT_FALSE(piece->wrongIcon()->visible());
    EXPECT_EQ(piece->alpha(), 1.0);
    host.advance(170);
    EXPECT_EQ(piece->caption()->alpha(), 1.0);
}

TEST_F(GamePieceTest, MarkingRightTwiceRunsTwoTweensToTheSameEnd) {
    auto piece = onStage(std::make_shared<GamePiece>(false, ka, false, false, true));
    piece->markAsRight();
    host.advance(100);
    // The second call comes while the first tween still runs and does not replace it. Both head
    // for 1, so the order in which they finish does not matter.
    piece->markAsRight();
    EXPECT_EQ(ZTween::getTweens(piece.get(), "rightness").size(), 2u);
    host.advance(700);
    EXPECT_EQ(piece->rightness(), 1.0);
    EXPECT_DOUBLE_EQ(piece->rightIcon()->alpha(), 0.8);
    // Unlike the wrong mark, the right one neither fades the tile nor stops its input.
    EXPECT_EQ(piece->alpha(), 1.0);
    EXPECT_TRUE(piece->mouseEnabled());
}

TEST_F(GamePieceTest, DisposingMidTweenStopsItAndFreesTheFace) {
    auto piece = onStage(std::make_shared<GamePiece>(false, ka, true, false, true));
    piece->markAsWrong();
    piece->setShowCharState(false);
    host.advance(100);
    // Kept from the middle of the tween. The 600 ms after dispose() would carry a surviving tween
    // to 1, so an equal value shows that it stopped.
    const double wrongness = piece->wrongness();
    piece->dispose();
    EXPECT_FALSE(ZTween::hasTween(piece.get()));
    EXPECT_TRUE(piece->face()->isDisposed());
    EXPECT_EQ(piece->face()->parent(), nullptr);
    EXPECT_EQ(piece->caption()->parent(), nullptr);
    host.advance(600);
    EXPECT_EQ(piece->wrongness(), wrongness);

    // Destroyed while animating: nothing is left behind.
    auto other = onStage(std::make_shared<GamePiece>(true, ka, true, false, true));
    other->markAsRight();
    host.advance(50);
    // Only the address is kept, to look for tweens under it once the tile is gone.
    const TweenTarget* target = other.get();
    // The stage's share has to go first, or reset() would leave the tile alive. The advance at the
    // end would run any tween left without its target.
    other->removeFromParent();
    other.reset();
    EXPECT_FALSE(ZTween::hasTween(target));
    host.advance(600);
}

TEST_F(GamePieceTest, ContentAndFrameScaleWithTheTile) {
    auto piece = onStage(std::make_shared<GamePiece>(true, ka, true, false, true), 0, 0);
    piece->setWidth(296);
    piece->setHeight(148);
    // The frame is the tile's last child, so it is drawn over the rest.
    const DisplayObject& frame = *piece->getChildAt(piece->numChildren() - 1);
    // The tile is stretched by 2 across and by 1 down. Its margins stretch with it, but the 2
    // units by which the frame reaches past the face do not: x is 8 - 2 = 6, the width 296 - 22 +
    // 4 = 278, y is 1 and the height 141.
    EXPECT_DOUBLE_EQ(frame.x(), 4 * 2 - 2);
    EXPECT_DOUBLE_EQ(frame.width(), 296 - 11 * 2 + 4);
    EXPECT_DOUBLE_EQ(frame.y(), 3 - 2);
    EXPECT_DOUBLE_EQ(frame.height(), 148 - 11 + 4);
    const DisplayObject& content = *piece->caption()->parent();
    // The content has its origin in the middle of the tile, half of 296 and half of 148, so
    // captions and marks scale about the centre.
    EXPECT_EQ(content.x(), 148.0);
    EXPECT_EQ(content.y(), 74.0);
    EXPECT_EQ(content.scaleX(), 2.0);
    EXPECT_EQ(content.scaleY(), 1.0);
    EXPECT_TRUE(piece->cacheAsBitmap());

    // The face is drawn where the tile lies, inside its drawn edge.
    host.frame();
    const QRgb face = host.grab().pixel(20, 20);
    EXPECT_GT(qRed(face), 200);
    EXPECT_GT(qGreen(face), 180);
}

TEST_F(GamePieceTest, AnswerFacesAreChosenAtRandom) {
    // A fixed seed makes the 30 draws the same on every run, so finding all three faces does not
    // depend on luck.
    Random::seed(7);
    QSet<const void*> faces;
    for (int i = 0; i < 30; ++i) {
        GamePiece piece(false, ka, false, false, true);
        // Faces are told apart by the address of their pixels, which works because tiles with the
        // same face share one image. constBits() reads that address without detaching, where
        // bits() could make a copy of the shared image with a new address.
        faces.insert(piece.face()->bitmapData()->image().constBits());
    }
    EXPECT_EQ(faces.size(), 3);
}

} // namespace
} // namespace tessaru
