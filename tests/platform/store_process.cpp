// A game's store in a process of its own, driven by lines on its standard input, for the tests of
// two processes on one data folder and of quitting on a signal. It prints "open <0|1>" (1: another
// store had the folder) once the store is open, then answers each command:
//   add <id>          adds a profile and waits until it is on disk, then prints "added <id> <0|1>"
//                     (1: on disk)
//   save <id> <n>     sets the profile's right answers to n and waits, then prints "saved <n> <0|1>"
//   ask <id> <n>      the same without waiting: prints "asked <n>" at once
//   list              prints "profiles <id> <id>…" as this store holds them
// SIGTERM, SIGINT and SIGHUP quit the event loop (QuitSignals); it then waits for the pending
// saves, prints "quit <signal>" and exits 0. Usage: store_process <data directory>
#include "foundation/FrameTicker.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace tessaru;

namespace {

void say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::write(STDOUT_FILENO, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) {
        std::_Exit(2);
    }
}

LearningProfile makeProfile(const QString& id) {
    LearningProfile profile;
    profile.id = id;
    profile.name = id;
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("gojuon")};
    profile.markCharacterProficiency(QStringLiteral("30a2"), true);
    return profile;
}

void run(ProfileManager& manager, const QStringList& words) {
    const QString command = words.value(0);
    const QString id = words.value(1);
    if (command == QLatin1String("add")) {
        manager.addProfile(makeProfile(id));
        manager.whenSaved([id](bool saved) { say(QStringLiteral("added %1 %2").arg(id).arg(saved ? 1 : 0)); });
        manager.waitForPendingWrites();
    } else if (command == QLatin1String("save") || command == QLatin1String("ask")) {
        auto profile = manager.getProfile(id);
        if (!profile) {
            say(QStringLiteral("unknown %1").arg(id));
            return;
        }
        const int n = words.value(2).toInt();
        profile->statistics.pickRight = n;
        manager.updateProfile(*profile);
        if (command == QLatin1String("ask")) {
            say(QStringLiteral("asked %1").arg(n));
            return;
        }
        manager.whenSaved([n](bool saved) { say(QStringLiteral("saved %1 %2").arg(n).arg(saved ? 1 : 0)); });
        manager.waitForPendingWrites();
    } else if (command == QLatin1String("list")) {
        QStringList ids;
        for (int32_t i = 0; i < manager.numProfiles(); ++i) {
            ids << manager.getProfileAt(i)->id;
        }
        say(QStringLiteral("profiles ") + ids.join(QLatin1Char(' ')));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_process <data directory>\n");
        return 1;
    }
    LocalStore::setDataDirectory(QString::fromLocal8Bit(argv[1]));
    int signalled = 0;
    const QuitSignals quitSignals([&signalled](int signal) {
        signalled = signal;
        QCoreApplication::quit();
    });
    ProfileManager manager;
    say(QStringLiteral("open %1").arg(manager.isOpenElsewhere() ? 1 : 0));

    QByteArray input;
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            stdinNotifier.setEnabled(false);
            return;
        }
        input.append(buffer, count);
        for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
            const QString line = QString::fromUtf8(input.left(end));
            input.remove(0, end + 1);
            run(manager, line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        }
    });
    // The writer's outcomes are taken on the frame tick, as in the game.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [] { FrameTicker::tick(); });
    ticks.start(16);
    QCoreApplication::exec();
    manager.waitForPendingWrites();
    say(QStringLiteral("quit %1").arg(signalled));
    return 0;
}
