/*
 * Checks a link address, then gives it to the installed handler or, without one, to
 * QDesktopServices. Both checks come before the handler, so a host that records links gets neither
 * malformed nor placeholder addresses. The handler is one per process, and its result becomes the
 * result of open().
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
    if (!parsed.isValid() || parsed.isRelative()) {
        warn("Not opening the link: not a valid absolute address:", url);
        return false;
    }
    if (isPlaceholder(url)) {
        warn("Not opening the link: a placeholder address:", url);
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

bool LinkOpener::isPlaceholder(const QString& url) {
    const QString host = QUrl(url).host().toLower();
    // Addresses without a host, such as mailto ones, are not placeholders.
    if (host.isEmpty())
        return false;
    for (const char* domain : {"example.com", "example.net", "example.org"}) {
        const QString name = QLatin1String(domain);
        if (host == name || host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    for (const char* top : {"example", "test", "invalid", "localhost"}) {
        const QString name = QLatin1String(top);
        // The dot is part of the comparison, so "shop.test" matches but "latest" does not.
        if (host == name || host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

void LinkOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace tessaru
