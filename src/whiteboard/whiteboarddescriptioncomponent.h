#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// One tile of the board selection: the board's number, an icon for the kind of content on it,
// a label (the content's key, never rich text) and the page position. A tap on its quadrant
// raises "changeWhiteboardEvent" with its board id, also for the current board; a tile whose
// board was never described raises nothing.
class WhiteboardDescriptionComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString whiteboardId READ whiteboardId NOTIFY descriptionChanged)
    Q_PROPERTY(QString descriptionIcon READ descriptionIcon NOTIFY descriptionChanged)
    Q_PROPERTY(QString whiteboardLabel READ whiteboardLabel NOTIFY descriptionChanged)
    Q_PROPERTY(QString pagerText READ pagerText NOTIFY descriptionChanged)
    Q_PROPERTY(bool hasPages READ hasPages NOTIFY descriptionChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(double textSize READ textSize NOTIFY descriptionChanged)
    Q_PROPERTY(double iconScale READ iconScale NOTIFY iconScaleChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY isCurrentChanged)

public:
    static inline const QString PAGES_SEPARATOR = QStringLiteral("  /  ");

    explicit WhiteboardDescriptionComponent(QQuickItem *parent = nullptr);
    ~WhiteboardDescriptionComponent() override;

    QString whiteboardId() const { return m_whiteboardId; }
    QString descriptionIcon() const { return m_descriptionIcon; }
    QString whiteboardLabel() const { return m_whiteboardLabel; }
    QString pagerText() const { return m_pagerText; }
    bool hasPages() const { return m_hasPages; }
    int number() const { return m_number; }
    void setNumber(int number);
    double textSize() const { return m_textSize; }
    double iconScale() const { return m_iconScale; }
    bool isCurrent() const { return m_isCurrent; }

    // The icon of a board's content from the room state (the shared desktop first).
    static QString iconFor(const QString &whiteboardId);

    void changeWhiteboardDescription(const QString &whiteboardId, bool isVideo, double textSize);
    // Sizes the icon to 90 % of the shorter side of its container (part iconContainer).
    Q_INVOKABLE void refreshContentSizeAndPosition(double textSize);
    // Each time the tile is shown: the frame of the current board plays its highlight.
    Q_INVOKABLE void showingTile();
    // From the skin: a tap on the part quadrant.
    Q_INVOKABLE void quadrantTapped();

Q_SIGNALS:
    void descriptionChanged();
    void numberChanged();
    void iconScaleChanged();
    void isCurrentChanged();

private:
    QString m_whiteboardId;
    QString m_descriptionIcon = QStringLiteral("iconWhiteboard");
    QString m_whiteboardLabel;
    QString m_pagerText;
    bool m_hasPages = false;
    int m_number = 0;
    double m_textSize = 9;
    double m_iconScale = 1;
    bool m_isCurrent = false;
    QPointer<Effect> m_highlight;
};

} // namespace vz
