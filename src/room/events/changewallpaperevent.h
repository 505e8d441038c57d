#pragma once

#include "roomevent.h"

namespace vz {

// "changeWallpaper": the wallpaper address, or a null or empty string to remove the wallpaper.
class ChangeWallpaperEvent : public RoomEvent {
public:
    explicit ChangeWallpaperEvent(const QString &wallpaperURL);
    ~ChangeWallpaperEvent() override;

    const QString &WallpaperURL() const { return m_wallpaperURL; }

private:
    QString m_wallpaperURL;
};

} // namespace vz
