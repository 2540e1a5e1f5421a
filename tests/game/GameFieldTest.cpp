#include "GameFieldFixture.h"

#include "display/Renderer.h"
#include "foundation/ZTween.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {
namespace {

using testing_game::GameFieldTest;

// A field alone on the stage, W × H with the given margins, whose slide the test sets by hand.
class FieldLayoutTest : public GameFieldTest {
protected:
    static constexpr double W = 301;
    static constexpr double H = 390;
    static constexpr double M = 15;

    void startField(int answers) {
        useSmallScript(answers);
        storedProfile(5, false);
        field = host->stage().addChild(std::make_shared<GameField>());
        field->setWidth(W);
        field->setHeight(H);
        field->setMargins(M);
        field->start();
        ASSERT_EQ(field->numBottomPieces(), static_cast<std::size_t>(answers));
    }
    void layOutAt(double e) {
        ZTween::remove(&field->engine(), RoundEngine::PIECES_EXIT_STATE);
        field->setPiecesExitState(e);
        RenderUtils::runPending();
    }
    [[nodiscard]] double answerX(std::size_t i) const { return field->bottomPiece(i)->x(); }
    // The centre of the answers' three columns (the first three pieces).
    [[nodiscard]] double rowCentre() const {
        const auto& first = *field->bottomPiece(0);
        return (first.x() + field->bottomPiece(2)->x() + first.width()) / 2;
    }
    [[nodiscard]] double promptCentre() const { return field->topPiece()->x() + field->topPiece()->width() / 2; }
};

TEST_F(FieldLayoutTest, AnswersFillTwoRowsAtTheBottomAndThePromptIsCentredAboveThem) {
    startField(6);
    layOutAt(0);
    const auto& first = *field->bottomPiece(0);
    const double h = std::round(100 * first.originalHeight() / first.originalWidth());
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& piece = *field->bottomPiece(i);
        EXPECT_EQ(piece.width(), 100);
        EXPECT_EQ(piece.height(), h);
        EXPECT_EQ(piece.y(), i < 3 ? H - 2 * h : H - h);
        EXPECT_EQ(piece.x(), 1 + 100 * static_cast<double>(i % 3));
        EXPECT_EQ(piece.visibility(), 1);
    }
    // Scaled like the answers and centred in the space above them.
    const auto& top = *field->topPiece();
    EXPECT_EQ(top.width(), std::round(top.originalWidth() * 100 / first.originalWidth()));
    EXPECT_EQ(top.height(), std::round(top.originalHeight() * h / first.originalHeight()));
    EXPECT_EQ(top.y(), std::round((H - 2 * h) / 2 - top.height() / 2));
    EXPECT_NEAR(promptCentre(), W / 2, 0.5);
    EXPECT_EQ(top.visibility(), 1);

    // Four answers: the second row holds one piece, in the left column.
    field->dispose();
    field->removeFromParent();
    startField(4);
    layOutAt(0);
    EXPECT_EQ(field->bottomPiece(3)->x(), field->bottomPiece(0)->x());
    EXPECT_EQ(field->bottomPiece(3)->y(), H - field->bottomPiece(3)->height());

    // Two answers: one row, centred.
    field->dispose();
    field->removeFromParent();
    startField(2);
    layOutAt(0);
    const double left = field->bottomPiece(0)->x();
    const double right = field->bottomPiece(1)->x() + field->bottomPiece(1)->width();
    EXPECT_NEAR((left + right) / 2, W / 2, 0.5);
}

TEST_F(FieldLayoutTest, PiecesSlideInFromTheRightAndOutToTheLeftBeyondTheMargins) {
    startField(6);
    const double right = 1.5 * W + 2 * M;
    const double left = -0.5 * W - 2 * M;
    struct Case {
        double e;
        double prompt;
        double row;
    };
    const Case cases[] = {
        {1, right, right}, {0.5, W / 2, NAN}, {0, W / 2, W / 2}, {-0.4, W / 2, NAN}, {-1, left, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        layOutAt(c.e);
        EXPECT_NEAR(promptCentre(), c.prompt, 1);
        if (!std::isnan(c.row)) {
            EXPECT_NEAR(rowCentre(), c.row, 1);
        }
    }

    // The answer at display position 0 moves with the highest power of the slide: it is the first
    // to arrive and the last to leave.
    layOutAt(0);
    std::vector<double> rest;
    for (std::size_t i = 0; i < 6; ++i) {
        rest.push_back(answerX(i));
    }
    layOutAt(0.3);
    EXPECT_LT(answerX(0) - rest[0], answerX(5) - rest[5]);
    EXPECT_GT(answerX(5) - rest[5], 0);
    layOutAt(-0.3);
    EXPECT_LT(rest[0] - answerX(0), rest[5] - answerX(5));
    EXPECT_GT(rest[5] - answerX(5), 0);
    EXPECT_NEAR(promptCentre(), W / 2, 0.5);
}

TEST_F(FieldLayoutTest, PiecesShowAtTheirFirstLayoutAndTheEntrySlideEndsWithThemInPlace) {
    startField(6);
    // Created hidden: nothing shows before the render notification lays them out.
    EXPECT_EQ(field->topPiece()->visibility(), 0);
    EXPECT_EQ(field->bottomPiece(0)->visibility(), 0);
    host->advance(HeadlessHost::FRAME_MS);
    EXPECT_EQ(field->topPiece()->visibility(), 1);
    EXPECT_GT(field->piecesExitState(), 0);
    host->advance(900);
    EXPECT_EQ(field->piecesExitState(), 0);
    EXPECT_NEAR(promptCentre(), W / 2, 0.5);
    EXPECT_NEAR(rowCentre(), W / 2, 0.5);
}

// Sliding out, a piece is hidden (and lets go of its pixels) once it has left the screen, never
// while any of it still shows; at the end of the slide all are.
TEST_F(FieldLayoutTest, PiecesSlidingOutAreHiddenOnceTheyHaveLeftTheScreen) {
    startField(6);
    std::vector<std::shared_ptr<GamePiece>> pieces{field->topPiece()};
    for (std::size_t i = 0; i < 6; ++i) {
        pieces.push_back(field->bottomPiece(i));
    }
    int seenBoth = 0;
    for (const double e : {0.0, -0.3, -0.5, -0.7, -0.9, -1.0}) {
        SCOPED_TRACE(e);
        layOutAt(e);
        host->frame();
        int hidden = 0;
        for (const auto& piece : pieces) {
            const double right = piece->localToGlobal(QPointF(piece->width(), 0)).x();
            if (!piece->visible()) {
                ++hidden;
                EXPECT_LE(right, 0);
                EXPECT_EQ(Renderer::layerBytes(*piece), 0);
            } else {
                EXPECT_GT(right, -8) << "shown well after it has left";
            }
        }
        EXPECT_EQ(hidden == 7, e == -1.0);
        seenBoth += hidden > 0 && hidden < 7 ? 1 : 0;
    }
    EXPECT_GT(seenBoth, 0);
}

TEST_F(FieldLayoutTest, DisposingMidSlideLeavesNothingThatCallsIntoTheField) {
    startField(6);
    host->advance(300);
    std::weak_ptr<GamePiece> piece = field->bottomPiece(0);
    field->requestRedrawPieces();
    field->dispose();
    EXPECT_EQ(field->numBottomPieces(), 0u);
    EXPECT_EQ(field->answersContainer()->numChildren(), 0);
    EXPECT_TRUE(piece.expired());
    field->removeFromParent();
    field.reset();
    // The slide's tween and the queued layout went with the field.
    host->advance(1000);
}

} // namespace
} // namespace tessaru
