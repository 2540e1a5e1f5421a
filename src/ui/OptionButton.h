#pragma once

#include "ui/MarkCaptionButton.h"

namespace tessaru {

// A mark and a caption of which one in a group is selected. A group is the option buttons that
// share a parent node and a group name (the default empty name is a group too). A tap on an
// unselected button selects it, dispatches EVENT_SELECTED and then deselects the group's other
// buttons (without events), so listeners still see the previous selection.
class OptionButton : public MarkCaptionButton {
public:
    static constexpr const char* EVENT_SELECTED = "onSelected";

    explicit OptionButton(const QString& caption, const QString& value = {}, const QString& group = {});

    [[nodiscard]] const QString& group() const { return _group; }
    void setGroup(const QString& group) { _group = group; }

protected:
    void onTap() override;

    QString _group;
};

} // namespace tessaru
