// A simulated learner plays the real round engine on the manual clock for N minutes a day, under
// the classic schedule and under spaced review, until the game declares the profile complete (or
// a limit of days), and the bench prints per schedule: rounds and days to completion, the learner's
// true recall of every eligible character at completion and a week later, and the share of rounds
// spent on characters it already recalled.
//
// The learner's memory is its own, not the scheduler's: each character it has met has a stability
// s (days) and its chance of recall t days after the last time it saw it is (1 + 19/81 t / s)^-0.5
// (0.9 at t = s). Meeting a character first gives s = 3 minutes; a recall multiplies s by
// 1 + 12 (1 - p), so that recalling what is fresh adds little and recalling what was fading adds
// much; failing to recall (and then finding the answer) leaves 0.4 s, at least 3 minutes. When it
// does not recall, it rules out the answers it recognises and guesses among the rest, three times
// as likely to take a look-alike. It thinks 1.5 s over a round it recalls, 3 s over one it does
// not, and 1 s over each further pick.
//
// Usage: learner_bench [--minutes N] [--days D] [--seeds K] [--trace] [--pin N] [--out DIR]
// (--out writes one line a day of every run as CSV).
#include "../common/BenchSupport.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"
#include "foundation/Random.h"
#include "foundation/ZTween.h"
#include "game/engine/LookAlikes.h"
#include "game/engine/RoundEngine.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_map>

using namespace tessaru;

namespace {

constexpr double kDayMs = 86400000.0;
constexpr double kFirstStability = 3.0 / 1440;
constexpr double kRecallGain = 12.0;
constexpr double kForgetKeeps = 0.4;

class Learner {
public:
    explicit Learner(uint32_t seed) : m_random(seed) {}

    [[nodiscard]] double recall(const ScriptCharacter& c, double nowMs) const {
        const auto found = m_memory.find(&c);
        if (found == m_memory.end()) {
            return 0;
        }
        const double t = std::max(0.0, (nowMs - found->second.last) / kDayMs);
        return std::pow(1 + 19.0 / 81 * t / found->second.stability, -0.5);
    }
    [[nodiscard]] bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

    // Meets `c` in a round: `recalled` tells whether it came to mind before the answer was found.
    void meet(const ScriptCharacter& c, double p, bool recalled, double nowMs) {
        auto [entry, fresh] = m_memory.try_emplace(&c, Trace{kFirstStability, nowMs});
        if (!fresh) {
            double& s = entry->second.stability;
            s = recalled ? s * (1 + kRecallGain * (1 - p)) : std::max(kFirstStability, s * kForgetKeeps);
            entry->second.last = nowMs;
        }
    }

    // The piece picked among `open` (pieces that take input); `right` is the prompt's piece.
    PieceModel* guess(const std::vector<PieceModel*>& open, const PieceModel* right, const ScriptCharacter& prompt,
                      double nowMs) {
        const QStringList alikes = LookAlikes::of(prompt.symbol);
        std::vector<std::pair<PieceModel*, double>> weighted;
        double total = 0;
        for (PieceModel* piece : open) {
            if (piece != right && chance(recall(*piece->character(), nowMs))) {
                continue; // recognised as something else
            }
            const double weight = piece != right && alikes.contains(piece->character()->symbol) ? 3.0 : 1.0;
            weighted.emplace_back(piece, weight);
            total += weight;
        }
        double r = std::uniform_real_distribution<double>(0, total)(m_random);
        for (const auto& [piece, weight] : weighted) {
            if ((r -= weight) <= 0) {
                return piece;
            }
        }
        return weighted.empty() ? const_cast<PieceModel*>(right) : weighted.back().first;
    }

private:
    struct Trace {
        double stability;
        double last;
    };
    std::unordered_map<const ScriptCharacter*, Trace> m_memory;
    std::mt19937 m_random;
};

struct Outcome {
    bool completed{false};
    int rounds{0};
    int days{0};
    double recallAtEnd{0};
    double recallWeekLater{0};
    double recalledShare{0};
    int characters{0};
};

// Advances both clocks in frames, ticking the tweens.
void play(int64_t ms) {
    while (ms > 0) {
        const int64_t step = std::min<int64_t>(ms, 20);
        Clock::advance(step);
        FrameTicker::tick();
        ms -= step;
    }
}

double meanRecall(const Learner& learner, LearningProfile& profile, double nowMs) {
    const auto& eligible = profile.getEligibleCharacters();
    double sum = 0;
    for (const auto& c : eligible) {
        sum += learner.recall(*c, nowMs);
    }
    return eligible.empty() ? 0 : sum / static_cast<double>(eligible.size());
}

Outcome run(bool spaced, const QStringList& alphabets, const QStringList& groups, int minutes, int maxDays,
            uint32_t seed, bool trace, QTextStream* csv, const QString& label) {
    Clock::useManual(0, 1.7e12);
    Random::seed(seed);
    Learner learner(seed * 7919u + 1);

    auto profile = std::make_shared<LearningProfile>();
    profile->id = QStringLiteral("learner");
    profile->scriptId = GameState::script->id;
    profile->method = QString(LearningProfile::METHOD_READ);
    profile->system = QStringLiteral("hepburn");
    profile->alphabets = alphabets;
    profile->includeGroups = groups;
    profile->canShowTips = false;
    if (spaced) {
        profile->spacedReview = true;
    }

    Outcome outcome;
    outcome.characters = static_cast<int>(profile->getEligibleCharacters().size());
    int recalledRounds = 0;
    const double firstDay = Clock::wallMs();
    for (int day = 0; day < maxDays && !outcome.completed; ++day) {
        Clock::setWallMs(firstDay + day * kDayMs);
        // Each sitting reads the profile anew, as the game does from its store.
        GameState::currentProfile = std::make_shared<LearningProfile>(LearningProfile::fromObject(profile->toObject()));
        profile = GameState::currentProfile;
        RoundEngine engine;
        bool finished = false;
        engine.addEventListener(RoundEngine::EVENT_GAME_FINISHED, &outcome, [&](const Event&) { finished = true; });
        engine.resume();
        engine.start();
        const int64_t sittingEnd = Clock::msSinceStart() + static_cast<int64_t>(minutes) * 60000;
        int roundsToday = 0;
        while (!finished && Clock::msSinceStart() < sittingEnd && engine.currentCharacter()) {
            const auto prompt = engine.currentCharacter();
            const double now = Clock::wallMs();
            const double p = learner.recall(*prompt, now);
            const bool recalled = learner.chance(p);
            recalledRounds += p >= 0.9 ? 1 : 0;
            play(recalled ? 1500 : 3000);
            PieceModel* right = engine.rightPiece();
            while (engine.currentCharacter() == prompt) {
                std::vector<PieceModel*> open;
                for (const auto& piece : engine.bottomPieces()) {
                    if (piece->takesInput()) {
                        open.push_back(piece.get());
                    }
                }
                PieceModel* picked = recalled ? right : learner.guess(open, right, *prompt, Clock::wallMs());
                engine.onClickBottomPiece(*picked);
                if (engine.currentCharacter() == prompt) {
                    play(1000);
                }
            }
            learner.meet(*prompt, p, recalled, Clock::wallMs());
            ++outcome.rounds;
            ++roundsToday;
            // The exit slide, then the next round's entry has begun.
            play(800);
        }
        engine.pause();
        engine.dispose();
        if (finished) {
            outcome.completed = true;
            outcome.days = day + 1;
        }
        const double now = Clock::wallMs();
        if (trace) {
            std::printf("  %s day %3d: %4d rounds, %3d learned, %3d due after, recall now %.2f\n",
                        label.toUtf8().constData(), day + 1, roundsToday, profile->getNumCompletedCharacters(),
                        spaced ? profile->getNumDueCharacters(now + kDayMs - minutes * 60000.0) : 0,
                        meanRecall(learner, *profile, now));
        }
        if (csv) {
            *csv << label << ',' << seed << ',' << day + 1 << ',' << roundsToday << ','
                 << profile->getNumCompletedCharacters() << ',' << meanRecall(learner, *profile, now) << '\n';
        }
        if (day + 1 == maxDays) {
            outcome.days = maxDays;
        }
    }
    const double end = Clock::wallMs();
    outcome.recallAtEnd = meanRecall(learner, *profile, end);
    outcome.recallWeekLater = meanRecall(learner, *profile, end + 7 * kDayMs);
    outcome.recalledShare = outcome.rounds > 0 ? static_cast<double>(recalledRounds) / outcome.rounds : 0;
    GameState::currentProfile.reset();
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv,
                                                       {{"--minutes", "N", "minutes of play a day (15)"},
                                                        {"--days", "N", "days at most (90)"},
                                                        {"--seeds", "N", "learners, each with its own seed (3)"}});
    const int minutes = std::max(1, options.value("--minutes", QStringLiteral("15")).toInt());
    const int maxDays = std::max(1, options.value("--days", QStringLiteral("90")).toInt());
    const int seeds = std::max(1, options.value("--seeds", QStringLiteral("3")).toInt());
    std::printf("learner_bench: %s\n", bench::pinToCore(options.pin).c_str());
    Console::setUseTrace(false);

    QFile file(QStringLiteral(TESSARU_ASSETS_DIR "/data/script.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    GameState::script = ScriptInformation::fromXMLText(file.readAll());
    if (!GameState::script) {
        std::fprintf(stderr, "the script file does not parse\n");
        return 1;
    }
    QStringList allGroups;
    for (const ScriptGroup& group : GameState::script->groups) {
        allGroups << group.id;
    }

    std::unique_ptr<QFile> csvFile;
    std::unique_ptr<QTextStream> csv;
    if (!options.outDir.isEmpty()) {
        QDir().mkpath(options.outDir);
        csvFile = std::make_unique<QFile>(options.outDir + QStringLiteral("/learner_days.csv"));
        if (csvFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            csv = std::make_unique<QTextStream>(csvFile.get());
            *csv << "run,seed,day,rounds,learned,recall\n";
        }
    }

    const struct {
        const char* name;
        QStringList alphabets;
        QStringList groups;
    } sets[] = {
        {"hiragana gojuon", {QStringLiteral("hiragana")}, {QStringLiteral("gojuon")}},
        {"both kana, all groups", {QStringLiteral("katakana"), QStringLiteral("hiragana")}, allGroups},
    };
    std::printf("%d minutes a day, at most %d days, mean of %d learners\n\n", minutes, maxDays, seeds);
    std::printf("%-22s %-9s %10s %6s %6s %9s %11s %9s\n", "characters", "schedule", "completed", "rounds", "days",
                "recall", "week later", "recalled");
    for (const auto& set : sets) {
        for (const bool spaced : {false, true}) {
            Outcome sum;
            int completed = 0;
            for (int s = 0; s < seeds; ++s) {
                const QString label = QStringLiteral("%1/%2").arg(
                    QLatin1String(set.name), spaced ? QStringLiteral("spaced") : QStringLiteral("classic"));
                const Outcome o = run(spaced, set.alphabets, set.groups, minutes, maxDays, static_cast<uint32_t>(s + 1),
                                      options.trace, csv.get(), label);
                completed += o.completed ? 1 : 0;
                sum.rounds += o.rounds;
                sum.days += o.days;
                sum.recallAtEnd += o.recallAtEnd;
                sum.recallWeekLater += o.recallWeekLater;
                sum.recalledShare += o.recalledShare;
                sum.characters = o.characters;
            }
            std::printf("%-22s %-9s %6d of %d %6d %6.1f %9.2f %11.2f %9.2f\n",
                        QStringLiteral("%1 (%2)").arg(QLatin1String(set.name)).arg(sum.characters).toUtf8().constData(),
                        spaced ? "spaced" : "classic", completed, seeds, sum.rounds / seeds,
                        static_cast<double>(sum.days) / seeds, sum.recallAtEnd / seeds, sum.recallWeekLater / seeds,
                        sum.recalledShare / seeds);
            std::fflush(stdout);
        }
    }
    std::printf("\nrounds and days: to completion (or the limit); recall: the learner's mean chance of recalling each\n"
                "character at completion and a week later without play; recalled: share of rounds whose prompt the\n"
                "learner recalled with a chance of at least 0.9 before the round.\n");
    return 0;
}
