#pragma once

#include "GameScreensFixture.h"

#include "foundation/Random.h"
#include "game/GameField.h"
#include "game/GamePage.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/TipTypes.h"
#include "pages/Navigation.h"
#include "pages/TooltipBalloon.h"
#include "pages/TooltipViewer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace tessaru::testing_game {

// Records the moves the game page asks the application for.
class RecordingNavigation final : public Navigation {
public:
    QStringList calls;
    void startGame(const QString&) override { calls << "startGame"; }
    void finishGame() override { calls << "finishGame"; }
    void startGameAgain() override { calls << "startGameAgain"; }
    void startProfileSelector() override { calls << "startProfileSelector"; }
    void finishProfileSelector() override { calls << "finishProfileSelector"; }
    // Puts a page on top, as the application puts the settings page.
    void showSettings() override;
};

// Every in-game tip id.
inline QStringList allTips() {
    return {TipTypes::GAME_INTRO,
            TipTypes::GAME_MATCH_WRONG,
            TipTypes::GAME_MATCH_RIGHT,
            TipTypes::GAME_PIECES_MORE,
            TipTypes::GAME_PIECES_MORE_RIGHT,
            TipTypes::GAME_PIECES_HIDDEN,
            TipTypes::GAME_PIECE_FONT_STYLE,
            TipTypes::GAME_CHARACTER_PROFICIENCY,
            TipTypes::GAME_CHARACTER_NEW,
            TipTypes::GAME_SMALL_KANA};
}

// A page below the game page, as the main menu is.
class BasePage : public AbstractPage {};

inline void RecordingNavigation::showSettings() {
    calls << "showSettings";
    PageViewer::getInstance()->addPage(AbstractPage::make<BasePage>());
}

// The screens' fixture with a store in a temporary folder, a fixed random seed, a recording
// navigation, a small script of one alphabet (so that a round's answers are known) and helpers to
// play on the headless host by tapping.
class GameFieldTest : public GameScreensTest {
protected:
    GameFieldTest() {
        LocalStore::setDataDirectory(m_dataDir.path());
        GameState::profileManager = std::make_shared<ProfileManager>();
        Random::seed(7);
        Navigation::set(&navigation);
    }
    ~GameFieldTest() override {
        if (page) {
            page->dispose();
        }
        if (field) {
            field->dispose();
        }
        page.reset();
        field.reset();
        dropScreen();
        Navigation::set(nullptr);
        GameState::profileManager.reset();
        LocalStore::setDataDirectory(QString());
    }

    // `count` katakana of level 1 with distinct romanizations: a round has min(count, 6) answers.
    // `first` is the first symbol's code unit; the next ones follow two code units apart (ア, イ, ウ…
    // from the default; ァ, ィ, ゥ… small kana from 0x30A1).
    static void useSmallScript(int count, char16_t first = 0x30A2) {
        auto script = std::make_shared<ScriptInformation>();
        script->id = QStringLiteral("kana");
        script->systems = {{QStringLiteral("hepburn"), QStringLiteral("Revised Hepburn"), true, {}}};
        script->alphabets = {{QStringLiteral("katakana"), QStringLiteral("Katakana"), true}};
        script->groups = {{QStringLiteral("gojuon"), QStringLiteral("Gojuon"), true, {}}};
        static const char* const romans[] = {"a", "i", "u", "e", "o", "ka", "ki", "ku", "ke", "ko"};
        for (int i = 0; i < count; ++i) {
            script->characters.push_back(
                std::make_shared<const ScriptCharacter>(ScriptCharacter{QString(QChar(first + 2 * i)),
                                                                        QString::fromLatin1(romans[i % 10]),
                                                                        1,
                                                                        QStringLiteral("katakana"),
                                                                        {},
                                                                        {QStringLiteral("gojuon")}}));
        }
        GameState::script = script;
    }

    // A stored profile over the small script, made current; every character answered right
    // `timesPlayed` times; tips on or off, and all read but `unread`.
    std::shared_ptr<LearningProfile> storedProfile(int timesPlayed, bool canShowTips,
                                                   const QStringList& unread = allTips(),
                                                   const QString& method = QStringLiteral("read")) {
        auto profile = useProfile();
        GameState::profileManager->deleteProfile(profile->id);
        profile->alphabets = {QStringLiteral("katakana")};
        profile->includeGroups = {QStringLiteral("gojuon")};
        profile->method = method;
        profile->canShowTips = canShowTips;
        for (const auto& c : GameState::script->characters) {
            answer(*profile, c->id(), timesPlayed);
        }
        for (const QString& tip : allTips()) {
            if (!unread.contains(tip)) {
                profile->markTipAsRead(tip);
            }
        }
        GameState::profileManager->addProfile(*profile);
        return profile;
    }
    [[nodiscard]] static std::shared_ptr<LearningProfile> fromStore() {
        return GameState::profileManager->getProfile(GameState::currentProfile->id);
    }

    // The game page over `basePages` pages, arrived and with its first round started.
    void openGamePage(int basePages = 1) {
        for (int i = 0; i < basePages; ++i) {
            viewer->addPage(AbstractPage::make<BasePage>());
            const double shown = i;
            ASSERT_TRUE(advanceUntil([this, shown] { return viewer->position() == shown && !viewer->isMoving(); }));
        }
        page = AbstractPage::make<GamePage>();
        viewer->addPage(page);
        const double last = basePages;
        ASSERT_TRUE(advanceUntil([this, last] { return viewer->position() == last && !viewer->isMoving(); }));
        field = page->field();
    }
    // Runs frames until `condition` holds, at most two seconds' worth.
    bool advanceUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 120 && !condition(); ++i) {
            host->advance(HeadlessHost::FRAME_MS);
        }
        return condition();
    }
    // Lets the running round's entry slide end (and an entry tip open, if one is due).
    void finishEntry() {
        ASSERT_TRUE(advanceUntil([this] { return field->piecesExitState() == 0.0; }));
        host->advance(HeadlessHost::FRAME_MS);
    }

    [[nodiscard]] QPointF centreOf(const DisplayObject& node) const { return node.getRect(nullptr).center(); }
    void tap(const DisplayObject& node) {
        const QPointF p = centreOf(node);
        host->tap(p.x(), p.y());
    }
    [[nodiscard]] std::shared_ptr<GamePiece> rightPiece() const {
        for (std::size_t i = 0; i < field->numBottomPieces(); ++i) {
            if (field->bottomPiece(i)->character() == field->engine().currentCharacter()) {
                return field->bottomPiece(i);
            }
        }
        return nullptr;
    }
    // An answer that is not the right one and takes a tap.
    [[nodiscard]] std::shared_ptr<GamePiece> activeWrongPiece() const {
        for (std::size_t i = 0; i < field->numBottomPieces(); ++i) {
            auto piece = field->bottomPiece(i);
            if (piece->character() != field->engine().currentCharacter() && piece->takesInput()) {
                return piece;
            }
        }
        return nullptr;
    }

    [[nodiscard]] TooltipViewer& tooltips() const { return viewer->tooltipViewer(); }
    [[nodiscard]] std::shared_ptr<TooltipBalloon> balloon() const {
        return std::dynamic_pointer_cast<TooltipBalloon>(tooltips().currentElement());
    }
    // Waits until the tooltip layer is fully open with a balloon other than `previous`.
    bool waitForBalloon(const TooltipBalloon* previous = nullptr) {
        return advanceUntil([&] {
            const auto current = balloon();
            return tooltips().isVisible() && tooltips().visibility() == 1.0 && current && current.get() != previous &&
                   tooltips().elements().size() == 1 && current->alpha() == 1.0;
        });
    }
    void tapBalloonButton() { tap(*balloon()->button()); }
    // Waits until the tooltip layer has closed.
    bool waitForNoBalloon() {
        return advanceUntil([&] { return !tooltips().isVisible(); });
    }
    [[nodiscard]] static QString tutorial(const QString& key) {
        return StringList::getList().getString(QStringLiteral("pages/game/tutorial/") + key);
    }

    RecordingNavigation navigation;
    std::shared_ptr<GamePage> page;
    std::shared_ptr<GameField> field;

private:
    QTemporaryDir m_dataDir;
};

} // namespace tessaru::testing_game
