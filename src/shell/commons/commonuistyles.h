#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// A style value that never changes after load: a static constexpr member for C++ readers
// (CommonUIStyles::DefaultAnimationDuration) and a constant property of the same name for QML
// (CommonUIStyles.DefaultAnimationDuration). Colours are 24-bit RGB values in C++ and colors in
// QML.
#define VZ_STYLE_CONSTANT(CppType, QmlType, Name, value)                                           \
public:                                                                                            \
    static constexpr CppType Name = value;                                                         \
                                                                                                   \
private:                                                                                           \
    QmlType read##Name() const                                                                     \
    {                                                                                              \
        return QmlType(Name);                                                                      \
    }                                                                                              \
    Q_PROPERTY(QmlType Name READ read##Name CONSTANT)

namespace vz {

// The style values shared by every view. One process-wide record: C++ reads the constants as
// static members and the sizes through Instance(); QML reads both from the singleton
// CommonUIStyles (module Vantrelzym.Commons).
//
// The application sets the three base values once at start-up, in the order BaseFontSize,
// BaseElementSpacing, BaseElementScale; each setter derives its dependent values and every
// assignment notifies the bindings that observe it.
class CommonUIStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Sizes, set at start-up.
    Q_PROPERTY(
        qreal BaseFontSize READ BaseFontSize WRITE setBaseFontSize NOTIFY BaseFontSizeChanged)
    Q_PROPERTY(qreal SmallestFontSize READ SmallestFontSize NOTIFY SmallestFontSizeChanged)
    Q_PROPERTY(qreal SmallerFontSize READ SmallerFontSize NOTIFY SmallerFontSizeChanged)
    Q_PROPERTY(qreal SmallFontSize READ SmallFontSize NOTIFY SmallFontSizeChanged)
    Q_PROPERTY(qreal MediumFontSize READ MediumFontSize NOTIFY MediumFontSizeChanged)
    Q_PROPERTY(qreal LargeFontSize READ LargeFontSize NOTIFY LargeFontSizeChanged)
    Q_PROPERTY(qreal BaseElementSpacing READ BaseElementSpacing WRITE setBaseElementSpacing NOTIFY
                   BaseElementSpacingChanged)
    Q_PROPERTY(
        qreal BaseContainerPadding READ BaseContainerPadding NOTIFY BaseContainerPaddingChanged)
    Q_PROPERTY(qreal BaseContainerRadius READ BaseContainerRadius NOTIFY BaseContainerRadiusChanged)
    // The element scale's backing value baseElementScale is public and observable itself.
    Q_PROPERTY(qreal BaseElementScale READ baseElementScale WRITE setBaseElementScale NOTIFY
                   baseElementScaleChanged)
    Q_PROPERTY(qreal baseElementScale READ baseElementScale WRITE setBaseElementScale NOTIFY
                   baseElementScaleChanged)
    Q_PROPERTY(QUrl iconLoading READ iconLoading CONSTANT)

public:
    static constexpr qreal InitialFontSize = 1;
    static constexpr qreal InitialElementSpacing = 10;
    static constexpr qreal InitialElementScale = 1;

    // Twice the spacing at load, computed once: it does not follow BaseElementSpacing.
    VZ_STYLE_CONSTANT(int, int, ChatArrowHeight, int(2 * InitialElementSpacing))
    VZ_STYLE_CONSTANT(qreal, qreal, BaseStrokeLineWeight, 30)
    VZ_STYLE_CONSTANT(qreal, qreal, StrokeLineWidthOne, 25)
    VZ_STYLE_CONSTANT(qreal, qreal, StrokeLineWidthTwo, 50)
    VZ_STYLE_CONSTANT(qreal, qreal, StrokeLineWidthThree, 75)

    // Animation durations, ms.
    VZ_STYLE_CONSTANT(int, int, ReallyFastAnimationDuration, 100)
    VZ_STYLE_CONSTANT(int, int, FastAnimationDuration, 200)
    VZ_STYLE_CONSTANT(int, int, DefaultAnimationDuration, 350)
    VZ_STYLE_CONSTANT(int, int, SlowAnimationDuration, 700)
    VZ_STYLE_CONSTANT(int, int, ReallySlowAnimationDuration, 1000)

    // Opacities.
    VZ_STYLE_CONSTANT(qreal, qreal, BaseWindowAlpha, 0.5)
    VZ_STYLE_CONSTANT(qreal, qreal, BaseWindowStrokeAlpha, 0.8)
    VZ_STYLE_CONSTANT(qreal, qreal, ChatMessageAlpha, 1)
    VZ_STYLE_CONSTANT(qreal, qreal, DisabledAlpha, 0.4)

    // Colours of roles and states.
    VZ_STYLE_CONSTANT(QRgb, QColor, BackgroundSolid, 0x006999)
    VZ_STYLE_CONSTANT(QRgb, QColor, BackgroundGradientUp, 0xA8A9AD)
    VZ_STYLE_CONSTANT(QRgb, QColor, BackgroundGradientDown, 0x59595B)
    VZ_STYLE_CONSTANT(QRgb, QColor, PrimaryColor, 0xF9B233)
    VZ_STYLE_CONSTANT(QRgb, QColor, SecondaryColor, 0x3399CC)
    VZ_STYLE_CONSTANT(QRgb, QColor, BaseLightColor, 0xFFFFFF)
    VZ_STYLE_CONSTANT(QRgb, QColor, BaseDarkColor, 0x333333)
    VZ_STYLE_CONSTANT(QRgb, QColor, BaseHighlightColor, 0x2C97C5)
    VZ_STYLE_CONSTANT(QRgb, QColor, BaseLineSeparatorColor, 0xEAEAEA)
    VZ_STYLE_CONSTANT(QRgb, QColor, BlackColor, 0x000000)
    VZ_STYLE_CONSTANT(QRgb, QColor, LightBlueColor, 0x0099CC)
    VZ_STYLE_CONSTANT(QRgb, QColor, DisabledColor, 0xACACAC)
    VZ_STYLE_CONSTANT(QRgb, QColor, RecordingBorders, 0xCD3B3B)
    VZ_STYLE_CONSTANT(QRgb, QColor, ErrorTextColor, 0xCD3B3B)
    VZ_STYLE_CONSTANT(QRgb, QColor, ErrorBackgroundColor, 0xFFDEDF)
    VZ_STYLE_CONSTANT(QRgb, QColor, WarningTextColor, 0x7A6102)
    VZ_STYLE_CONSTANT(QRgb, QColor, WarningBackgroundColor, 0xFFDE96)
    VZ_STYLE_CONSTANT(QRgb, QColor, ChatPresenterColor, 0x007700)
    VZ_STYLE_CONSTANT(QRgb, QColor, ChatParticipantColor, 0x003399)
    VZ_STYLE_CONSTANT(QRgb, QColor, CurrentUserChatMessageBackground, 0xFFCC66)
    VZ_STYLE_CONSTANT(QRgb, QColor, DefaultChatMessageBackground, 0xFFFFFF)
    VZ_STYLE_CONSTANT(QRgb, QColor, AudioFeedbackColor, 0x00CC66)

    // Whiteboard pen colours; the first is the default.
    VZ_STYLE_CONSTANT(QRgb, QColor, StrokeColorOne, 0x3399CC)
    VZ_STYLE_CONSTANT(QRgb, QColor, StrokeColorTwo, 0xDF4949)
    VZ_STYLE_CONSTANT(QRgb, QColor, StrokeColorThree, 0xEFC94C)
    VZ_STYLE_CONSTANT(QRgb, QColor, StrokeColorFour, 0x45B29D)

    // Button colours: Button + Default|Cta + (nothing: up and over)|Down|Disabled + part.
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultGradientUpColor, 0xD6D6D6)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultGradientDownColor, 0xB5B5B5)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultStrokeColor, 0x8F8F8F)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultTextColor, 0x333333)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDownGradientUpColor, 0x949494)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDownGradientDownColor, 0xB9B9B9)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDownStrokeColor, 0x737373)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDownTextColor, 0x111111)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDisabledGradientUpColor, 0xACACAC)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDisabledGradientDownColor, 0xACACAC)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDisabledStrokeColor, 0x8F8F8F)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonDefaultDisabledTextColor, 0x747474)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaGradientUpColor, 0x7BCAFF)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaGradientDownColor, 0x039AFF)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaStrokeColor, 0x0099CC)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaTextColor, 0x333333)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDownGradientUpColor, 0x3389C2)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDownGradientDownColor, 0x59AEE7)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDownStrokeColor, 0x006699)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDownTextColor, 0x111111)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDisabledGradientUpColor, 0x0099FF)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDisabledGradientDownColor, 0x0099FF)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDisabledStrokeColor, 0x0099CC)
    VZ_STYLE_CONSTANT(QRgb, QColor, ButtonCtaDisabledTextColor, 0x336699)

public:
    static CommonUIStyles *Instance();
    static CommonUIStyles *create(QQmlEngine *, QJSEngine *);

    qreal BaseFontSize() const { return m_baseFontSize; }
    // Stores the value, then sets the five font sizes to 0.5, 0.7, 0.85, 1 and 1.2 times it.
    void setBaseFontSize(qreal value);
    qreal SmallestFontSize() const { return m_smallestFontSize; }
    qreal SmallerFontSize() const { return m_smallerFontSize; }
    qreal SmallFontSize() const { return m_smallFontSize; }
    qreal MediumFontSize() const { return m_mediumFontSize; }
    qreal LargeFontSize() const { return m_largeFontSize; }

    qreal BaseElementSpacing() const { return m_baseElementSpacing; }
    // Stores the value, then sets the container padding and radius to it.
    void setBaseElementSpacing(qreal value);
    qreal BaseContainerPadding() const { return m_baseContainerPadding; }
    qreal BaseContainerRadius() const { return m_baseContainerRadius; }

    qreal baseElementScale() const { return m_baseElementScale; }
    // Stores the value and writes "BaseElementScale: <value>" to the debug log.
    void setBaseElementScale(qreal value);

    // The embedded loading image.
    QUrl iconLoading() const;

Q_SIGNALS:
    void BaseFontSizeChanged();
    void SmallestFontSizeChanged();
    void SmallerFontSizeChanged();
    void SmallFontSizeChanged();
    void MediumFontSizeChanged();
    void LargeFontSizeChanged();
    void BaseElementSpacingChanged();
    void BaseContainerPaddingChanged();
    void BaseContainerRadiusChanged();
    void baseElementScaleChanged();

private:
    CommonUIStyles();
    void assign(qreal &field, qreal value, void (CommonUIStyles::*changed)());

    qreal m_baseFontSize = InitialFontSize;
    qreal m_smallestFontSize = InitialFontSize;
    qreal m_smallerFontSize = InitialFontSize;
    qreal m_smallFontSize = InitialFontSize;
    qreal m_mediumFontSize = InitialFontSize;
    qreal m_largeFontSize = InitialFontSize;
    qreal m_baseElementSpacing = InitialElementSpacing;
    qreal m_baseContainerPadding = InitialElementSpacing;
    qreal m_baseContainerRadius = InitialElementSpacing;
    qreal m_baseElementScale = InitialElementScale;
};

} // namespace vz
