/*
 * Checks a learner's profile as a data record: which script characters it makes eligible, how it
 * gathers answers, tips and statistics, and how it survives being written to JSON and read back.
 * Most tests start from katakanaProfile, change its public fields or mark answers, and then
 * compare getters or the output of toObject. Eligibility depends on the script held in GameState
 * and is cached inside the profile, so fields that affect it must be set before the first query.
 * Reading is tried with older and malformed records as well as with the profile's own output.
 */
#include "ModelFixtures.h"

#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "model/RecordFields.h"
#include "model/ScriptCharacter.h"
#include "model/TipTypes.h"

#include <QJsonArray>

#include <cmath>

namespace tessaru {
namespace {

using namespace tessaru::testing;

class LearningProfileTest : public ModelTest {};

// Includes five groups and excludes the historical one. The profile is returned by value and
// belongs to no store until a test adds it.
LearningProfile katakanaProfile(const QString& system = QStringLiteral("hepburn")) {
    LearningProfile profile;
    profile.id = QStringLiteral("0123abcd-0123-0123-0123456789ab");
    profile.name = QStringLiteral("Anna");
    profile.scriptId = QStringLiteral("kana");
    profile.method = QString(LearningProfile::METHOD_READ);
    profile.system = system;
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {"gojuon", "yoon", "dakuten", "handakuten", "rare"};
    profile.excludeGroups = {QStringLiteral("historical")};
    return profile;
}

QStringList romansOf(const LearningProfile::CharacterList& characters) {
    QStringList romans;
    for (const auto& character : characters) {
        romans.append(character->roman);
    }
    return romans;
}

TEST_F(LearningProfileTest, EligibilityFollowsAlphabetsSystemAndGroupLists) {
    // A character needs a listed alphabet, a matching system and at least one included group, and
    // an excluded group overrules that: "wo" is in gojuon and also in rare, so excluding rare
    // drops it. "shi" and "si" are tied to their systems, while "a" serves both.
    const struct {
        const char* what;
        QStringList alphabets;
        QString system;
        QStringList include;
        QStringList exclude;
        QStringList romans;
    } cases[] = {
        {"hepburn", {"katakana"}, "hepburn", {"gojuon", "yoon"}, {}, {"a", "i", "shi", "kya", "wo"}},
        {"kunrei", {"katakana"}, "kunrei-shiki", {"gojuon", "yoon"}, {}, {"a", "i", "si", "kya", "wo"}},
        {"excluded wins", {"katakana"}, "hepburn", {"gojuon"}, {"rare"}, {"a", "i", "shi"}},
        {"two alphabets", {"katakana", "hiragana"}, "hepburn", {"dakuten", "historical"}, {}, {"wi", "ga"}},
        {"no groups", {"katakana"}, "hepburn", {}, {}, {}},
        {"no alphabet", {}, "hepburn", {"gojuon"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case, because getEligibleCharacters keeps its first result. The
        // lists go in once as arguments and once as fields, and both ways must agree.
        LearningProfile profile;
        profile.alphabets = c.alphabets;
        profile.system = c.system;
        EXPECT_EQ(romansOf(profile.getEligibleCharactersExtra(c.include, c.exclude)), c.romans);
        profile.includeGroups = c.include;
        profile.excludeGroups = c.exclude;
        EXPECT_EQ(romansOf(profile.getEligibleCharacters()), c.romans);
    }
}

TEST_F(LearningProfileTest, EligibleListIsCachedUntilForced) {
    LearningProfile profile = katakanaProfile();
    const auto first = profile.getEligibleCharacters();
    EXPECT_EQ(romansOf(first), (QStringList{"a", "i", "shi", "kya", "wo"}));
    // Changing the field does not touch the cached list, so the plain call still returns five
    // entries; passing true rebuilds it, and later plain calls return the new list.
    profile.includeGroups = {QStringLiteral("yoon")};
    EXPECT_EQ(profile.getEligibleCharacters().size(), first.size());
    EXPECT_EQ(romansOf(profile.getEligibleCharacters(true)), QStringList{"kya"});
    // The entries are the script's own objects.
    EXPECT_EQ(profile.getEligibleCharacters().front().get(), GameState::script->characters[4].get());
}

TEST_F(LearningProfileTest, CountsCharactersOfAGroupWhateverTheGroupLists) {
    LearningProfile profile = katakanaProfile();
    // The count looks at alphabet and system but at neither group list: with nothing included,
    // gojuon still has 4, counting ヲ although it is rare too, and historical has 1 although it is
    // excluded.
    profile.includeGroups.clear();
    EXPECT_EQ(profile.getNumberOfCharactersOnAGroup("gojuon"), 4); // ア イ シ(hepburn) ヲ
    EXPECT_EQ(profile.getNumberOfCharactersOnAGroup("historical"), 1);
    EXPECT_EQ(profile.getNumberOfCharactersOnAGroup("dakuten"), 0); // hiragana only
}

TEST_F(LearningProfileTest, MarkingCreatesOneRecordPerCharacter) {
    LearningProfile profile = katakanaProfile();
    EXPECT_EQ(profile.getCharacterTimesPlayed("30a2"), 0);
    EXPECT_EQ(profile.getCharacterProficiencyGrade("30a2"), 0);
    profile.markCharacterProficiency("30a2", true);
    ASSERT_EQ(profile.proficiencies.size(), 1);
    EXPECT_EQ(profile.getCharacterTimesPlayed("30a2"), 1);
    profile.markCharacterProficiency("30a4", false);
    profile.markCharacterProficiency("30a2", true);
    ASSERT_EQ(profile.proficiencies.size(), 2);
    EXPECT_EQ(profile.proficiencies[0].characterId(), "30a2");
    EXPECT_EQ(profile.getCharacterTimesPlayed("30a2"), 2);
    EXPECT_DOUBLE_EQ(profile.getCharacterProficiencyGrade("30a2"), 2.0 / 7);
    Clock::setWallMs(kNow + 1500);
    EXPECT_EQ(profile.getCharacterTimeSinceLastPlay("30a2"), 1500);
    EXPECT_EQ(profile.getCharacterTimeSinceLastPlay("30b7"), 0);

    // The look-up survives changes made to the public list.
    profile.proficiencies.removeFirst();
    // removeFirst moves 30a4 to position 0. A remembered position for 30a2 would now return that
    // record and its count of 1 instead of 0.
    EXPECT_EQ(profile.getCharacterTimesPlayed("30a2"), 0);
    EXPECT_EQ(profile.getCharacterTimesPlayed("30a4"), 1);
}

TEST_F(LearningProfileTest, CompletedCharactersNeedGradeExactlyOne) {
    LearningProfile profile = katakanaProfile();
    for (int i = 0; i < 7; ++i) {
        profile.markCharacterProficiency("30a2", true);   // ア: 1
        profile.markCharacterProficiency("30a4", i != 3); // イ: 6/7
        profile.markCharacterProficiency("30f2", true);   // ヲ: 1, but not eligible (rare)
    }
    // Set before the first eligibility query, since the list is cached from then on. Exclusion
    // overrules the rare entry that katakanaProfile includes, which takes 30f2 out of both totals.
    profile.excludeGroups.append("rare");
    EXPECT_EQ(profile.getNumCompletedCharacters(), 1);
    // A sum over the eligible characters, not an average: 1 + 6/7, with nothing added by those
    // without answers.
    EXPECT_DOUBLE_EQ(profile.getScriptProficiencyGrade(), 1 + 6.0 / 7);

    // A little decay makes 0.99..., which is not complete.
    LearningProfile later = LearningProfile::fromObject(profile.toObject());
    // Eight days are one past the grace week: 1 - 1/180 = 0.994. The grades of the reread copy
    // have not been worked out yet, so they see the moved clock, which the original's would not.
    Clock::setWallMs(kNow + 8 * kDayMs);
    EXPECT_LT(later.getCharacterProficiencyGrade("30a2"), 1.0);
    EXPECT_GT(later.getCharacterProficiencyGrade("30a2"), 0.99);
    EXPECT_EQ(later.getNumCompletedCharacters(), 0);
}

TEST_F(LearningProfileTest, TipsAreCountedPerId) {
    LearningProfile profile = katakanaProfile();
    EXPECT_FALSE(profile.hasReadTip(QString(TipTypes::GAME_INTRO)));
    profile.markTipAsRead(QString(TipTypes::GAME_INTRO));
    // Chosen to wrap to 77 in the 32-bit lastTimeRead, while firstTimeRead must keep the time of
    // the first mark.
    Clock::setWallMs(kTwo32 + 77);
    profile.markTipAsRead(QString(TipTypes::GAME_INTRO));
    profile.markTipAsRead(QString(TipTypes::GAME_MATCH_RIGHT));
    ASSERT_EQ(profile.tipsRead.size(), 2);
    const TipRead& intro = profile.tipsRead[0];
    EXPECT_EQ(intro.id, "tooltipGameIntro");
    EXPECT_EQ(intro.timesRead, 2);
    EXPECT_EQ(intro.firstTimeRead, RecordFields::toInt32(kNow));
    EXPECT_EQ(intro.lastTimeRead, 77);
    EXPECT_TRUE(profile.hasReadTip("tooltipGameIntro"));
    EXPECT_FALSE(profile.hasReadTip("tooltipGamePiecesHidden"));
}

TEST_F(LearningProfileTest, MarkingATipSavesOnlyAProfileThatIsStored) {
    GameState::profileManager = std::make_shared<ProfileManager>();
    LearningProfile stored = katakanaProfile();
    GameState::profileManager->addProfile(stored);
    // The mark is made on the local object but looked up through the manager, so markTipAsRead
    // itself must have carried it there; the test calls no save.
    stored.markTipAsRead("tooltipGameIntro");
    EXPECT_TRUE(GameState::profileManager->getProfile(stored.id)->hasReadTip("tooltipGameIntro"));

    LearningProfile unstored = katakanaProfile();
    unstored.id = QStringLiteral("ffffffff-ffff-ffff-ffffffffffff");
    unstored.markTipAsRead("tooltipGameIntro");
    EXPECT_EQ(GameState::profileManager->numProfiles(), 1);
    EXPECT_EQ(GameState::profileManager->getProfile(unstored.id), nullptr);
}

TEST_F(LearningProfileTest, RecordRoundTripKeepsEverythingStored) {
    LearningProfile profile = katakanaProfile();
    profile.hasPlayed = true;
    profile.hideAnswers = true;
    profile.useAlternateCharacters = false;
    profile.canShowTips = true;
    profile.markCharacterProficiency("30a2", true);
    profile.markCharacterProficiency("30b7", false);
    profile.markTipAsRead("tooltipGameIntro");
    profile.statistics.pickRight = 12;
    profile.statistics.pickWrong = 3;
    profile.statistics.playTime = 65000;
    profile.statistics.firstPlayTime = kNow - 1000;
    profile.groups = {QStringLiteral("gojuon")};
    profile.hasChangedConsiderably = true;

    const QJsonObject record = profile.toObject();
    // QJsonObject lists its keys in sorted order. `groups` and `hasChangedConsiderably` are set
    // above but are not part of the record, which is why the flag comes back false.
    EXPECT_EQ(record.keys(), (QStringList{"alphabets", "canShowTips", "excludeGroups", "hasCompleted", "hasPlayed",
                                          "hideAnswers", "id", "includeGroups", "method", "name", "proficiencies",
                                          "scriptId", "statistics", "system", "tipsRead", "useAlternateCharacters"}));
    LearningProfile reread = LearningProfile::fromObject(record);
    EXPECT_EQ(reread.toObject(), record);
    EXPECT_FALSE(reread.hasChangedConsiderably);
    EXPECT_EQ(reread.getCharacterTimesPlayed("30b7"), 1);
    EXPECT_EQ(reread.statistics.firstPlayTime, kNow - 1000);
}

// The store's writer thread encodes such a copy while the interface thread goes on changing the
// profile: equal in its record, it must share no buffer that the original may change in place.
TEST_F(LearningProfileTest, UnsharedCopyHasTheSameRecordAndNoSharedData) {
    LearningProfile profile = katakanaProfile();
    profile.name = QStringLiteral("Anna");
    profile.id = QStringLiteral("id-1");
    profile.markCharacterProficiency("30a2", true);
    profile.markTipAsRead("tooltipGameIntro");
    profile.groups = {QStringLiteral("gojuon")};
    (void)profile.getEligibleCharacters();

    // A plain copy of a Qt string or list shares its buffer until one side writes, and its record
    // would be equal too; the addresses below tell the two kinds of copy apart.
    const LearningProfile copy = profile.unsharedCopy();
    EXPECT_EQ(copy.toObject(), profile.toObject());
    // constData() gives the address without detaching, whereas data() on a non-const container
    // could make a private buffer and so hide sharing. Strings inside lists and records are
    // checked as well, because copying just the outer list would leave them shared.
    const struct {
        const char* what;
        const void* original;
        const void* copied;
    } buffers[] = {
        {"name", profile.name.constData(), copy.name.constData()},
        {"id", profile.id.constData(), copy.id.constData()},
        {"system", profile.system.constData(), copy.system.constData()},
        {"alphabets", profile.alphabets.constData(), copy.alphabets.constData()},
        {"an alphabet", profile.alphabets.at(0).constData(), copy.alphabets.at(0).constData()},
        {"groups", profile.groups.constData(), copy.groups.constData()},
        {"includeGroups", profile.includeGroups.constData(), copy.includeGroups.constData()},
        {"proficiencies", profile.proficiencies.constData(), copy.proficiencies.constData()},
        {"answers", profile.proficiencies.at(0).answers().constData(), copy.proficiencies.at(0).answers().constData()},
        {"character id", profile.proficiencies.at(0).characterId().constData(),
         copy.proficiencies.at(0).characterId().constData()},
        {"tips", profile.tipsRead.constData(), copy.tipsRead.constData()},
        {"tip id", profile.tipsRead.at(0).id.constData(), copy.tipsRead.at(0).id.constData()},
    };
    for (const auto& buffer : buffers) {
        EXPECT_NE(buffer.original, buffer.copied) << buffer.what;
    }
}

LearningProfile readRecord(QJsonObject record) {
    return LearningProfile::fromObject(record);
}

TEST_F(LearningProfileTest, UpgradeRulesBringOlderRecordsUpToDate) {
    QJsonObject current = katakanaProfile().toObject();

    // An outdated system name is mapped to its newer spelling, while one that is not known falls
    // back to hepburn.
    QJsonObject oldSystem = current;
    oldSystem.insert("system", "nippon-shiki");
    EXPECT_EQ(readRecord(oldSystem).system, "nihon-shiki");

    QJsonObject unknownSystem = current;
    unknownSystem.insert("system", "romaji-2000");
    EXPECT_EQ(readRecord(unknownSystem).system, "hepburn");

    // The older form has one `groups` list. Its two groups lead the new include list, followed by
    // the others, and those others also fill the exclude list; as exclusion overrules, the added
    // groups bring no characters in.
    QJsonObject legacyGroups = current;
    legacyGroups.remove("includeGroups");
    legacyGroups.remove("excludeGroups");
    legacyGroups.insert("groups", QJsonArray{"gojuon", "yoon"});
    const LearningProfile upgraded = readRecord(legacyGroups);
    EXPECT_EQ(upgraded.includeGroups, (QStringList{"gojuon", "yoon", "dakuten", "handakuten", "rare", "historical"}));
    EXPECT_EQ(upgraded.excludeGroups, (QStringList{"dakuten", "handakuten", "rare", "historical"}));
    EXPECT_FALSE(upgraded.toObject().contains("groups"));

    // Every current record gets the default groups in its legacy field, and keeps its lists.
    const LearningProfile plain = readRecord(current);
    EXPECT_EQ(plain.groups, (QStringList{"gojuon", "yoon", "dakuten", "handakuten", "rare"}));
    EXPECT_EQ(plain.includeGroups, katakanaProfile().includeGroups);
    EXPECT_EQ(plain.excludeGroups, katakanaProfile().excludeGroups);

    // A missing switch reads as true, but a stored false is kept.
    QJsonObject noAlternate = current;
    noAlternate.remove("useAlternateCharacters");
    EXPECT_TRUE(readRecord(noAlternate).useAlternateCharacters);
    EXPECT_FALSE(readRecord(current).useAlternateCharacters);
}

TEST_F(LearningProfileTest, ReadingAnyRecordIsTotal) {
    const LearningProfile fromNothing = LearningProfile::fromObject(QJsonValue("not a record"));
    EXPECT_EQ(fromNothing.toObject(), LearningProfile().toObject());
    EXPECT_TRUE(fromNothing.canShowTips);

    // Lists keep their usable elements: two strings of four alphabets, one object of three
    // proficiencies. Among the numbers, 2^32 + 9 wraps to 9, -1.5 is cut to -1 and 1e20 wraps to
    // 1661992960, whereas NaN and infinity give 0.
    const QJsonObject bad{
        {"name", 12},
        {"id", QJsonArray{"x"}},
        {"alphabets", QJsonArray{"katakana", 3, QJsonValue(), "hiragana"}},
        {"includeGroups", "gojuon"},
        {"hasPlayed", "yes"},
        {"hasCompleted", 1},
        {"canShowTips", QJsonValue()},
        {"useAlternateCharacters", "false"},
        {"proficiencies", QJsonArray{7, QJsonObject{{"characterId", "30a2"}, {"answers", QJsonArray{true}}}, "x"}},
        {"tipsRead", QJsonObject{}},
        {"statistics", QJsonObject{{"pickRight", kTwo32 + 9},
                                   {"pickWrong", "many"},
                                   {"playTime", -1.5},
                                   {"firstPlayTime", std::nan("")},
                                   {"finishedTime", HUGE_VAL},
                                   {"finishedPlayTime", 1e20}}},
    };
    const LearningProfile profile = LearningProfile::fromObject(bad);
    EXPECT_EQ(profile.name, "");
    EXPECT_EQ(profile.id, "");
    EXPECT_EQ(profile.alphabets, (QStringList{"katakana", "hiragana"}));
    EXPECT_FALSE(profile.hasPlayed);
    EXPECT_FALSE(profile.hasCompleted);
    // A null switch reads as false, although a profile read from something that is not an object
    // has tips on.
    EXPECT_FALSE(profile.canShowTips);
    EXPECT_TRUE(profile.useAlternateCharacters); // not a boolean: as if missing
    EXPECT_EQ(profile.system, "hepburn");
    ASSERT_EQ(profile.proficiencies.size(), 1);
    EXPECT_EQ(profile.proficiencies[0].characterId(), "30a2");
    EXPECT_TRUE(profile.tipsRead.isEmpty());
    EXPECT_EQ(profile.statistics.pickRight, 9);
    EXPECT_EQ(profile.statistics.pickWrong, 0);
    EXPECT_EQ(profile.statistics.playTime, -1);
    EXPECT_EQ(profile.statistics.firstPlayTime, 0);
    EXPECT_EQ(profile.statistics.finishedTime, 0);
    EXPECT_EQ(profile.statistics.finishedPlayTime, 1661992960);

    const QJsonObject statistics = LearningProfile::fromObject(QJsonObject{}).toObject().value("statistics").toObject();
    for (const QString& key : statistics.keys()) {
        EXPECT_EQ(statistics.value(key).toDouble(), 0) << key.toStdString();
    }
}

TEST_F(LearningProfileTest, StatisticsWrapAndNeverWriteNonFiniteTimes) {
    ProfileStatistics statistics;
    statistics.pickRight = std::numeric_limits<int32_t>::max();
    // The step past the maximum must wrap to the minimum; plain int32_t addition would be
    // undefined here, since signed overflow is.
    statistics.addPickRight();
    EXPECT_EQ(statistics.pickRight, std::numeric_limits<int32_t>::min());
    statistics.playTime = 2147483000;
    // 2147483000 + 1000 = 2147484000 is above 2147483647 and wraps to -2147483296.
    statistics.addPlayTime(1000);
    EXPECT_EQ(statistics.playTime, static_cast<int32_t>(2147484000LL - 4294967296LL));
    // JSON has no notation for NaN or infinity, so toObject writes 0 in their place; the fields
    // themselves accept them.
    statistics.firstPlayTime = std::nan("");
    statistics.finishedTime = -HUGE_VAL;
    const QJsonObject record = statistics.toObject();
    EXPECT_EQ(record.value("firstPlayTime"), QJsonValue(0.0));
    EXPECT_EQ(record.value("finishedTime"), QJsonValue(0.0));
}

} // namespace
} // namespace tessaru
