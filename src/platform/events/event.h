#pragma once

#include <QString>

namespace vz {

class EventDispatcher;

// The base of every event the system raises. An event is dispatched
// synchronously: when dispatchEvent() returns, every listener has run.
// Derived classes add read-only payload accessors and their EVENT_ constants.
class Event {
public:
    explicit Event(QString type, bool bubbles = false);
    Event(const Event &) = default;
    Event &operator=(const Event &) = default;
    virtual ~Event();

    const QString &type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }

    // The dispatcher the event was raised on, and the one whose listeners run now.
    EventDispatcher *target() const { return m_target; }
    EventDispatcher *currentTarget() const { return m_currentTarget; }

    // Stops the walk up the event parent chain after the current dispatcher.
    void stopPropagation() { m_stopped = true; }
    // Also skips the remaining listeners of the current dispatcher.
    void stopImmediatePropagation()
    {
        m_stopped = true;
        m_stoppedImmediately = true;
    }
    bool isPropagationStopped() const { return m_stopped; }
    bool isImmediatePropagationStopped() const { return m_stoppedImmediately; }

private:
    friend class EventDispatcher;
    QString m_type;
    bool m_bubbles = false;
    bool m_stopped = false;
    bool m_stoppedImmediately = false;
    EventDispatcher *m_target = nullptr;
    EventDispatcher *m_currentTarget = nullptr;
};

} // namespace vz
