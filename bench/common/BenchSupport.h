#pragma once

// Set-up and measurements shared by the frame benchmarks.

#include "platform/FontRegistry.h"
#include "platform/ProcessMemory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <vector>

namespace tessaru::bench {

// What the program does before its first frame (allocator settings, then the application on the
// offscreen platform with the bundled fonts), for a benchmark's main().
inline std::unique_ptr<QGuiApplication> startProcess(int& argc, char** argv) {
    ProcessMemory::configure();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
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
