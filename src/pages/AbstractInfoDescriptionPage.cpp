/*
 * Places a description text below the header and passes tapped links to the link opener. When
 * opening fails, a dialog is shown and a listener on the page viewer waits for it to close. The
 * failed address marks that dialog as open, and its memory location is the listener's owner key.
 */
#include "pages/AbstractInfoDescriptionPage.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "pages/PageViewer.h"
#include "platform/LinkOpener.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace tessaru {

namespace {
constexpr int BUTTON_COPY = 0;
constexpr int BUTTON_CLOSE = 1;

QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("generic/link-failed/") + QLatin1String(key));
}
} // namespace

AbstractInfoDescriptionPage::AbstractInfoDescriptionPage() {
    m_description = container->addChild(std::make_shared<StyledTextSprite>(1));
    m_description->setLinksReachableByKeys(true);
    m_description->addEventListener(RichTextSpriteEvent::LINK, this, [this](const Event&) { onClickTextLink(); });
}

AbstractInfoDescriptionPage::~AbstractInfoDescriptionPage() {
    // The viewer's listener captures this page, so it must not outlive it, even when dispose() was
    // not called.
    if (PageViewer* viewer = PageViewer::getInstance())
        viewer->removeEventListeners(dialogOwner());
}

void AbstractInfoDescriptionPage::onClickTextLink() {
    const RichTextSpriteEvent link = m_description->linkEvent();
    log("Clicked " + link.href);
    if (!LinkOpener::open(link.href, link.hrefTarget))
        showLinkFailure(link.href);
}

void AbstractInfoDescriptionPage::showLinkFailure(const QString& address) {
    PageViewer* viewer = PageViewer::getInstance();
    // A second failure while the dialog is open is dropped, so the stored address stays the one
    // shown.
    if (!viewer || !m_failedAddress.isEmpty())
        return;
    m_failedAddress = address;
    // Registered before the dialog is shown, and removed by its own first run, so later dialogs
    // don't trigger it.
    viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), dialogOwner(), [this](const Event&) {
        PageViewer* v = PageViewer::getInstance();
        if (v)
            v->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), dialogOwner());
        const QString copied = std::exchange(m_failedAddress, QString());
        const QVariant pressed = v ? v->getClickedDialogButtonValue() : QVariant();
        // The validity checks matter: toInt() on an empty QVariant gives 0, which equals
        // BUTTON_COPY, so closing without a button would copy.
        if (pressed.isValid() && !pressed.isNull() && pressed.toInt() == BUTTON_COPY) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(copied);
            log("Copied the address " + copied);
        }
    });
    // Labels and values pair up by position: copy gives 0, close gives 1. The address is escaped
    // because the message is rich text.
    viewer->showDialog(
        text("title"),
        StringUtils::fillPlaceholders(text("message"), {{u"[[address]]", RichTextSprite::escape(address)}}),
        {text("button-copy"), text("button-close")}, {BUTTON_COPY, BUTTON_CLOSE}, PageViewer::ICON_WARNING, true);
}

void AbstractInfoDescriptionPage::redrawWidth() {
    AbstractInfoPage::redrawWidth();
    redrawDescription();
}

void AbstractInfoDescriptionPage::redrawHeight() {
    AbstractInfoPage::redrawHeight();
    redrawDescription();
}

void AbstractInfoDescriptionPage::redrawDescription() {
    m_description->setX(PADDING_EXTERNAL_H());
    m_description->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    // Reads the header's height, so the base class must have laid out the bars first.
    m_description->setY(m_header->height() + PADDING_EXTERNAL_V());
}

void AbstractInfoDescriptionPage::dispose() {
    if (PageViewer* viewer = PageViewer::getInstance())
        viewer->removeEventListeners(dialogOwner());
    m_failedAddress.clear();
    m_description->removeEventListeners(this);
    AbstractInfoPage::dispose();
}

} // namespace tessaru
