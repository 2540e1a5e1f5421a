#pragma once

#include "pages/ScrollingInfoPage.h"
#include "ui/RoundedBox.h"
#include "ui/StyledTextSprite.h"
#include "ui/TextSprite.h"

#include <memory>
#include <vector>

namespace tessaru {

// Shown once, when the current profile becomes complete: congratulates the learner with the
// profile's figures (characters learned, the time it took, the share of right answers) and what
// to add next, and reports the completion when it has arrived. Its only control is the footer's
// next button, which starts the game again in practice; the back button is hidden. What is taller
// than the room between the bars scrolls.
class FinishPage : public ScrollingInfoPage {
public:
    struct Figure {
        std::shared_ptr<RoundedBox> box;
        std::shared_ptr<TextSprite> value;
        std::shared_ptr<TextSprite> caption;
    };
    [[nodiscard]] const std::vector<Figure>& figures() const { return m_figures; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& nextText() const { return m_next; }

protected:
    // Fills in the texts and the figures.
    void init() override;
    // Reports the completion (once, however often the page arrives).
    void onPostShow() override;
    // Starts the game again; later taps do nothing, since the page stays live until the slide.
    void onClickFooterButtonRight() override;
    // The figures in a row under the description, then what comes next.
    double layoutContent(double descriptionBottom) override;

private:
    void addFigure(const QString& value, const QString& caption);

    std::vector<Figure> m_figures;
    std::shared_ptr<StyledTextSprite> m_next;
    bool m_reported{false};
    bool m_continued{false};
};

} // namespace tessaru
