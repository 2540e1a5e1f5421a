#pragma once

// Set-up, options and measurements shared by the benchmarks.

#include "foundation/Console.h"
#include "platform/FontRegistry.h"
#include "platform/ProcessMemory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tessaru::bench {

// What the program does before its first frame (allocator settings, then the application on the
// offscreen platform, or the window system's for a bench that shows a window, with the bundled
// fonts), for a benchmark's main().
inline std::unique_ptr<QGuiApplication> startProcess(int& argc, char** argv, bool window = false) {
    ProcessMemory::configure();
    if (!window)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "xcb");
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

// An option of one benchmark beyond the common ones: its name ("--cold"), the name of its value
// (null for a flag) and what it does.
struct ExtraOption {
    const char* name;
    const char* value;
    const char* help;
};

// The options every benchmark takes: --pin N (run on core N only), --size WxH, --dpi D, --out DIR
// (files of the run, written only there), --trace (every frame), --help; and its own extras. A bench
// keeps whatever else it writes in a temporary folder.
struct Options {
    int pin{-1};
    int width{1080};
    int height{2340};
    double dpi{460};
    QString outDir;
    bool trace{false};
    // The extras given, by name (a flag's value is empty).
    QHash<QString, QString> extras;

    [[nodiscard]] bool has(const char* name) const { return extras.contains(QLatin1String(name)); }
    [[nodiscard]] QString value(const char* name, const QString& fallback = {}) const {
        return extras.value(QLatin1String(name), fallback);
    }
};

inline std::string usage(const char* program, const std::vector<ExtraOption>& extras) {
    std::string text =
        std::string("Usage: ") + program + " [--pin N] [--size WIDTHxHEIGHT] [--dpi D] [--out DIR] [--trace] [--help]";
    for (const ExtraOption& e : extras)
        text += std::string(" [") + e.name + (e.value ? std::string(" ") + e.value : std::string()) + "]";
    text += "\n  --pin N: run on core N only; --size, --dpi: the screen (1080x2340, 460); --out DIR: files of the "
            "run; --trace: every frame";
    for (const ExtraOption& e : extras)
        text += std::string("\n  ") + e.name + ": " + e.help;
    return text;
}

// Reads the common options and `extras`; an unknown option, a missing or malformed value prints the
// usage and ends the process with status 2 (--help: status 0).
inline Options parseOptions(int argc, char** argv, const std::vector<ExtraOption>& extras = {}) {
    Options o;
    const char* program = argc > 0 ? argv[0] : "bench";
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "%s\n%s\n", why.c_str(), usage(program, extras).c_str());
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const auto next = [&]() -> QString {
            if (i + 1 >= argc)
                refuse(a.toStdString() + " needs a value");
            return QString::fromLocal8Bit(argv[++i]);
        };
        bool ok = true;
        if (a == QLatin1String("--pin")) {
            o.pin = next().toInt(&ok);
            ok = ok && o.pin >= 0;
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = next().split(QLatin1Char('x'));
            bool okH = false;
            ok = wh.size() == 2;
            if (ok) {
                o.width = wh[0].toInt(&ok);
                o.height = wh[1].toInt(&okH);
            }
            ok = ok && okH && o.width > 0 && o.height > 0;
        } else if (a == QLatin1String("--dpi")) {
            o.dpi = next().toDouble(&ok);
            ok = ok && o.dpi > 0;
        } else if (a == QLatin1String("--out")) {
            o.outDir = next();
        } else if (a == QLatin1String("--trace")) {
            o.trace = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("%s\n", usage(program, extras).c_str());
            std::exit(0);
        } else {
            const auto extra = std::find_if(extras.begin(), extras.end(),
                                            [&](const ExtraOption& e) { return a == QLatin1String(e.name); });
            if (extra == extras.end())
                refuse("Unknown option " + a.toStdString());
            o.extras.insert(a, extra->value ? next() : QString());
        }
        if (!ok)
            refuse("Bad value for " + a.toStdString());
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
