#include "roomlocale.h"

#include "platform/i18n/texts.h"

#include <QFile>

namespace vz {

namespace {

bool isPlainLocaleName(const QString &locale)
{
    if (locale.isEmpty() || locale.size() > 32)
        return false;
    for (QChar c : locale) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alnum && u != '_')
            return false;
    }
    return true;
}

} // namespace

bool RoomLocale::isShipped(const QString &locale)
{
    return isPlainLocaleName(locale) &&
           QFile::exists(QStringLiteral(":/i18n/%1_%2.json").arg(Texts::GLOBAL, locale));
}

QString RoomLocale::localeForLanguage(const QString &language)
{
    QString locale = language;
    const qsizetype dash = locale.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        locale[dash] = QLatin1Char('_');
    if (isShipped(locale))
        return locale;
    return Texts::defaultLocaleForLanguage(locale.section(QLatin1Char('_'), 0, 0));
}

void RoomLocale::switchTo(const QString &language)
{
    Texts::Instance()->setLocale(localeForLanguage(language));
}

} // namespace vz
