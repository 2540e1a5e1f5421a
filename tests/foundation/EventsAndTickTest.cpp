/*
 * Checks that listener lists may change while they are being run. Callbacks remove and add
 * listeners, or destroy the dispatcher itself, and counters show which callbacks still ran. Owner
 * addresses serve as the keys for adding and removing. The dispatcher is an object of its own,
 * while the ticker's state is static and outlives a test.
 */
#include "foundation/EventDispatcher.h"
#include "foundation/FrameTicker.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessaru;

TEST(EventDispatcher, ListenersMayChangeAndSenderMayDieDuringDispatch) {
    auto sender = std::make_unique<EventDispatcher>();
    int a = 0, b = 0, c = 0;
    // Only the addresses matter, so three separate variables are needed even though their values
    // are equal.
    const int ownerA = 0, ownerB = 0, ownerC = 0;
    sender->addEventListener("onX", &ownerA, [&](const Event& e) {
        ++a;
        EXPECT_EQ(e.target, sender.get());
        sender->removeEventListener("onX", &ownerB);
        sender->addEventListener("onX", &ownerC, [&](const Event&) { ++c; });
    });
    sender->addEventListener("onX", &ownerB, [&](const Event&) { ++b; });
    sender->dispatchEvent("onX");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0); // removed before its turn
    EXPECT_EQ(c, 0); // added during the dispatch: next time
    // Without its owner's first listener, the second dispatch adds no further one and c rises by
    // exactly 1.
    sender->removeEventListeners(&ownerA);
    sender->dispatchEvent("onX");
    EXPECT_EQ(c, 1);

    sender->addEventListener("onDie", &ownerA, [&](const Event&) { sender.reset(); });
    sender->addEventListener("onDie", &ownerB, [&](const Event&) { ++b; });
    sender->dispatchEvent("onDie");
    EXPECT_EQ(sender, nullptr);
    // The sender was gone after the first callback, so the second must be skipped without touching
    // the freed dispatcher.
    EXPECT_EQ(b, 0);
}

TEST(FrameTicker, ListenerRemovingItselfAndAddingAnotherDuringTick) {
    int self = 0, added = 0;
    const int owner = 0, other = 0;
    FrameTicker::add(&owner, [&] {
        ++self;
        FrameTicker::remove(&owner);
        FrameTicker::add(&other, [&] { ++added; });
    });
    // The counter is shared by the process, so only the difference is checked.
    const auto before = FrameTicker::frameCount();
    FrameTicker::tick();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 0);
    FrameTicker::tick();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(FrameTicker::frameCount(), before + 2);
    // The callback refers to a local variable and must not stay registered after the test returns.
    FrameTicker::remove(&other);
    EXPECT_FALSE(FrameTicker::has(&other));
}
