#pragma once

#include "event.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace vz {

using ListenerId = std::uint64_t;

// A mixin (not a QObject) that keeps listeners by event type and delivers
// events to them synchronously, in the order they subscribed.
//
// Rules that hold during a dispatch:
//  - a listener added while an event is being delivered does not receive it;
//  - a listener removed while an event is being delivered is not called later
//    in that delivery;
//  - the dispatcher may be destroyed by one of its listeners: the delivery stops
//    there and nothing touches the dead object.
// Bubbling events continue along eventParent() until a listener stops them.
class EventDispatcher {
public:
    using Listener = std::function<void(Event &)>;

    EventDispatcher();
    EventDispatcher(const EventDispatcher &) = delete;
    EventDispatcher &operator=(const EventDispatcher &) = delete;
    virtual ~EventDispatcher();

    ListenerId addEventListener(const QString &type, Listener listener);
    // The listener is dropped once `context` is destroyed.
    ListenerId addEventListener(const QString &type, QObject *context, Listener listener);

    // Typed convenience: the handler runs only for events of class E (others are ignored).
    template <class E, class F> ListenerId on(const QString &type, F &&handler)
    {
        return addEventListener(type, [h = std::forward<F>(handler)](Event &e) {
            if (auto *typed = dynamic_cast<E *>(&e))
                h(*typed);
        });
    }
    template <class E, class F> ListenerId on(const QString &type, QObject *context, F &&handler)
    {
        return addEventListener(type, context, [h = std::forward<F>(handler)](Event &e) {
            if (auto *typed = dynamic_cast<E *>(&e))
                h(*typed);
        });
    }

    bool removeEventListener(ListenerId id);
    void removeAllEventListeners();
    bool hasEventListener(const QString &type) const;

    // Delivers the event to this dispatcher's listeners and, if it bubbles,
    // up the event parent chain. Returns false when a listener stopped it.
    bool dispatchEvent(Event &event);
    bool dispatchEvent(Event &&event) { return dispatchEvent(static_cast<Event &>(event)); }
    // A plain event with only a type ("onOk", "minimize").
    bool dispatchEvent(const QString &type, bool bubbles = false);

    // The next dispatcher a bubbling event reaches. An explicit parent (set for
    // things shown in an overlay layer) wins over the natural one.
    EventDispatcher *eventParent() const;
    void setEventParent(EventDispatcher *parent);

protected:
    // The natural parent; views override it to walk their visual parents.
    virtual EventDispatcher *naturalEventParent() const { return nullptr; }

private:
    struct Entry {
        ListenerId id;
        QString type;
        Listener fn;
        bool hasContext = false;
        QPointer<QObject> context;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool alive = true;
        EventDispatcher *explicitParent = nullptr;
        std::weak_ptr<State> explicitParentState;
    };

    // Returns false if this dispatcher died during delivery.
    bool deliver(Event &event);
    void compact();

    std::shared_ptr<State> m_state;
    static ListenerId s_nextId;
};

} // namespace vz
