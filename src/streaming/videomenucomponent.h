#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The tile menu: four quadrants over a stream tile's video (mute or unmute the video, open the
// broadcast configuration or switch the camera, mute or unmute the audio, go back). It only
// toggles its flags and raises plain events (not bubbling); the tile body that owns it turns them
// into the tile's requests, fades it in and out and opens or closes it.
//
// A quadrant takes taps only while the menu is open: from the end of its fade-in until its
// fade-out starts (setOpen, called by the body). The skin reports taps through
// quadrantTapped().
//
// Named parts: first_row (first_quadrant, second_quadrant), second_row (third_quadrant,
// fourth_quadrant); the icon areas iconVideoContainer, iconConfigChangeContainer,
// iconAudioContainer, iconReturnContainer with the pictures muteVideoIcon, iconConfigChange,
// muteAudioIcon, iconReturn and the labels first_quadrant_label ... fourth_quadrant_label.
class VideoMenuComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

    VZ_OBSERVABLE(bool, AudioMutedByClient, audioMutedByClient, false)
    VZ_OBSERVABLE(bool, VideoMutedByClient, videoMutedByClient, false)
    // Without a camera picture the first quadrant does nothing.
    VZ_OBSERVABLE(bool, ShowingCamera, showingCamera, true)
    // The second quadrant opens the broadcast configuration (else it switches the camera).
    VZ_OBSERVABLE(bool, ShowConfigButton, showConfigButton, false)
    // The tile shows the own broadcast; only then is the second quadrant offered.
    VZ_OBSERVABLE(bool, BroadcastMode, broadcastMode, false)
    VZ_OBSERVABLE(bool, AllowChangeCamera, allowChangeCamera, false)

    Q_PROPERTY(bool secondQuadrantOffered READ secondQuadrantOffered NOTIFY labelsChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(qreal labelFontSize READ labelFontSize NOTIFY labelsChanged)
    Q_PROPERTY(qreal secondLabelFontSize READ secondLabelFontSize NOTIFY labelsChanged)
    Q_PROPERTY(QString firstLabelText READ firstLabelText NOTIFY labelsChanged)
    Q_PROPERTY(QString secondLabelText READ secondLabelText NOTIFY labelsChanged)
    Q_PROPERTY(QString thirdLabelText READ thirdLabelText NOTIFY labelsChanged)
    Q_PROPERTY(QString fourthLabelText READ fourthLabelText NOTIFY labelsChanged)

    Q_PROPERTY(QUrl iconVideoOn READ iconVideoOn CONSTANT)
    Q_PROPERTY(QUrl iconVideoOff READ iconVideoOff CONSTANT)
    Q_PROPERTY(QUrl iconAudioOn READ iconAudioOn CONSTANT)
    Q_PROPERTY(QUrl iconAudioOff READ iconAudioOff CONSTANT)
    Q_PROPERTY(QUrl iconWitheMicOn READ iconWitheMicOn CONSTANT)
    Q_PROPERTY(QUrl iconWitheMicOff READ iconWitheMicOff CONSTANT)
    Q_PROPERTY(QUrl iconChangeCam READ iconChangeCam CONSTANT)
    Q_PROPERTY(QUrl iconConfig READ iconConfig CONSTANT)
    Q_PROPERTY(QUrl iconReturnPicture READ iconReturnPicture CONSTANT)

public:
    static inline const QString VIDEOMUTECLICK = QStringLiteral("videoMuteClick");
    static inline const QString OPENCONFIGCLICK = QStringLiteral("openBroadcastConfig");
    static inline const QString TOGGLECAMERACLICK = QStringLiteral("toggleCameraClick");
    static inline const QString AUDIOMUTECLICK = QStringLiteral("audioMuteClick");
    static inline const QString BACKMENUCLICK = QStringLiteral("backMenuClick");

    enum Quadrant { First = 1, Second, Third, Fourth };
    Q_ENUM(Quadrant)

    explicit VideoMenuComponent(QQuickItem *parent = nullptr);
    ~VideoMenuComponent() override;

    // A tap on a quadrant (from the skin); does nothing unless the menu is open.
    Q_INVOKABLE void quadrantTapped(int quadrant);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    // Sizes the pictures, sets the label fonts, texts and tops from the menu's current size and
    // flags; runs when the menu has built its parts and again when it is resized.
    Q_INVOKABLE void refreshContentSizeAndPosition();

    bool secondQuadrantOffered() const;
    qreal labelFontSize() const { return m_labelFontSize; }
    qreal secondLabelFontSize() const { return m_secondLabelFontSize; }
    QString firstLabelText() const;
    QString secondLabelText() const;
    QString thirdLabelText() const;
    QString fourthLabelText() const;

    static QUrl iconVideoOn() { return icon("video_on"); }
    static QUrl iconVideoOff() { return icon("video_off"); }
    static QUrl iconAudioOn() { return icon("audio_on"); }
    static QUrl iconAudioOff() { return icon("audio_off"); }
    static QUrl iconWitheMicOn() { return icon("mic_on"); }
    static QUrl iconWitheMicOff() { return icon("mic_off"); }
    static QUrl iconChangeCam() { return icon("change_camera"); }
    static QUrl iconConfig() { return icon("config"); }
    static QUrl iconReturnPicture() { return icon("return"); }
    static QUrl icon(const char *name);

Q_SIGNALS:
    void isOpenChanged();
    void labelsChanged();

protected:
    void partsReady() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool m_open = false;
    qreal m_labelFontSize = 9;
    qreal m_secondLabelFontSize = 9;
};

} // namespace vz
