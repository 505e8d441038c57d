#pragma once

#include "participantrow.h"
#include "platform/i18n/texts.h"
#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// One row of the participant list. It receives its row record (`row`) and shows the name
// (the own row's followed by a blank and the text of "message.me"), the teacher badge, the
// device, streaming, raised-hand and signal icons. View states "normal" and "selected".
// RowHeight is 85 until the renderer is on screen, then 0.15 of the list's visible height
// (`listHeight`, bound by the list).
class ParticipantsListItemRenderer : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vz::ParticipantRow row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY rowChanged)
    Q_PROPERTY(bool isOwnRow READ isOwnRow NOTIFY rowChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(qreal listHeight READ listHeight WRITE setListHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(qreal RowHeight READ RowHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(qreal rowHeight READ RowHeight NOTIFY rowHeightChanged)

public:
    static constexpr qreal InitialRowHeight = 85;
    static constexpr qreal RowHeightFactor = 0.15;
    static inline const QString ME_KEY = textKey("message.me");

    explicit ParticipantsListItemRenderer(QQuickItem *parent = nullptr);
    ~ParticipantsListItemRenderer() override;

    const ParticipantRow &row() const { return m_row; }
    void setRow(const ParticipantRow &row);
    QString displayName() const { return m_displayName; }
    bool isOwnRow() const { return m_ownRow; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    qreal listHeight() const { return m_listHeight; }
    void setListHeight(qreal height);
    qreal RowHeight() const;

Q_SIGNALS:
    void rowChanged();
    void selectedChanged();
    void rowHeightChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    ParticipantRow m_row;
    QString m_displayName;
    bool m_ownRow = false;
    bool m_selected = false;
    bool m_placed = false;
    qreal m_listHeight = 0;
};

} // namespace vz
