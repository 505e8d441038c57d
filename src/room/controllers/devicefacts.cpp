#include "devicefacts.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace vz {

namespace {

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

DeviceFacts DeviceFacts::fromPlatform()
{
    DeviceFacts facts;
    facts.operatingSystem = QSysInfo::prettyProductName();
    facts.runtimeVersion = QString::fromLatin1(qVersion());
    // Qt names no maker; the product type is the closest the platform gives.
    facts.manufacturer = QSysInfo::productType();
    facts.appVersion = QCoreApplication::applicationVersion();
    if (facts.appVersion.isEmpty())
        facts.appVersion = QStringLiteral(VZ_APP_VERSION);
    return facts;
}

QString DeviceFacts::description(double screenWidth, double screenHeight) const
{
    return QStringLiteral("OS: ") + operatingSystem + QStringLiteral(" | Version: ") +
           runtimeVersion + QStringLiteral(" | Manufact: ") + manufacturer +
           QStringLiteral(" | Screen: ") + plainNumber(screenWidth) + QLatin1Char('x') +
           plainNumber(screenHeight);
}

bool DeviceFacts::isIosDevice() const
{
    return operatingSystem.contains(QLatin1String("iPhone")) ||
           operatingSystem.contains(QLatin1String("iPad"));
}

} // namespace vz
