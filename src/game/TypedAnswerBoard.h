#pragma once

#include "ui/ResizableSprite.h"
#include "ui/StageInputField.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// The answer half of a typed-answer round: a text input for the sound of the prompt's kana and,
// under it, the verdict. Enter in the input sends EVENT_ANSWER (the input keeps the keyboard);
// the owner grades the text and shows the result. Its height follows from the input's font; the
// owner sets the width and the position. After dispose() it does nothing.
class TypedAnswerBoard : public ResizableSprite {
public:
    static constexpr const char* EVENT_ANSWER = "onAnswer";
    // The most characters an answer may have; no sound is longer.
    static constexpr int MAX_CHARS = 8;

    TypedAnswerBoard();
    ~TypedAnswerBoard() override;

    [[nodiscard]] const std::shared_ptr<StageInputField>& input() const { return m_input; }
    [[nodiscard]] const std::shared_ptr<TextSprite>& verdict() const { return m_verdict; }
    [[nodiscard]] QString text() const;

    // A new round: empties the input, gives it the keyboard and shows the hint, or, for a character
    // new to the learner, its sound.
    void startRound(const QString& newKana = {}, const QString& newSpelling = {});
    // Right: the verdict gives the spelling of the profile's system (which the learner may not have
    // typed). Wrong: it gives the right answer, the input shakes and its text is selected, so that
    // the next try replaces it.
    void showRight(const QString& kana, const QString& spelling);
    void showWrong(const QString& kana, const QString& spelling);
    // Takes the keyboard (when the board is on a stage) or lets it go, keeping the text.
    void takeFocus();
    void releaseFocus();
    void dispose();

protected:
    void redrawWidth() override { layout(); }
    void redrawHeight() override { layout(); }

private:
    void layout();
    void setVerdict(const QString& text, uint32_t color);

    std::shared_ptr<StageInputField> m_input;
    std::shared_ptr<TextSprite> m_verdict;
    bool m_disposed{false};
};

} // namespace tessaru
