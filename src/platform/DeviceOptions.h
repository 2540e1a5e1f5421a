#pragma once

#include "foundation/DeviceInfo.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tessaru {

// The device a host emulates, from the command line:
//   --size WxH (1080x2340)  --dpi N (460)  --os ios|android|desktop (android)  --data-dir DIR
//   --ios-model NAME (iPhone14,2: notched)  --headless  --gallery  --out DIR  --help  --version
// Malformed values, unknown options and stray words are reported in `errors`, one line each.
struct DeviceOptions {
    // The longest side --size accepts.
    static constexpr int MAX_SIDE = 8192;

    QSize size{1080, 2340};
    double dpi{460.0};
    QString os{QStringLiteral("android")};
    QString iosModel{QStringLiteral("iPhone14,2")};
    QString dataDir;
    bool headless{false};
    bool gallery{false};
    QString outDir;
    bool help{false};
    bool version{false};
    QStringList errors;

    [[nodiscard]] static DeviceOptions parse(const QStringList& arguments);
    [[nodiscard]] static QString usage();
    // Why a screen of `size` cannot be emulated (empty when it can): a side above MAX_SIDE, or
    // screen images that need more than `memoryBytes` (0: unknown, not checked).
    [[nodiscard]] static QString checkSize(QSize size, int64_t memoryBytes);
    // The device facts AppUtils answers from (screen size and DPI as given).
    [[nodiscard]] DeviceInfo deviceInfo() const;
    // Sets AppUtils' device information and, with --data-dir, the folder of the local store and
    // the analytics file (TESSARU_DATA_DIR).
    void apply() const;
};

} // namespace tessaru
