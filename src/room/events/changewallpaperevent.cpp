#include "changewallpaperevent.h"

namespace vz {

ChangeWallpaperEvent::ChangeWallpaperEvent(const QString &wallpaperURL)
    : RoomEvent(EVENT_CHANGEWALLPAPER), m_wallpaperURL(wallpaperURL)
{}

ChangeWallpaperEvent::~ChangeWallpaperEvent() = default;

} // namespace vz
