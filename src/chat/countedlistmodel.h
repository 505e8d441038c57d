#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vz {

// A flat list model that tells QML its row count and redraws one field of one row.
class CountedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : count();
    }

Q_SIGNALS:
    void countChanged();

protected:
    // The field `role` of row `row` changed.
    void changed(int row, int role)
    {
        const QModelIndex i = createIndex(row, 0);
        Q_EMIT dataChanged(i, i, {role});
    }
};

} // namespace vz
