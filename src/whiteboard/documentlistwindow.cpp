#include "documentlistwindow.h"

#include "documentlibraryevents.h"
#include "gateway/entities/documentdto.h"
#include "platform/time/timer.h"
#include "room/context/roomcontext.h"

#include <cmath>

namespace vz {

DocumentListWindow::DocumentListWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent), m_refreshWait(new Timer(RefreshWaitMs, false, this))
{
    connect(m_refreshWait, &Timer::timeout, this, &DocumentListWindow::refreshCompleted);
}

DocumentListWindow::~DocumentListWindow() = default;

void DocumentListWindow::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_rows.size())
        index = -1;
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void DocumentListWindow::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void DocumentListWindow::updateDocumentsList()
{
    // The flag clears; a turning icon keeps turning until the answer (or the wait) ends it.
    setRefreshing(false);
    setSelectedIndex(-1);
    m_rows.clear();
    for (const auto &d : RoomContext::CurrentDocumentList()) {
        if (!d)
            continue;
        m_rows.append(QVariantMap{
            {QStringLiteral("title"), d->Title},
            {QStringLiteral("description"), d->Description},
            {QStringLiteral("url"), d->Url},
            {QStringLiteral("key"), d->Key},
            {QStringLiteral("type"), d->DocumentType},
            {QStringLiteral("numberOfPages"),
             std::isnan(d->NumberOfPages) ? 0.0 : d->NumberOfPages},
        });
    }
    Q_EMIT rowsChanged();
}

void DocumentListWindow::refreshCompleted()
{
    m_refreshWait->stop();
    setRefreshing(false);
    Q_EMIT refreshStopped();
}

void DocumentListWindow::tapRow(int index)
{
    setSelectedIndex(index == m_selectedIndex ? -1 : index);
}

void DocumentListWindow::refresh()
{
    if (m_refreshing)
        return;
    setRefreshing(true);
    m_refreshWait->start();
    Q_EMIT refreshStarted();
    dispatchEvent(RefreshDocumentListEvent());
}

QVariantMap DocumentListWindow::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).toMap() : QVariantMap();
}

void DocumentListWindow::showOnBoard(int index)
{
    const QVariantMap r = row(index);
    if (r.isEmpty())
        return;
    setSelectedIndex(-1);
    const QString type = r.value(QStringLiteral("type")).toString();
    const QString key = r.value(QStringLiteral("key")).toString();
    if (type == DocumentDTO::VIDEO_TYPE || type == DocumentDTO::AUDIO_TYPE)
        dispatchEvent(LoadVideoToWhiteboardEvent(key, r.value(QStringLiteral("url")).toString()));
    else
        dispatchEvent(LoadDocumentToWhiteboardEvent(key));
}

void DocumentListWindow::deleteDocument(int index)
{
    const QVariantMap r = row(index);
    if (r.isEmpty())
        return;
    setSelectedIndex(-1);
    dispatchEvent(DeleteDocumentEvent(r.value(QStringLiteral("key")).toString()));
}

} // namespace vz
