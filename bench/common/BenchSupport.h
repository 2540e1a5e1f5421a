#pragma once

// Set-up and measurements shared by the frame benchmarks.

#include "foundation/Console.h"
#include "platform/FontRegistry.h"
#include "platform/ProcessMemory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tessaru::bench {

// What the program does before its first frame (allocator settings, then the application on the
// offscreen platform with the bundled fonts), for a benchmark's main().
inline std::unique_ptr<QGuiApplication> startProcess(int& argc, char** argv) {
    ProcessMemory::configure();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // As a release start does once its first stage is up: the benches time no log lines.
    Console::setUseTrace(false);
    Console::setUseScreen(false);
    FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
    return app;
}

// Milliseconds of `count` full draws of `source` into a frame buffer of the stage's format: the
// yardstick every frame cost is reported against.
inline std::vector<double> timeFullScreenBlits(const QImage& source, int count = 120) {
    QImage target(source.size(), QImage::Format_RGB32);
    std::vector<double> costs;
    costs.reserve(static_cast<size_t>(count));
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        t.start();
        QPainter p(&target);
        p.drawImage(0, 0, source);
        p.end();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return costs;
}

// The value at fraction `p` (0…1) of `sorted` (ascending, not empty), to the nearest rank.
inline double percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(sorted.size() - 1, rank)];
}

// The options every frame benchmark takes: --pin N (run on core N only), --size WxH, --dpi D,
// --out DIR (PNGs of the runs), --trace (every frame).
struct Options {
    int pin{-1};
    int width{1080};
    int height{2340};
    double dpi{460};
    QString outDir;
    bool trace{false};
    QStringList rest;
};

inline Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (a == QLatin1String("--pin") && hasValue) {
            o.pin = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (a == QLatin1String("--size") && hasValue) {
            const QStringList wh = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char('x'));
            if (wh.size() == 2) {
                o.width = wh[0].toInt();
                o.height = wh[1].toInt();
            }
        } else if (a == QLatin1String("--dpi") && hasValue) {
            o.dpi = QString::fromLocal8Bit(argv[++i]).toDouble();
        } else if (a == QLatin1String("--out") && hasValue) {
            o.outDir = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--trace")) {
            o.trace = true;
        } else {
            o.rest << a;
        }
    }
    return o;
}

// Pins the process to one core when asked; the line to print says what happened.
inline std::string pinToCore(int core) {
    if (core < 0)
        return "not pinned (use --pin N to run on one core)";
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        return "NOT pinned: core " + std::to_string(core) + " refused (" + std::strerror(errno) + ")";
    return "pinned to core " + std::to_string(core);
}

// A run of frame costs in milliseconds: p99 is given only over at least 200 frames, otherwise the
// worst of them.
struct FrameStats {
    int frames{0};
    double p50{0};
    double tail{0};
    double max{0};
    [[nodiscard]] bool hasP99() const { return frames >= 200; }
};

inline FrameStats frameStats(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty())
        return s;
    s.frames = static_cast<int>(ms.size());
    std::sort(ms.begin(), ms.end());
    s.p50 = percentile(ms, 0.5);
    s.max = ms.back();
    s.tail = s.hasP99() ? percentile(ms, 0.99) : s.max;
    return s;
}

// "p99 1.23" or "worst of 36 1.23", with the ratio to the yardstick's median.
inline std::string tailText(const FrameStats& s, double yardstickMs) {
    char buffer[96];
    if (s.hasP99())
        std::snprintf(buffer, sizeof buffer, "p99 %6.2f ms (%5.1f×)", s.tail, s.tail / yardstickMs);
    else
        std::snprintf(buffer, sizeof buffer, "worst of %3d %6.2f ms (%5.1f×)", s.frames, s.tail, s.tail / yardstickMs);
    return buffer;
}

// Peak resident memory of this process in KiB.
inline long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory of this process now, in KiB (0 where /proc is not there).
inline long currentRssKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace tessaru::bench
