#pragma once

#include "EngineFixtures.h"

namespace tessaru::testing {

// One engine over a script of eight level-1 katakana (romanizations r0..r7) and a stored read
// profile, with a recording presentation.
class RoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useScript(levelOf(1, 8, 0));
    }
    void TearDown() override {
        engine.reset();
        EngineTest::TearDown();
    }

    // A fresh stored profile (replacing the previous one) whose characters have all been answered
    // right `timesPlayed` times.
    std::shared_ptr<LearningProfile> freshProfile(int timesPlayed = 0, const QString& method = QStringLiteral("read")) {
        if (GameState::currentProfile) {
            GameState::profileManager->deleteProfile(GameState::currentProfile->id);
        }
        auto profile = useProfile(method);
        for (const CharacterPtr& c : GameState::script->characters) {
            answer(*profile, *c, timesPlayed);
        }
        GameState::saveCurrentProfileData();
        return profile;
    }

    RoundEngine& newEngine() {
        engine.reset();
        presentation = std::make_unique<RecordingPresentation>();
        engine = std::make_unique<RoundEngine>(presentation.get());
        return *engine;
    }

    // How startEngine starts: listening for the engine's events, with the round timer running.
    struct Start {
        bool countingEvents{false};
        bool resumed{false};
    };
    // A new engine whose first round has started.
    RoundEngine& startEngine() { return startEngine(Start{}); }
    RoundEngine& startEngine(Start how) {
        RoundEngine& e = newEngine();
        if (how.countingEvents) {
            countEvents(e);
        }
        if (how.resumed) {
            e.resume();
        }
        e.start();
        return e;
    }

    [[nodiscard]] PieceModel& rightPiece() const { return *engine->rightPiece(); }
    // The answer pieces that take input and are not the right one.
    [[nodiscard]] std::vector<PieceModel*> activeWrongPieces() const {
        std::vector<PieceModel*> wrong;
        for (const auto& piece : engine->bottomPieces()) {
            if (piece->character() != engine->currentCharacter() && piece->takesInput()) {
                wrong.push_back(piece.get());
            }
        }
        return wrong;
    }
    [[nodiscard]] static int dimmedCount(const RoundEngine& e) {
        return static_cast<int>(std::count_if(e.bottomPieces().cbegin(), e.bottomPieces().cend(),
                                              [](const auto& piece) { return piece->dimmed() == 1.0; }));
    }
    // The profile as the store file on disk holds it now.
    [[nodiscard]] static std::shared_ptr<LearningProfile> storedProfile() {
        return ProfileManager().getProfile(GameState::currentProfile->id);
    }
    // Counts the engine's events by name.
    void countEvents(RoundEngine& e) {
        for (const QString& type : {RoundEngine::EVENT_ROUND_ENDED, RoundEngine::EVENT_ROUND_ENDING,
                                    RoundEngine::EVENT_GAME_FINISHED, RoundEngine::EVENT_GRADE_CHANGED}) {
            e.addEventListener(type, this, [this](const Event& event) { eventLog.push_back(event.type); });
        }
    }
    [[nodiscard]] int eventCount(const QString& type) const {
        return static_cast<int>(std::count(eventLog.cbegin(), eventLog.cend(), type));
    }

    std::unique_ptr<RecordingPresentation> presentation;
    std::unique_ptr<RoundEngine> engine;
    std::vector<QString> eventLog;
};

} // namespace tessaru::testing
