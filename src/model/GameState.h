#pragma once

#include <memory>

namespace tessaru {

class LearningProfile;
class ProfileManager;
class ScriptInformation;

// The state that several screens share: the script model and the profile store (each set once at
// start-up) and the profile being played, created or shown.
class GameState {
public:
    GameState() = delete;

    static inline std::shared_ptr<LearningProfile> currentProfile;
    static inline std::shared_ptr<const ScriptInformation> script;
    static inline std::shared_ptr<ProfileManager> profileManager;

    // Stores the current profile (when there is one and a store); once it is on disk, logs that and
    // its statistics.
    static void saveCurrentProfileData();
};

} // namespace tessaru
