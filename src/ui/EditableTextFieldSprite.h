#pragma once

#include "display/InputFocusTarget.h"
#include "display/OneShotTimer.h"
#include "display/Shape.h"
#include "display/TextLine.h"
#include "ui/CharacterFormat.h"
#include "ui/ResizableSprite.h"
#include "ui/TextEditState.h"
#include "ui/TextSpriteAlign.h"

#include <QTextLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessaru {

// An editable text node: the text box of the application's input fields. It takes keyboard and
// input-method input while it has the stage's focus (which brings up the on-screen keyboard),
// shows a blinking cursor, the selection and the text being composed, scrolls a single line so
// that the cursor stays visible, and applies the typing rules of TextEditState (maxChars,
// restrict, no line breaks in a single line), also to text pasted from the system clipboard
// (Ctrl+C, Ctrl+X, Ctrl+V; a mouse drag selects). A press outside the box, Escape and Tab end
// editing (Tab is left to the keyboard navigation, which moves on). Width and height size the
// box (node units); a new box is one line of its font high × 1.2. Events: EVENT_GOT_FOCUS,
// EVENT_CHANGED (the user changed the text; setting `text` sends none), EVENT_LOST_FOCUS, and
// EVENT_ENTER (Enter in a single line, which then ends editing unless keepsFocusOnEnter) and
// EVENT_LIMIT (the user's text was cut to maxChars).
class EditableTextFieldSprite : public ResizableSprite, public InputFocusTarget {
public:
    static constexpr const char* EVENT_GOT_FOCUS = "onGotFocus";
    static constexpr const char* EVENT_CHANGED = "onChanged";
    static constexpr const char* EVENT_LOST_FOCUS = "onLostFocus";
    static constexpr const char* EVENT_ENTER = "onEnter";
    static constexpr const char* EVENT_LIMIT = "onLimit";

    explicit EditableTextFieldSprite(const QString& font = {}, double size = 10, uint32_t color = 0);
    ~EditableTextFieldSprite() override;

    // The height of one line of text in a font at a size (device pixels).
    [[nodiscard]] static double lineHeight(const QString& font, double size);
    // The width of `text` on one line in a font at a size (device pixels).
    [[nodiscard]] static double lineWidth(const QString& font, double size, const QString& text);

    [[nodiscard]] const QString& font() const { return m_format.fontName; }
    void setFont(const QString& font);
    [[nodiscard]] double size() const { return m_format.fontSize; }
    void setSize(double size);
    [[nodiscard]] uint32_t color() const { return m_format.color; }
    void setColor(uint32_t rgb);
    // "left", "center" or "right".
    // Left, Center or Right (any other value shows as Left).
    [[nodiscard]] TextSpriteAlign align() const { return m_align; }
    void setAlign(TextSpriteAlign align);
    // Extra space after each character.
    [[nodiscard]] double letterSpacing() const { return m_format.trackingRight; }
    void setLetterSpacing(double spacing);
    // Extra space between lines.
    [[nodiscard]] double leading() const { return m_leading; }
    void setLeading(double leading);

    [[nodiscard]] const QString& text() const { return m_edit.text(); }
    void setText(const QString& text);
    // Wrapping to the width, with several lines (a single line otherwise).
    [[nodiscard]] bool wordWrap() const { return m_edit.multiline(); }
    void setWordWrap(bool on);
    [[nodiscard]] bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }
    [[nodiscard]] bool selectable() const { return m_selectable; }
    void setSelectable(bool on) { m_selectable = on; }
    // The most characters the user may bring the text to (0 = no limit).
    [[nodiscard]] int maxChars() const { return m_edit.maxChars(); }
    void setMaxChars(int maxChars) { m_edit.setMaxChars(maxChars); }
    // The characters the user may type (see CharacterRestriction); none = every character.
    [[nodiscard]] const std::optional<QString>& restrict() const { return m_edit.restriction().pattern(); }
    void setRestrict(const std::optional<QString>& pattern) { m_edit.setRestriction(CharacterRestriction(pattern)); }
    // Enter in a single line keeps editing (the box answers one question after another).
    [[nodiscard]] bool keepsFocusOnEnter() const { return m_keepsFocusOnEnter; }
    void setKeepsFocusOnEnter(bool on) { m_keepsFocusOnEnter = on; }
    void setInputMethodHints(Qt::InputMethodHints hints) { m_inputHints = hints; }
    // Kept for callers: the box is out of any tab order, always antialiased, always embedded fonts.
    int tabIndex{-1};
    double sharpness{0.0};
    double thickness{0.0};
    bool embedFonts{true};

    [[nodiscard]] int selectionBeginIndex() const { return m_edit.selectionBegin(); }
    [[nodiscard]] int selectionEndIndex() const { return m_edit.selectionEnd(); }
    [[nodiscard]] int caretIndex() const { return m_edit.cursor(); }
    void setSelection(int begin, int end);
    void selectAll();
    [[nodiscard]] const QString& composingText() const { return m_preedit; }

    // Gives the box the stage's focus (and so the keyboard). False when it is not on a stage.
    bool focus();
    [[nodiscard]] bool hasFocus() const { return m_focused; }
    void blur();

    // InputFocusTarget.
    void inputMethodCommit(const QString& commit, const QString& preedit, int replaceStart, int replaceLength) override;
    bool inputKeyPress(int key, const QString& text, Qt::KeyboardModifiers modifiers) override;
    // The box's rectangle in stage pixels, edges rounded, at least one pixel wide and high.
    [[nodiscard]] QRectF inputRectangle() const override;
    // The stage rectangle between two stage points: a right or bottom edge before the left or
    // top one lies one pixel after it; edges are rounded to whole pixels (at least one apart).
    [[nodiscard]] static QRectF pixelRectangle(QPointF topLeft, QPointF bottomRight);
    [[nodiscard]] QString surroundingText() const override { return m_edit.text(); }
    [[nodiscard]] int cursorPosition() const override { return m_edit.cursor(); }
    // By default the keyboard capitalises automatically and neither predicts nor corrects.
    [[nodiscard]] Qt::InputMethodHints inputMethodHints() const override { return m_inputHints; }
    void focusIn() override;
    void focusOut() override;

protected:
    void redrawWidth() override { requestRedraw(); }
    void redrawHeight() override { requestRedraw(); }
    void onRemovedFromStage() override;

private:
    void requestRedraw();
    void redraw();
    // The parts of redraw, in its order: the box, the text's layout (returns the block's height),
    // the line nodes, the caret (returns its x and width), the selection, the scrolling.
    void drawBox(double w, double h);
    [[nodiscard]] QString shownText() const;
    double layOutText(double w);
    void placeLines(double w, double h, double blockHeight);
    std::pair<double, double> drawCaret();
    void drawSelection();
    void scrollToCaret(double w, double caretX, double caretWidth);
    // The top-left and height of the cursor's place before shown-text position `pos`.
    [[nodiscard]] std::pair<QPointF, double> pointOf(int pos) const;
    void userEdited(bool changed);
    void blink();
    void onPress();
    // A press on the stage while editing.
    void onStagePress();
    // Puts the cursor at a stage point; with `extend` the selection runs from the anchor to there.
    void placeCursorAt(QPointF global, bool extend);
    // Ctrl+C, Ctrl+X or Ctrl+V through the system clipboard.
    void clipboardKey(int key);
    // Owner keys of the listeners on the stage: the press that ends editing, a selecting drag.
    [[nodiscard]] const void* stageOwner() const { return &m_focused; }
    [[nodiscard]] const void* dragOwner() const { return &m_caretOn; }

    CharacterFormat m_format;
    TextSpriteAlign m_align{TextSpriteAlign::Left};
    double m_leading{0.0};
    TextEditState m_edit;
    QString m_preedit;
    bool m_editable{true};
    bool m_selectable{true};
    bool m_keepsFocusOnEnter{false};
    Qt::InputMethodHints m_inputHints{Qt::ImhNoPredictiveText};
    bool m_focused{false};
    bool m_caretOn{true};
    // The focus came during a press: that press does not end editing.
    bool m_focusedDuringPress{false};
    double m_scrollX{0.0};

    // m_clip shows the box; m_content (moved left to scroll) holds selection, lines and caret.
    std::shared_ptr<Sprite> m_clip;
    std::shared_ptr<Sprite> m_content;
    std::shared_ptr<Shape> m_selection;
    std::shared_ptr<Shape> m_caret;
    std::vector<std::shared_ptr<TextLine>> m_lines;
    std::shared_ptr<const QTextLayout> m_layout;
    // Where each line was placed in m_content (its layout line's top-left).
    std::vector<QPointF> m_lineOrigins;
    OneShotTimer m_blinkTimer;
};

} // namespace tessaru
