#pragma once

#include <QString>
#include <QStringList>

namespace vz {

// The text locale of a room: the room's language with its first "-" made "_", when the app
// ships texts for that locale; otherwise the locale the device default would pick for the
// language's first part (es gives es_AR, pt gives pt_PT, anything else en_US). So a language
// from a link or a server never names a bundle the app does not have. The join screens choose
// by the same rule (Texts::shippedLocaleForLanguage).
class RoomLocale {
public:
    static QString localeForLanguage(const QString &language);
    // Whether the bundle "global" exists for the locale.
    static bool isShipped(const QString &locale);
    // Switches the text bundle's locale chain to the room's locale.
    static void switchTo(const QString &language);
};

} // namespace vz
