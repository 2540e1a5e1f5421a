#pragma once

#include "StoreAudit.h"

#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace tessaru {

class DisplayObject;
class HeadlessHost;
class HeadlessLaunch;
class PageViewer;

// Drives the whole application on a headless host with seeded random input — taps (mostly on the
// controls on screen, the wizard's "Next" and the right answer of a round weighted up), long
// presses, drags, back and other keys, typing, deactivations, window resizes and relaunches — and
// checks the profile store after every event (StoreAudit). Now and then a second game (the game's
// own program) starts on the same data folder while this one saves, and is ended by a signal: it
// must leave this one's store as it is and quit normally. Sanitizers catch the rest.
class Monkey {
public:
    Monkey(HeadlessHost& host, const QString& storeFile, uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Launches the app and runs `events` events; false at the first fault (described by fault()).
    // `nearlyComplete`: the store starts with a profile that a few right answers complete.
    bool run(int events, bool nearlyComplete);

    [[nodiscard]] const QString& fault() const { return m_fault; }
    // What the last events were, oldest first.
    [[nodiscard]] const QStringList& recentEvents() const { return m_recent; }
    // Every how many events a second game starts on the folder.
    static constexpr int SECOND_GAME_EVERY = 150;

    // The screens, dialogs and other layers seen on top, with how many events found each.
    [[nodiscard]] QStringList screensReached() const;
    [[nodiscard]] const StoreAudit& audit() const { return m_audit; }
    // Grows with every event; a watchdog reads it from another thread.
    [[nodiscard]] const std::atomic<int>& progress() const { return m_progress; }

private:
    struct Target {
        DisplayObject* node;
        double weight;
    };

    bool relaunch();
    void oneEvent();
    void collectTargets(DisplayObject& node, std::vector<Target>& targets) const;
    [[nodiscard]] std::vector<Target> targets() const;
    [[nodiscard]] bool reachable(const DisplayObject& node, QPointF& centre) const;
    [[nodiscard]] double weightOf(const DisplayObject& node) const;
    [[nodiscard]] PageViewer* viewer() const;
    [[nodiscard]] QString topName() const;
    [[nodiscard]] bool deletionPending() const;

    void tapTarget();
    void tapRightAnswer();
    void longPressTarget();
    void tapAnywhere();
    void dragAnywhere();
    void changeSettings();
    void pressKey();
    void typeText();
    void deactivate();
    void resize();
    void wait();
    void secondGame();

    [[nodiscard]] QPointF randomPoint();
    [[nodiscard]] double uniform(double from, double to);
    [[nodiscard]] int pick(int count);
    void note(const QString& event);

    HeadlessHost& m_host;
    std::unique_ptr<HeadlessLaunch> m_launch;
    StoreAudit m_audit;
    std::mt19937_64 m_random;
    QString m_fault;
    QStringList m_recent;
    QHash<QString, int> m_seen;
    std::atomic<int> m_progress{0};
};

} // namespace tessaru
