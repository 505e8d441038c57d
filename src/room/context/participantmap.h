#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace vz {

class ParticipantUserDTO;

// The roster: client id -> participant, kept in the order in which the ids were first stored,
// so that walking it (to rebuild the participant list) gives the same order on every run.
// Storing an id again replaces its participant in its place. A value type: a writer changes a
// copy and sets it back into RoomContext.
class ParticipantMap {
public:
    using Participant = std::shared_ptr<ParticipantUserDTO>;
    using Entry = std::pair<QString, Participant>;
    using const_iterator = std::vector<Entry>::const_iterator;

    bool contains(const QString &clientId) const { return m_index.contains(clientId); }
    // None for an id not stored.
    Participant value(const QString &clientId) const
    {
        const auto it = m_index.constFind(clientId);
        return it == m_index.cend() ? Participant() : m_entries[*it].second;
    }
    // Replaces the participant of a stored id in its place, or appends the id.
    void insert(const QString &clientId, Participant participant)
    {
        const auto it = m_index.constFind(clientId);
        if (it != m_index.cend()) {
            m_entries[*it].second = std::move(participant);
            return;
        }
        m_index.insert(clientId, m_entries.size());
        m_entries.emplace_back(clientId, std::move(participant));
    }
    // Whether the id was stored.
    bool remove(const QString &clientId)
    {
        const auto it = m_index.constFind(clientId);
        if (it == m_index.cend())
            return false;
        const std::size_t at = *it;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < m_entries.size(); ++i)
            m_index[m_entries[i].first] = i;
        return true;
    }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    // In order.
    QStringList keys() const
    {
        QStringList out;
        out.reserve(size());
        for (const Entry &e : m_entries)
            out.append(e.first);
        return out;
    }
    QList<Participant> values() const
    {
        QList<Participant> out;
        out.reserve(size());
        for (const Entry &e : m_entries)
            out.append(e.second);
        return out;
    }
    // (client id, participant) in order.
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    bool operator==(const ParticipantMap &other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index;
};

} // namespace vz
