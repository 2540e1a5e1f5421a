#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>

#include <span>

namespace tessaru {

// How the learner gives an answer: by picking one of the answer pieces, by typing its sound, or by
// drawing the kana stroke by stroke.
enum class AnswerInput { Pick, Type, Draw };

// The ways a profile can be played, in the order the screens offer them.
enum class LearningMethod { Read, Write, Type, Draw };

// What a method means to the game. `id` is the value stored in a profile's "method" key; texts
// are keyed by it ("language/methods/<id>", tutorial messages ending in "-<id>", the wizard's
// analytics label "event-method-selected-label-<id>"), and so is the wizard's picture
// ("method_<id>").
struct LearningMethodInfo {
    LearningMethod method;
    QLatin1StringView id;
    // The prompt shows the kana (the answer is its sound); else it shows the sound.
    bool promptShowsKana;
    AnswerInput input;
};

// The one list of methods. A stored profile keeps its method's id as written; an id this list does
// not know plays as "write", as such a profile always has.
class LearningMethods {
public:
    LearningMethods() = delete;

    [[nodiscard]] static std::span<const LearningMethodInfo> all();
    [[nodiscard]] static const LearningMethodInfo& info(LearningMethod method);
    // The method stored under `id`, or null when no method has it.
    [[nodiscard]] static const LearningMethodInfo* find(QAnyStringView id);
    // The method a profile with this stored id plays.
    [[nodiscard]] static const LearningMethodInfo& of(QAnyStringView id);
};

} // namespace tessaru
