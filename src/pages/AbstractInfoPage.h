#pragma once

#include "display/Bitmap.h"
#include "pages/AbstractPage.h"
#include "pages/PageFooter.h"
#include "pages/PageHeader.h"

#include <memory>

namespace tessaru {

// The frame of every form-like screen: a header with a title, a footer with "Back" (goes back one
// page) and "Next" (disabled until the page enables it), and paper between the bars (one stretched
// paper image shared by the pages of a size).
class AbstractInfoPage : public AbstractPage {
public:
    // Vertical and horizontal margins of page content (form controls are indented by twice H).
    [[nodiscard]] static double PADDING_EXTERNAL_V();
    [[nodiscard]] static double PADDING_EXTERNAL_H();

    AbstractInfoPage();

    // Makes the paper (on a worker thread) and the bars of an information page of that size, and
    // the memory of an overlay's blurred background, ahead of the first page: for idle time such as
    // the start-up cover's fade. Needs the page services' bitmap pool.
    static void prepareAhead(double width, double height);
    // Whether what prepareAhead() started for that size is done (asking for it would not wait).
    [[nodiscard]] static bool isPreparedAhead(double width, double height);

    [[nodiscard]] const std::shared_ptr<PageHeader>& header() const { return m_header; }
    [[nodiscard]] const std::shared_ptr<PageFooter>& footer() const { return m_footer; }

    // Disposes header and footer and frees the paper, then the base.
    void dispose() override;

protected:
    // On "OnClickButtonLeft": back one page.
    virtual void onClickFooterButtonLeft();
    // On "OnClickButtonRight": pages give their "Next" action here.
    virtual void onClickFooterButtonRight();

    void redrawWidth() override;
    void redrawHeight() override;
    // Bars at the top and bottom, each round(width / 6.4) high plus its safe-area padding.
    void redrawFooterAndHeader();
    void takePaper();

    std::shared_ptr<PageHeader> m_header;
    std::shared_ptr<PageFooter> m_footer;
    std::shared_ptr<Bitmap> m_paper;
};

} // namespace tessaru
