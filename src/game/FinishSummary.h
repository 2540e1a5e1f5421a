#pragma once

#include <QString>

namespace tessaru {

class LearningProfile;

// What the finish page says about a completed profile: its figures and what the learner could add
// next. Texts come from "pages/finish/"; names are escaped for styled text.
class FinishSummary {
public:
    FinishSummary() = delete;

    // The eligible characters, all learned now.
    [[nodiscard]] static int charactersLearned(LearningProfile& profile);
    // The play time the profile took to complete, short: "1 h 2 min", "12 min", "45 s"; "-" for none.
    [[nodiscard]] static QString timeToLearn(double ms);
    // Right picks of all picks in whole percent, "-" before any pick.
    [[nodiscard]] static QString accuracy(const LearningProfile& profile);
    // The suggestion: the script's first alphabet the profile leaves out; else the groups with
    // characters of its alphabets and system that it leaves out; else practice.
    [[nodiscard]] static QString nextStep(const LearningProfile& profile);
};

} // namespace tessaru
