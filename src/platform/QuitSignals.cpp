/*
 * Carries signals from the handler to the Qt event loop through a pipe. The handler may only make
 * async-signal-safe calls, so it writes one byte; the notifier then wakes readSignals(), which
 * runs the callback or quits the application as ordinary code. The pipe and the saved handlers are
 * globals, which is why one instance can be active at a time.
 */
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tessaru {

namespace {

static_assert(QuitSignals::SIGNALS[0] == SIGTERM && QuitSignals::SIGNALS[1] == SIGINT &&
              QuitSignals::SIGNALS[2] == SIGHUP);

constexpr int SIGNAL_COUNT = sizeof QuitSignals::SIGNALS / sizeof QuitSignals::SIGNALS[0];

// Written by the handler, so plain globals: the pipe's ends and the handlers that were there before.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[SIGNAL_COUNT];

extern "C" void onQuitSignal(int signal) {
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a request: this one may go.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int signal)> onSignal) : m_onSignal(std::move(onSignal)) {
    // An open pipe means another instance is active. This one then stays without a notifier, and
    // its destructor leaves the globals alone.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readSignals(); });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_active = true;
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        // sigaction stands before the && so that the remaining signals are still set up after one
        // fails.
        m_active = ::sigaction(SIGNALS[i], &action, &g_previous[i]) == 0 && m_active;
    }
}

QuitSignals::~QuitSignals() {
    if (!m_notifier) {
        return; // another instance owns the pipe
    }
    // The old handlers come back before the pipe closes, so no handler of ours writes to a closed
    // descriptor.
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        ::sigaction(SIGNALS[i], &g_previous[i], nullptr);
    }
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readSignals() {
    char numbers[16];
    ssize_t count = 0;
    int last = 0;
    // Empties the pipe, which is non-blocking, so the loop ends when nothing is left. Signals that
    // piled up give one call with the newest number: SIGINT then SIGTERM reports 15.
    while ((count = ::read(g_pipe[0], numbers, sizeof numbers)) > 0) {
        last = static_cast<unsigned char>(numbers[count - 1]);
    }
    if (last == 0) {
        return;
    }
    if (m_onSignal) {
        m_onSignal(last);
    } else {
        QCoreApplication::quit();
    }
}

} // namespace tessaru
