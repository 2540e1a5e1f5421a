// Cost of saving one profile (ProfileManager::updateProfile) with 20 stored profiles of 300 answered
// characters (20 answers each), next to writing the same bytes with a bare QSaveFile, and a
// full-screen image blit as the common yardstick. Usage: store_bench [iterations] [folder]
#include "foundation/Clock.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tessaru;

namespace {

struct Figures {
    double median{0};
    double p99{0};
};

Figures measure(int iterations, const std::function<void(int)>& step) {
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(iterations));
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        step(i);
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[static_cast<size_t>(q * (samples.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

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

} // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath("profile_manager.json"));
    QFile::remove(QDir(folder).filePath("profile_manager.json.bak"));
    LocalStore::setDataDirectory(folder);

    LearningProfile profile = makeProfile(0);
    {
        ProfileManager manager;
        for (int i = 0; i < 20; ++i) {
            manager.addProfile(makeProfile(i));
        }
    }

    // A fresh start: the first save encodes every record once.
    ProfileManager manager;
    QElapsedTimer first;
    first.start();
    manager.updateProfile(profile);
    const double firstSaveMs = static_cast<double>(first.nsecsElapsed()) / 1e6;

    const Figures toObject = measure(iterations, [&](int) { (void)profile.toObject(); });
    const Figures update = measure(iterations, [&](int i) {
        profile.markCharacterProficiency(QStringLiteral("3041"), i % 2 == 0);
        manager.updateProfile(profile);
    });

    QFile stored(manager.store().filePath());
    stored.open(QIODevice::ReadOnly);
    const QByteArray bytes = stored.readAll();
    const QString barePath = QDir(folder).filePath("bare.json");
    const Figures bare = measure(iterations, [&](int) {
        QSaveFile file(barePath);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    });

    QImage screen(1080, 2340, QImage::Format_ARGB32_Premultiplied);
    QImage picture(1080, 2340, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    picture.fill(QColor(40, 80, 120, 200));
    const Figures blit = measure(iterations, [&](int) {
        QPainter painter(&screen);
        painter.drawImage(0, 0, picture);
    });

    std::printf("store: %d profiles, %lld bytes, in %s\n", manager.numProfiles(), static_cast<long long>(bytes.size()),
                qPrintable(folder));
    std::printf("%-34s %9s %9s %12s\n", "operation", "median ms", "p99 ms", "median/blit");
    const auto row = [&](const char* name, const Figures& f) {
        std::printf("%-34s %9.3f %9.3f %12.2f\n", name, f.median, f.p99, f.median / blit.median);
    };
    row("updateProfile (encode+write+sync)", update);
    row("bare QSaveFile of the same bytes", bare);
    row("LearningProfile::toObject", toObject);
    row("full-screen QImage blit", blit);
    std::printf("first save after opening the store: %.3f ms\n", firstSaveMs);
    return 0;
}
