#pragma once

#include "platform/ui/uiitem.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// One row of the document library: the kind icon, the title and description (plain text), and
// the two actions show on board (showInWhiteboardIcon) and delete (deleteDocumentIcon) that fade
// in while the row is selected. Every row follows the list's selected index: the selected one
// shows its actions, the others dim their description and icon. View states "normal" and
// "selected". The delete action is offered only to a teacher or an administrator.
//
// Parts (all optional): iconDisplay, descriptionDisplay, rowActions.
class DocumentListItemRenderer : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    // The row record: title, description, url, key, type, numberOfPages.
    Q_PROPERTY(QVariantMap record READ record WRITE setRecord NOTIFY recordChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordChanged)
    Q_PROPERTY(QString description READ description NOTIFY recordChanged)
    Q_PROPERTY(QString type READ type NOTIFY recordChanged)
    // The kind icon's name (imageIcon, pdfIcon, ..., unknownIcon).
    Q_PROPERTY(QString icon READ icon NOTIFY recordChanged)
    Q_PROPERTY(int rowIndex READ rowIndex WRITE setRowIndex NOTIFY selectionChanged)
    Q_PROPERTY(int listSelectedIndex READ listSelectedIndex WRITE setListSelectedIndex NOTIFY
                   selectionChanged)
    Q_PROPERTY(bool ShowOtions READ ShowOtions NOTIFY ShowOtionsChanged)
    Q_PROPERTY(bool showOtions READ ShowOtions NOTIFY ShowOtionsChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY canDeleteChanged)

public:
    static constexpr int FadeDurationMs = 250;
    static constexpr qreal DimmedOpacity = 0.4;

    explicit DocumentListItemRenderer(QQuickItem *parent = nullptr);
    ~DocumentListItemRenderer() override;

    // The icon of a kind; unknownIcon for anything not in the table.
    static QString iconFor(const QString &type);
    // Whether the current user may delete the room's documents (a teacher or an administrator).
    static bool userMayDelete();
    // Raises the show-on-board event a record asks for from `from`: a video or an audio file
    // goes on the board as a video with its address, any other kind through the server.
    static void raiseShowOnBoard(EventDispatcher &from, const QVariantMap &record);

    const QVariantMap &record() const { return m_record; }
    void setRecord(const QVariantMap &record);
    QString title() const { return field("title"); }
    QString description() const { return field("description"); }
    QString key() const { return field("key"); }
    QString type() const { return field("type"); }
    QString url() const { return field("url"); }
    QString icon() const { return m_icon; }
    int rowIndex() const { return m_rowIndex; }
    void setRowIndex(int index);
    int listSelectedIndex() const { return m_listSelectedIndex; }
    void setListSelectedIndex(int index);
    bool ShowOtions() const { return m_showOtions; }
    bool canDelete() const { return m_canDelete; }

    // The actions, from the skin.
    Q_INVOKABLE void showInWhiteboardTapped();
    Q_INVOKABLE void deleteTapped();

Q_SIGNALS:
    void recordChanged();
    void selectionChanged();
    void ShowOtionsChanged();
    void canDeleteChanged();

protected:
    void partsReady() override;

private:
    QString field(const char *name) const;
    void followSelection(bool animated);
    void setShowOtions(bool show, bool animated);
    void fadePart(const QString &partName, qreal to, bool animated);
    void watchUser();
    void updateCanDelete();

    QVariantMap m_record;
    QString m_icon;
    int m_rowIndex = -1;
    int m_listSelectedIndex = -1;
    bool m_showOtions = false;
    bool m_canDelete = false;
    QHash<QString, QPointer<Effect>> m_fades;
    QMetaObject::Connection m_userWatch;
};

} // namespace vz
