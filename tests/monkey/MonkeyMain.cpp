// The monkey run: `tessaru_monkey [EVENTS] [SEED]` launches the application on a headless phone
// with a fresh data folder (holding, for odd seeds, a profile close to completion) and drives it with EVENTS (default
// 300) seeded random events (seed default 1), checking the profile store after each. Exits 0 when nothing went wrong;
// else prints the fault, the last events and the last log lines, and exits 1. A hang aborts the run.

#include "Monkey.h"

#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "foundation/Console.h"
#include "foundation/Random.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace tessaru;

namespace {

constexpr int SECONDS_HANG = 120;

void print(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Aborts the process when the monkey makes no progress for SECONDS_HANG seconds.
class Watchdog {
public:
    explicit Watchdog(const std::atomic<int>& progress)
        : m_thread([&progress](std::stop_token stop) {
              int last = -1;
              auto since = std::chrono::steady_clock::now();
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  const int now = progress.load(std::memory_order_relaxed);
                  if (now != last) {
                      last = now;
                      since = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(SECONDS_HANG)) {
                      std::fprintf(stderr, "monkey: HANG, event %d took more than %d s\n", now + 1, SECONDS_HANG);
                      std::abort();
                  }
              }
          }) {}

private:
    std::jthread m_thread;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = true;
    const int events = args.size() > 1 ? args[1].toInt(&ok) : 300;
    bool seedOk = true;
    const qulonglong seed = args.size() > 2 ? args[2].toULongLong(&seedOk) : 1;
    if (!ok || !seedOk || events < 0) {
        std::fprintf(stderr, "usage: %s [EVENTS] [SEED]\n", argv[0]);
        return 2;
    }

    FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
    QTemporaryDir dataDir;
    if (!dataDir.isValid()) {
        std::fprintf(stderr, "monkey: no temporary folder\n");
        return 2;
    }
    // A phone at one of three densities, chosen by the seed.
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.operatingSystemText = QStringLiteral("Android 13");
    device.runtime = RuntimeKind::Application;
    device.dpi = std::array{96.0, 144.0, 288.0}[seed % 3];
    AppUtils::setDeviceInfo(device);
    LocalStore::setDataDirectory(dataDir.path());
    AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
    Random::seed(seed);

    // The log goes to a ring of its last lines, shown when something goes wrong.
    QStringList lastLines;
    Console::setTraceSink([&lastLines](const QString& line) {
        lastLines << line;
        if (lastLines.size() > 60)
            lastLines.removeFirst();
    });

    QElapsedTimer clock;
    clock.start();
    bool passed = false;
    {
        HeadlessHost host(320, 480);
        Monkey monkey(host, QDir(dataDir.path()).filePath(ProfileManager::SO_NAME + QLatin1String(".json")), seed);
        Watchdog watchdog(monkey.progress());
        passed = monkey.run(events, seed % 2 == 1);
        print(QStringLiteral("monkey: %1 events, seed %2, density %3, %4 s: %5")
                  .arg(monkey.progress().load())
                  .arg(seed)
                  .arg(device.dpi / 96.0)
                  .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1)
                  .arg(passed ? QStringLiteral("nothing went wrong") : QStringLiteral("FAULT")));
        print(QStringLiteral("profiles: %1 created, %2 deleted, %3 stored")
                  .arg(monkey.audit().profilesCreated())
                  .arg(monkey.audit().profilesDeleted())
                  .arg(monkey.audit().profilesStored()));
        print(QStringLiteral("screens reached (events ending on each):\n  ") +
              monkey.screensReached().join(QStringLiteral("\n  ")));
        if (!passed) {
            print(QStringLiteral("fault: ") + monkey.fault());
            print(QStringLiteral("last events:\n  ") + monkey.recentEvents().join(QStringLiteral("\n  ")));
            print(QStringLiteral("last log lines:\n  ") + lastLines.join(QStringLiteral("\n  ")));
        }
    }
    Console::setTraceSink({});
    return passed ? 0 : 1;
}
