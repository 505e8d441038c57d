#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// The whiteboard's page pager (the whiteboard window's part whiteboardPager): a counter, a
// previous and a next arrow and a slider over the current board. It never changes a page
// itself: the arrows and the slider raise "GoToPageEvent" and the board manager feeds the page
// it shows back through setWhiteboardInfo(). It shows only for a participant with the right to
// write on the whiteboard and a board with pages.
class DocumentPagerComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ isShown NOTIFY showPagerChanged)
    Q_PROPERTY(bool showPager READ isShown NOTIFY showPagerChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY pagesChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pagesChanged)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY sliderEnabledChanged)
    Q_PROPERTY(QString textCounter READ textCounter NOTIFY textCounterChanged)
    // What the slider shows: its maximum follows the page count and its value the page.
    Q_PROPERTY(int sliderValue READ sliderValue NOTIFY sliderValueChanged)
    Q_PROPERTY(int sliderMaximum READ totalPages NOTIFY pagesChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY layoutFactsChanged)
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY layoutFactsChanged)

public:
    static inline const QString PAGER_COUNTER_SEPARATOR = QStringLiteral(" / ");
    // The room's swipe event, stopped here.
    static inline const QString EVENT_GESTURESWIPE = QStringLiteral("gestureSwipe");

    explicit DocumentPagerComponent(QQuickItem *parent = nullptr);
    ~DocumentPagerComponent() override;

    bool isShown() const { return m_showPager; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    bool sliderEnabled() const { return m_sliderEnabled; }
    QString textCounter() const { return m_textCounter; }
    int sliderValue() const { return m_sliderValue; }
    bool isPhone() const { return m_isPhone; }
    double screenWidth() const { return m_screenWidth; }

    // The current board's page state, also while hidden.
    Q_INVOKABLE void setWhiteboardInfo(const QString &whiteboardId, int page, int pageCount);
    Q_INVOKABLE void toggle();
    // Nothing without pages or without the right to write on the whiteboard.
    Q_INVOKABLE void show();
    // Fades out (ReallyFastAnimationDuration).
    Q_INVOKABLE void hide();
    // Hides at once: not shown, transparent, invisible.
    Q_INVOKABLE void quickHide();

    // From the skin: the arrows, and the slider while its thumb moves and at its release.
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void sliderMoved(double value);
    Q_INVOKABLE void sliderReleased(double value);

Q_SIGNALS:
    void showPagerChanged();
    void pagesChanged();
    void sliderEnabledChanged();
    void textCounterChanged();
    void sliderValueChanged();
    void layoutFactsChanged();

private:
    void setShowPager(bool shown);
    void setSliderEnabled(bool enabled);
    void setSliderValue(int value);
    void showCounter(int page);
    void refreshFromState();
    void stopFade();
    void requestPage(int page);

    int m_currentPage = 0;
    int m_totalPages = 0;
    bool m_showPager = false;
    bool m_sliderEnabled = false;
    QString m_textCounter;
    int m_sliderValue = 0;
    bool m_isPhone = false;
    double m_screenWidth = 0;
    QPointer<Effect> m_fade;
};

} // namespace vz
