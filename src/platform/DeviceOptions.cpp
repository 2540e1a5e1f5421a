/*
 * Turns the command line into a set of options and those into the device the application presents
 * itself as. parse() reads the arguments from left to right and gathers errors as sentences in its
 * result; a refused value leaves the field as it was. deviceInfo() derives the device description,
 * and apply() installs it and passes the data folder on through the environment. Since parse()
 * only fills the object it returns, a caller can look at the errors before calling apply().
 */
#include "platform/DeviceOptions.h"

#include "foundation/AppUtils.h"
#include "platform/ProcessMemory.h"

#include <QDir>

namespace tessaru {

namespace {
// The application keeps several full-screen images besides the frame (page snapshots, the
// blurred overlay background, the window's backing store).
constexpr int64_t kFramesHeld = 8;
} // namespace

QString DeviceOptions::checkSize(QSize size, int64_t memoryBytes) {
    if (size.width() > MAX_SIDE || size.height() > MAX_SIDE)
        return QStringLiteral("--size %1x%2 is too large: at most %3 pixels on a side")
            .arg(size.width())
            .arg(size.height())
            .arg(MAX_SIDE);
    // Widened to 64 bits before the first multiplication, so that the product is not computed as
    // an int. A 1080 x 2340 screen comes to 80870400 bytes, shown as 77 MB after the shift.
    const int64_t needed = static_cast<int64_t>(size.width()) * size.height() * 4 * kFramesHeld;
    // A memory size of 0 or less skips this test, leaving only the limit on each side.
    if (memoryBytes > 0 && needed > memoryBytes)
        return QStringLiteral("--size %1x%2 needs about %3 MB for its screen images; this machine has %4 MB")
            .arg(size.width())
            .arg(size.height())
            .arg(needed >> 20)
            .arg(memoryBytes >> 20);
    return {};
}

DeviceOptions DeviceOptions::parse(const QStringList& arguments) {
    DeviceOptions o;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // An option that calls value() below has to be listed here: this test is what guarantees
        // that a next argument exists.
        const bool takesValue = arg == QLatin1String("--size") || arg == QLatin1String("--dpi") ||
                                arg == QLatin1String("--os") || arg == QLatin1String("--ios-model") ||
                                arg == QLatin1String("--data-dir") || arg == QLatin1String("--out");
        if (takesValue && i + 1 >= arguments.size()) {
            o.errors.append(QStringLiteral("%1 needs a value").arg(arg));
            break;
        }
        // Moves the loop's index past the value, so a branch may call it only once. The next
        // argument is taken whatever it looks like, even when it starts with a dash.
        auto value = [&]() -> QString { return arguments[++i]; };
        if (arg == QLatin1String("--size")) {
            const QStringList parts = value().split(QLatin1Char('x'));
            bool okW = false, okH = false;
            // Anything but two parts, such as 1080 or 1080x2340x2, is never converted: both flags
            // stay false and the size is refused.
            const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
            const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
            if (!okW || !okH || w <= 0 || h <= 0)
                o.errors.append(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, e.g. 1080x2340"));
            else if (const QString tooLarge = checkSize(QSize(w, h), ProcessMemory::physicalBytes());
                     !tooLarge.isEmpty())
                o.errors.append(tooLarge);
            else
                o.size = QSize(w, h);
        } else if (arg == QLatin1String("--dpi")) {
            bool ok = false;
            const double dpi = value().toDouble(&ok);
            // Both limits are included. A NaN fails the comparisons and is refused like text that
            // is no number.
            if (ok && dpi >= 24 && dpi <= 2000)
                o.dpi = dpi;
            else
                o.errors.append(QStringLiteral("--dpi takes a number from 24 to 2000"));
        } else if (arg == QLatin1String("--os")) {
            // Stored in lower case because deviceInfo() compares exact spellings: iOS becomes ios.
            const QString os = value().toLower();
            if (os == QLatin1String("ios") || os == QLatin1String("android") || os == QLatin1String("desktop"))
                o.os = os;
            else
                o.errors.append(QStringLiteral("--os takes ios, android or desktop"));
        } else if (arg == QLatin1String("--ios-model")) {
            o.iosModel = value();
        } else if (arg == QLatin1String("--data-dir")) {
            o.dataDir = value();
        } else if (arg == QLatin1String("--out")) {
            o.outDir = value();
        } else if (arg == QLatin1String("--headless")) {
            o.headless = true;
        } else if (arg == QLatin1String("--gallery")) {
            o.gallery = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
        } else if (arg == QLatin1String("--version")) {
            o.version = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // What follows may be its value: one line is clearer than a second guess.
            o.errors.append(QStringLiteral("Unknown option %1").arg(arg));
            break;
        } else {
            o.errors.append(QStringLiteral("Unexpected argument \"%1\" (options start with --)").arg(arg));
            break;
        }
    }
    // Tested after the loop because the two options may come in either order, and only when
    // nothing else went wrong, so that it does not add to an earlier error.
    if (o.errors.isEmpty() && o.headless && !o.dataDir.isEmpty()) {
        // The pictures play the game: on a learner's folder they would change its progress.
        o.errors.append(QStringLiteral("--data-dir cannot be used with --headless: the pictures are made with "
                                       "profiles of their own in a temporary folder, so that no saved progress "
                                       "changes"));
    }
    return o;
}

QString DeviceOptions::usage() {
    return QStringLiteral(
        "Options: --size WIDTHxHEIGHT (1080x2340)  --dpi N (460)  --os ios|android|desktop (android)\n"
        "         --ios-model NAME (iPhone14,2)  --data-dir DIR  --headless  --gallery  --out DIR  --help\n"
        "         --version");
}

DeviceInfo DeviceOptions::deviceInfo() const {
    DeviceInfo info;
    if (os == QLatin1String("ios")) {
        info.system = OperatingSystem::IOS;
        info.operatingSystemText = QStringLiteral("iPhone OS 16.0 %1").arg(iosModel);
        info.manufacturer = QStringLiteral("Apple");
        info.runtime = RuntimeKind::Application;
    } else if (os == QLatin1String("android")) {
        info.system = OperatingSystem::Android;
        info.operatingSystemText = QStringLiteral("Android 13");
        info.manufacturer = QStringLiteral("Android");
        info.runtime = RuntimeKind::Application;
    } else {
        // The desktop starts from the host's own description; the density and screen size below
        // are then replaced by the options, as for the phones.
        info = DeviceInfo::fromHost();
        info.runtime = RuntimeKind::Desktop;
    }
    info.dpi = dpi;
    info.screenWidth = size.width();
    info.screenHeight = size.height();
    return info;
}

// Without a data folder the environment variable is left untouched. The path is made absolute so
// that its meaning does not depend on the working directory at the time it is read.
void DeviceOptions::apply() const {
    AppUtils::setDeviceInfo(deviceInfo());
    if (!dataDir.isEmpty()) {
        QDir().mkpath(dataDir);
        qputenv("TESSARU_DATA_DIR", QDir(dataDir).absolutePath().toLocal8Bit());
    }
}

} // namespace tessaru
