#include "GameFieldFixture.h"
#include "game/DrawingPad.h"
#include "game/DrawnAnswerBoard.h"
#include "ui/KanaStrokesSprite.h"

#include <QColor>

namespace tessaru {
namespace {

using testing_game::GameFieldTest;

// Pictures of the game page at 1× and 3× (saved beside the other game screens): a round in play,
// tips over the board, a wrong and a right pick. Each checks that the board shows what it should.
class GamePagePicturesTest : public GameFieldTest {
protected:
    struct Screen {
        int width;
        int height;
        double density;
        const char* suffix;
    };
    static constexpr Screen SCREENS[] = {{360, 640, 1, "1x"}, {1080, 1920, 3, "3x"}};

    // A stored profile over the script's hiragana, every eligible character answered right
    // `timesPlayed` times, with tips on and all read but `unread` (or tips off).
    void realProfile(int timesPlayed, bool canShowTips, const QStringList& unread = {},
                     QLatin1StringView method = LearningProfile::METHOD_READ) {
        auto profile = useProfile();
        GameState::profileManager->deleteProfile(profile->id);
        profile->method = method;
        profile->canShowTips = canShowTips;
        for (const auto& c : profile->getEligibleCharacters()) {
            answer(*profile, c->id(), timesPlayed);
        }
        for (const QString& tip : testing_game::allTips()) {
            if (!unread.contains(tip)) {
                profile->markTipAsRead(tip);
            }
        }
        GameState::profileManager->addProfile(*profile);
    }
    void open(const Screen& screen) {
        makeScreen(screen.width, screen.height, screen.density);
        openGamePage();
        finishEntry();
    }
    QImage shoot(const char* scene, const Screen& screen) {
        return grab(QStringLiteral("field-%1-%2").arg(QLatin1String(scene), QLatin1String(screen.suffix)));
    }
    void close() {
        page.reset();
        field.reset();
    }
    // Pixels of the piece's area darker than the face: its caption or its mark.
    [[nodiscard]] static int inkIn(const QImage& image, const DisplayObject& piece) {
        const QRect r = piece.getRect(nullptr).toAlignedRect().intersected(image.rect());
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 90) {
                    ++dark;
                }
            }
        }
        return dark;
    }
    [[nodiscard]] static bool reddish(QRgb pixel) { return qRed(pixel) > 2 * qGreen(pixel) && qRed(pixel) > 120; }
    [[nodiscard]] static bool greenish(QRgb pixel) {
        return qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
    }
    [[nodiscard]] static bool salmon(QRgb pixel) { return qRed(pixel) > 220 && qRed(pixel) > qGreen(pixel) + 50; }
    [[nodiscard]] static int countIn(const QImage& image, const DisplayObject& piece, bool (*test)(QRgb)) {
        const QRect r = piece.getRect(nullptr).toAlignedRect().intersected(image.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                n += test(image.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(GamePagePicturesTest, ARoundInPlay) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.suffix);
        realProfile(3, false);
        open(screen);
        const QImage image = shoot("round", screen);
        const double area = screen.density * screen.density;
        EXPECT_GT(inkIn(image, *field->topPiece()), 200 * area);
        // Every answer that is not dimmed shows its romanization.
        for (std::size_t i = 0; i < field->numBottomPieces(); ++i) {
            if (field->bottomPiece(i)->dimmed() == 0) {
                EXPECT_GT(inkIn(image, *field->bottomPiece(i)), 30 * area) << i;
            }
        }
        close();
    }
}

TEST_F(GamePagePicturesTest, TipsOverTheBoard) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.suffix);
        realProfile(0, true, testing_game::allTips());
        open(screen);
        ASSERT_TRUE(waitForBalloon());
        shoot("tip-welcome", screen);
        const TooltipBalloon* welcome = balloon().get();
        tapBalloonButton();
        ASSERT_TRUE(waitForBalloon(welcome));
        const QImage prompt = shoot("tip-prompt", screen);
        // The prompt is lifted out of the tint, sharp and dark as on the board.
        EXPECT_GT(inkIn(prompt, *field->topPiece()), 200 * screen.density * screen.density);
        const TooltipBalloon* second = balloon().get();
        tapBalloonButton();
        ASSERT_TRUE(waitForBalloon(second));
        shoot("tip-answers", screen);
        close();
    }
}

TEST_F(GamePagePicturesTest, AWrongAndARightPick) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.suffix);
        realProfile(5, false);
        open(screen);
        const auto wrong = activeWrongPiece();
        ASSERT_TRUE(wrong);
        tap(*wrong);
        host->advance(600);
        const QImage picked = shoot("wrong", screen);
        EXPECT_GT(countIn(picked, *wrong, reddish), 50 * screen.density * screen.density);

        // The pieces start to leave at once.
        tap(*rightPiece());
        host->advance(100);
        shoot("right", screen);
        close();

        // With the tip, the check mark shows in full while the round waits.
        realProfile(5, true, {TipTypes::GAME_MATCH_RIGHT});
        open(screen);
        const auto right = rightPiece();
        tap(*right);
        ASSERT_TRUE(waitForBalloon());
        const QImage marked = shoot("right-tip", screen);
        EXPECT_GT(countIn(marked, *right, greenish), 50 * screen.density * screen.density);
        close();
    }
}

TEST_F(GamePagePicturesTest, ATypedAnswerWrongThenRight) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.suffix);
        realProfile(5, false, {}, LearningProfile::METHOD_TYPE);
        open(screen);
        const auto board = field->typedBoard();
        ASSERT_TRUE(board);
        EXPECT_EQ(field->numBottomPieces(), 0U);
        // The input has the keyboard from the start of the round.
        ASSERT_TRUE(board->input()->box()->hasFocus());
        EXPECT_EQ(host->stage().focus(), board->input()->box().get());
        const RoundEngine::CharacterPtr prompt = field->engine().currentCharacter();
        const double area = screen.density * screen.density;
        EXPECT_GT(inkIn(host->grab(), *field->topPiece()), 200 * area);

        host->type(QStringLiteral("xyz"));
        EXPECT_TRUE(host->key(Qt::Key_Return));
        host->advance(600);
        const QImage wrong = shoot("typed-wrong", screen);
        // The right answer shows under the input, which keeps the keyboard.
        EXPECT_TRUE(board->verdict()->text().contains(prompt->roman));
        EXPECT_GT(countIn(wrong, *board->verdict(), salmon), 20 * area);
        EXPECT_TRUE(board->input()->box()->hasFocus());
        EXPECT_EQ(GameState::currentProfile->statistics.pickWrong, 1);

        // Typing replaces the wrong try, which stays selected.
        host->type(prompt->roman.toUpper());
        EXPECT_EQ(board->text(), prompt->roman.toUpper());
        EXPECT_TRUE(host->key(Qt::Key_Return));
        host->advance(100);
        const QImage right = shoot("typed-right", screen);
        EXPECT_EQ(board->verdict()->text(), QStringLiteral("Right! %1 is %2").arg(prompt->symbol, prompt->roman));
        EXPECT_GT(countIn(right, *board->verdict(), greenish), 20 * area);
        EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 1);

        // The next round empties the input and keeps the keyboard up.
        finishEntry();
        EXPECT_NE(field->engine().currentCharacter(), prompt);
        EXPECT_TRUE(board->text().isEmpty());
        EXPECT_TRUE(board->input()->box()->hasFocus());
        // In the background the keyboard goes away, and comes back with the game.
        host->deactivate();
        host->advance(100);
        EXPECT_EQ(host->stage().focus(), nullptr);
        host->activate();
        host->advance(100);
        EXPECT_EQ(host->stage().focus(), board->input()->box().get());
        close();

        // A character never answered comes with its sound under the input.
        realProfile(0, false, {}, LearningProfile::METHOD_TYPE);
        open(screen);
        shoot("typed-new", screen);
        const RoundEngine::CharacterPtr fresh = field->engine().currentCharacter();
        EXPECT_EQ(field->typedBoard()->verdict()->text(),
                  QStringLiteral("New: %1 is %2. Type it!").arg(fresh->symbol, fresh->roman));
        close();
    }
}

// Draws the round's kana on the pad with a finger, every stroke as the data has it or backwards.
void drawWithFinger(HeadlessHost& host, const DrawingPad& pad, bool reversed) {
    const std::size_t strokes = pad.strokes()->strokeCount();
    for (std::size_t s = 0; s < strokes && !pad.isFinished(); ++s) {
        std::vector<QPointF> points = pad.strokes()->drawing().strokes[s].sample(16);
        if (reversed)
            std::reverse(points.begin(), points.end());
        const auto at = [&](QPointF p) { return pad.localToGlobal(pad.toLocal(p)); };
        host.press(at(points.front()).x(), at(points.front()).y());
        for (const QPointF& p : points) {
            host.move(at(p).x(), at(p).y());
            host.advance(16);
        }
        host.release(at(points.back()).x(), at(points.back()).y());
        host.advance(16);
    }
}

TEST_F(GamePagePicturesTest, ADrawnAnswerWrongThenRight) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.suffix);
        realProfile(5, false, {}, LearningProfile::METHOD_DRAW);
        open(screen);
        const auto board = field->drawnBoard();
        ASSERT_TRUE(board);
        EXPECT_FALSE(field->typedBoard());
        EXPECT_EQ(field->numBottomPieces(), 0U);
        const RoundEngine::CharacterPtr prompt = field->engine().currentCharacter();
        // One alphabet: the sound alone says which kana to draw.
        EXPECT_EQ(board->verdict()->text(), QStringLiteral("Draw %1 here, stroke by stroke").arg(prompt->roman));
        const DrawingPad& pad = *board->pad();
        // A character played often has no outline to follow; the pad lies within the board.
        EXPECT_EQ(pad.strokes()->outlineAlpha(), 0.0);
        EXPECT_TRUE(QRectF(0, 0, field->width(), field->height())
                        .contains(board->getBounds(field.get()).adjusted(1, 1, -1, -1)));

        drawWithFinger(*host, pad, true);
        host->advance(600);
        shoot("drawn-wrong", screen);
        EXPECT_TRUE(board->verdict()->text().contains(prompt->symbol));
        EXPECT_EQ(GameState::currentProfile->statistics.pickWrong, 1);
        EXPECT_EQ(field->engine().currentCharacter(), prompt);
        // The pad clears for another try, with the outline.
        host->advance(DrawnAnswerBoard::TIME_BEFORE_RETRY_MS);
        EXPECT_FALSE(pad.isFinished());
        EXPECT_GT(pad.strokes()->outlineAlpha(), 0.0);

        drawWithFinger(*host, pad, false);
        host->advance(100);
        shoot("drawn-right", screen);
        EXPECT_EQ(board->verdict()->text(), QStringLiteral("Right! %1 is %2").arg(prompt->roman, prompt->symbol));
        EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 1);
        // Only the first drawing of the round went into the record.
        EXPECT_EQ(GameState::currentProfile->getCharacterTimesPlayed(prompt->id()), 6);
        finishEntry();
        EXPECT_NE(field->engine().currentCharacter(), prompt);
        EXPECT_FALSE(pad.isFinished());
        // With both alphabets a sound has two kana: the hint names the alphabet asked for.
        board->startRound(prompt->symbol, prompt->roman, false, QStringLiteral("Hiragana"));
        EXPECT_EQ(board->verdict()->text(),
                  QStringLiteral("Draw %1 in hiragana here, stroke by stroke").arg(prompt->roman));
        close();
    }
}

TEST_F(GamePagePicturesTest, ANewCharactersOutlineGuidesItsFirstDrawings) {
    realProfile(0, false, {}, LearningProfile::METHOD_DRAW);
    open(SCREENS[0]);
    ASSERT_TRUE(field->drawnBoard());
    EXPECT_GT(field->drawnBoard()->pad()->strokes()->outlineAlpha(), 0.0);
    close();
}

} // namespace
} // namespace tessaru
