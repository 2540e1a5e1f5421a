#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/RoundedBox.h"
#include "ui/StyledTextSprite.h"
#include "ui/TextSprite.h"

#include <memory>
#include <vector>

namespace tessaru {

// Shown once, when the current profile becomes complete: congratulates the learner with the
// profile's figures (characters learned, the time it took, the share of right answers) and what
// to add next, and reports the completion when it has arrived. Its only control is the footer's
// next button, which starts the game again in practice; the back button is hidden.
class FinishPage : public AbstractInfoDescriptionPage {
public:
    FinishPage();

    struct Figure {
        std::shared_ptr<RoundedBox> box;
        std::shared_ptr<TextSprite> value;
        std::shared_ptr<TextSprite> caption;
    };
    [[nodiscard]] const std::vector<Figure>& figures() const { return m_figures; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& nextText() const { return m_next; }

protected:
    // Reports the completion (once, however often the page arrives).
    void onPostShow() override;
    // Starts the game again; later taps do nothing, since the page stays live until the slide.
    void onClickFooterButtonRight() override;
    // The description, the figures in a row under it, then what comes next.
    void redrawDescription() override;

private:
    void addFigure(const QString& value, const QString& caption);

    std::vector<Figure> m_figures;
    std::shared_ptr<StyledTextSprite> m_next;
    bool m_reported{false};
    bool m_continued{false};
};

} // namespace tessaru
