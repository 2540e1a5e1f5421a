// Cost of saving one profile (ProfileManager::updateProfile) with 20 stored profiles of 300 answered
// characters (20 answers each): on the interface thread (the first save after opening the store
// too, over 20 openings), and until the background writer has it on disk, next to a bare QSaveFile
// plus folder sync of the same bytes, with the full-screen image blit as the common yardstick.
// Usage: store_bench [--iterations N] and the options every bench takes; the store lives in a
// temporary folder.
#include "../common/BenchSupport.h"
#include "foundation/Clock.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/StoreWriter.h"
#include "platform/ProcessMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace tessaru;

namespace {

// Milliseconds since `timer` started.
double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Samples {
    std::vector<double> ms;

    void add(double value) { ms.push_back(value); }
    [[nodiscard]] double median() { return at(0.5); }
    // p99 over at least 200 samples, else the worst of them.
    [[nodiscard]] double tail() { return ms.size() >= 200 ? at(0.99) : at(1.0); }
    [[nodiscard]] double at(double p) {
        std::sort(ms.begin(), ms.end());
        return bench::percentile(ms, p);
    }
};

LearningProfile makeProfile(int index) {
    LearningProfile profile;
    profile.id = QStringLiteral("%1-0000-0000-0000-000000000000").arg(index, 8, 16, QLatin1Char('0'));
    profile.name = QStringLiteral("Learner %1").arg(index);
    profile.scriptId = QStringLiteral("kana");
    profile.method = QString(LearningProfile::METHOD_READ);
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana"), QStringLiteral("hiragana")};
    profile.includeGroups = {"gojuon", "yoon", "dakuten", "handakuten", "rare"};
    profile.excludeGroups = {QStringLiteral("historical")};
    for (int c = 0; c < 300; ++c) {
        const QString id = QStringLiteral("%1").arg(0x3041 + c, 4, 16, QLatin1Char('0'));
        for (int a = 0; a < 20; ++a) {
            profile.markCharacterProficiency(id, (a * 7 + c) % 5 != 0);
        }
    }
    for (const char* tip : {"tooltipGameIntro", "tooltipGameMatchWrong", "tooltipGameMatchRight"}) {
        TipRead read{QString::fromLatin1(tip)};
        read.markAsRead();
        profile.tipsRead.append(read);
    }
    profile.statistics.pickRight = 4000;
    profile.statistics.pickWrong = 900;
    profile.statistics.playTime = 3600000;
    profile.statistics.firstPlayTime = Clock::wallMs();
    return profile;
}

// The calling thread's processor time: what a call costs the thread itself, whatever else ran meanwhile.
double threadCpuMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options =
        bench::parseOptions(argc, argv, {{"--iterations", "N", "saves measured (300, at least 10)"}});
    std::printf("store_bench: %s\n", bench::pinToCore(options.pin).c_str());
    ProcessMemory::configure(); // the app's allocator settings: a large buffer is fresh memory each time
    const int iterations = std::max(10, options.value("--iterations", QStringLiteral("300")).toInt());
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        std::fprintf(stderr, "No temporary folder for the store: %s\n", qPrintable(temporary.errorString()));
        return 1;
    }
    const QString folder = temporary.path();
    LocalStore::setDataDirectory(folder);

    LearningProfile profile = makeProfile(0);
    {
        ProfileManager manager;
        for (int i = 0; i < 20; ++i) {
            manager.addProfile(makeProfile(i));
        }
    }

    // Fresh starts: the first save after opening the store, each time on a store just opened.
    Samples firstCall;
    Samples firstCallCpu;
    Samples firstOnDisk;
    QElapsedTimer timer;
    for (int i = 0; i < 20; ++i) {
        ProfileManager opened;
        // The game saves frames after it opened the store, not in the same time slice: on a
        // loaded core the opening's reading would otherwise have the thread preempted there.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double cpuBefore = threadCpuMs();
        timer.start();
        opened.updateProfile(profile);
        firstCall.add(msSince(timer));
        firstCallCpu.add(threadCpuMs() - cpuBefore);
        opened.waitForPendingWrites();
        firstOnDisk.add(msSince(timer));
    }

    ProfileManager manager;
    Samples toObject;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        (void)profile.toObject();
        toObject.add(msSince(timer));
    }

    QFile stored(manager.store().filePath());
    stored.open(QIODevice::ReadOnly);
    const QByteArray bytes = stored.readAll();
    const QString barePath = QDir(folder).filePath("bare.json");

    // One save at a time: the call on the interface thread, then the rest of the way to the disk;
    // each followed by a bare write of the same bytes, so that both meet the same disk.
    Samples call;
    Samples callCpu;
    Samples diskPart;
    Samples filePart;
    Samples onDisk;
    Samples bare;
    for (int i = 0; i < iterations; ++i) {
        profile.markCharacterProficiency(QStringLiteral("3041"), i % 2 == 0);
        const double cpuBefore = threadCpuMs();
        timer.start();
        manager.updateProfile(profile);
        const double returned = msSince(timer);
        callCpu.add(threadCpuMs() - cpuBefore);
        manager.waitForPendingWrites();
        const double written = msSince(timer);
        call.add(returned);
        diskPart.add(written - returned);
        filePart.add(static_cast<double>(StoreWriter::lastFileWriteNs()) / 1e6);
        onDisk.add(written);

        timer.start();
        QSaveFile file(barePath);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
        syncFolder(folder);
        bare.add(msSince(timer));
    }
    QFile::remove(barePath);

    // Bursts of 10 saves, one per answer as fast as the interface thread makes them: the writer
    // coalesces them.
    Samples burstCalls;
    Samples burstOnDisk;
    for (int i = 0; i < std::max(1, iterations / 10); ++i) {
        timer.start();
        for (int s = 0; s < 10; ++s) {
            profile.markCharacterProficiency(QStringLiteral("3042"), s % 2 == 0);
            QElapsedTimer one;
            one.start();
            manager.updateProfile(profile);
            burstCalls.add(msSince(one));
        }
        manager.waitForPendingWrites();
        burstOnDisk.add(msSince(timer));
    }

    QImage picture(1080, 2340, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 80, 120, 255));
    std::vector<double> blits = bench::timeFullScreenBlits(picture, std::max(200, iterations));
    std::sort(blits.begin(), blits.end());
    const double blit = bench::percentile(blits, 0.5);

    const char* tailName = iterations >= 200 ? "p99 ms" : "worst ms";
    std::printf("store: %d profiles, %lld bytes, in %s\n", manager.numProfiles(), static_cast<long long>(bytes.size()),
                qPrintable(folder));
    std::printf("%-44s %9s %9s %12s\n", "operation", "median ms", tailName, "median/blit");
    const auto row = [&](const char* name, Samples& f) {
        const double median = f.median();
        std::printf("%-44s %9.3f %9.3f %12.2f\n", name, median, f.tail(), median / blit);
    };
    row("updateProfile: interface thread", call);
    row("  its processor time", callCpu);
    row("updateProfile: background part (after the call)", diskPart);
    row("  of which the file: backup, write, syncs, rename", filePart);
    row("updateProfile: until on disk", onDisk);
    row("bare QSaveFile + folder sync, same bytes", bare);
    row("updateProfile in a burst of 10: each call", burstCalls);
    row("burst of 10 saves: until all on disk", burstOnDisk);
    row("LearningProfile::toObject", toObject);
    std::printf("%-44s %9.3f %9.3f %12.2f\n", "full-screen QImage blit (yardstick)", blit,
                bench::percentile(blits, 0.99), 1.0);
    std::printf("disk part (the file) / bare: %.2f; the whole background part (encoding the changed profile too) / "
                "bare: %.2f\n",
                filePart.median() / bare.median(), diskPart.median() / bare.median());
    std::printf("first save after opening the store, 20 openings: interface thread median %.3f ms, worst %.3f ms "
                "(processor time median %.3f, worst %.3f); until on disk median %.3f ms\n",
                firstCall.median(), firstCall.at(1.0), firstCallCpu.median(), firstCallCpu.at(1.0),
                firstOnDisk.median());
    return 0;
}
