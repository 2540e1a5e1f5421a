/*
 * Checks how the next prompt and its wrong answers are chosen, by calling the selection functions
 * directly on small hand-made character lists, with no engine running. Most tests are tables: each
 * row builds a list, gives the characters a history in the fixture's profile, and states the
 * result as indices into that list or as romanizations. Candidate lists are compared exactly,
 * order included, while the random choosers are called many times and the set of results is
 * compared. The profile gathers answers, so the table tests that use it start each row with a new
 * one.
 */
#include "EngineFixtures.h"

#include "game/engine/CharacterSelection.h"

#include <map>
#include <set>

namespace tessaru::testing {
namespace {

// Eligible characters built from (level, right answers) pairs; 7 right answers master a character.
struct Graded {
    // Levels may have gaps and need not rise along the list.
    int32_t level;
    int rights;
};

class SelectionTest : public EngineTest {
protected:
    // Characters get their text and romanization from their index, so index 3 is U+4E03 with "r3"
    // and no two in a list share an answer. The answers go into the fixture's profile on top of
    // what it already holds.
    CharacterList build(const std::vector<Graded>& graded) {
        CharacterList eligible;
        for (std::size_t i = 0; i < graded.size(); ++i) {
            const int n = static_cast<int>(i);
            eligible.push_back(
                makeCharacter({QString(QChar(0x4e00 + n)), QStringLiteral("r%1").arg(n), graded[i].level}));
            answer(profile, *eligible.back(), graded[i].rights);
        }
        return eligible;
    }
    // A character that is not in the list gets the list's size as its index, so it shows up as a
    // mismatch in the comparison.
    [[nodiscard]] static std::vector<int> indicesOf(const CharacterList& chosen, const CharacterList& eligible) {
        std::vector<int> indices;
        for (const CharacterPtr& c : chosen) {
            indices.push_back(static_cast<int>(std::find(eligible.cbegin(), eligible.cend(), c) - eligible.cbegin()));
        }
        return indices;
    }
    // The upper end is left out: range(0, 8) is 0 to 7.
    static std::vector<int> range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) {
            r.push_back(i);
        }
        return r;
    }
    // The first list is taken by value and extended, so the caller's own copy stays as it was.
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Without a third argument the characters have no answers and count as new.
    static std::vector<Graded> repeat(int32_t level, int count, int rights = 0) {
        return std::vector<Graded>(static_cast<std::size_t>(count), Graded{level, rights});
    }
    static std::vector<Graded> concat(std::initializer_list<std::vector<Graded>> parts) {
        std::vector<Graded> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    LearningProfile profile;
};

TEST_F(SelectionTest, LearningCandidatesFollowLevelsTheActiveLimitAndThePreviousCharacter) {
    const QString notEnough =
        QStringLiteral("Error! There are not enough higher level characters to use when sorting!");
    struct Case {
        const char* name;
        std::vector<Graded> chars;
        // An index into chars, or -1 for no previous character.
        int previous;
        std::vector<int> expected;
        bool logsNotEnough;
    };
    // Levels are used from the lowest unmastered one upwards until 8 characters are found. In the
    // row with levels out of order, indices 3 and 4 (level 2) come first, then 5 to 8 (level 3),
    // which makes 6, and 0 and 1 (level 4) fill the last two places. With 3 as the previous
    // character of 12, the result is 0 to 2 and 4 to 8: the gap is filled by the next in line. The
    // error line is expected wherever fewer than 8 are found, also when there are none.
    const std::vector<Case> cases = {
        {"12 at the lowest level: the first 8", repeat(1, 12), -1, range(0, 8), false},
        {"3 at level 1, 10 at level 3: the 3 and the first 5 of level 3", concat({repeat(1, 3), repeat(3, 10)}), -1,
         range(0, 8), false},
        {"mastered characters leave and the next in line come in", concat({repeat(1, 2, 7), repeat(1, 10)}), -1,
         range(2, 10), false},
        {"a mastered lower level does not hold the level", concat({repeat(1, 3, 7), repeat(2, 4), repeat(3, 2)}), -1,
         range(3, 9), true},
        {"partly answered characters still count as low grade", concat({repeat(1, 2, 6), repeat(2, 8)}), -1,
         range(0, 8), false},
        {"the previous character is left out of the first 8", repeat(1, 12), 3, join(range(0, 3), range(4, 9)), false},
        {"the previous character still fixes the lowest level", concat({repeat(1, 1), repeat(2, 3), repeat(3, 10)}), 0,
         range(1, 9), false},
        {"the top-up stops after the first level that fills it", concat({repeat(1, 2), repeat(2, 6), repeat(3, 4)}), -1,
         range(0, 8), false},
        {"too few characters: all of them, and the error line", concat({repeat(1, 2), repeat(2, 3)}), -1, range(0, 5),
         true},
        {"sparse and huge level numbers", concat({repeat(1, 1), repeat(5, 3), repeat(2000000000, 10)}), -1, range(0, 8),
         false},
        {"levels need not come in order in the list", concat({repeat(4, 3), repeat(2, 2), repeat(3, 4)}), -1,
         join(join(range(3, 5), range(5, 9)), range(0, 2)), false},
        {"everything mastered: none", repeat(1, 4, 7), -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers from the row before would otherwise still be in the profile, and its log line
        // could be taken for one of this row.
        profile = LearningProfile();
        log->clear();
        const CharacterList eligible = build(c.chars);
        // A plain pointer into the list, which has to outlive the call below.
        const ScriptCharacter* previous =
            c.previous >= 0 ? eligible[static_cast<std::size_t>(c.previous)].get() : nullptr;
        const CharacterList candidates = CharacterSelection::learningCandidates(eligible, profile, previous);
        EXPECT_EQ(indicesOf(candidates, eligible), c.expected);
        EXPECT_EQ(logged(notEnough), c.logsNotEnough);
    }
}

// Index 0 is the previous character, so the eight active ones are 1 to 8, and 9 to 11 must not
// turn up.
TEST_F(SelectionTest, LearningChoiceDrawsEveryActiveCandidateAndNothingElse) {
    const CharacterList eligible = build(repeat(1, 12));
    std::map<const ScriptCharacter*, int> drawn;
    // With even draws each of the eight comes up about 50 times in 400, so one that is missing
    // points to the choice and not to chance.
    for (int i = 0; i < 400; ++i) {
        ++drawn[CharacterSelection::nextLearning(eligible, profile, eligible[0].get()).get()];
    }
    std::set<const ScriptCharacter*> expected;
    for (int i = 1; i <= 8; ++i) {
        expected.insert(eligible[static_cast<std::size_t>(i)].get());
    }
    std::set<const ScriptCharacter*> seen;
    for (const auto& [c, n] : drawn) {
        seen.insert(c);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(SelectionTest, LearningChoiceFallsBackToTheWeakestWhenNoCandidateIsLeft) {
    // Everything mastered but the previous character: the complete-mode choice, which skips it.
    CharacterList eligible = build({{1, 3}, {1, 7}, {2, 7}});
    for (int i = 0; i < 20; ++i) {
        // Index 0 is the only unmastered character but was just shown, so there is no learning
        // candidate and the answer must be index 1 or 2.
        const CharacterPtr next = CharacterSelection::nextLearning(eligible, profile, eligible[0].get());
        ASSERT_TRUE(next);
        EXPECT_NE(next, eligible[0]);
    }
    // With nothing eligible the result is null, not an error.
    EXPECT_EQ(CharacterSelection::nextLearning({}, profile, nullptr), nullptr);

    // The previous character is the only one eligible, mastered or not: it is the prompt again.
    for (const int rights : {0, 7}) {
        eligible = build({{1, rights}});
        // Leaving out the previous character would empty the list, so both choosers have to give
        // it back instead of null.
        EXPECT_EQ(CharacterSelection::nextLearning(eligible, profile, eligible[0].get()), eligible[0]);
        EXPECT_EQ(CharacterSelection::nextComplete(eligible, profile, eligible[0].get()), eligible[0]);
    }
}

TEST_F(SelectionTest, CompleteCandidatesAreOrderedByGradeThenTimeUnplayedThenEligibleOrder) {
    struct Answered {
        int rights;
        int wrongs;
        // Fractions are possible; the value is turned into milliseconds and taken off kNow.
        double daysAgo; // when the answers were given
    };
    struct Case {
        const char* name;
        std::vector<Answered> chars;
        int previous;
        std::vector<int> expected;
    };
    // The keys apply in turn. In the second row the grades are equal, so the characters last
    // played 3, 2 and 1 days ago come out as 1, 2, 0. In the third, the three without answers
    // share the lowest grade and keep their list order, and the mastered one comes last. In the
    // fourth, 6 right and 1 wrong rank below 7 right, though both have seven answers.
    const std::vector<Case> cases = {
        {"grade ascending", {{7, 0, 0}, {3, 0, 0}, {5, 0, 0}, {0, 0, 0}}, -1, {3, 1, 2, 0}},
        {"equal grades: longest unplayed first", {{7, 0, 1}, {7, 0, 3}, {7, 0, 2}}, -1, {1, 2, 0}},
        {"equal in both: eligible order", {{0, 0, 0}, {7, 0, 2}, {0, 0, 0}, {0, 0, 0}}, -1, {0, 2, 3, 1}},
        {"wrong answers lower the grade", {{7, 0, 0}, {6, 1, 0}, {7, 0, 0}}, -1, {1, 0, 2}},
        {"the previous character is left out", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, {1, 2}},
        {"only the previous character: it is the list", {{7, 0, 0}}, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile = LearningProfile();
        CharacterList eligible;
        for (std::size_t i = 0; i < c.chars.size(); ++i) {
            const int n = static_cast<int>(i);
            eligible.push_back(makeCharacter({QString(QChar(0x4e00 + n)), QStringLiteral("r%1").arg(n), 1}));
        }
        for (std::size_t i = 0; i < c.chars.size(); ++i) {
            // The clock is moved back before the answers are given, so that they carry the time of
            // that day.
            Clock::setWallMs(kNow - c.chars[i].daysAgo * 86400000.0);
            answer(profile, *eligible[i], c.chars[i].rights, c.chars[i].wrongs);
        }
        // Back to the present before the candidates are asked for, as the time unplayed is
        // measured up to now.
        Clock::setWallMs(kNow);
        const ScriptCharacter* previous =
            c.previous >= 0 ? eligible[static_cast<std::size_t>(c.previous)].get() : nullptr;
        EXPECT_EQ(indicesOf(CharacterSelection::completeCandidates(eligible, profile, previous), eligible), c.expected);
    }
}

TEST_F(SelectionTest, CompleteChoiceDrawsOnlyTheFiveWeakest) {
    // 12 characters: the 5 weakest are 7..11 (fewer right answers), the others are mastered.
    std::vector<Graded> graded = concat({repeat(1, 7, 7), {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}});
    // The characters with 0 to 4 right answers stand at the end of the list, so taking simply the
    // first five would fail.
    const CharacterList eligible = build(graded);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // The single result is wrapped in a list to reuse indicesOf(). A null result would give
        // index 12 and break the comparison below.
        seen.insert(indicesOf({CharacterSelection::nextComplete(eligible, profile, nullptr)}, eligible)[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(CharacterSelection::nextComplete({}, profile, nullptr), nullptr);
}

TEST_F(SelectionTest, DistractorsShareTheAlphabetAndSystemAndNeverARomanization) {
    // The same kana can have one entry for each spelling, シ as "shi" or as "si", and these lists
    // say in which systems an entry is valid.
    const QStringList hepburn{QStringLiteral("hepburn")};
    const QStringList others{QStringLiteral("nihon-shiki"), QStringLiteral("kunrei-shiki")};
    const QString hira = QStringLiteral("hiragana");
    struct Case {
        const char* name;
        std::vector<CharSpec> chars; // the first is the prompt
        QString system;
        std::size_t size;             // distractors in every draw
        std::set<QString> allowed;    // romanizations that may appear
        std::set<QString> required{}; // romanizations that appear in every draw
    };
    // Candidates come from the prompt's level first and then from the rest in list order, until
    // five are found; only after that are shared romanizations reduced to one. The last row shows
    // the order of these steps: the prompt "a" has i, u and e at its level, the two "zu" fill
    // places four and five, and dropping one leaves 4. The "ze" behind them is not fetched to
    // replace it. In the second row "ki" and the first four of level 1 make five, so "o" is never
    // used.
    const std::vector<Case> cases = {
        {"same level first",
         {{"カ", "ka", 3},
          {"キ", "ki", 3},
          {"ク", "ku", 3},
          {"ケ", "ke", 3},
          {"コ", "ko", 3},
          {"サ", "sa", 3},
          {"ア", "a", 1},
          {"イ", "i", 1}},
         "hepburn",
         5,
         {"ki", "ku", "ke", "ko", "sa"},
         {"ki", "ku", "ke", "ko", "sa"}},
        {"topped up from other levels in eligible order",
         {{"カ", "ka", 3},
          {"キ", "ki", 3},
          {"ア", "a", 1},
          {"イ", "i", 1},
          {"ウ", "u", 1},
          {"エ", "e", 1},
          {"オ", "o", 1}},
         "hepburn",
         5,
         {"ki", "a", "i", "u", "e"},
         {"ki", "a", "i", "u", "e"}},
        {"only the prompt's alphabet",
         {{"ア", "a", 1}, {"あ", "a", 1, hira}, {"い", "i", 1, hira}, {"イ", "i", 1}, {"ウ", "u", 1}},
         "hepburn",
         2,
         {"i", "u"},
         {"i", "u"}},
        {"only entries valid for the system",
         {{"ス", "su", 3}, {"シ", "shi", 3, "katakana", hepburn}, {"シ", "si", 3, "katakana", others}, {"サ", "sa", 3}},
         "kunrei-shiki",
         2,
         {"si", "sa"},
         {"si", "sa"}},
        {"nothing with the prompt's romanization",
         {{"ジ", "ji", 4}, {"ヂ", "ji", 4}, {"ザ", "za", 4}, {"ズ", "zu", 4}},
         "hepburn",
         2,
         {"za", "zu"},
         {"za", "zu"}},
        {"romanization twins: one of them",
         {{"ザ", "za", 4},
          {"ズ", "zu", 4},
          {"ヅ", "zu", 4},
          {"ゼ", "ze", 4},
          {"ゾ", "zo", 4},
          {"ダ", "da", 4},
          {"デ", "de", 4}},
         "hepburn",
         5,
         {"zu", "ze", "zo", "da", "de"},
         {"zu"}},
        {"too few characters: fewer distractors",
         {{"ア", "a", 1}, {"イ", "i", 1}, {"ウ", "u", 1}},
         "hepburn",
         2,
         {"i", "u"},
         {"i", "u"}},
        {"the top-up stops at the count before twins are dropped",
         {{"ア", "a", 1},
          {"イ", "i", 1},
          {"ウ", "u", 1},
          {"エ", "e", 1},
          {"ズ", "zu", 4},
          {"ヅ", "zu", 4},
          {"ゼ", "ze", 4}},
         "hepburn",
         4,
         {"i", "u", "e", "zu"},
         {"i", "u", "e", "zu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterList eligible;
        for (const CharSpec& spec : c.chars) {
            eligible.push_back(makeCharacter(spec));
        }
        std::set<QString> seen;
        // The draw is repeated because the twin that is kept, or the order, may differ, while
        // size, uniqueness and the required answers must hold each time.
        for (int draw = 0; draw < 60; ++draw) {
            const CharacterList result = CharacterSelection::similar(eligible, *eligible[0], c.system, 5);
            // The size is exact: both a missing distractor and one too many fail.
            ASSERT_EQ(result.size(), c.size);
            std::set<QString> romans;
            for (const CharacterPtr& d : result) {
                EXPECT_TRUE(c.allowed.count(d->roman)) << d->roman.toStdString();
                EXPECT_NE(d, eligible[0]);
                romans.insert(d->roman);
                seen.insert(d->roman);
            }
            EXPECT_EQ(romans.size(), result.size()) << "two answers share a romanization";
            for (const QString& roman : c.required) {
                EXPECT_TRUE(romans.count(roman)) << roman.toStdString();
            }
        }
        // Over all draws together each allowed romanization must have appeared, so a row cannot
        // list one that is never chosen.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(SelectionTest, DistractorCountIsHonoured) {
    const CharacterList eligible = build(repeat(1, 9));
    // Eight others share the prompt's level, more than asked for, so the count is what limits the
    // result.
    EXPECT_EQ(CharacterSelection::similar(eligible, *eligible[0], "hepburn", 3).size(), 3u);
    EXPECT_TRUE(CharacterSelection::similar(eligible, *eligible[0], "hepburn", 0).empty());
    // The prompt is never its own distractor, so a list holding nothing else gives an empty
    // result.
    EXPECT_TRUE(CharacterSelection::similar({eligible[0]}, *eligible[0], "hepburn", 5).empty());
}

} // namespace
} // namespace tessaru::testing
