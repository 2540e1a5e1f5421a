#pragma once

#include "display/OneShotTimer.h"
#include "game/DrawingPad.h"
#include "ui/ResizableSprite.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// The answer half of a drawn-answer round: a square pad to draw the prompt's kana on and, under
// it, a line that asks for the sound and then gives the verdict. EVENT_ANSWER once a drawing is
// decided (isRight()); after a wrong one the pad starts again by itself, so the learner can draw
// the kana once more. Its width is the pad's side; the height follows. After dispose() it does
// nothing.
class DrawnAnswerBoard : public ResizableSprite {
public:
    static constexpr const char* EVENT_ANSWER = "onAnswer";
    // Drawings of a character that show its outline as a guide.
    static constexpr int GUIDED_DRAWINGS = 3;
    // How long a wrong drawing's whole kana stays before the pad is cleared for another try.
    static constexpr double TIME_BEFORE_RETRY_MS = 1800;

    DrawnAnswerBoard();
    ~DrawnAnswerBoard() override;

    [[nodiscard]] const std::shared_ptr<DrawingPad>& pad() const { return m_pad; }
    [[nodiscard]] const std::shared_ptr<TextSprite>& verdict() const { return m_verdict; }
    [[nodiscard]] bool isRight() const { return m_pad->isRight(); }

    // A new round: the kana of `symbol` to draw, asked for by its sound, and by the name of its
    // alphabet when one is given (a profile of both alphabets has two kana of each sound).
    void startRound(const QString& symbol, const QString& sound, bool guide, const QString& alphabet = {});
    void showRight(const QString& kana, const QString& sound);
    void showWrong(const QString& kana);
    void dispose();

protected:
    void redrawWidth() override { layout(); }
    void redrawHeight() override { layout(); }

private:
    void layout();
    void setVerdict(const QString& text, uint32_t color);

    std::shared_ptr<DrawingPad> m_pad;
    std::shared_ptr<TextSprite> m_verdict;
    OneShotTimer m_retry;
    QString m_symbol;
    QString m_sound;
    bool m_disposed{false};
};

} // namespace tessaru
