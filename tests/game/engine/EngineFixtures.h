/*
 * Sets up a closed world for engine tests: a manual clock, a seeded generator, a temporary store
 * and recorders for pieces, tips, analytics and log lines. SetUp puts these into process-wide
 * statics and TearDown takes them out again, so one test leaves no profile, script or clock behind
 * for the next. A test installs a script and a profile, lets an engine draw on them through
 * GameState, and then moves time itself with play, which advances the clock and ticks the frame
 * animations. What the engine did is read back from the recorders.
 */
#pragma once

#include "AnalyticsRecorder.h"
#include "LogCapture.h"

#include "analytics/AnalyticsUtils.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"
#include "foundation/Random.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "game/engine/PieceRecord.h"
#include "game/engine/RoundEngine.h"
#include "game/engine/RoundPresentation.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru::testing {

using CharacterPtr = std::shared_ptr<const ScriptCharacter>;
using CharacterList = std::vector<CharacterPtr>;

// Wall time in milliseconds. A double holds whole numbers of this size exactly, so tests may
// compare sums such as kNow + 5700 for equality.
constexpr double kNow = 1.7e12;

// One entry of a test script.
struct CharSpec {
    // Entries are filled by position, so the member order is part of each braced list. With two
    // values, the rest falls back to level 1, katakana and the gojuon group.
    QString symbol;
    QString roman;
    int32_t level{1};
    QString alphabet{QStringLiteral("katakana")};
    QStringList systems{};
    QStringList groups{QStringLiteral("gojuon")};
};

inline CharacterPtr makeCharacter(const CharSpec& spec) {
    // Each call makes a new object. Tests compare characters by pointer, so both sides must come
    // from the same installed script.
    return std::make_shared<const ScriptCharacter>(
        ScriptCharacter{spec.symbol, spec.roman, spec.level, spec.alphabet, spec.systems, spec.groups});
}

// `count` katakana entries of one level with distinct symbols and romanizations ("r<first>", ...).
inline std::vector<CharSpec> levelOf(int32_t level, int count, int first) {
    std::vector<CharSpec> specs;
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        // levelOf(1, 4, 100) gives r100 to r103 with the symbols U+4E64 to U+4E67. Lists with
        // separate number ranges can therefore be joined without a clash.
        specs.push_back({QString(QChar(0x4e00 + n)), QStringLiteral("r%1").arg(n), level});
    }
    return specs;
}

using testing_support::DesignEvent;

// Keeps the pieces it makes and the tip chains it is asked to show; a chain stays open until the
// test closes it (or at once with autoClose).
class RecordingPresentation : public RoundPresentation {
public:
    std::shared_ptr<PieceModel> createPiece(const PieceSpec& spec) override {
        auto piece = std::make_shared<PieceRecord>(spec);
        // Sharing ownership here keeps a piece alive after the engine has let go of it, so tests
        // can still ask whether it was disposed or send it a late tap.
        created.push_back(piece);
        return piece;
    }
    void removePiece(PieceModel&) override { ++removed; }
    void requestRedrawPieces() override { ++redraws; }
    void onEntryStarted() override { ++entries; }
    void onExitStarted() override { ++exits; }
    void showTipChain(RoundEngine& engine, const QString& tipId, PieceModel* piece) override {
        // Both lists are filled before the chain is closed, because closeTipChain calls back into
        // the engine that is still inside this call. The same index in chains and pointedAt
        // belongs to one request.
        chains.push_back(tipId);
        pointedAt.push_back(piece);
        if (autoClose) {
            engine.closeTipChain();
        }
    }

    bool autoClose{false};
    std::vector<std::shared_ptr<PieceRecord>> created;
    std::vector<QString> chains;
    std::vector<PieceModel*> pointedAt;
    int removed{0};
    int redraws{0};
    int entries{0};
    int exits{0};
};

// A temporary store, the manual clock at kNow, a seeded generator, the application's strings (for the
// analytics texts), a recording analytics client and captured log lines.
class EngineTest : public ::testing::Test {
protected:
    // Runs once per suite. The string list is process-wide and TearDown leaves it filled, so the
    // XML need not be parsed for each test.
    static void SetUpTestSuite() {
        QFile strings(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strings.xml"));
        QDomDocument document;
        ASSERT_TRUE(strings.open(QIODevice::ReadOnly));
        ASSERT_TRUE(XMLUtils::parseDocument(strings.readAll(), document));
        StringList::getList().setFromXML(document);
    }

    void SetUp() override {
        ASSERT_TRUE(m_dataDir.isValid());
        // The store is redirected before the profile manager is created below, so nothing the
        // manager does can reach the user's own data.
        LocalStore::setDataDirectory(m_dataDir.path());
        Clock::useManual(0, kNow);
        Random::seed(7);
        Console::setUseTrace(true);
        // Capture starts before analytics is initialised, so lines logged during that step are
        // held too.
        log.emplace();
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        // The client is handed over to AnalyticsUtils, but the record it writes to is shared with
        // the fixture and stays readable after a reset.
        AnalyticsUtils::setClient(std::make_unique<testing_support::AnalyticsRecorder>(analytics));
        AnalyticsUtils::init(QStringLiteral("2.4.0"), QString(), QString(), QString(), QString());
        GameState::profileManager = std::make_shared<ProfileManager>();
    }

    void TearDown() override {
        GameState::currentProfile.reset();
        GameState::profileManager.reset();
        GameState::script.reset();
        // The temporary directory is deleted with the fixture, after this method, so the store
        // must stop pointing at it first.
        LocalStore::setDataDirectory(QString());
        AnalyticsUtils::reset();
        log.reset();
        Console::reset();
        Clock::useReal();
    }

    // Installs a script of these katakana/hiragana entries (groups "gojuon" unless given).
    void useScript(const std::vector<CharSpec>& specs) {
        auto script = std::make_shared<ScriptInformation>();
        script->id = QStringLiteral("kana");
        script->systems = {{QStringLiteral("hepburn"), QStringLiteral("Hepburn"), true, {}},
                           {QStringLiteral("nihon-shiki"), QStringLiteral("Nihon-shiki"), false, {}},
                           {QStringLiteral("kunrei-shiki"), QStringLiteral("Kunrei-shiki"), false, {}}};
        script->alphabets = {{QStringLiteral("katakana"), QStringLiteral("Katakana"), true},
                             {QStringLiteral("hiragana"), QStringLiteral("Hiragana"), true}};
        script->groups = {{QStringLiteral("gojuon"), QStringLiteral("Gojuon"), true, {}},
                          {QStringLiteral("dakuten"), QStringLiteral("Dakuten"), true, {}}};
        for (const CharSpec& spec : specs) {
            script->characters.push_back(makeCharacter(spec));
        }
        // Replaces the whole script. Character pointers taken from an earlier one stay valid
        // through shared ownership but match nothing in the new list.
        GameState::script = script;
    }

    // A stored learning profile over the script's katakana (tips off), made current.
    std::shared_ptr<LearningProfile> useProfile(const QString& method = QStringLiteral("read"),
                                                const QString& system = QStringLiteral("hepburn")) {
        auto profile = std::make_shared<LearningProfile>();
        profile->id = QStringLiteral("profile-1");
        profile->name = QStringLiteral("Test");
        profile->scriptId = QStringLiteral("kana");
        profile->method = method;
        profile->system = system;
        profile->alphabets = {QStringLiteral("katakana")};
        profile->includeGroups = {QStringLiteral("gojuon"), QStringLiteral("dakuten")};
        profile->canShowTips = false;
        GameState::profileManager->addProfile(*profile);
        // The test and the engine share this object, so fields changed through the returned
        // pointer take effect without another call.
        GameState::currentProfile = profile;
        return profile;
    }

    // Returns the first match, or null when the script lacks the symbol. A script must be
    // installed first.
    [[nodiscard]] static CharacterPtr character(const QString& symbol) {
        for (const CharacterPtr& c : GameState::script->characters) {
            if (c->symbol == symbol) {
                return c;
            }
        }
        return nullptr;
    }

    // Records `rights` right answers, then `wrongs` wrong ones.
    static void answer(LearningProfile& profile, const ScriptCharacter& c, int rights, int wrongs = 0) {
        for (int i = 0; i < rights; ++i) {
            profile.markCharacterProficiency(c.id(), true);
        }
        for (int i = 0; i < wrongs; ++i) {
            profile.markCharacterProficiency(c.id(), false);
        }
    }

    // Moves the manual clock by `ms` in frames of at most `frameMs`, ticking each frame.
    static void play(int64_t ms, int64_t frameMs = 16) {
        // play(350, 100) ticks after 100, 200, 300 and 350 ms, so the total is exact. The clock
        // moves before the tick, which lets each frame see its own end time. frameMs must be
        // positive, or the loop would not end.
        while (ms > 0) {
            const int64_t step = std::min(ms, frameMs);
            Clock::advance(step);
            FrameTicker::tick();
            ms -= step;
        }
    }

    [[nodiscard]] static QString text(const char* key) {
        return StringList::getList().getString(QString::fromLatin1(key));
    }
    // The id is put together from the application's own strings and has two parts, while the two
    // ids below carry a label as a third.
    [[nodiscard]] static QString roundPlayedId() {
        return text("pages/game/tracking/event-round-played-category") + ':' +
               text("pages/game/tracking/event-round-played-action");
    }
    [[nodiscard]] static QString roundCorrectId() {
        return text("pages/game/tracking/event-round-correct-category") + ':' +
               text("pages/game/tracking/event-round-correct-action") + ':' +
               text("pages/game/tracking/event-round-correct-label");
    }
    [[nodiscard]] static QString gamePlayedId() {
        return text("pages/game/tracking/event-game-played-category") + ':' +
               text("pages/game/tracking/event-game-played-action") + ':' +
               text("pages/game/tracking/event-game-played-label");
    }
    // Values come in the order they were recorded, and an event that was never sent gives an empty
    // list. Ids must match in full.
    [[nodiscard]] std::vector<double> valuesOf(const QString& id) const {
        std::vector<double> values;
        for (const DesignEvent& event : events) {
            if (event.id == id) {
                values.push_back(event.value);
            }
        }
        return values;
    }
    [[nodiscard]] bool logged(const QString& fragment) const { return log->contains(fragment); }

    // Must be declared before events, which is a reference into this record. Pointing analytics at
    // another record later would leave events on the old one.
    std::shared_ptr<testing_support::AnalyticsRecord> analytics = std::make_shared<testing_support::AnalyticsRecord>();
    std::vector<DesignEvent>& events = analytics->events;
    // Optional, so that capture begins in SetUp and ends in TearDown rather than with the
    // fixture's own lifetime.
    std::optional<testing_support::LogCapture> log;

private:
    // The store is written through on every save; in memory, where there is a memory file system,
    // so that hundreds of rounds do not wait on the disk.
    static QString tempTemplate() {
        const QString shm = QStringLiteral("/dev/shm");
        const QString folder = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        // QTemporaryDir replaces the trailing X characters with a unique part, so test processes
        // running side by side get separate stores.
        return folder + QStringLiteral("/tessaru-engine-XXXXXX");
    }
    QTemporaryDir m_dataDir{tempTemplate()};
};

} // namespace tessaru::testing
