/*
 * Checks a link address, then hands it to the installed handler or, without one, to the desktop.
 */
#include "platform/LinkOpener.h"

#include "foundation/Console.h"

#include <QDesktopServices>
#include <QUrl>

namespace tessaru {

namespace {
LinkOpener::Handler& handler() {
    static LinkOpener::Handler h;
    return h;
}
} // namespace

bool LinkOpener::open(const QString& url, const QString& target) {
    const QUrl parsed(url, QUrl::StrictMode);
    // Checked before the handler is consulted, so a handler sees only absolute addresses that
    // parse strictly; "page.html", having no scheme, is refused.
    if (!parsed.isValid() || parsed.isRelative()) {
        warn("Not opening the link: not a valid absolute address:", url);
        return false;
    }
    if (handler())
        return handler()(url, target);
    if (!QDesktopServices::openUrl(parsed)) {
        warn("Could not open the link: the system has no application for it, or it failed to start:", url);
        return false;
    }
    return true;
}

void LinkOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace tessaru
