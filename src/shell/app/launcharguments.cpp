#include "launcharguments.h"

namespace vz {

bool LaunchArguments::isLaunchLink(const QString &argument, const QString &urlScheme)
{
    return !urlScheme.isEmpty() && argument.startsWith(urlScheme, Qt::CaseInsensitive);
}

QString LaunchArguments::launchLink(const QStringList &arguments, const QString &urlScheme)
{
    for (const QString &argument : arguments) {
        if (isLaunchLink(argument, urlScheme))
            return argument;
    }
    return QString();
}

} // namespace vz
