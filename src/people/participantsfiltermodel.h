#pragma once

#include "participantrow.h"

#include <QSortFilterProxyModel>

#include <optional>

namespace vz {

class ParticipantsListModel;

// What the participant list shows of its rows: the rows that pass the filter in force, in
// source order (no sorting). The filter is chosen with setFilter(); every later change of the
// rows is judged by the same filter (Qt's dynamic filtering of inserted and changed rows).
class ParticipantsFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Filter {
        None,
        // Rows in the current user's breakout room, the own row included.
        OnlyInMyBreakoutRoom,
        // Every row but the own.
        AllExceptMe,
        // Teachers' rows, the own row excluded.
        OnlyTeachers,
    };

    // Whom the filters judge by: the current user's client id (empty: no own row) and breakout
    // room (none: no room, so the breakout filter passes no row).
    struct Viewer {
        QString clientId;
        std::optional<double> roomId;
    };

    explicit ParticipantsFilterModel(QObject *parent = nullptr);
    ~ParticipantsFilterModel() override;

    void setSourceRows(ParticipantsListModel *rows);
    ParticipantsListModel *sourceRows() const;

    // Puts the filter in force and judges every row again.
    void setFilter(Filter filter, const Viewer &viewer);
    Filter filter() const { return m_filter; }

    bool filterOnlyInMyBreakoutRoom(const ParticipantRow &row) const;
    bool filterAllExceptMe(const ParticipantRow &row) const;
    bool filterOnlyTeachers(const ParticipantRow &row) const;

    // The shown row of that client id, -1 when it does not show.
    int shownIndexOf(const QString &clientId) const;
    // The record of a shown row; none for a row out of range.
    std::optional<ParticipantRow> shownRow(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool isOwn(const ParticipantRow &row) const;

    Filter m_filter = Filter::None;
    Viewer m_viewer;
};

} // namespace vz
