#pragma once

#include "pages/AbstractInfoDescriptionPage.h"

#include <QString>

#include <memory>

namespace tessaru {

class DrawingPad;
class FormButton;
class KanaStrokesSprite;
class LearningProfile;
class Sprite;

// One kana's card: the kana large on a writing square, its strokes drawn one after another with
// their numbers and arrows; its romanizations (the profile's system first), the learner's grade and
// latest answers below. A tap on the square or the right arrow key shows the next stroke at once
// (the left arrow the one before); "Replay" in the footer draws them all again. Its "Draw it" button
// turns the square into a pad to draw the kana on.
class KanaCardPage : public AbstractInfoDescriptionPage {
public:
    // Seconds each stroke takes to draw itself, and the pause between strokes.
    static constexpr double TIME_STROKE = 0.7;
    static constexpr double TIME_BETWEEN = 0.15;

    // The card of `symbol` with the grade and answers of `profile`, or of the current profile.
    explicit KanaCardPage(QString symbol, std::shared_ptr<LearningProfile> profile = {});
    ~KanaCardPage() override;

    [[nodiscard]] const QString& symbol() const { return m_symbol; }
    [[nodiscard]] const std::shared_ptr<KanaStrokesSprite>& strokes() const { return m_strokes; }

    // Back from drawing to the strokes drawing themselves, from the first.
    void replay();
    // The square becomes a pad to draw the kana on, its outline as a guide.
    void startDrawing();
    [[nodiscard]] const std::shared_ptr<DrawingPad>& pad() const { return m_pad; }
    // Stops the animation and shows the strokes up to `count` (clamped).
    void showStrokes(double count);
    void stepForward();
    void stepBack();

    void dispose() override;

    // The text under the square for a profile: romanizations, grade and latest answers.
    [[nodiscard]] static QString describe(const QString& symbol, const LearningProfile* profile);

protected:
    void init() override;
    void redrawDescription() override;
    void onClickFooterButtonRight() override;

private:
    void animateFrom(double from);
    void onKeyDown();

    QString m_symbol;
    std::shared_ptr<LearningProfile> m_profile;
    std::shared_ptr<Sprite> m_square;
    std::shared_ptr<KanaStrokesSprite> m_strokes;
    std::shared_ptr<Sprite> m_answers;
    std::shared_ptr<DrawingPad> m_pad;
    std::shared_ptr<FormButton> m_drawButton;
    bool m_disposed{false};
};

} // namespace tessaru
