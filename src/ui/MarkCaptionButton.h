#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/StyledTextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// The common shape of CheckBox and OptionButton: a mark (one of two icons, by `selected`) and a
// styled caption beside it, with an enlarged hit area and the highlight standing out beyond the
// control. The control sizes itself to its content, whatever an owner sets.
class MarkCaptionButton : public MobileButton {
public:
    const double HIT_MARGIN;
    const double MARGIN_ITEMS;

    // Showing the matching mark; setting it dispatches nothing.
    [[nodiscard]] bool selected() const { return _selected; }
    void setSelected(bool selected);
    [[nodiscard]] const QString& value() const { return _value; }
    void setValue(const QString& value) { _value = value; }
    [[nodiscard]] QString caption() const { return captionField->text(); }
    // The widest the control may be (0: no limit); a longer caption wraps.
    [[nodiscard]] double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double value);

protected:
    MarkCaptionButton(const QString& caption, const QString& value, const char* iconOnName, const char* iconOffName);

    // Runs on the control's own tap.
    virtual void onTap() = 0;

    // Final: the constructor runs them, where an override would not be called.
    void redrawState() final;
    void redrawWidth() final;
    void redrawHeight() final;

    bool _selected{false};
    QString _value;
    std::shared_ptr<DisplayObject> iconOn;
    std::shared_ptr<DisplayObject> iconOff;
    std::shared_ptr<StyledTextSprite> captionField;
    std::shared_ptr<Box> hitter;

private:
    void showMark();

    double m_maxWidth{0.0};
};

} // namespace tessaru
