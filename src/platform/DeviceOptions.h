#pragma once

#include "foundation/DeviceInfo.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace tessaru {

// The device a host emulates, from the command line:
//   --size WxH (1080x2340)  --dpi N (460)  --os ios|android|desktop (android)  --data-dir DIR
//   --ios-model NAME (iPhone14,2: notched)  --headless  --gallery  --out DIR
// Unknown arguments are kept in `rest`; malformed values are reported in `errors`.
struct DeviceOptions {
    QSize size{1080, 2340};
    double dpi{460.0};
    QString os{QStringLiteral("android")};
    QString iosModel{QStringLiteral("iPhone14,2")};
    QString dataDir;
    bool headless{false};
    bool gallery{false};
    QString outDir;
    QStringList rest;
    QStringList errors;

    [[nodiscard]] static DeviceOptions parse(const QStringList& arguments);
    [[nodiscard]] static QString usage();
    // The device facts AppUtils answers from (screen size and DPI as given).
    [[nodiscard]] DeviceInfo deviceInfo() const;
    // Sets AppUtils' device information and, with --data-dir, the folder of the local store and
    // the analytics file (TESSARU_DATA_DIR).
    void apply() const;
};

} // namespace tessaru
