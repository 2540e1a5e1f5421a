/*
 * Holds the process-wide pointer behind Navigation::get() and a fallback that logs each requested
 * move, so callers need no null check.
 */
#include "pages/Navigation.h"

#include "foundation/Console.h"

namespace tessaru {

namespace {

// Logs what was asked when no application is there to do it.
class LoggingNavigation final : public Navigation {
public:
    void startGame(const QString& profileId) override { refuse("startGame " + profileId); }
    void finishGame() override { refuse(QStringLiteral("finishGame")); }
    void startGameAgain() override { refuse(QStringLiteral("startGameAgain")); }
    void startProfileSelector() override { refuse(QStringLiteral("startProfileSelector")); }
    void finishProfileSelector() override { refuse(QStringLiteral("finishProfileSelector")); }
    void showSettings() override { refuse(QStringLiteral("showSettings")); }

private:
    static void refuse(const QString& move) { warn("No navigation set; ignored: " + move); }
};

// Not owned: replacing it deletes nothing.
Navigation* g_navigation = nullptr;

} // namespace

Navigation& Navigation::get() {
    if (g_navigation)
        return *g_navigation;
    // Built on the first call that finds no navigator, then reused. A reference obtained here does
    // not follow a later set(), so call get() afresh for each move.
    static LoggingNavigation standIn;
    return standIn;
}

void Navigation::set(Navigation* navigation) {
    g_navigation = navigation;
}

} // namespace tessaru
