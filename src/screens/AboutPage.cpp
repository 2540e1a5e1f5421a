/*
 * Puts the title and body into a finished scrolling page and hides the right footer button; any
 * platform but Android gets the iOS text.
 */
#include "screens/AboutPage.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"

namespace tessaru {

void AboutPage::init() {
    ScrollingInfoPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/about/title")));
    m_description->setText(StringList::getList().getString(
        AppUtils::isAndroid() ? QStringLiteral("pages/about/body-android") : QStringLiteral("pages/about/body-ios")));
    m_footer->hideButtonRight(true);
}

} // namespace tessaru
