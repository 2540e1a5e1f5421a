/*
 * Builds the header, footer and paper of an information page and sizes them from the page's width,
 * height and safe-area padding. The bars follow the width, so a width change also runs the height
 * layout, which queues the fetching of the paper image. Preparing ahead and fetching compute sizes
 * through the same helper, so a prepared image matches a later request.
 */
#include "pages/AbstractInfoPage.h"

#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/PageViewerOverlay.h"
#include "pages/StretchedImages.h"

#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"
#include "ui/SymbolLibrary.h"

#include <cmath>

namespace tessaru {

double AbstractInfoPage::PADDING_EXTERNAL_V() {
    // Rounded to a whole number: at a density scale of 1.5, 22.5 becomes 23.
    return std::round(15 * AppUtils::getScreenDensityScale());
}

double AbstractInfoPage::PADDING_EXTERNAL_H() {
    return std::round(10 * AppUtils::getScreenDensityScale());
}

AbstractInfoPage::AbstractInfoPage() {
    m_header = container->addChild(std::make_shared<PageHeader>());
    m_footer = container->addChild(std::make_shared<PageFooter>());
    m_paper = container->addChild(std::make_shared<Bitmap>());

    const auto& strings = StringList::getList();
    m_footer->setButtonLeft(SymbolLibrary::ICON_BRACKET_PREVIOUS,
                            strings.getString(QStringLiteral("generic/button-back")));
    m_footer->setButtonRight(SymbolLibrary::ICON_BRACKET_NEXT,
                             strings.getString(QStringLiteral("generic/button-next")));
    m_footer->disableButtonRight(true);
    m_footer->addEventListener(PageFooter::EVENT_CLICK_BUTTON_LEFT, this,
                               [this](const Event&) { onClickFooterButtonLeft(); });
    m_footer->addEventListener(PageFooter::EVENT_CLICK_BUTTON_RIGHT, this,
                               [this](const Event&) { onClickFooterButtonRight(); });
}

namespace {

// The bars' heights at a page width: round(width / 6.4) plus the safe-area padding.
double barHeight(double width, double padding) {
    // Padding is added after rounding, so its fraction stays: width 1000 gives 156.25, then 156,
    // and with padding 24.5 a bar of 180.5.
    return std::round(width / PageHeader::RATIO) + padding;
}

struct Backgrounds {
    int width, paper, header, footer;
};

Backgrounds backgroundsFor(double width, double height) {
    const double header = barHeight(width, PageServices::paddingTop());
    const double footer = barHeight(width, PageServices::paddingBottom());
    // Rounded up so that a partly covered pixel still gets image. A 1000 by 2000 page with
    // paddings 24.5 and 0 has bars of 180.5 and 156 and paper of 1663.5, giving 1000, 1664, 181
    // and 156.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height - header - footer)),
            static_cast<int>(std::ceil(header)), static_cast<int>(std::ceil(footer))};
}

} // namespace

void AbstractInfoPage::prepareAhead(double width, double height) {
    const Backgrounds b = backgroundsFor(width, height);
    StretchedImages::prepare(ImageLibrary::BACKGROUND_DIRTY_PAPER, b.width, b.paper);
    StretchedImages::prepare(ImageLibrary::BACKGROUND_HEADER, b.width, b.header);
    StretchedImages::prepare(ImageLibrary::BACKGROUND_FOOTER, b.width, b.footer);
    PageViewerOverlay::reserveBackground(width, height);
}

bool AbstractInfoPage::isPreparedAhead(double width, double height) {
    // Takes the same page size as prepareAhead(), since images are looked up by these rounded
    // sizes. The overlay's reserved background is not part of the answer.
    const Backgrounds b = backgroundsFor(width, height);
    return StretchedImages::isReady(ImageLibrary::BACKGROUND_DIRTY_PAPER, b.width, b.paper) &&
           StretchedImages::isReady(ImageLibrary::BACKGROUND_HEADER, b.width, b.header) &&
           StretchedImages::isReady(ImageLibrary::BACKGROUND_FOOTER, b.width, b.footer);
}

void AbstractInfoPage::onClickFooterButtonLeft() {
    if (auto* viewer = PageViewer::getInstance())
        viewer->goBack();
}

void AbstractInfoPage::onClickFooterButtonRight() {
    log("Clicked button right");
}

void AbstractInfoPage::redrawWidth() {
    AbstractPage::redrawWidth();
    // A virtual call: a subclass's redrawHeight() runs here, before the rest of its redrawWidth().
    redrawHeight();
}

void AbstractInfoPage::redrawHeight() {
    AbstractPage::redrawHeight();
    // The bars come first, because the paper's position is read from the header's new height.
    redrawFooterAndHeader();
    if (m_paper) {
        m_paper->setY(m_header->height());
        // At the next render notification, once the width and the height are both set.
        RenderUtils::addFunction(this, &AbstractInfoPage::takePaper);
    }
}

void AbstractInfoPage::takePaper() {
    // The size the bars take at this page's size, whatever they show meanwhile.
    const Backgrounds b = backgroundsFor(_width, _height);
    // dispose() resets the paper, so a queued call that runs afterwards has nothing to fill.
    if (m_paper)
        m_paper->setBitmapData(StretchedImages::get(ImageLibrary::BACKGROUND_DIRTY_PAPER, b.width, b.paper));
}

void AbstractInfoPage::redrawFooterAndHeader() {
    m_header->setY(0);
    m_header->setWidth(_width);
    m_header->setHeight(barHeight(_width, PageServices::paddingTop()));
    m_footer->setWidth(_width);
    m_footer->setHeight(barHeight(_width, PageServices::paddingBottom()));
    // Set after the height it reads, so the footer's lower edge meets the page's.
    m_footer->setY(_height - m_footer->height());
}

void AbstractInfoPage::dispose() {
    if (m_header) {
        m_header->dispose();
        m_header->removeFromParent();
    }
    if (m_footer) {
        // The footer's listeners capture this page; they are removed under the owner key they were
        // added with.
        m_footer->removeEventListeners(this);
        m_footer->dispose();
        m_footer->removeFromParent();
    }
    if (m_paper) {
        m_paper->setBitmapData(nullptr);
        m_paper->removeFromParent();
        m_paper.reset();
    }
    AbstractPage::dispose();
}

} // namespace tessaru
