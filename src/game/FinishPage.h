#pragma once

#include "pages/AbstractInfoDescriptionPage.h"

namespace tessaru {

// Shown once, when the current profile becomes complete: congratulates the learner and reports
// the completion when it has arrived. Its only control is the footer's next button, which starts
// the game again in practice; the back button is hidden.
class FinishPage : public AbstractInfoDescriptionPage {
public:
    FinishPage();

protected:
    // Reports the completion (once, however often the page arrives).
    void onPostShow() override;
    // Starts the game again; later taps do nothing, since the page stays live until the slide.
    void onClickFooterButtonRight() override;

private:
    bool m_reported{false};
    bool m_continued{false};
};

} // namespace tessaru
