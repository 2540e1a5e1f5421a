#pragma once

#include "ui/EditableTextFieldSprite.h"
#include "ui/ResizableSprite.h"

#include <memory>

namespace tessaru {

// The single-line text input of the forms (the profile name): a text box on a drawn background
// (ICON_FORM_INPUTFIELD_BACKGROUND stretched to the field). The field fixes its own height from
// its font (1.2 × the box's line-based height + 2 × PADDING_V); owners set width and position.
// The box can be detached while the field's page slides (freeze) and attached again (unfreeze);
// a new field starts detached. focus() attaches it, selects all of its text and gives it the
// keyboard. Events as EditableTextFieldSprite: "onGotFocus", "onChanged" (the user changed the
// text), "onLostFocus", "onEnter", "onLimit" (the user's text was cut to maxChars). shake()
// moves the field's content side to side for a moment, as a refusal.
class StageInputField : public ResizableSprite {
public:
    static constexpr const char* EVENT_GOT_FOCUS = EditableTextFieldSprite::EVENT_GOT_FOCUS;
    static constexpr const char* EVENT_CHANGED = EditableTextFieldSprite::EVENT_CHANGED;
    static constexpr const char* EVENT_LOST_FOCUS = EditableTextFieldSprite::EVENT_LOST_FOCUS;
    static constexpr const char* EVENT_ENTER = EditableTextFieldSprite::EVENT_ENTER;
    static constexpr const char* EVENT_LIMIT = EditableTextFieldSprite::EVENT_LIMIT;
    static constexpr double TIME_SHAKE = 0.45;
    static constexpr const char* FONT = "DroidSansEditable";

    // 3 units each, times the density scale.
    [[nodiscard]] static double PADDING_H();
    [[nodiscard]] static double PADDING_V();

    StageInputField();
    ~StageInputField() override;

    // The box's text; setting it sends no event.
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] int maxChars() const;
    void setMaxChars(int maxChars);
    [[nodiscard]] TextSpriteAlign align() const;
    void setAlign(TextSpriteAlign align);

    void shake();
    // 0 at rest; a shake runs it from 1 down to 0.
    [[nodiscard]] double shaking() const { return m_shaking; }
    void setShaking(double value);
    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

    void freeze();
    void unfreeze();
    void focus();
    // Detaches and releases the box; the field is unusable afterwards.
    void dispose();

    [[nodiscard]] bool isFrozen() const { return m_isFrozen; }
    [[nodiscard]] bool isAttached() const;
    [[nodiscard]] double originalTextHeight() const { return m_originalTextHeight; }
    // The box (null after dispose), and its rectangle on the stage (what the keyboard avoids).
    [[nodiscard]] const std::shared_ptr<EditableTextFieldSprite>& box() const { return m_box; }
    [[nodiscard]] QRectF boxRectangle() const;

    // Settings of the on-screen keyboard for the box, kept for the platform's input method.
    QString autoCapitalize{QStringLiteral("word")};
    bool autoCorrect{false};
    QString returnKeyLabel{QStringLiteral("done")};
    QString softKeyboardType{QStringLiteral("default")};

protected:
    void redrawWidth() override { placeBox(); }
    void redrawHeight() override { placeBox(); }

private:
    // Room kept for the caret beside the text (units), and the smallest a long text is drawn (30 wide letters fit the
    // narrowest phone).
    static constexpr double CARET_ROOM = 4.0;
    static constexpr double MIN_TEXT_SCALE = 0.4;

    void placeBox();
    void forward(const char* type);
    // Sizes the text down to the box when it is wider.
    void fitText();

    double m_fontSize{0.0};
    double m_originalTextHeight{0.0};
    bool m_isFrozen{false};
    double m_shaking{0.0};
    std::shared_ptr<DisplayObject> m_background;
    std::shared_ptr<EditableTextFieldSprite> m_box;
};

} // namespace tessaru
