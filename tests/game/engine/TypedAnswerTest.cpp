/*
 * Exercises answers typed as romanization, first against the matcher alone and then through a
 * running round. The matcher test hands script entries and text straight to TypedAnswer, while the
 * others build a profile, start an engine on it and read the outcome from the engine and, where it
 * matters, from the profile, its stored copy or the presentation. They share GameState::script,
 * which is filled before a test body runs. Profile fields are set before the engine is created and
 * started, and text is typed only after that.
 */
#include "RoundFixture.h"

#include "game/engine/TypedAnswer.h"
#include "model/TipTypes.h"

namespace tessaru::testing {

namespace {

// A script with entries whose romanization differs between systems, as the real one has them.
std::vector<CharSpec> systemsScript() {
    // Each list names the systems in which a spelling is the standard one. The entry for ア passes
    // no list, yet a lookup under hepburn still has to find it.
    const QStringList hepburn{QStringLiteral("hepburn")};
    const QStringList nihon{QStringLiteral("nihon-shiki")};
    const QStringList kunrei{QStringLiteral("kunrei-shiki")};
    const QStringList nihonKunrei{QStringLiteral("nihon-shiki"), QStringLiteral("kunrei-shiki")};
    const QStringList hepburnKunrei{QStringLiteral("hepburn"), QStringLiteral("kunrei-shiki")};
    // ヂ has three spellings, one for each system, and shares ji and zi with ジ. Only di tells the
    // two apart, which is why typing di for ジ serves as a refused case below.
    return {
        {QStringLiteral("ア"), QStringLiteral("a")},
        {QStringLiteral("シ"), QStringLiteral("shi"), 1, QStringLiteral("katakana"), hepburn},
        {QStringLiteral("シ"), QStringLiteral("si"), 1, QStringLiteral("katakana"), nihonKunrei},
        {QStringLiteral("ヂ"), QStringLiteral("ji"), 1, QStringLiteral("katakana"), hepburn},
        {QStringLiteral("ヂ"), QStringLiteral("di"), 1, QStringLiteral("katakana"), nihon},
        {QStringLiteral("ヂ"), QStringLiteral("zi"), 1, QStringLiteral("katakana"), kunrei},
        {QStringLiteral("ヲ"), QStringLiteral("o"), 1, QStringLiteral("katakana"), hepburnKunrei},
        {QStringLiteral("ヲ"), QStringLiteral("wo"), 1, QStringLiteral("katakana"), nihon},
        {QStringLiteral("ジ"), QStringLiteral("ji"), 1, QStringLiteral("katakana"), hepburn},
        {QStringLiteral("ジ"), QStringLiteral("zi"), 1, QStringLiteral("katakana"), nihonKunrei},
    };
}

} // namespace

// Puts the mixed-system script in place for each test and finds entries in it by symbol and
// system.
class TypedAnswerTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // Comes after the base set-up so that this script is the one in force when the test body
        // starts; entry() searches whatever GameState::script holds.
        useScript(systemsScript());
    }
    // Several entries share a symbol, so the system decides which one is returned: ヂ with
    // kunrei-shiki gives the zi entry. The first match wins, and the reference points into the
    // shared script, so it must not be kept once the script is replaced. A mistyped table row
    // throws here instead of handing back a null.
    [[nodiscard]] static const ScriptCharacter& entry(const QString& symbol, const QString& system) {
        for (const CharacterPtr& c : GameState::script->characters) {
            if (c->symbol == symbol && c->appliesToSystem(system)) {
                return *c;
            }
        }
        throw std::logic_error("no such entry");
    }
};

TEST_F(TypedAnswerTest, EverySystemsSpellingIsAcceptedAndNothingElse) {
    struct Case {
        const char* symbol;
        // Selects the entry being asked, not the spelling that is allowed. The row for シ with
        // hepburn and si asks the shi entry and still expects si to be accepted.
        const char* profileSystem;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"シ", "hepburn", "shi", true},
        {"シ", "hepburn", "si", true},
        {"シ", "kunrei-shiki", "shi", true},
        {"シ", "nihon-shiki", "si", true},
        {"ヂ", "hepburn", "di", true},
        {"ヂ", "kunrei-shiki", "ji", true},
        {"ヂ", "nihon-shiki", "zi", true},
        {"ヲ", "hepburn", "wo", true},
        {"ヲ", "nihon-shiki", "o", true},
        {"ア", "hepburn", "a", true},
        // Case, surrounding blanks and full-width letters do not matter.
        {"シ", "hepburn", "  SHI\t", true},
        {"シ", "hepburn", "Si", true},
        {"シ", "hepburn", "ｓｈｉ", true},
        // Refused: another character's sound, a part or more of the sound, blanks inside, nothing.
        {"シ", "hepburn", "ji", false},
        {"ジ", "hepburn", "shi", false},
        {"ジ", "hepburn", "di", false},
        {"シ", "hepburn", "sh", false},
        {"シ", "hepburn", "shii", false},
        {"シ", "hepburn", "s hi", false},
        {"ア", "hepburn", "", false},
        {"ア", "hepburn", "   ", false},
        {"ア", "hepburn", "ア", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " / " + c.profileSystem + " / \"" + c.typed + "\"");
        // Symbols and typed text contain kana and full-width letters and need UTF-8 decoding; the
        // system ids are plain ASCII, for which Latin-1 is enough.
        const ScriptCharacter& character = entry(QString::fromUtf8(c.symbol), QString::fromLatin1(c.profileSystem));
        EXPECT_EQ(TypedAnswer::accepts(*GameState::script, character, QString::fromUtf8(c.typed)), c.accepted);
    }
    // The profile's own spelling comes first.
    EXPECT_EQ(TypedAnswer::spellings(*GameState::script, entry(QStringLiteral("ヂ"), QStringLiteral("nihon-shiki"))),
              (QStringList{"di", "ji", "zi"}));
}

TEST_F(TypedAnswerTest, ATypedAnswerIsGradedLikeAPick) {
    struct Case {
        const char* name;
        // Number of wrong answers before the right one. The expected counts, events and recorded
        // answer below are all derived from it.
        int wrongTries;
    };
    for (const Case& c : {Case{"right at once", 0}, Case{"wrong twice, then right", 2}}) {
        SCOPED_TRACE(c.name);
        // The character asked starts with 5 recorded plays, so one more recorded answer makes 6
        // whatever the number of tries.
        auto profile = freshProfile(5, QString(LearningProfile::METHOD_TYPE));
        // The event records belong to the fixture and outlast a pass of the loop. Without clearing
        // them, the second case would also count the events of the first.
        events.clear();
        eventLog.clear();
        RoundEngine& e = newEngine();
        // Counting is switched on before start() so that events raised while the round starts are
        // not missed.
        countEvents(e);
        e.start();
        ASSERT_TRUE(e.answersByTyping());
        ASSERT_TRUE(e.topPiece());
        // The prompt shows the kana, and there is nothing to pick.
        EXPECT_TRUE(e.isReading());
        EXPECT_TRUE(e.bottomPieces().empty());
        EXPECT_EQ(e.rightPiece(), nullptr);
        // Kept for comparison, since currentCharacter() moves on to another character once the
        // next round begins.
        const CharacterPtr prompt = e.currentCharacter();

        // Blanks are no answer at all.
        EXPECT_EQ(e.answerTyped(QStringLiteral("  ")), RoundEngine::TypedResult::Ignored);
        for (int i = 0; i < c.wrongTries; ++i) {
            // A wrong answer neither ends the round nor changes the question, so the learner can
            // go on trying with the same prompt.
            EXPECT_EQ(e.answerTyped(QStringLiteral("xyz")), RoundEngine::TypedResult::Wrong);
            EXPECT_TRUE(e.isRoundStarted());
            EXPECT_EQ(e.currentCharacter(), prompt);
        }
        // Upper case and a trailing blank go through the engine here, which shows that a round is
        // as lenient as the matcher tested above.
        EXPECT_EQ(e.answerTyped(prompt->roman.toUpper() + u' '), RoundEngine::TypedResult::Right);
        EXPECT_EQ(e.topPiece()->rightness(), 1.0);
        // The round is over: a late Enter changes nothing.
        EXPECT_EQ(e.answerTyped(prompt->roman), RoundEngine::TypedResult::Ignored);

        // With two wrong tries these are 2 wrong, 1 right and 2 + 1 = 3 grade events. The blank
        // answer and the late one therefore count nowhere.
        EXPECT_EQ(profile->statistics.pickWrong, c.wrongTries);
        EXPECT_EQ(profile->statistics.pickRight, 1);
        EXPECT_EQ(eventCount(RoundEngine::EVENT_GRADE_CHANGED), c.wrongTries + 1);
        // Only the first answer goes into the record, saved at once.
        EXPECT_EQ(profile->getCharacterTimesPlayed(prompt->id()), 6);
        const auto record =
            std::find_if(profile->proficiencies.cbegin(), profile->proficiencies.cend(),
                         [&](const CharacterProficiency& p) { return p.characterId() == prompt->id(); });
        ASSERT_NE(record, profile->proficiencies.cend());
        // With two wrong tries the recorded answer is false although the round ended right, and
        // the play count went from 5 to 6, not to 8.
        EXPECT_EQ(record->answers().last(), c.wrongTries == 0);
        EXPECT_EQ(storedProfile()->getCharacterTimesPlayed(prompt->id()), 6);

        // Lets time run until the next round has begun. The finished round reports a single value,
        // its number of wrong tries, and the new prompt has to be a different character.
        play(1000);
        EXPECT_EQ(valuesOf(roundCorrectId()), std::vector<double>{static_cast<double>(c.wrongTries)});
        EXPECT_TRUE(e.isRoundStarted());
        EXPECT_NE(e.currentCharacter(), prompt);
    }
}

TEST_F(TypedAnswerTest, TypedAnswersWaitForAnOpenTipAndSkipTheTipsAboutAnswerPieces) {
    // Zero plays makes the characters new to the learner, the condition under which a wrong pick
    // could bring up a tip.
    auto profile = freshProfile(0, QString(LearningProfile::METHOD_TYPE));
    profile->canShowTips = true;
    // These two tips are marked as read so that they do not open at the start. An empty list of
    // chains after play() then means that no other tip opened either.
    for (const QLatin1StringView tip : {TipTypes::GAME_INTRO, TipTypes::GAME_PIECE_FONT_STYLE})
        profile->markTipAsRead(tip);
    RoundEngine& e = newEngine();
    e.start();
    play(1000);
    EXPECT_TRUE(presentation->chains.empty());
    // A wrong answer of a new character opens no "wrong pick" tip.
    EXPECT_EQ(e.answerTyped(QStringLiteral("xyz")), RoundEngine::TypedResult::Wrong);
    EXPECT_FALSE(e.tipChainOpen());
    // A right one opens the right-answer tip on the prompt; answers wait until it closes.
    EXPECT_EQ(e.answerTyped(e.currentCharacter()->roman), RoundEngine::TypedResult::Right);
    ASSERT_TRUE(e.tipChainOpen());
    // The list holds one chain in total, which confirms once more that the wrong answer before it
    // opened none.
    EXPECT_EQ(presentation->chains, std::vector<QString>{QString(TipTypes::GAME_MATCH_RIGHT)});
    EXPECT_EQ(presentation->pointedAt, std::vector<PieceModel*>{e.topPiece().get()});
    EXPECT_EQ(e.answerTyped(QStringLiteral("a")), RoundEngine::TypedResult::Ignored);
    e.closeTipChain();
    EXPECT_FALSE(e.tipChainOpen());
}

TEST_F(TypedAnswerTest, ACharacterNewToTheLearnerIsShownWithItsSoundFirst) {
    struct Case {
        const char* name;
        QLatin1StringView method;
        int timesPlayed;
        bool completed;
        bool spaced;
        // Whether the characters have already been introduced through markCharacterTaught, which
        // is separate from having been answered: such a row still has timesPlayed at 0.
        bool taught;
        bool shownFirst;
    };
    // In the first two rows the play count decides: 0 shows the sound and 2 does not. A completed
    // profile skips the showing even at 0 plays. Under spaced review the taught mark decides
    // instead, and a method with picked answers never shows the sound first.
    const Case cases[] = {
        {"never answered", LearningProfile::METHOD_TYPE, 0, false, false, false, true},
        {"answered before", LearningProfile::METHOD_TYPE, 2, false, false, false, false},
        {"practice asks at once", LearningProfile::METHOD_TYPE, 0, true, false, false, false},
        {"spaced review teaches", LearningProfile::METHOD_TYPE, 0, false, true, false, true},
        {"spaced review asks what it taught", LearningProfile::METHOD_TYPE, 0, false, true, true, false},
        {"answers are picked", LearningProfile::METHOD_READ, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = freshProfile(c.timesPlayed, QString(c.method));
        profile->hasCompleted = c.completed;
        profile->spacedReview = c.spaced;
        if (c.taught) {
            // The engine chooses the prompt, so the whole script is marked as taught and the
            // outcome does not depend on which character comes up.
            for (const CharacterPtr& character : GameState::script->characters)
                profile->markCharacterTaught(character->id());
        }
        RoundEngine& e = newEngine();
        e.start();
        ASSERT_TRUE(e.isRoundStarted());
        EXPECT_EQ(e.typedAnswerShownFirst(), c.shownFirst);
    }
}

} // namespace tessaru::testing
