/*
 * Keeps one constant table of the learning methods and looks rows up by enum value or by stored
 * id. Lookups compare the fields rather than use the enum as an index, and the references and
 * pointers they return lead into static storage, so they stay valid throughout the run.
 */
#include "model/LearningMethod.h"

#include "model/LearningProfile.h"

#include <algorithm>
#include <array>

namespace tessaru {

namespace {

constexpr std::array<LearningMethodInfo, 4> kMethods{{
    {LearningMethod::Read, LearningProfile::METHOD_READ, true, AnswerInput::Pick},
    {LearningMethod::Write, LearningProfile::METHOD_WRITE, false, AnswerInput::Pick},
    {LearningMethod::Type, LearningProfile::METHOD_TYPE, true, AnswerInput::Type},
    {LearningMethod::Draw, LearningProfile::METHOD_DRAW, false, AnswerInput::Draw},
}};

} // namespace

std::span<const LearningMethodInfo> LearningMethods::all() {
    return kMethods;
}

const LearningMethodInfo& LearningMethods::info(LearningMethod method) {
    const auto found = std::find_if(kMethods.cbegin(), kMethods.cend(),
                                    [method](const LearningMethodInfo& entry) { return entry.method == method; });
    // The fallback is the Write row by position, so reordering the table means changing this
    // index.
    return found != kMethods.cend() ? *found : kMethods[1];
}

const LearningMethodInfo* LearningMethods::find(QAnyStringView id) {
    const auto found = std::find_if(kMethods.cbegin(), kMethods.cend(), [id](const LearningMethodInfo& entry) {
        return QAnyStringView::equal(entry.id, id);
    });
    return found != kMethods.cend() ? &*found : nullptr;
}

// An empty or unknown id gets the Write row here, while find reports it as null.
const LearningMethodInfo& LearningMethods::of(QAnyStringView id) {
    const LearningMethodInfo* found = find(id);
    return found ? *found : info(LearningMethod::Write);
}

} // namespace tessaru
