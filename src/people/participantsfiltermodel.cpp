/*
 * Narrows the participant rows to those the current filter accepts and translates between shown
 * and source positions. setFilter() stores the filter together with the viewer it judges by and
 * has the rows judged again through filterAcceptsRow(). The viewer is a snapshot, so a change of
 * user or room takes effect only with the next setFilter().
 */
#include "participantsfiltermodel.h"

#include "participantslistmodel.h"

namespace vz {

ParticipantsFilterModel::ParticipantsFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

ParticipantsFilterModel::~ParticipantsFilterModel() = default;

void ParticipantsFilterModel::setSourceRows(ParticipantsListModel *rows)
{
    setSourceModel(rows);
}

ParticipantsListModel *ParticipantsFilterModel::sourceRows() const
{
    // The unchecked cast relies on the source having been set through setSourceRows(); a null
    // source stays null.
    return static_cast<ParticipantsListModel *>(sourceModel());
}

void ParticipantsFilterModel::setFilter(Filter filter, const Viewer &viewer)
{
    m_filter = filter;
    m_viewer = viewer;
    // Filter and viewer both have to be stored first, because the rows are judged again from them.
    invalidateRowsFilter();
}

bool ParticipantsFilterModel::isOwn(const ParticipantRow &row) const
{
    // Without the empty test, a row with an empty client id would count as the own row when there
    // is no viewer.
    return !m_viewer.clientId.isEmpty() && row.clientId == m_viewer.clientId;
}

bool ParticipantsFilterModel::filterOnlyInMyBreakoutRoom(const ParticipantRow &row) const
{
    // Room ids are compared exactly: a viewer in room 2 sees rows with 2 and no others.
    return m_viewer.roomId && row.roomId == *m_viewer.roomId;
}

bool ParticipantsFilterModel::filterAllExceptMe(const ParticipantRow &row) const
{
    return !isOwn(row);
}

bool ParticipantsFilterModel::filterOnlyTeachers(const ParticipantRow &row) const
{
    return row.isTeacher && !isOwn(row);
}

bool ParticipantsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const ParticipantsListModel *rows = sourceRows();
    if (!rows || sourceRow < 0 || sourceRow >= rows->rows().size())
        return false;
    const ParticipantRow &row = rows->rows().at(sourceRow);
    switch (m_filter) {
    case Filter::None:
        return true;
    case Filter::OnlyInMyBreakoutRoom:
        return filterOnlyInMyBreakoutRoom(row);
    case Filter::AllExceptMe:
        return filterAllExceptMe(row);
    case Filter::OnlyTeachers:
        return filterOnlyTeachers(row);
    }
    return true;
}

int ParticipantsFilterModel::shownIndexOf(const QString &clientId) const
{
    const ParticipantsListModel *rows = sourceRows();
    if (!rows)
        return -1;
    const int at = rows->indexOf(clientId);
    // A row that exists but is filtered out maps to an invalid index, whose row() is -1, the same
    // answer as for an unknown id.
    return at < 0 ? -1 : mapFromSource(rows->index(at)).row();
}

std::optional<ParticipantRow> ParticipantsFilterModel::shownRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    const QModelIndex source = mapToSource(index(row, 0));
    if (!source.isValid())
        return std::nullopt;
    return sourceRows()->rows().at(source.row());
}

} // namespace vz
