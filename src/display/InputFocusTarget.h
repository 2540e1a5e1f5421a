#pragma once

#include <QRectF>
#include <QString>
#include <Qt>

namespace tessaru {

// A node that edits text: the stage gives it the keyboard and input-method input while it has the
// focus (Stage::setFocus). The host shows the on-screen keyboard while a target is focused and
// tells the input method where the target lies (inputRectangle, in stage pixels). The target
// calls Stage::clearFocus(this) before it dies.
class InputFocusTarget {
public:
    virtual ~InputFocusTarget() = default;

    // Composed text from the input method: `commit` replaces `replaceLength` characters starting
    // `replaceStart` characters from the cursor (usually 0, 0); `preedit` is the text still being
    // composed (shown, not yet part of the text).
    virtual void inputMethodCommit(const QString& commit, const QString& preedit, int replaceStart,
                                   int replaceLength) = 0;
    // A key press while focused (`text` is what it types, possibly empty). Returns whether it was
    // used; unused keys go on to the stage's KEY_DOWN listeners.
    virtual bool inputKeyPress(int key, const QString& text, Qt::KeyboardModifiers modifiers) = 0;
    [[nodiscard]] virtual QRectF inputRectangle() const = 0;
    [[nodiscard]] virtual QString surroundingText() const = 0;
    [[nodiscard]] virtual int cursorPosition() const = 0;
    // How the on-screen keyboard should behave for this target (capitalisation, correction,
    // keyboard type). The default: no automatic capitals and no predictive text or correction.
    [[nodiscard]] virtual Qt::InputMethodHints inputMethodHints() const {
        return Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    }
    virtual void focusIn() {}
    virtual void focusOut() {}
};

} // namespace tessaru
