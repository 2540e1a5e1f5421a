// The kana chart: its tables follow the script and the profile's alphabets, and each cell takes the
// colour of the learner's state of its kana.

#include "game/engine/KanaChart.h"
#include "foundation/Clock.h"
#include "game/KanaTableSprite.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace tessaru {
namespace {

// Parses the script data from the source tree anew at each call. If the file can't be opened the
// test is marked failed but goes on with empty text, so callers assert the pointer before using
// it.
std::shared_ptr<ScriptInformation> script() {
    QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/script.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return ScriptInformation::fromXMLText(file.readAll());
}

TEST(KanaChartTest, TablesHoldTheProfilesAlphabetsWithGapsAndItsSystemsRomanization) {
    const auto kana = script();
    ASSERT_TRUE(kana);
    LearningProfile profile;
    profile.system = QStringLiteral("nihon-shiki");
    profile.alphabets = {QStringLiteral("katakana")};
    const std::vector<KanaTable> tables = KanaChart::tables(*kana, profile);
    ASSERT_EQ(tables.size(), 4u);
    QStringList ids;
    for (const KanaTable& t : tables) {
        ids << t.id;
        EXPECT_EQ(t.alphabet, "katakana");
    }
    EXPECT_EQ(ids, (QStringList{"gojuon", "dakuten", "handakuten", "yoon"}));
    const KanaTable& gojuon = tables[0];
    // 55 cells are 11 rows of 5, counted row by row from 0: index 11 is row 2, column 1, and 50
    // opens the last row. A place without a kana keeps an empty pointer, as at 36 = 7 × 5 + 1, so
    // later indices do not shift; test a cell before following it.
    ASSERT_EQ(gojuon.cells.size(), 55u);
    EXPECT_EQ(gojuon.cells[0]->symbol, "ア");
    EXPECT_EQ(gojuon.cells[11]->roman, "si"); // シ in the profile's system
    EXPECT_FALSE(gojuon.cells[36]);           // no yi
    EXPECT_EQ(gojuon.cells[50]->symbol, "ン");
    EXPECT_EQ(tables[3].columns, 3);
    EXPECT_EQ(tables[3].cells[3]->symbol, "キャ");

    // Four groups for each of two alphabets give 4 × 2 = 8 tables.
    profile.alphabets = {QStringLiteral("hiragana"), QStringLiteral("katakana")};
    EXPECT_EQ(KanaChart::tables(*kana, profile).size(), 8u);
}

TEST(KanaChartTest, EachStateHasItsOwnColour) {
    const auto kana = script();
    ASSERT_TRUE(kana);
    const double now = 1.7e12;
    const ScriptCharacter never{QStringLiteral("ア"), QStringLiteral("a")};
    const ScriptCharacter learning{QStringLiteral("イ"), QStringLiteral("i")};
    const ScriptCharacter learned{QStringLiteral("ウ"), QStringLiteral("u")};
    LearningProfile profile;
    profile.markCharacterProficiency(learning.id(), true);
    // One right answer leaves a character at Learning; here it takes DESIRED_CORRECT_ANSWERS of
    // them to reach Learned.
    for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS; ++i)
        profile.markCharacterProficiency(learned.id(), true);
    EXPECT_EQ(KanaChart::stateOf(profile, never, now), KanaState::NeverSeen);
    EXPECT_EQ(KanaChart::stateOf(profile, learning, now), KanaState::Learning);
    EXPECT_EQ(KanaChart::stateOf(profile, learned, now), KanaState::Learned);
    // Being taught counts as seen even with no answer given.
    LearningProfile taught;
    taught.markCharacterTaught(never.id());
    EXPECT_EQ(KanaChart::stateOf(taught, never, now), KanaState::Learning);

    // Due depends on the time passed in, so the same profile is asked twice: at the clock's
    // present and 400 days on. That span is 3.456e10 ms, which fits a double but not a 32-bit
    // integer.
    LearningProfile spaced;
    spaced.spacedReview = true;
    spaced.markCharacterTaught(learning.id());
    spaced.markCharacterProficiency(learning.id(), true);
    // Long after its review fell due.
    EXPECT_EQ(KanaChart::stateOf(spaced, learning, Clock::wallMs() + 400.0 * 86400000.0), KanaState::Due);
    EXPECT_NE(KanaChart::stateOf(spaced, learning, Clock::wallMs()), KanaState::Due);
    // Taught in a first round and not yet answered: seen, and due in time.
    spaced.markCharacterTaught(never.id());
    EXPECT_NE(KanaChart::stateOf(spaced, never, Clock::wallMs()), KanaState::NeverSeen);
    EXPECT_EQ(KanaChart::stateOf(spaced, never, Clock::wallMs() + 400.0 * 86400000.0), KanaState::Due);

    // The set drops duplicates, so two states sharing a fill would leave fewer than 4.
    QSet<uint32_t> fills;
    for (KanaState state : {KanaState::NeverSeen, KanaState::Learning, KanaState::Learned, KanaState::Due})
        fills.insert(KanaTableSprite::colorsOf(state).fill);
    EXPECT_EQ(fills.size(), 4);

    KanaTable table{QStringLiteral("gojuon"), QStringLiteral("katakana"), 5, {}};
    // States and romanizations run parallel to the cells, so the gap has a filler entry in both
    // lists.
    table.cells = {std::make_shared<const ScriptCharacter>(learned), nullptr};
    KanaTableSprite sprite(table, {KanaState::Learned, KanaState::NeverSeen}, {QStringLiteral("u"), QString()});
    sprite.setTableWidth(500);
    EXPECT_EQ(sprite.stateOfCell(0), KanaState::Learned);
    EXPECT_EQ(sprite.cellAt(sprite.cellRect(0).center()), 0);
    EXPECT_EQ(sprite.cellAt(sprite.cellRect(1).center()), -1); // a gap is not a cell
}

} // namespace
} // namespace tessaru
