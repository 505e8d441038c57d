#include "roomlocale.h"

#include "platform/i18n/texts.h"

namespace vz {

bool RoomLocale::isShipped(const QString &locale)
{
    return Texts::isShippedLocale(locale);
}

QString RoomLocale::localeForLanguage(const QString &language)
{
    return Texts::shippedLocaleForLanguage(language);
}

void RoomLocale::switchTo(const QString &language)
{
    Texts::Instance()->setLocale(localeForLanguage(language));
}

} // namespace vz
