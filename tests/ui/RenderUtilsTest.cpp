/*
 * Checks the queue that collects member functions and runs them at the stage's next render
 * notification. Tests add pairs of object and function, let the host produce a frame, and compare
 * a shared text log with the expected order. The queue is static and outlives each test, so
 * objects remove their own entries when they are destroyed. Further tests cover additions made
 * during a pass, a change of the current stage and functions delayed by several frames.
 */
#include "ui/RenderUtils.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace tessaru {
namespace {

// Records the order in which its operations run, into a shared log.
struct Recorder {
    explicit Recorder(QString name, QString* log) : name(std::move(name)), log(log) {}
    // The queue knows its objects by plain pointer, so an entry left behind would be called on a
    // destroyed object.
    ~Recorder() { RenderUtils::removeFunctions(this); }
    void f() { *log += name + "f "; }
    void g() { *log += name + "g "; }
    void addsG() {
        *log += name + "addsG ";
        RenderUtils::addFunction(this, &Recorder::g);
    }
    void addsSelfOnce() {
        *log += name + "self ";
        // Queues itself on the first run only. Since additions during a pass run in that same
        // pass, an unconditional one would never let the pass end.
        if (++selfRuns == 1)
            RenderUtils::addFunction(this, &Recorder::addsSelfOnce);
    }
    void addsF() {
        *log += name + "addsF ";
        RenderUtils::addFunction(this, &Recorder::f);
    }
    QString name;
    QString* log;
    int selfRuns{0};
};

class RenderUtilsTest : public testing::Test {
protected:
    HeadlessHost host{200, 200};
    // Declared before the recorders, which keep a pointer to it and are destroyed first.
    QString log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
};

TEST_F(RenderUtilsTest, NothingRunsBeforeTheRenderNotification) {
    RenderUtils::addFunction(&a, &Recorder::f);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(RenderUtils::isQueued());
    EXPECT_TRUE(host.stage().isRenderRequested());
    host.frame();
    EXPECT_EQ(log, "af ");
    EXPECT_FALSE(RenderUtils::isQueued());
    EXPECT_EQ(RenderUtils::numPending(), 0u);
    // A second frame shows that an entry is used up by running once.
    host.frame();
    EXPECT_EQ(log, "af ");
}

TEST_F(RenderUtilsTest, OrderAndIdentity) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // recorders come in as arguments.
        void (*add)(Recorder& a, Recorder& b);
        const char* expected;
    };
    const Case cases[] = {
        {"same pair three times runs once",
         [](Recorder& a, Recorder&) {
             for (int i = 0; i < 3; ++i)
                 RenderUtils::addFunction(&a, &Recorder::f);
         },
         "af "},
        {"re-adding moves to the end",
         [](Recorder& a, Recorder&) {
             RenderUtils::addFunction(&a, &Recorder::f);
             RenderUtils::addFunction(&a, &Recorder::g);
             RenderUtils::addFunction(&a, &Recorder::f);
         },
         "ag af "},
        {"same function of two objects is two entries",
         [](Recorder& a, Recorder& b) {
             RenderUtils::addFunction(&a, &Recorder::f);
             RenderUtils::addFunction(&b, &Recorder::f);
             RenderUtils::addFunction(&a, &Recorder::f);
         },
         "bf af "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.add(a, b);
        // The frame also empties the queue, so each case starts without entries from the one
        // before.
        host.frame();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(RenderUtilsTest, AdditionsDuringThePassRunInTheSamePass) {
    RenderUtils::addFunction(&a, &Recorder::addsG);
    RenderUtils::addFunction(&b, &Recorder::f);
    host.frame();
    // addsG appends g behind the waiting entry of b, so b's f comes between the two.
    EXPECT_EQ(log, "aaddsG bf ag ");

    log.clear();
    RenderUtils::addFunction(&a, &Recorder::addsSelfOnce);
    RenderUtils::addFunction(&b, &Recorder::f);
    host.frame();
    EXPECT_EQ(log, "aself bf aself ");

    // A function that already ran in this pass runs again after those still waiting.
    log.clear();
    // The queue is a.f, a.addsF, b.g. By the time addsF runs, a.f has left the queue, so adding it
    // makes a new entry behind b.g instead of moving an old one.
    RenderUtils::addFunction(&a, &Recorder::f);
    RenderUtils::addFunction(&a, &Recorder::addsF);
    RenderUtils::addFunction(&b, &Recorder::g);
    host.frame();
    EXPECT_EQ(log, "af aaddsF bg af ");

    // The addition asked for another notification; that pass finds nothing to do and stops listening.
    EXPECT_TRUE(RenderUtils::isQueued());
    log.clear();
    host.frame();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(RenderUtils::isQueued());
}

TEST_F(RenderUtilsTest, DestroyedObjectLosesItsEntries) {
    auto doomed = std::make_unique<Recorder>("d", &log);
    RenderUtils::addFunction(doomed.get(), &Recorder::f);
    RenderUtils::addFunction(&a, &Recorder::f);
    RenderUtils::addFunction(doomed.get(), &Recorder::g);
    EXPECT_TRUE(RenderUtils::hasFunction(doomed.get(), &Recorder::g));
    // Two of the three entries belong to this object, one on each side of a's entry; its
    // destructor takes out both and leaves one pending.
    doomed.reset();
    EXPECT_EQ(RenderUtils::numPending(), 1u);
    host.frame();
    EXPECT_EQ(log, "af ");
}

TEST_F(RenderUtilsTest, FunctionMayDestroyAnotherPendingObject) {
    struct Killer {
        ~Killer() { RenderUtils::removeFunctions(this); }
        void run() { victim.reset(); }
        std::unique_ptr<Recorder> victim;
    };
    Killer killer{std::make_unique<Recorder>("v", &log)};
    // The victim's entry is next in line when run() destroys it. The running pass has to notice
    // the removal, skip the entry and still reach a's.
    RenderUtils::addFunction(&killer, &Killer::run);
    RenderUtils::addFunction(killer.victim.get(), &Recorder::f);
    RenderUtils::addFunction(&a, &Recorder::f);
    host.frame();
    EXPECT_EQ(log, "af ");
}

TEST_F(RenderUtilsTest, FollowsANewStage) {
    RenderUtils::addFunction(&a, &Recorder::f);
    {
        // A second stage is the current one while it lives; the queue moves its listener there.
        HeadlessHost other(50, 50);
        RenderUtils::addFunction(&a, &Recorder::g);
        // The first stage no longer triggers the queue, although f was added while it was current.
        // The second stage then runs both entries in the order they were added.
        host.frame();
        EXPECT_TRUE(log.isEmpty());
        other.frame();
        EXPECT_EQ(log, "af ag ");
        log.clear();
        RenderUtils::addFunction(&a, &Recorder::f);
    }
    // The stage that held the listener is gone: the next addition listens on the remaining one.
    RenderUtils::addFunction(&b, &Recorder::f);
    // The f of a, left pending when the second stage went away, was not lost: it runs here ahead
    // of the new entry.
    host.frame();
    EXPECT_EQ(log, "af bf ");
}

// A later function runs at the render notification the given number of frames ahead, after what
// that pass was already asked to run; a newer request under its key replaces it, cancelling drops it.
TEST_F(RenderUtilsTest, LaterFunctionsRunFramesAheadOncePerKey) {
    // Only the address serves as the key; the value is not used.
    const int key = 0;
    // With a delay of 2 the first frame runs only b's f. In the second frame b's g goes first,
    // although a's f was requested earlier.
    RenderUtils::addFunctionLater(&key, &a, &Recorder::f, 2);
    RenderUtils::addFunction(&b, &Recorder::f);
    host.frame();
    EXPECT_EQ(log, "bf ");
    RenderUtils::addFunction(&b, &Recorder::g);
    host.frame();
    EXPECT_EQ(log, "bf bg af ");
    host.frame();
    EXPECT_EQ(log, "bf bg af ");

    log.clear();
    RenderUtils::addFunctionLater(&key, &a, &Recorder::f, 1);
    RenderUtils::addFunctionLater(&key, &a, &Recorder::g, 1);
    host.frame();
    EXPECT_EQ(log, "ag ");
    RenderUtils::addFunctionLater(&key, &a, &Recorder::f, 1);
    RenderUtils::cancelLater(&key);
    // Two frames pass so that a cancelled function that merely ran late would also be caught. The
    // log still holds the entry from before.
    host.frame();
    host.frame();
    EXPECT_EQ(log, "ag ");
}

} // namespace
} // namespace tessaru
