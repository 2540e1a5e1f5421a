/*
 * Keeps one process-wide state behind the static functions and turns reports into log lines and
 * client calls. init() configures and starts the client, and its outcome decides whether later
 * reports are sent. trackScreenView() and trackEvent() log first when verbose, then go on to the
 * client only if it has started and simulation is off. Apart from reset(), the public functions
 * reach the state through used(), which announces the settings once.
 */
#include "AnalyticsUtils.h"

#include "FileAnalyticsClient.h"
#include "foundation/Console.h"

#include <exception>
#include <initializer_list>
#include <source_location>
#include <utility>

namespace tessaru {

namespace {

struct State {
    std::unique_ptr<AnalyticsClient> client;
    // Null means that no screen has been sent yet, which is different from a screen with an empty
    // name.
    QString lastScreen;
    bool verbose{true};
    bool simulated{false};
    bool initialized{false};
    bool announced{false};
};

State& state() {
    // Built on the first call, so it does not depend on the initialisation order of other source
    // files.
    static State instance;
    return instance;
}

// On the first use of the wrapper, names its settings (for the calling function of the wrapper).
State& used(const std::source_location& where = std::source_location::current()) {
    State& s = state();
    if (!s.announced) {
        // Set even when verbose is off, so switching verbose on later does not bring the
        // announcement back.
        s.announced = true;
        if (s.verbose) {
            Console::echo(QStringLiteral("Analytics: verbose is %1 and simulated is %2")
                              .arg(toLogString(s.verbose), toLogString(s.simulated)),
                          LogLevel::Debug, where);
        }
    }
    return s;
}

// Makes the default client only when one is needed, so a client given to setClient() beforehand
// prevents it. After setClient() with null, the next need makes the default again.
AnalyticsClient& client(State& s) {
    if (!s.client) {
        s.client = std::make_unique<FileAnalyticsClient>();
    }
    return *s.client;
}

bool sending(const State& s) {
    return s.initialized && !s.simulated;
}

// An error text from a client may repeat what it was given; no key may reach a log line.
QString withoutKeys(QString text, std::initializer_list<const QString*> keys) {
    for (const QString* key : keys) {
        // Replacing an empty string would insert the asterisks throughout the text, so empty keys
        // are skipped.
        if (!key->isEmpty()) {
            text.replace(*key, QStringLiteral("***"));
        }
    }
    return text;
}

} // namespace

void AnalyticsUtils::init(const QString& version, const QString& iosKey, const QString& iosSecret,
                          const QString& androidKey, const QString& androidSecret) {
    State& s = used();
    // Cleared first, so a repeated init() that fails does not keep the earlier success.
    s.initialized = false;
    try {
        AnalyticsClient& c = client(s);
        c.configure(AnalyticsSystem::IOS, version, iosKey, iosSecret);
        c.configure(AnalyticsSystem::Android, version, androidKey, androidSecret);
        s.initialized = c.start();
        if (s.verbose) {
            debug(s.initialized ? "Analytics reporting is on" : "Analytics could not be initialised");
        }
    } catch (const std::exception& e) {
        s.initialized = false;
        if (s.verbose) {
            debug("An error happened while starting analytics:",
                  withoutKeys(QString::fromUtf8(e.what()), {&iosKey, &iosSecret, &androidKey, &androidSecret}));
        }
    }
}

void AnalyticsUtils::init(const QString& version, const AnalyticsKeys& keys) {
    init(version, keys.iosGameKey, keys.iosSecretKey, keys.androidGameKey, keys.androidSecretKey);
}

void AnalyticsUtils::trackScreenView(const QString& screen) {
    State& s = used();
    if (s.verbose) {
        debug(QStringLiteral("Screen >>> Name: [%1]").arg(screen));
    }
    // Returning here leaves lastScreen alone, so no Complete is later sent for a screen whose
    // Start was not.
    if (!sending(s)) {
        return;
    }
    AnalyticsClient& c = client(s);
    // Screens A and then B give Start A, Complete A, Start B. Reporting the same screen twice also
    // completes and restarts it.
    if (!s.lastScreen.isNull()) {
        c.progressionEvent(ProgressionStatus::Complete, s.lastScreen);
    }
    c.progressionEvent(ProgressionStatus::Start, screen);
    // A null name is stored as empty, so the next screen still completes this one.
    s.lastScreen = screen.isNull() ? QStringLiteral("") : screen;
}

void AnalyticsUtils::trackEvent(const QString& category, const QString& action, const QString& label, double value) {
    State& s = used();
    if (s.verbose) {
        debug(QStringLiteral("Event >>> Category: [%1] Action:[%2] Label:[%3] Value:[%4]")
                  .arg(category, action, label.isNull() ? QStringLiteral("null") : label, QString::number(value)));
    }
    if (!sending(s)) {
        return;
    }
    QString id = category + QLatin1Char(':') + action;
    if (!label.isEmpty()) {
        id += QLatin1Char(':') + label;
    }
    client(s).designEvent(id, value);
}

bool AnalyticsUtils::verbose() {
    return used().verbose;
}

void AnalyticsUtils::setVerbose(bool on) {
    State& s = used();
    if (s.verbose != on) {
        s.verbose = on;
        // Logged without checking verbose, so switching it off leaves a line too.
        debug("verbose is", on);
    }
}

bool AnalyticsUtils::simulated() {
    return used().simulated;
}

void AnalyticsUtils::setSimulated(bool on) {
    State& s = used();
    if (s.simulated != on) {
        s.simulated = on;
        debug("simulated is", on);
    }
}

bool AnalyticsUtils::isInitialized() {
    return used().initialized;
}

QString AnalyticsUtils::lastScreen() {
    return used().lastScreen;
}

void AnalyticsUtils::setClient(std::unique_ptr<AnalyticsClient> client) {
    State& s = used();
    s.client = std::move(client);
    // The new client has been neither configured nor started, so nothing is sent to it before
    // init().
    s.initialized = false;
    s.lastScreen = QString();
}

void AnalyticsUtils::reset() {
    // Replaces the whole state: the client is destroyed, and the next use announces the settings
    // again.
    state() = State{};
}

} // namespace tessaru
