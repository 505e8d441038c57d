#include "platform/events/eventdispatcher.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using vz::Event;
using vz::EventDispatcher;

namespace {

struct Node : EventDispatcher {
    explicit Node(Node *parent = nullptr) : parent(parent) {}
    EventDispatcher *naturalEventParent() const override { return parent; }
    Node *parent;
};

struct PayloadEvent : Event {
    PayloadEvent(int v) : Event(QStringLiteral("payload"), true), value(v) {}
    int value;
};

} // namespace

TEST(EventDispatcher, ListenersRunInSubscriptionOrderAndOnlyForTheirType)
{
    Node n;
    QStringList log;
    n.addEventListener("a", [&](Event &) { log << "first"; });
    n.addEventListener("b", [&](Event &) { log << "other type"; });
    n.addEventListener("a", [&](Event &) { log << "second"; });
    n.addEventListener("a", [&](Event &) { log << "third"; });
    EXPECT_TRUE(n.dispatchEvent("a"));
    EXPECT_EQ(log, QStringList({"first", "second", "third"}));
}

TEST(EventDispatcher, BubblesThroughThreeLevelsWithTargetKept)
{
    Node outer, middle(&outer), inner(&middle);
    QStringList log;
    auto record = [&](const char *name) {
        return [&log, name, &inner](Event &e) {
            EXPECT_EQ(e.target(), &inner);
            log << QString::fromLatin1(name);
        };
    };
    inner.addEventListener("payload", record("inner"));
    middle.addEventListener("payload", record("middle"));
    outer.addEventListener("payload", record("outer"));
    PayloadEvent e(7);
    EXPECT_TRUE(inner.dispatchEvent(e));
    EXPECT_EQ(log, QStringList({"inner", "middle", "outer"}));
}

TEST(EventDispatcher, NonBubblingEventStaysOnTarget)
{
    Node outer, inner(&outer);
    int outerCalls = 0;
    outer.addEventListener("x", [&](Event &) { ++outerCalls; });
    inner.dispatchEvent("x", false);
    EXPECT_EQ(outerCalls, 0);
}

TEST(EventDispatcher, StopPropagationInTheMiddle)
{
    struct Row {
        bool immediate;
        QStringList expected;
    };
    const Row rows[] = {
        {false, {"inner", "middle-1", "middle-2"}},
        {true, {"inner", "middle-1"}},
    };
    for (const Row &row : rows) {
        Node outer, middle(&outer), inner(&middle);
        QStringList log;
        inner.addEventListener("payload", [&](Event &) { log << "inner"; });
        middle.addEventListener("payload", [&](Event &e) {
            log << "middle-1";
            row.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        });
        middle.addEventListener("payload", [&](Event &) { log << "middle-2"; });
        outer.addEventListener("payload", [&](Event &) { log << "outer"; });
        PayloadEvent e(1);
        EXPECT_FALSE(inner.dispatchEvent(e));
        EXPECT_EQ(log, row.expected) << "immediate=" << row.immediate;
    }
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne)
{
    Node n;
    int late = 0;
    int early = 0;
    n.addEventListener("a", [&](Event &) {
        ++early;
        if (early == 1)
            n.addEventListener("a", [&](Event &) { ++late; });
    });
    n.dispatchEvent("a");
    EXPECT_EQ(late, 0);
    n.dispatchEvent("a");
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsSkipped)
{
    Node n;
    int second = 0;
    vz::ListenerId secondId = 0;
    n.addEventListener("a", [&](Event &) { n.removeEventListener(secondId); });
    secondId = n.addEventListener("a", [&](Event &) { ++second; });
    n.dispatchEvent("a");
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(n.removeEventListener(secondId));
}

TEST(EventDispatcher, ListenerMayRemoveItselfAndDestroyTheDispatcher)
{
    auto n = std::make_unique<Node>();
    int after = 0;
    vz::ListenerId self = 0;
    self = n->addEventListener("a", [&](Event &) {
        n->removeEventListener(self); // frees this listener's entry while it runs
        n.reset();                    // and the dispatcher itself
    });
    n->addEventListener("a", [&](Event &) { ++after; });
    n->dispatchEvent("a");
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(EventDispatcher, ContextListenerDropsWithItsContext)
{
    Node n;
    int calls = 0;
    auto *ctx = new QObject;
    n.addEventListener("a", ctx, [&](Event &) { ++calls; });
    EXPECT_TRUE(n.hasEventListener("a"));
    n.dispatchEvent("a");
    delete ctx;
    n.dispatchEvent("a");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n.hasEventListener("a"));
}

TEST(EventDispatcher, TypedListenerSeesPayloadAndIgnoresOtherClasses)
{
    Node n;
    int seen = -1;
    int calls = 0;
    n.on<PayloadEvent>("payload", [&](PayloadEvent &e) {
        seen = e.value;
        ++calls;
    });
    PayloadEvent e(42);
    n.dispatchEvent(e);
    n.dispatchEvent("payload"); // a plain event of the same type is not a PayloadEvent
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, ExplicitParentWinsAndIsForgottenWhenItDies)
{
    Node natural;
    Node child(&natural);
    auto overlayOwner = std::make_unique<Node>();
    child.setEventParent(overlayOwner.get());
    QStringList log;
    natural.addEventListener("payload", [&](Event &) { log << "natural"; });
    overlayOwner->addEventListener("payload", [&](Event &) { log << "explicit"; });
    PayloadEvent e(1);
    child.dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"explicit"}));
    overlayOwner.reset();
    EXPECT_EQ(child.eventParent(), nullptr);
    child.dispatchEvent(e);
    EXPECT_EQ(log, QStringList({"explicit"}));
}
