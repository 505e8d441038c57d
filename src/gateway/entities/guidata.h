#pragma once

#include <QJsonValue>
#include <QString>

namespace vz {

// The institution's branding and help addresses (converting reading; the keys are
// spelled as the fields). All none when built without an object. The addresses are
// kept as the server sent them: whoever opens one checks its scheme.
struct GUIData {
    QString AfterMeetingURL;
    QString HelpURL;
    QString InstitutionLogoURL;
    QString InstitutionName;
    QString InstitutionURL;
    QString WallpaperURL;

    GUIData() = default;
    explicit GUIData(const QJsonValue &source);
};

} // namespace vz
