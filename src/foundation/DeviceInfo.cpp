/*
 * Describes the running device from what Qt reports, starting from the defaults of DeviceInfo and
 * overwriting just what can be determined. Screen facts need a QGuiApplication to exist first.
 */
#include "DeviceInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

#include <cmath>

namespace tessaru {

QString runtimeKindName(RuntimeKind kind) {
    switch (kind) {
    case RuntimeKind::Application:
        return QStringLiteral("Application");
    case RuntimeKind::Desktop:
        return QStringLiteral("Desktop");
    case RuntimeKind::WebBrowser:
        return QStringLiteral("WebBrowser");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

DeviceInfo DeviceInfo::fromHost() {
    DeviceInfo info;
    const QString product = QSysInfo::productType();
    // Android is tested before the kernel type because it runs on a Linux kernel too. Desktop
    // systems keep the default runtime.
    if (product == QLatin1String("android")) {
        info.system = OperatingSystem::Android;
        info.runtime = RuntimeKind::Application;
    } else if (product == QLatin1String("ios")) {
        info.system = OperatingSystem::IOS;
        info.runtime = RuntimeKind::Application;
    } else if (product == QLatin1String("macos") || product == QLatin1String("osx")) {
        info.system = OperatingSystem::Mac;
    } else if (product == QLatin1String("windows")) {
        info.system = OperatingSystem::Windows;
    } else if (QSysInfo::kernelType() == QLatin1String("linux")) {
        // On Linux the product type names the distribution, so the kernel type is asked instead.
        info.system = OperatingSystem::Linux;
    }
    info.operatingSystemText = QSysInfo::prettyProductName();
    info.manufacturer = QSysInfo::productType();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            info.dpi = screen->physicalDotsPerInch();
            // Qt gives the size in logical pixels: 1280 at a ratio of 1.5 is stored as 1920.
            const double ratio = screen->devicePixelRatio();
            info.screenWidth = static_cast<int>(std::lround(screen->size().width() * ratio));
            info.screenHeight = static_cast<int>(std::lround(screen->size().height() * ratio));
        }
    }
    return info;
}

} // namespace tessaru
