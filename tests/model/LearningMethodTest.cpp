/*
 * Pins down how the method id stored in a profile turns into a way of playing. A profile looks its
 * id up through methodInfo(), which always yields an entry, while LearningMethods::find() reports
 * an unknown id with null. The stored text itself survives saving and loading even when it plays
 * as something else.
 */
#include "ModelFixtures.h"

#include "model/LearningMethod.h"
#include "model/LearningProfile.h"

#include <QSet>

namespace tessaru {
namespace {

using namespace tessaru::testing;

class LearningMethodTest : public ModelTest {};

TEST_F(LearningMethodTest, EachStoredIdPlaysItsMethodAndAnUnknownOnePlaysAsWrite) {
    struct Case {
        const char* stored;
        LearningMethod plays;
        bool promptShowsKana;
        AnswerInput input;
    };
    // Ids match exactly, including case: "Read" is as unknown as "paint" or an empty id, and all
    // three play as Write.
    const Case cases[] = {
        {"read", LearningMethod::Read, true, AnswerInput::Pick},
        {"write", LearningMethod::Write, false, AnswerInput::Pick},
        {"type", LearningMethod::Type, true, AnswerInput::Type},
        {"", LearningMethod::Write, false, AnswerInput::Pick},
        {"Read", LearningMethod::Write, false, AnswerInput::Pick},
        {"draw", LearningMethod::Draw, false, AnswerInput::Draw},
        {"paint", LearningMethod::Write, false, AnswerInput::Pick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LearningProfile profile;
        profile.method = QString::fromLatin1(c.stored);
        const LearningMethodInfo& info = profile.methodInfo();
        EXPECT_EQ(info.method, c.plays);
        EXPECT_EQ(info.promptShowsKana, c.promptShowsKana);
        EXPECT_EQ(info.input, c.input);
        // The stored value is kept as written, whatever it plays as.
        const LearningProfile back = LearningProfile::fromObject(profile.toObject());
        EXPECT_EQ(back.method, profile.method);
        EXPECT_EQ(back.toObject().value(LearningProfile::KEY_METHOD).toString(), profile.method);
    }
}

TEST_F(LearningMethodTest, TheListHasEachMethodOnceUnderADistinctId) {
    QSet<QString> ids;
    for (const LearningMethodInfo& info : LearningMethods::all()) {
        // Addresses are compared, not contents, so both lookups must return the element of the
        // list itself and not a copy.
        EXPECT_EQ(&LearningMethods::info(info.method), &info);
        EXPECT_EQ(LearningMethods::find(info.id), &info);
        ids.insert(info.id);
    }
    // The set drops duplicates, so two methods sharing an id would leave it smaller than the list.
    EXPECT_EQ(ids.size(), static_cast<qsizetype>(LearningMethods::all().size()));
    EXPECT_EQ(LearningMethods::find(u"paint"), nullptr);
}

} // namespace
} // namespace tessaru
