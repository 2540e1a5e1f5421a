#pragma once

#include "foundation/AppUtils.h"
#include "foundation/DeviceInfo.h"

namespace tessaru::testing_support {

// An Android phone (the application runtime) whose density scale is `density` (DPI ÷ 96), with a
// screen of width × height device pixels when given.
inline DeviceInfo phoneDevice(double density, int width = 0, int height = 0) {
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.operatingSystemText = QStringLiteral("Android 13");
    device.runtime = RuntimeKind::Application;
    device.dpi = 96.0 * density;
    device.screenWidth = width;
    device.screenHeight = height;
    return device;
}

// Sets the device for the guard's life and restores the one before when it goes, also when a test
// stops early at a failed assertion.
class ScopedDevice {
public:
    explicit ScopedDevice(const DeviceInfo& device) : m_saved(AppUtils::getDeviceInfo()) { set(device); }
    ~ScopedDevice() { AppUtils::setDeviceInfo(m_saved); }
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

    // Another device for the rest of the guard's life.
    static void set(const DeviceInfo& device) { AppUtils::setDeviceInfo(device); }

private:
    DeviceInfo m_saved;
};

} // namespace tessaru::testing_support
