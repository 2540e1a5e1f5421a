/*
 * Lays the description and the content a page adds below it inside a scroll view fitted between
 * header and footer. init() has to build that view first: until then redrawDescription() returns
 * without placing anything.
 */
#include "pages/ScrollingInfoPage.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

void ScrollingInfoPage::init() {
    AbstractInfoDescriptionPage::init();
    m_scrollContainer = container->addChild(std::make_shared<ScrollView>());
    m_scrollContainer->addChildScroll(m_description);
}

void ScrollingInfoPage::redrawDescription() {
    if (!m_scrollContainer)
        return;
    const double top = m_header->height();
    m_scrollContainer->setPosition(0, top);
    m_scrollContainer->setWidth(_width);
    // Clamped for a page shorter than its bars: 100 high with bars of 60 and 60 gives 0, not -20.
    m_scrollContainer->setHeight(std::max(0.0, _height - top - m_footer->height()));

    m_description->setPosition(PADDING_EXTERNAL_H(), PADDING_EXTERNAL_V());
    m_description->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    const double bottom = layoutContent(m_description->y() + m_description->height());
    m_scrollContainer->setContentHeight(std::ceil(bottom + PADDING_EXTERNAL_V()));
}

void ScrollingInfoPage::dispose() {
    if (m_scrollContainer)
        m_scrollContainer->dispose();
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
