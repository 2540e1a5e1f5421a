// Saves profiles in an endless loop, as fast as it can, and prints "saved <n>" once save n is on
// disk (the writer is told on the frame tick, as the app is); the store kill test ends it with
// SIGKILL at random moments. Usage: store_writer <data directory>
#include "foundation/FrameTicker.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace tessaru;

namespace {

LearningProfile makeProfile(const QString& id, int characters) {
    LearningProfile profile;
    profile.id = id;
    profile.name = id;
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("gojuon")};
    for (int c = 0; c < characters; ++c) {
        for (int a = 0; a < 20; ++a) {
            profile.markCharacterProficiency(QString::number(0x30a0 + c, 16), (a + c) % 3 != 0);
        }
    }
    return profile;
}

void report(int32_t counter) {
    char line[32];
    const int length = std::snprintf(line, sizeof line, "saved %d\n", counter);
    // Unbuffered, so that a save is in the pipe as soon as it is known to be on disk.
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(length)) != length) {
        std::_Exit(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer <data directory>\n");
        return 1;
    }
    LocalStore::setDataDirectory(QString::fromLocal8Bit(argv[1]));
    ProfileManager manager;
    if (!manager.getProfile(QStringLiteral("writer-0"))) {
        manager.addProfile(makeProfile(QStringLiteral("writer-0"), 60));
    }
    auto profile = manager.getProfile(QStringLiteral("writer-0"));
    const LearningProfile churn = makeProfile(QStringLiteral("writer-churn"), 40);
    for (int32_t counter = profile->statistics.pickRight + 1;; ++counter) {
        profile->statistics.pickRight = counter;
        profile->markCharacterProficiency(QStringLiteral("30a2"), counter % 2 == 0);
        manager.updateProfile(*profile);
        manager.whenSaved([counter](bool saved) {
            if (saved) {
                report(counter);
            }
        });
        FrameTicker::tick();
        // Also exercise adding and removing whole records.
        if (counter % 7 == 0) {
            if (manager.getProfile(churn.id)) {
                manager.deleteProfile(churn.id);
            } else {
                manager.addProfile(churn);
            }
        }
    }
}
