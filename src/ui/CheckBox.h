#pragma once

#include "ui/MarkCaptionButton.h"

namespace tessaru {

// A mark and a caption that toggles on tap, dispatching EVENT_SELECTED or EVENT_DESELECTED.
// `value` is an identifier the owner attaches (an alphabet or group id).
class CheckBox : public MarkCaptionButton {
public:
    static constexpr const char* EVENT_SELECTED = "onSelected";
    static constexpr const char* EVENT_DESELECTED = "onDeSelected";

    explicit CheckBox(const QString& caption, const QString& value = {});

protected:
    void onTap() override;
};

} // namespace tessaru
