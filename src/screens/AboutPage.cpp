/*
 * Fills the scrolling page with its title, a body text chosen by platform and the shared credits.
 */
#include "screens/AboutPage.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"

namespace tessaru {

void AboutPage::init() {
    // The base page sets itself up first; the lines below then fill its header, description and
    // footer.
    ScrollingInfoPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/about/title")));
    const StringList& strings = StringList::getList();
    // Each phone system's own store asks for the review; a desktop asks for none.
    const QString body = strings.getString(AppUtils::isAndroid() ? QStringLiteral("pages/about/body-android")
                                           : AppUtils::isIOS()   ? QStringLiteral("pages/about/body-ios")
                                                                 : QStringLiteral("pages/about/body-desktop"));
    // The credits text is the same for all variants and follows the body after one blank line.
    m_description->setText(body + QStringLiteral("\n\n") +
                           strings.getString(QStringLiteral("pages/about/credits/body")));
    m_footer->hideButtonRight(true);
}

} // namespace tessaru
