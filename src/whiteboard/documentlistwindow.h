#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;
class Timer;

// The document library overlay (the room view's documentsListWindow), shown while
// ShowDocumentsList of RoomContext is set. Its rows are built from CurrentDocumentList; a row's
// actions (DocumentListItemRenderer) are stopped here and raised afresh from the overlay, with the
// selection cleared, and so is the back bar's "goBackMenu". A refresh that gets no answer ends
// after RefreshWaitMs, so the spinner never turns for ever; the refresh icon turns in whole turns
// of RefreshTurnMs and stops at the end of the turn in which the refresh ends.
//
// Parts (optional): goBackMenu (BackTopbarComponent), refreshButton.
class DocumentListWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT
    // One map a row: title, description, url, key, type, numberOfPages.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(
        int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool Refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)

public:
    static constexpr int RefreshWaitMs = 15000;
    static constexpr int RefreshTurnMs = 1000;

    explicit DocumentListWindow(QQuickItem *parent = nullptr);
    ~DocumentListWindow() override;

    QVariantList rows() const { return m_rows; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool isRefreshing() const { return m_refreshing; }
    // Whether the refresh icon is turning.
    bool isTurning() const;

    // Rebuilds the rows from the library; the selection goes.
    Q_INVOKABLE void updateDocumentsList();
    // The refresh answered: the flag clears and the spinner stops.
    Q_INVOKABLE void refreshCompleted();
    // A tap on a row: selects it, or clears the selection when it was selected.
    Q_INVOKABLE void tapRow(int index);
    // The refresh control: ignored while refreshing.
    Q_INVOKABLE void refresh();
    // The selected row's actions.
    Q_INVOKABLE void showOnBoard(int index);
    Q_INVOKABLE void deleteDocument(int index);

Q_SIGNALS:
    void rowsChanged();
    void selectedIndexChanged();
    void refreshingChanged();
    // The refresh icon's turning.
    void refreshStarted();
    void refreshStopped();

protected:
    void partsReady() override;

private:
    QVariantMap row(int index) const;
    void setRefreshing(bool refreshing);
    void followFlag();
    void listenToRows();
    void turnRefreshIcon();

    QVariantList m_rows;
    int m_selectedIndex = -1;
    bool m_refreshing = false;
    Timer *m_refreshWait = nullptr;
    bool m_keepTurning = false;
    QPointer<Effect> m_turn;
};

} // namespace vz
