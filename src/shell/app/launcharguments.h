#pragma once

#include <QString>
#include <QStringList>

namespace vz {

// Which invocation arguments are launch links. The operating system starts or re-invokes the
// app with arguments; only one that begins with the app's URL scheme is a launch link, so a
// stray file name or option never reaches the room as a link.
class LaunchArguments {
public:
    // The first argument that begins with `urlScheme` (compared without regard to case, as
    // URL schemes are); a null string when none does.
    static QString launchLink(const QStringList &arguments, const QString &urlScheme);
    static bool isLaunchLink(const QString &argument, const QString &urlScheme);
};

} // namespace vz
