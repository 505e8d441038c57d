#include "eventdispatcher.h"

#include <QObject>

#include <algorithm>

namespace vz {

ListenerId EventDispatcher::s_nextId = 1;

EventDispatcher::EventDispatcher() : m_state(std::make_shared<State>()) {}

EventDispatcher::~EventDispatcher()
{
    m_state->alive = false;
    for (auto &e : m_state->entries)
        e->removed = true;
}

ListenerId EventDispatcher::addEventListener(const QString &type, Listener listener)
{
    auto entry = std::make_shared<Entry>();
    entry->id = s_nextId++;
    entry->type = type;
    entry->fn = std::move(listener);
    m_state->entries.push_back(entry);
    return entry->id;
}

ListenerId EventDispatcher::addEventListener(const QString &type, QObject *context,
                                             Listener listener)
{
    const ListenerId id = addEventListener(type, std::move(listener));
    auto &entry = m_state->entries.back();
    entry->hasContext = true;
    entry->context = context;
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id)
{
    auto &entries = m_state->entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [id](const auto &e) { return e->id == id && !e->removed; });
    if (it == entries.end())
        return false;
    (*it)->removed = true;
    entries.erase(it);
    return true;
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto &e : m_state->entries)
        e->removed = true;
    m_state->entries.clear();
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    return std::any_of(m_state->entries.begin(), m_state->entries.end(), [&](const auto &e) {
        return !e->removed && e->type == type && (!e->hasContext || e->context);
    });
}

void EventDispatcher::compact()
{
    auto &entries = m_state->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto &e) {
                                     if (e->hasContext && !e->context)
                                         e->removed = true;
                                     return e->removed;
                                 }),
                  entries.end());
}

bool EventDispatcher::deliver(Event &event)
{
    // Keep the state alive even if a listener destroys this dispatcher.
    std::shared_ptr<State> state = m_state;
    compact();
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.reserve(state->entries.size());
    for (const auto &e : state->entries)
        if (e->type == event.type())
            snapshot.push_back(e);

    event.m_currentTarget = this;
    for (const auto &entry : snapshot) {
        if (entry->removed || (entry->hasContext && !entry->context))
            continue;
        // Copy the callable: the listener may remove itself (and free its entry's function).
        Listener fn = entry->fn;
        fn(event);
        if (!state->alive)
            return false;
        if (event.m_stoppedImmediately)
            break;
    }
    return true;
}

bool EventDispatcher::dispatchEvent(Event &event)
{
    event.m_target = this;
    event.m_stopped = false;
    event.m_stoppedImmediately = false;

    if (!deliver(event)) {
        event.m_currentTarget = nullptr;
        return !event.m_stopped;
    }
    if (event.bubbles()) {
        EventDispatcher *next = eventParent();
        int guard = 0;
        while (next && !event.m_stopped && guard++ < 1000) {
            std::weak_ptr<State> nextState = next->m_state;
            if (!next->deliver(event))
                break;
            if (nextState.expired())
                break;
            next = next->eventParent();
        }
    }
    event.m_currentTarget = nullptr;
    return !event.m_stopped;
}

bool EventDispatcher::dispatchEvent(const QString &type, bool bubbles)
{
    Event e(type, bubbles);
    return dispatchEvent(e);
}

EventDispatcher *EventDispatcher::eventParent() const
{
    if (m_state->explicitParent) {
        if (!m_state->explicitParentState.expired())
            return m_state->explicitParent;
        return nullptr;
    }
    return naturalEventParent();
}

void EventDispatcher::setEventParent(EventDispatcher *parent)
{
    m_state->explicitParent = parent;
    m_state->explicitParentState =
        parent ? std::weak_ptr<State>(parent->m_state) : std::weak_ptr<State>();
}

} // namespace vz
