#include "screens/AboutPage.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"

namespace tessaru {

void AboutPage::init() {
    ScrollingInfoPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/about/title")));
    const StringList& strings = StringList::getList();
    const QString body = strings.getString(AppUtils::isAndroid() ? QStringLiteral("pages/about/body-android")
                                                                 : QStringLiteral("pages/about/body-ios"));
    m_description->setText(body + QStringLiteral("\n\n") +
                           strings.getString(QStringLiteral("pages/about/credits/body")));
    m_footer->hideButtonRight(true);
}

} // namespace tessaru
