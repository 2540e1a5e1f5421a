#include "screens/AboutPage.h"

#include "screens/ScreenTexts.h"

#include "foundation/AppUtils.h"

namespace tessaru {

void AboutPage::init() {
    ScrollingInfoPage::init();
    m_header->setText(ScreenTexts::get(QStringLiteral("pages/about/title")));
    m_description->setText(ScreenTexts::get(AppUtils::isAndroid() ? QStringLiteral("pages/about/body-android")
                                                                  : QStringLiteral("pages/about/body-ios")));
    m_footer->hideButtonRight(true);
}

} // namespace tessaru
