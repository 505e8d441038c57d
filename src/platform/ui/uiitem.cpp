#include "uiitem.h"

namespace vz {

namespace {

// Both searches are breadth-first, so the part nearest to the view wins over a namesake deep
// inside a nested view's skin.
QObject *findObjectChild(const QObject *root, const QString &name)
{
    QObjectList queue = root->children();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        QObject *node = queue.at(i);
        if (node->objectName() == name)
            return node;
        queue.append(node->children());
    }
    return nullptr;
}

QQuickItem *findVisualChild(const QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue = root->childItems();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        QQuickItem *node = queue.at(i);
        if (node->objectName() == name)
            return node;
        queue.append(node->childItems());
    }
    return nullptr;
}

} // namespace

UiItem::UiItem(QQuickItem *parent) : QQuickItem(parent) {}

UiItem::~UiItem() = default;

void UiItem::setSkinState(const QString &state)
{
    if (m_skinState == state)
        return;
    m_skinState = state;
    Q_EMIT skinStateChanged();
}

QObject *UiItem::part(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    if (QObject *found = findObjectChild(this, name))
        return found;
    // Repeater delegates and reparented items have no QObject parent inside the view.
    return findVisualChild(this, name);
}

void UiItem::completeBare()
{
    finishView();
}

bool UiItem::raise(const QString &type, bool bubbles)
{
    return dispatchEvent(type, bubbles);
}

void UiItem::componentComplete()
{
    QQuickItem::componentComplete();
    finishView();
}

void UiItem::finishView()
{
    if (m_viewComplete)
        return;
    m_viewComplete = true;
    partsReady();
    Q_EMIT viewCompleted();
}

EventDispatcher *UiItem::naturalEventParent() const
{
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (auto *dispatcher = dynamic_cast<EventDispatcher *>(p))
            return dispatcher;
    }
    return nullptr;
}

} // namespace vz
