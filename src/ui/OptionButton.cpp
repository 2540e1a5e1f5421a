/*
 * Handles a tap on an option: it selects itself, announces that, then clears the other selected
 * options of its group among its parent's children. A tap on the selected option does nothing, so
 * tapping cannot leave the group without a selection.
 */
#include "ui/OptionButton.h"

#include "display/DisplayObjectContainer.h"
#include "ui/SymbolLibrary.h"

namespace tessaru {

OptionButton::OptionButton(const QString& caption, const QString& value, const QString& group)
    : MarkCaptionButton(caption, value, SymbolLibrary::ICON_FORM_OPTION_SELECTED,
                        SymbolLibrary::ICON_FORM_OPTION_DESELECTED),
      _group(group) {}

void OptionButton::onTap() {
    if (_selected)
        return;
    // A listener may take the button out of its parent or drop it; finish with what stays valid.
    const std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    setSelected(true);
    dispatchEvent(EVENT_SELECTED);
    DisplayObjectContainer* container = parent();
    if (container == nullptr)
        return;
    // A copy that holds a reference to each child, so the loop does not depend on the container's
    // own list.
    const std::vector<DisplayObjectPtr> siblings = container->children();
    for (const DisplayObjectPtr& child : siblings) {
        auto* other = dynamic_cast<OptionButton*>(child.get());
        if (other != nullptr && other != this && other->_group == _group && other->selected())
            other->setSelected(false);
    }
}

} // namespace tessaru
