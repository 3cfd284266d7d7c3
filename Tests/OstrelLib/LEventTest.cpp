/*
 * Fixes the rules of the event type: who runs, in which order, and what happens when handlers
 * change the event during a raise. Add returns a token, Remove takes it, and Raise calls the
 * handlers in order of adding. The handlers append to a list of strings, and most tests compare
 * that whole list at the end, so a missing, extra or misplaced call shows up.
 */
#include "Externals/OstrelLib/LEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using OstrelLib::LEvent;

TEST(LEvent, AddRemoveAndRaiseOrder)
{
    LEvent<int> event;
    std::vector<std::string> calls;
    const auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const auto b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    const auto c = event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    // Real tokens differ from 0, so 0 can stand for "no handler", and removing it reports false.
    EXPECT_NE(a, 0u);
    EXPECT_EQ(event.Count(), 3u);

    event.Raise(1);
    calls.push_back(event.Remove(b) ? "removed b" : "kept b");
    calls.push_back(event.Remove(b) ? "removed b" : "kept b");  // a token removes once
    calls.push_back(event.Remove(0) ? "removed 0" : "kept 0");
    event.Raise(2);
    // A handler added after a removal goes to the end, and the same function added twice runs twice.
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(3);
    // Left are a, c and the two copies of b that were added after the removal.
    calls.push_back("count " + std::to_string(event.Count()));
    event.Clear();
    calls.push_back(event.Empty() ? "empty" : "not empty");
    // Clear ends the old tokens too, so neither of them removes anything.
    calls.push_back(event.Remove(a) || event.Remove(c) ? "removed after clear" : "none after clear");
    event.Raise(4);

    EXPECT_EQ(calls,
              (std::vector<std::string>{"a1", "b1", "c1", "removed b", "kept b", "kept 0", "a2", "c2", "a3",
                                        "c3", "b3", "b3", "count 4", "empty", "none after clear"}));
}

// Handlers that change the event while it is raised: removed ones (itself, a later one) do not run
// afterwards; added ones run from the next raise; a nested raise sees the handlers present when it starts.
TEST(LEvent, ChangesDuringRaise)
{
    LEvent<> event;
    std::vector<std::string> calls;
    // Declared before the handlers because they capture the tokens by reference and read them
    // during the raise, when the later ones have been assigned.
    LEvent<>::Token self = 0, later = 0, added = 0;
    bool nest = true;
    event.Add([&] { calls.push_back("first"); });
    self = event.Add([&] {
        calls.push_back("self, removes itself and later, adds new");
        // The handler goes on working after removing itself, so its function and captures have to
        // stay alive until it returns.
        event.Remove(self);
        event.Remove(later);
        added = event.Add([&] { calls.push_back("new"); });
    });
    event.Add([&] {
        calls.push_back("nester");
        // The flag lets the inner raise happen once; without it the nester would call itself
        // without end.
        if (nest) {
            nest = false;
            calls.push_back("inner raise:");
            event.Raise();
            calls.push_back("inner raise end");
        }
    });
    later = event.Add([&] { calls.push_back("later"); });
    event.Add([&] { calls.push_back("last"); });

    // "new" is added while this raise runs, so the outer pass skips it. The inner raise starts
    // afterwards, finds it present and runs it, then the outer pass goes on with "last". "later"
    // is removed before its turn and does not run at all.
    event.Raise();
    // Six handlers were added and two removed.
    calls.push_back("count " + std::to_string(event.Count()));
    event.Raise();
    calls.push_back(event.Remove(added) ? "new removed" : "new missing");
    event.Raise();

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self, removes itself and later, adds new", "nester",
                                               "inner raise:", "first", "nester", "last", "new",
                                               "inner raise end", "last", "count 4", "first", "nester",
                                               "last", "new", "new removed", "first", "nester", "last"}));
}

TEST(LEvent, ClearDuringRaiseStopsTheRest)
{
    LEvent<> event;
    std::vector<std::string> calls;
    event.Add([&] {
        calls.push_back("clears, adds next");
        event.Clear();
        // Added after the Clear, so it survives, but it waits for the second raise.
        event.Add([&] { calls.push_back("next"); });
    });
    event.Add([&] { calls.push_back("cleared"); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"clears, adds next", "next"}));
    EXPECT_EQ(event.Count(), 1u);
}

// A throwing handler ends the raise; removals made before it still hold and the event stays usable.
TEST(LEvent, ThrowingHandlerLeavesTheEventUsable)
{
    LEvent<> event;
    std::vector<std::string> calls;
    LEvent<>::Token gone = 0;
    const auto thrower = event.Add([&] {
        calls.push_back("throws");
        // The value of gone is set after this handler is added; it is read when the handler runs,
        // and by then it names the second handler.
        event.Remove(gone);
        throw std::runtime_error("handler failed");
    });
    gone = event.Add([&] { calls.push_back("gone"); });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    event.Add([&] { calls.push_back("after"); });
    EXPECT_TRUE(event.Remove(thrower));
    event.Raise();
    // "gone" is missing because its removal came before the throw and still counts.
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "after"}));
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
