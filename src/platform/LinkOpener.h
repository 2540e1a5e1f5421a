#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tessaru {

// Opens link addresses in the system's browser or store application (QDesktopServices). A host may
// install its own handler: the headless host records the links instead of opening them.
class LinkOpener {
public:
    LinkOpener() = delete;

    using Handler = std::function<bool(const QString& url, const QString& target)>;

    // Opens `url` (`target` is the window name a link asked for, ignored by the system browser).
    // Addresses that are not valid absolute URLs are refused and logged. Returns whether it opened.
    // Placeholder addresses (isPlaceholder) are refused too.
    static bool open(const QString& url, const QString& target = {});
    // Whether the address only stands in for a real one: its host is a name reserved for examples
    // and tests (example.com, example.net, example.org and their subdomains; .example, .test,
    // .invalid and .localhost names), so there is nothing to open.
    [[nodiscard]] static bool isPlaceholder(const QString& url);
    // Replaces the handler; an empty one restores the system's.
    static void setHandler(Handler handler);
};

} // namespace tessaru
