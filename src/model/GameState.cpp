#include "model/GameState.h"

#include "foundation/Console.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"

#include <QJsonDocument>

namespace tessaru {

void GameState::saveCurrentProfileData() {
    if (!currentProfile || !profileManager) {
        warn("No current profile or profile store; nothing saved.");
        return;
    }
    profileManager->updateProfile(*currentProfile);
    // Logged once the save is on disk; a failed save is logged by the store instead.
    // The statistics as they are now, formatted only when the line will be written.
    const QString statistics =
        Console::writes()
            ? QString::fromUtf8(QJsonDocument(currentProfile->statistics.toObject()).toJson(QJsonDocument::Compact))
            : QString();
    profileManager->whenSaved([statistics](bool saved) {
        if (saved) {
            info("User profile saved.");
            info("Statistics:", statistics);
        }
    });
}

} // namespace tessaru
