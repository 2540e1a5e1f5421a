#pragma once

#include <QString>

namespace tessaru {

enum class OperatingSystem { Android, IOS, Mac, Windows, Linux, Other };

// Which runtime hosts the program: the phone application, a desktop runtime (our window host on a
// desktop system) or a web browser.
enum class RuntimeKind { Application, Desktop, WebBrowser };

// The kind's name as logs and diagnostics show it ("Application", "Desktop", "WebBrowser").
[[nodiscard]] QString runtimeKindName(RuntimeKind kind);

// The facts about the device that AppUtils answers from. The platform layer fills them at start-up
// (AppUtils::setDeviceInfo); tests fill them by hand. Texts are kept as the platform reports them.
struct DeviceInfo {
    OperatingSystem system{OperatingSystem::Other};
    // The operating-system text, such as "iPhone OS 15.4 iPhone14,2" on an iPhone (ends with "x86_64" on
    // the iOS simulator), "Android 13" or "Linux 6.1".
    QString operatingSystemText;
    QString manufacturer;
    RuntimeKind runtime{RuntimeKind::Desktop};
    double dpi{96.0};
    // Screen resolution in device pixels.
    int screenWidth{0};
    int screenHeight{0};

    // The running desktop as reported by QSysInfo and the primary screen (when a QGuiApplication exists).
    [[nodiscard]] static DeviceInfo fromHost();
};

} // namespace tessaru
