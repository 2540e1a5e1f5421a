#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tessaru {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) into a call on the
// event loop, by default the application's quit: the program then ends the normal way, its
// pending saves written, and exits 0. The handlers only write the signal's number to a pipe, read
// by a QSocketNotifier. One instance at a time, made after the application object and living
// while its event loop runs; the previous handlers come back when it dies.
class QuitSignals {
public:
    static constexpr int SIGNALS[] = {15, 2, 1}; // SIGTERM, SIGINT, SIGHUP

    // `onSignal` runs on the thread that made this object, with the signal's number.
    explicit QuitSignals(std::function<void(int signal)> onSignal = {});
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then end the program as before).
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_active{false};
};

} // namespace tessaru
