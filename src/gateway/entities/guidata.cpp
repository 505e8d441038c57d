#include "guidata.h"

#include "gateway/entities/recordreader.h"

namespace vz {

GUIData::GUIData(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    AfterMeetingURL = r.text("AfterMeetingURL");
    HelpURL = r.text("HelpURL");
    InstitutionLogoURL = r.text("InstitutionLogoURL");
    InstitutionName = r.text("InstitutionName");
    InstitutionURL = r.text("InstitutionURL");
    WallpaperURL = r.text("WallpaperURL");
}

} // namespace vz
