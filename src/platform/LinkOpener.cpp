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
        warn("Not opening an invalid link address", url);
        return false;
    }
    if (handler())
        return handler()(url, target);
    return QDesktopServices::openUrl(parsed);
}

void LinkOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace tessaru
