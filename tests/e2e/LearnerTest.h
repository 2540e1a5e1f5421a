#pragma once

// The whole application on the headless host, driven as a learner drives it: taps on what is on
// screen, long presses, swipes, typed text, the back key and the application sent to the
// background, with waits by frames until what the learner waits for is there.

#include "../app/AppTestSupport.h"

#include "game/GameField.h"
#include "game/GamePage.h"
#include "game/GamePiece.h"
#include "pages/AbstractInfoPage.h"
#include "pages/MenuViewer.h"
#include "pages/OverlayButtonBox.h"
#include "pages/PageFooter.h"
#include "screens/MainPage.h"
#include "ui/FormButton.h"
#include "ui/ScrollView.h"
#include "ui/TextSprite.h"

#include <QTextLayout>

#include <functional>
#include <iomanip>

namespace tessaru::testing_app {

class LearnerTest : public AppTest {
protected:
    // Taps the middle of a node's part on screen; a node below the bottom edge of its scroll view (or
    // of the stage) is first scrolled up to by the mouse wheel over it.
    void tapOn(const DisplayObject& node) {
        double bottom = host.stage().stageHeight();
        for (const DisplayObject* above = node.parent(); above != nullptr; above = above->parent()) {
            if (const auto* view = dynamic_cast<const ScrollView*>(above)) {
                bottom = std::min(bottom, view->localToGlobal(QPointF(0, view->height())).y());
                break;
            }
        }
        QPointF p = node.getBounds(&host.stage()).center();
        for (int turn = 0; turn < 40 && p.y() > bottom - 4; ++turn) {
            host.wheel(host.stage().stageWidth() / 2.0, host.stage().stageHeight() / 2.0, -3);
            advance(100);
            p = node.getBounds(&host.stage()).center();
        }
        host.tap(p.x(), p.y());
    }
    void longPress(const DisplayObject& node) {
        const QPointF p = node.getBounds(&host.stage()).center();
        host.press(p.x(), p.y());
        advance(800);
        host.release(p.x(), p.y());
    }
    void swipe(const DisplayObject& node) {
        const QPointF p = node.getBounds(&host.stage()).center();
        host.drag(p, p + QPointF(80, 0), 8, 120);
    }
    // Runs frames (delivering events) until `condition` holds, at most `ms` of the clock.
    bool advanceUntil(const std::function<bool()>& condition, double ms = 5000) {
        for (double t = 0; t < ms && !condition(); t += HeadlessHost::FRAME_MS)
            advance(HeadlessHost::FRAME_MS);
        return condition();
    }
    // The viewer holds these pages and rests on the top one.
    [[nodiscard]] bool showing(const QStringList& pages) const {
        return pageNames() == pages && !viewer().isMoving() &&
               viewer().position() == static_cast<double>(pages.size() - 1);
    }
    // Waits until the viewer rests on these pages; the trace names what it holds instead.
    [[nodiscard]] ::testing::AssertionResult arrivesAt(const QStringList& pages) {
        if (advanceUntil([&] { return showing(pages); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "showing " << pageNames().join(' ').toStdString() << " at " << std::setprecision(17)
               << viewer().position() << (viewer().isMoving() ? ", moving" : "");
    }
    template <class T = AbstractInfoPage> [[nodiscard]] std::shared_ptr<T> top() const {
        return viewer().pages().empty() ? nullptr : std::dynamic_pointer_cast<T>(viewer().pages().back());
    }
    // Taps "Next" once it is fully enabled (it fades in after a choice).
    void tapNext() {
        const auto next = top()->footer()->buttonRight();
        EXPECT_TRUE(advanceUntil([&] { return next->enabled() == 1.0; }, 2000)) << "Next stays disabled";
        tapOn(*next);
    }
    void tapFooterBack() { tapOn(*top()->footer()->buttonLeft()); }

    // Presses a button of the menu or dialog on screen once it is fully shown.
    void answer(PageViewerOverlay& layer, int button) {
        ASSERT_TRUE(advanceUntil([&] { return layer.isVisible() && layer.visibility() == 1.0; }));
        const auto box = std::dynamic_pointer_cast<OverlayButtonBox>(layer.currentElement());
        ASSERT_NE(box, nullptr);
        ASSERT_LT(static_cast<std::size_t>(button), box->buttons().size());
        tapOn(*box->buttons().at(button));
        ASSERT_TRUE(advanceUntil([&] { return !layer.isVisible(); }));
    }

    [[nodiscard]] GamePage* gamePage() const { return dynamic_cast<GamePage*>(viewer().pages().back().get()); }
    [[nodiscard]] RoundEngine& engine() const { return gamePage()->field()->engine(); }
    // The round's pieces are in and the right one takes a tap.
    [[nodiscard]] bool roundReady() const {
        const GamePage* page = gamePage();
        if (!page || viewer().isMoving() || !engine().isRoundStarted() || engine().piecesExitState() != 0)
            return false;
        const PieceModel* right = engine().rightPiece();
        return right && right->takesInput();
    }
    void pickRight() {
        auto* piece = dynamic_cast<GamePiece*>(engine().rightPiece());
        ASSERT_NE(piece, nullptr);
        tapOn(*piece);
    }

    [[nodiscard]] std::shared_ptr<MainPage> menu() const {
        return std::dynamic_pointer_cast<MainPage>(viewer().pages().front());
    }

    // The text a text node shows, its lines joined.
    static QString shownText(const TextSprite& text) {
        QString shown;
        for (const auto& line : text.lines()) {
            const QTextLine layoutLine = line->line();
            shown += line->layout()->text().mid(layoutLine.textStart(), layoutLine.textLength());
        }
        return shown;
    }
    // The text without the bidirectional isolates and marks a layout may be given around names.
    static QString withoutDirectionMarks(QString text) {
        for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069', u'\u200E', u'\u200F'})
            text.remove(QChar(mark));
        return text;
    }
    // Reads the store's file as another process would, after the background writes.
    static QList<LearningProfile> storedOnDisk() {
        if (GameState::profileManager)
            GameState::profileManager->waitForPendingWrites();
        ProfileManager fresh;
        QList<LearningProfile> profiles;
        for (int i = 0; i < fresh.numProfiles(); ++i)
            profiles << *fresh.getProfileAt(i);
        return profiles;
    }
};

} // namespace tessaru::testing_app
