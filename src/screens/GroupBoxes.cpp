/*
 * Keeps a group from being ticked in both lists.
 */
#include "screens/GroupBoxes.h"

namespace tessaru {

void GroupBoxes::untickOther(const CheckBox& changed, bool include,
                             const std::vector<std::shared_ptr<CheckBox>>& includeBoxes,
                             const std::vector<std::shared_ptr<CheckBox>>& excludeBoxes) {
    if (!changed.selected())
        return;
    // Ticking the include box with value 7 unticks the exclude box with value 7, and the reverse.
    for (const auto& box : include ? excludeBoxes : includeBoxes) {
        if (box->value() == changed.value())
            box->setSelected(false);
    }
}

} // namespace tessaru
