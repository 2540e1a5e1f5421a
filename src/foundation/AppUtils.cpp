/*
 * Answers questions about the device from one DeviceInfo held in file-level state, together with
 * two opaque pointers for the display layer. setDeviceInfo() should run before lengths are
 * computed, because the answers are worked out from the current record on each call and results
 * already handed out do not follow a change. The notch test builds on the iOS version, the safe
 * areas on the notch test and the density scale, and the inch and centimetre conversions on the
 * same scale.
 */
#include "AppUtils.h"

#include "Console.h"
#include "MathUtils.h"

#include <QRegularExpression>

#include <cmath>

namespace tessaru {

namespace {

void* stagePointer = nullptr;
void* rootPointer = nullptr;
DeviceInfo device;

// The model text the simulator reports as, since its own text names no device.
const QString kSimulatorModel = QStringLiteral("iPhone OS 15.4 iPhone14,2");

int32_t roundHalfUp(double value) {
    return MathUtils::toInt32(MathUtils::roundHalfUp(value));
}

} // namespace

// Both pointers are only stored, not owned, and the getters return null until this is called.
void AppUtils::init(void* stage, void* root) {
    stagePointer = stage;
    rootPointer = root;
}

void* AppUtils::getStage() {
    return stagePointer;
}
void* AppUtils::getRoot() {
    return rootPointer;
}

void AppUtils::setDeviceInfo(const DeviceInfo& info) {
    device = info;
}
const DeviceInfo& AppUtils::getDeviceInfo() {
    return device;
}

bool AppUtils::isAndroid() {
    return device.system == OperatingSystem::Android;
}
bool AppUtils::isIOS() {
    return device.system == OperatingSystem::IOS;
}
bool AppUtils::isIOSSimulator() {
    return isIOS() && device.operatingSystemText.endsWith(QLatin1String("x86_64"));
}
bool AppUtils::isMac() {
    return device.system == OperatingSystem::Mac;
}
bool AppUtils::isWindows() {
    return device.system == OperatingSystem::Windows;
}
bool AppUtils::isLinux() {
    return device.system == OperatingSystem::Linux;
}
// Runtime and system are separate fields, so this can be true together with one of the system
// tests above.
bool AppUtils::isWebPlayer() {
    return device.runtime == RuntimeKind::WebBrowser;
}
bool AppUtils::isAirPlayer() {
    return device.runtime == RuntimeKind::Desktop;
}

int32_t AppUtils::getIOSVersion() {
    QString text = device.operatingSystemText.toLower();
    text.remove(QStringLiteral("iphone"))
        .remove(QStringLiteral("os"))
        .remove(QLatin1Char(' '))
        .remove(QLatin1Char('\t'));
    // "iPhone OS 15.4 iPhone14,2" has become "15.414,2" here, and the part before the dot is "15".
    // Without a dot, indexOf() gives -1 and left() keeps the whole text.
    const QString major = text.left(text.indexOf(QLatin1Char('.')));
    if (major.isEmpty() || !major[0].isDigit()) {
        return 0;
    }
    return MathUtils::toInt32(MathUtils::parseInt(major));
}

bool AppUtils::isNotchedIPhone() {
    // The version comes from the device's real text even on the simulator; only the model is
    // replaced below.
    if (!isIOS() || getIOSVersion() < 7) {
        return false;
    }
    // The leading space makes the pattern skip the "iPhone" that opens the text and find the model
    // after the version. In "iPhone OS 15.4 iPhone14,2" it captures 14 and 2.
    static const QRegularExpression model(QStringLiteral(" (?:iPhone|iPod|iPad)(\\d+),(\\d+)"));
    const QRegularExpressionMatch match = model.match(isIOSSimulator() ? kSimulatorModel : device.operatingSystemText);
    if (!match.hasMatch()) {
        return false;
    }
    const double major = MathUtils::parseInt(match.captured(1));
    const double minor = MathUtils::parseInt(match.captured(2));
    return major > 11 || (major == 10 && (minor == 3 || minor == 6));
}

int32_t AppUtils::getSafeAreaTop() {
    if (!isIOS()) {
        return 0;
    }
    const int32_t units = isNotchedIPhone() ? IOS_SAFE_AREA_TOP_NOTCH : IOS_SAFE_AREA_TOP_NOTCHLESS;
    // At 288 DPI the scale is 3, so a notched model gets 36 × 3 = 108 pixels.
    return roundHalfUp(units * getScreenDensityScale());
}

int32_t AppUtils::getSafeAreaBottom() {
    if (!isIOS()) {
        return 0;
    }
    const int32_t units = isNotchedIPhone() ? IOS_SAFE_AREA_BOTTOM_NOTCH : IOS_SAFE_AREA_BOTTOM_NOTCHLESS;
    return roundHalfUp(units * getScreenDensityScale());
}

bool AppUtils::isDebugBuild() {
#ifdef TESSARU_DEBUG_BUILD
    static const bool debug = true;
#else
    static const bool debug = false;
#endif
    return debug;
}

void AppUtils::resetContextMenu() {
    error("Trying to hide build in menu items!!!");
}

double AppUtils::getScreenDensityScale() {
    const bool hostedRuntime = device.runtime == RuntimeKind::WebBrowser || device.runtime == RuntimeKind::Desktop;
    if (hostedRuntime && !isAndroid() && !isIOS()) {
        return 1.0;
    }
    return device.dpi / 96.0;
}

double AppUtils::getScreenDensityScaleZoomed() {
    const double zoom = isAndroid() || isIOS() ? 1.0 : 2.0;
    return getScreenDensityScale() * zoom;
}

double AppUtils::getInchesInPixels(double inches) {
    // Where the scale is DPI ÷ 96 this comes to inches × DPI: one inch at 192 DPI is 192 pixels.
    // Where the scale is fixed at 1, an inch is 96 pixels.
    return inches * 96.0 * getScreenDensityScale();
}

double AppUtils::getCentimetersInPixels(double centimetres) {
    return getInchesInPixels(centimetres / 2.54);
}

} // namespace tessaru
