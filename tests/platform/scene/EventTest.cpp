/*
 * Checks what a raise does when its handlers change the event while it runs, then checks tokens,
 * argument passing and the owning EventSubscription. A table drives the first part: a case's Setup
 * subscribes handlers that write to a shared trace, and the test raises with 1 and then with 2.
 * The first trace shows the immediate effect of a change, the second what is left of it.
 */
#include "platform/scene/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

using Trace = std::vector<std::string>;

struct RaiseCase {
    const char* Name;
    // Subscribes handlers that append to the trace; may steer the event from inside them.
    std::function<void(Event<int>&, Trace&)> Setup;
    Trace FirstRaise;
    Trace SecondRaise;
};

class EventRaiseTest : public testing::TestWithParam<RaiseCase> {};

TEST_P(EventRaiseTest, RunsTheExpectedHandlersInOrder) {
    Event<int> event;
    Trace trace;
    GetParam().Setup(event, trace);

    event.Raise(1);
    EXPECT_EQ(trace, GetParam().FirstRaise);
    trace.clear();
    event.Raise(2);
    EXPECT_EQ(trace, GetParam().SecondRaise);
}

// The handler keeps its own copy of the name but refers to the caller's trace, so the trace must
// still exist whenever the event is raised. Name "a" and value 1 give the entry "a1".
auto Record(Trace& trace, std::string name) {
    return [&trace, name](int value) {
        trace.push_back(name + std::to_string(value));
    };
}

const RaiseCase kRaiseCases[] = {
    {"OrderAdded",
     [](Event<int>& e, Trace& t) {
         e.Subscribe(Record(t, "a"));
         e.Subscribe(Record(t, "b"));
         e.Subscribe(Record(t, "c"));
     },
     {"a1", "b1", "c1"},
     {"a2", "b2", "c2"}},
    {"UnsubscribesItself",
     [](Event<int>& e, Trace& t) {
         e.Subscribe(Record(t, "a"));
         // The token exists only once Subscribe has returned, after the lambda was built, so both
         // share a heap cell that is filled in afterwards. "c1" in the first trace shows that a
         // handler removing itself does not make the raise skip its successor.
         auto self = std::make_shared<EventToken>();
         *self = e.Subscribe([&e, &t, self](int v) {
             t.push_back("b" + std::to_string(v));
             e.Unsubscribe(*self);
         });
         e.Subscribe(Record(t, "c"));
     },
     {"a1", "b1", "c1"},
     {"a2", "c2"}},
    {"RemovesALaterHandler",
     [](Event<int>& e, Trace& t) {
         auto later = std::make_shared<EventToken>();
         e.Subscribe([&e, &t, later](int v) {
             t.push_back("a" + std::to_string(v));
             // Runs in both raises. The second time the token is already gone, and the repeated
             // Unsubscribe must do no harm.
             e.Unsubscribe(*later);
         });
         *later = e.Subscribe(Record(t, "b"));
         e.Subscribe(Record(t, "c"));
     },
     {"a1", "c1"},
     {"a2", "c2"}},
    {"RemovesAnEarlierHandler",
     [](Event<int>& e, Trace& t) {
         // Here the token is known before the second handler is built, so a plain copy is enough.
         // Its removal comes too late for "a1" and shows up only in the second raise.
         const EventToken first = e.Subscribe(Record(t, "a"));
         e.Subscribe([&e, &t, first](int v) {
             t.push_back("b" + std::to_string(v));
             e.Unsubscribe(first);
         });
     },
     {"a1", "b1"},
     {"b2"}},
    {"AddedDuringRaiseWaitsForTheNext",
     [](Event<int>& e, Trace& t) {
         auto added = std::make_shared<bool>(false);
         e.Subscribe([&e, &t, added](int v) {
             t.push_back("a" + std::to_string(v));
             // Without the flag the second raise would subscribe another "new" handler. With it,
             // the one added during raise 1 stays silent there and comes last in raise 2.
             if (!*added) {
                 *added = true;
                 e.Subscribe(Record(t, "new"));
             }
         });
         e.Subscribe(Record(t, "b"));
     },
     {"a1", "b1"},
     {"a2", "b2", "new2"}},
    {"ClearedDuringRaise",
     [](Event<int>& e, Trace& t) {
         e.Subscribe([&e, &t](int v) {
             t.push_back("a" + std::to_string(v));
             // Drops the running handler too, which is why the second raise leaves an empty trace.
             e.Clear();
         });
         e.Subscribe(Record(t, "b"));
     },
     {"a1"},
     {}},
    {"NestedRaiseRunsEachHandlerPerLevel",
     [](Event<int>& e, Trace& t) {
         e.Subscribe([&e, &t](int v) {
             t.push_back("a" + std::to_string(v));
             // Stops the recursion: the inner raise passes 10, so this handler records "a10" and
             // goes no deeper. The inner raise finishes with "b10" before the outer one gets to
             // "b1".
             if (v == 1) {
                 e.Raise(10);
             }
         });
         e.Subscribe(Record(t, "b"));
     },
     {"a1", "a10", "b10", "b1"},
     {"a2", "b2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EventRaiseTest, testing::ValuesIn(kRaiseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EventTest, TokensCountAndUnknownTokens) {
    Event<> event;
    EXPECT_EQ(event.Count(), 0u);
    const EventToken a = event.Subscribe([] {});
    const EventToken b = event.Subscribe([] {});
    // Zero is never handed out here, so it can stand for "no token", and unsubscribing it below
    // reports false.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(event.Count(), 2u);

    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_FALSE(event.Unsubscribe(a));
    EXPECT_FALSE(event.Unsubscribe(0));
    EXPECT_EQ(event.Count(), 1u);
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, PassesEveryHandlerTheSameArguments) {
    Event<std::string, const std::vector<int>&> event;
    std::vector<std::string> seen;
    const std::vector<int> list = {1, 2, 3};
    for (int i = 0; i < 2; ++i) {
        // Takes the string by value on purpose: if Raise moved its argument into the first
        // handler, the second would get an emptied string and could not record "x3".
        event.Subscribe([&seen](std::string text, const std::vector<int>& values) {
            seen.push_back(text + std::to_string(values.size()));
        });
    }
    event.Raise("x", list);
    EXPECT_EQ(seen, (std::vector<std::string>{"x3", "x3"}));
}

TEST(EventSubscriptionTest, UnsubscribesAtDestructionAndFollowsMoves) {
    Event<int> event;
    int calls = 0;
    {
        EventSubscription outer;
        {
            EventSubscription inner(event, [&calls](int) { ++calls; });
            EXPECT_TRUE(inner.IsSubscribed());
            // The subscription moves to the outer object, so the end of the inner block must not
            // remove the handler. The raise after that block proves it by counting one call.
            outer = std::move(inner);
            EXPECT_FALSE(inner.IsSubscribed());
        }
        event.Raise(0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(event.Count(), 1u);
    }
    EXPECT_EQ(event.Count(), 0u);
    event.Raise(0);
    EXPECT_EQ(calls, 1);
}

TEST(EventSubscriptionTest, ResetDuringRaiseAndEventDestroyedFirst) {
    auto event = std::make_unique<Event<int>>();
    int calls = 0;
    // Optional, because the first handler has to name this subscription before it exists. It must
    // be filled before the raise, since the handler dereferences it unchecked.
    std::optional<EventSubscription> second;
    EventSubscription first(*event, [&](int) {
        ++calls;
        second->Reset();
    });
    // Adding 100 makes a wrong call obvious: the total would be 101 instead of 1.
    second.emplace(*event, [&](int) { calls += 100; });
    event->Raise(0);
    EXPECT_EQ(calls, 1);

    // The event dies before its subscriptions. They must notice, so that Reset and their
    // destructors do not reach into a dead event.
    event.reset();
    EXPECT_FALSE(first.IsSubscribed());
    first.Reset();
}

} // namespace
} // namespace platform
