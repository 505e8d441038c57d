#pragma once

#include <QObject>

namespace vz {

// The device profile: size factors, stacking depths and the phone flag of the
// kind of device the client runs on. One profile is made per run (a phone or a
// tablet profile) and never replaced. Every value is fixed when the profile is
// made, except ScreenWidth, which the application object sets once at start-up.
class DeviceProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsPhone READ IsPhone CONSTANT)
    Q_PROPERTY(double BigPopupWidthFactor READ BigPopupWidthFactor CONSTANT)
    Q_PROPERTY(double MediumPopupWidthFactor READ MediumPopupWidthFactor CONSTANT)
    Q_PROPERTY(double SmallPopupWidthFactor READ SmallPopupWidthFactor CONSTANT)
    Q_PROPERTY(double BigPopupHeightFactor READ BigPopupHeightFactor CONSTANT)
    Q_PROPERTY(double MediumPopupHeightFactor READ MediumPopupHeightFactor CONSTANT)
    Q_PROPERTY(double SmallPopupHeightFactor READ SmallPopupHeightFactor CONSTANT)
    Q_PROPERTY(double FontSizeFactor READ FontSizeFactor CONSTANT)
    Q_PROPERTY(double ElementSpacingFactor READ ElementSpacingFactor CONSTANT)
    Q_PROPERTY(double ElementScaleFactor READ ElementScaleFactor CONSTANT)
    Q_PROPERTY(int GridHeight READ GridHeight CONSTANT)
    Q_PROPERTY(int BaseDepth READ BaseDepth CONSTANT)
    Q_PROPERTY(int AlmostMiddleDepth READ AlmostMiddleDepth CONSTANT)
    Q_PROPERTY(int MiddleDepth READ MiddleDepth CONSTANT)
    Q_PROPERTY(int AlmostTopDepth READ AlmostTopDepth CONSTANT)
    Q_PROPERTY(int TopDepth READ TopDepth CONSTANT)
    Q_PROPERTY(double ScreenWidth READ ScreenWidth WRITE setScreenWidth NOTIFY ScreenWidthChanged)
    // Twin for QML declarations and change handlers.
    Q_PROPERTY(double screenWidth READ ScreenWidth WRITE setScreenWidth NOTIFY ScreenWidthChanged)

public:
    // The values a profile kind sets when it is made; the defaults are the base's.
    struct Values {
        bool isPhone = false;
        double bigPopupWidthFactor = 0;
        double mediumPopupWidthFactor = 0;
        double smallPopupWidthFactor = 0;
        double bigPopupHeightFactor = 0;
        double mediumPopupHeightFactor = 0;
        double smallPopupHeightFactor = 0;
        double fontSizeFactor = 0;
        double elementSpacingFactor = 0;
        double elementScaleFactor = 0;
        int gridHeight = 70;
        int baseDepth = 2000;
        int almostMiddleDepth = 4000;
        int middleDepth = 6000;
        int almostTopDepth = 8000;
        int topDepth = 10000;
    };

    explicit DeviceProperties(QObject *parent = nullptr);
    ~DeviceProperties() override;

    bool IsPhone() const { return m_values.isPhone; }
    double BigPopupWidthFactor() const { return m_values.bigPopupWidthFactor; }
    double MediumPopupWidthFactor() const { return m_values.mediumPopupWidthFactor; }
    double SmallPopupWidthFactor() const { return m_values.smallPopupWidthFactor; }
    double BigPopupHeightFactor() const { return m_values.bigPopupHeightFactor; }
    double MediumPopupHeightFactor() const { return m_values.mediumPopupHeightFactor; }
    double SmallPopupHeightFactor() const { return m_values.smallPopupHeightFactor; }
    double FontSizeFactor() const { return m_values.fontSizeFactor; }
    double ElementSpacingFactor() const { return m_values.elementSpacingFactor; }
    double ElementScaleFactor() const { return m_values.elementScaleFactor; }
    int GridHeight() const { return m_values.gridHeight; }
    int BaseDepth() const { return m_values.baseDepth; }
    int AlmostMiddleDepth() const { return m_values.almostMiddleDepth; }
    int MiddleDepth() const { return m_values.middleDepth; }
    int AlmostTopDepth() const { return m_values.almostTopDepth; }
    int TopDepth() const { return m_values.topDepth; }

    double ScreenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);

Q_SIGNALS:
    void ScreenWidthChanged();

protected:
    DeviceProperties(const Values &values, QObject *parent);

private:
    Values m_values;
    double m_screenWidth = 0;
};

} // namespace vz
