#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// The stroke editor's top bar (the whiteboard window's part strokesEditorTopbar): the current
// board's icon, the page arrows with the counter (shown only while isNotAVideo) and Done, which
// raises the bubbling "goBackMenu" that the window stops. The arrows ask for a page with
// "GoToPageEvent"; the numbers change only when the board manager calls updatePages().
// highlightDoneButton() plays the Done button's highlight (part doneButton).
class StrokesEditorTopbar : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY pagesChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pagesChanged)
    Q_PROPERTY(bool isNotAVideo READ isNotAVideo NOTIFY pagesChanged)
    Q_PROPERTY(QString pagerText READ pagerText NOTIFY pagesChanged)
    Q_PROPERTY(QString IconCurrentWhiteboard READ IconCurrentWhiteboard NOTIFY
                   IconCurrentWhiteboardChanged)
    Q_PROPERTY(QString iconCurrentWhiteboard READ IconCurrentWhiteboard NOTIFY
                   IconCurrentWhiteboardChanged)

public:
    static constexpr int HighlightHalfMs = 150;
    static inline const QString PAGER_COUNTER_SEPARATOR = QStringLiteral(" / ");

    explicit StrokesEditorTopbar(QQuickItem *parent = nullptr);
    ~StrokesEditorTopbar() override;

    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    bool isNotAVideo() const { return m_isNotAVideo; }
    QString pagerText() const;
    QString IconCurrentWhiteboard() const { return m_icon; }

    // Stores both and works out isNotAVideo from the current board's document kind.
    Q_INVOKABLE void updatePages(int page, int pageCount);
    // The current board's icon; an unknown id leaves it.
    Q_INVOKABLE void updateCurrentWhiteboard();

    Q_INVOKABLE void highlightDoneButton();
    bool isHighlighting() const;

    // From the skin.
    Q_INVOKABLE void doneTapped();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();

Q_SIGNALS:
    void pagesChanged();
    void IconCurrentWhiteboardChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QPointer<Effect> m_highlight;
    int m_currentPage = 0;
    int m_totalPages = 0;
    bool m_isNotAVideo = false;
    QString m_icon = QStringLiteral("iconWhiteboardOne");
};

} // namespace vz
