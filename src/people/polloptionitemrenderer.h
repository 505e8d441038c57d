#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// One option row of the poll voting window: full width, RowHeight high, the option's text, a
// check image and a separator line. Its skin state is "selected" for the picked row and "normal"
// otherwise. Skin parts: optionText.
class PollOptionItemRenderer : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal RowHeight READ RowHeight CONSTANT)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QUrl checkSourceOn READ checkSourceOn CONSTANT)
    Q_PROPERTY(QUrl checkSourceOff READ checkSourceOff CONSTANT)
    VZ_OBSERVABLE(QString, Description, description, QString())

public:
    static constexpr qreal rowHeight = 85;

    explicit PollOptionItemRenderer(QQuickItem *parent = nullptr);
    ~PollOptionItemRenderer() override;

    qreal RowHeight() const { return rowHeight; }
    bool selected() const { return m_selected; }
    static QUrl checkSourceOn();
    static QUrl checkSourceOff();
    void setSelected(bool selected);

Q_SIGNALS:
    void selectedChanged();

private:
    bool m_selected = false;
};

} // namespace vz
