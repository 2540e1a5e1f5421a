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
    info("User profile saved.");
    info("Statistics:",
         QString::fromUtf8(QJsonDocument(currentProfile->statistics.toObject()).toJson(QJsonDocument::Compact)));
}

} // namespace tessaru
