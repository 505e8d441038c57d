#include "joinanswer.h"

namespace vz {

const QStringList &JoinAnswer::elementNames()
{
    static const QStringList names = {IsValidRoom,
                                      Title,
                                      OrganizedBy,
                                      Date,
                                      StartHour,
                                      EndHour,
                                      Timezone,
                                      SubscriptionExpired,
                                      MeetingFinished,
                                      MeetingCanceled,
                                      MeetingNotStarted,
                                      Language,
                                      IsValidParticipantCode,
                                      EventKey,
                                      ParticipantCode,
                                      InstitutionLogoURL,
                                      WallpaperURL,
                                      ZymServerHost,
                                      ZymAppName,
                                      ExternalSystem,
                                      Institution};
    return names;
}

} // namespace vz
