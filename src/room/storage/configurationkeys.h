#pragma once

#include <QString>

namespace vz {

// The keys of the preferences file; each value equals its name.
class ConfigurationKeys {
public:
    static inline const QString ShowHelpPopupOnConnect = QStringLiteral("ShowHelpPopupOnConnect");
    static inline const QString DontShowIosWarningOnConnect =
        QStringLiteral("DontShowIosWarningOnConnect");
    static inline const QString SelectedCamera = QStringLiteral("SelectedCamera");
    static inline const QString SelectedMic = QStringLiteral("SelectedMic");
};

} // namespace vz
