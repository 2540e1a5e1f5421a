#pragma once

#include "ui/CheckBox.h"

#include <memory>
#include <vector>

namespace tessaru {

// The two lists of group boxes (groups to study, groups to leave out), one box per group in each,
// the same groups in the same order, a box's value its group id. A group ticked in both lists would
// be studied and left out at once, so that the newer tick seemed to do nothing.
class GroupBoxes {
public:
    GroupBoxes() = delete;

    // After `changed` was ticked in one list: unticks its group's box in the other list. Whether
    // `changed` is an include box. Nothing when `changed` was unticked.
    static void untickOther(const CheckBox& changed, bool include,
                            const std::vector<std::shared_ptr<CheckBox>>& includeBoxes,
                            const std::vector<std::shared_ptr<CheckBox>>& excludeBoxes);
};

} // namespace tessaru
