#pragma once

#include <QLatin1StringView>
#include <QString>

namespace tessaru {

// The page-group ids of the application's sequences (PageViewer::startPageGroup / endPageGroup).
namespace PageGroups {
inline constexpr QLatin1StringView GAME_NEW{"newGame"};
inline constexpr QLatin1StringView GAME_PLAY{"continueGame"};
inline constexpr QLatin1StringView GAME_FINISH{"finishGame"};
inline constexpr QLatin1StringView GAME_PROFILE_SELECTOR{"profileSelector"};
} // namespace PageGroups

// The moves between the application's screens that pages ask for but cannot make themselves (the
// page that follows lives in a folder above theirs). The application implements it and sets it at
// start-up; until then, and in tests that set none, every move is logged and ignored.
class Navigation {
public:
    virtual ~Navigation() = default;

    // The one navigator, never null (a logging stand-in when none is set).
    [[nodiscard]] static Navigation& get();
    // The navigator must outlive its use; null returns to the stand-in.
    static void set(Navigation* navigation);

    // Opens the profile for play; without an id: the only stored profile, or the profile selector.
    virtual void startGame(const QString& profileId = {}) = 0;
    // The current profile is complete: from the game to the finish page.
    virtual void finishGame() = 0;
    // From the finish page on into practice, with a fresh copy of the current profile.
    virtual void startGameAgain() = 0;
    virtual void startProfileSelector() = 0;
    // The selector has set the current profile: play it.
    virtual void finishProfileSelector() = 0;
    // The game page's settings button: the settings page of the current profile on top.
    virtual void showSettings() = 0;
};

} // namespace tessaru
