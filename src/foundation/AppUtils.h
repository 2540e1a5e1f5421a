#pragma once

#include "DeviceInfo.h"

#include <cstdint>

namespace tessaru {

// Questions about the device and the running program, above all the screen density scale by which
// every interface length is multiplied. Answers come from the DeviceInfo the platform layer sets.
class AppUtils {
public:
    AppUtils() = delete;

    static constexpr int32_t IOS_SAFE_AREA_TOP_NOTCHLESS{13};
    static constexpr int32_t IOS_SAFE_AREA_TOP_NOTCH{36};
    static constexpr int32_t IOS_SAFE_AREA_BOTTOM_NOTCHLESS{0};
    static constexpr int32_t IOS_SAFE_AREA_BOTTOM_NOTCH{18};

    // Opaque because foundation sits below the display layer, which casts back to its own stage and node types.
    static void init(void* stage, void* root);
    [[nodiscard]] static void* getStage();
    [[nodiscard]] static void* getRoot();

    // Until set, a desktop of unknown system at 96 DPI.
    static void setDeviceInfo(const DeviceInfo& info);
    [[nodiscard]] static const DeviceInfo& getDeviceInfo();

    [[nodiscard]] static bool isAndroid();
    [[nodiscard]] static bool isIOS();
    // iOS, and the operating-system text ends with "x86_64".
    [[nodiscard]] static bool isIOSSimulator();
    [[nodiscard]] static bool isMac();
    [[nodiscard]] static bool isWindows();
    [[nodiscard]] static bool isLinux();
    [[nodiscard]] static bool isWebPlayer();
    [[nodiscard]] static bool isAirPlayer();

    // The major iOS version read from the operating-system text ("iPhone OS 15.4 iPhone14,2" → 15); 0 when
    // it holds none (as on Android).
    [[nodiscard]] static int32_t getIOSVersion();
    // iOS 7 or later on a model iPhone/iPod/iPad{major},{minor} with major above 11 or 10,3 / 10,6.
    [[nodiscard]] static bool isNotchedIPhone();
    // Safe areas in pixels; 0 on every system but iOS.
    [[nodiscard]] static int32_t getSafeAreaTop();
    [[nodiscard]] static int32_t getSafeAreaBottom();

    // Whether this is a debug build (TESSARU_DEBUG_BUILD); the same answer on every call.
    [[nodiscard]] static bool isDebugBuild();
    // Our display has no built-in context menu to hide; this only logs the line that start-up expects.
    static void resetContextMenu();

    // DPI ÷ 96, or 1 in a desktop or browser runtime on a system that is neither Android nor iOS.
    [[nodiscard]] static double getScreenDensityScale();
    // getScreenDensityScale() × 1 on Android and iOS, × 2 elsewhere.
    [[nodiscard]] static double getScreenDensityScaleZoomed();
    [[nodiscard]] static double getInchesInPixels(double inches);
    [[nodiscard]] static double getCentimetersInPixels(double centimetres);
};

} // namespace tessaru
