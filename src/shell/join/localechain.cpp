#include "localechain.h"

#include "platform/i18n/texts.h"

#include <QRegularExpression>

namespace vz {

QString LocaleChain::localeFromLanguage(const QString &language)
{
    QString locale = language;
    const qsizetype dash = locale.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        locale[dash] = QLatin1Char('_');
    return locale;
}

QStringList LocaleChain::forRoomLanguage(const QString &language)
{
    // A language code, then up to three subtags (es_AR, pt_BR, zh_Hant_TW).
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8}){0,3}")));
    if (!shape.match(localeFromLanguage(language)).hasMatch())
        return {FALLBACK_LOCALE};
    const QString locale = Texts::shippedLocaleForLanguage(language);
    if (locale == FALLBACK_LOCALE)
        return {FALLBACK_LOCALE};
    return {locale, FALLBACK_LOCALE};
}

} // namespace vz
