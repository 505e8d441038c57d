#include "texts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcTexts, "vz.i18n")

namespace vz {

namespace {

// Locale and bundle names become part of a resource path: letters, digits and '_' only.
bool isPlainName(const QString &s)
{
    if (s.isEmpty() || s.size() > 32)
        return false;
    for (QChar c : s) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

} // namespace

Texts::Texts() : m_chain{defaultLocale()} {}

Texts *Texts::Instance()
{
    static Texts *instance = new Texts;
    return instance;
}

Texts *Texts::create(QQmlEngine *, QJSEngine *)
{
    Texts *t = Instance();
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    return t;
}

void Texts::setLocaleChain(const QStringList &chain)
{
    if (chain == m_chain)
        return;
    m_chain = chain;
    m_globalValid = false;
    Q_EMIT textsChanged();
}

const Texts::Table &Texts::table(const QString &bundle, const QString &locale) const
{
    static const Table empty;
    if (!isPlainName(bundle) || !isPlainName(locale))
        return empty;
    const QString name = bundle + QLatin1Char('_') + locale;
    auto it = m_tables.constFind(name);
    if (it != m_tables.constEnd())
        return *it;

    Table loaded;
    QFile file(QStringLiteral(":/i18n/%1.json").arg(name));
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (!doc.isObject()) {
            qCWarning(lcTexts).noquote()
                << "bundle" << name << "is not a JSON object:" << error.errorString();
        } else {
            const QJsonObject o = doc.object();
            for (auto v = o.begin(); v != o.end(); ++v) {
                if (v->isString())
                    loaded.insert(v.key(), v->toString());
            }
        }
    }
    return *m_tables.insert(name, loaded);
}

std::optional<QString> Texts::text(const QString &key, const QString &bundle) const
{
    for (const QString &locale : m_chain) {
        const Table &t = table(bundle, locale);
        auto it = t.constFind(key);
        if (it != t.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString Texts::textOr(const QString &key, const QString &fallback, const QString &bundle) const
{
    return text(key, bundle).value_or(fallback);
}

QVariantMap Texts::global() const
{
    if (!m_globalValid) {
        m_global.clear();
        // Walk from the last locale so the first one's texts win.
        for (auto l = m_chain.crbegin(); l != m_chain.crend(); ++l) {
            const Table &t = table(GLOBAL, *l);
            for (auto it = t.constBegin(); it != t.constEnd(); ++it)
                m_global.insert(it.key(), it.value());
        }
        m_globalValid = true;
    }
    return m_global;
}

QString Texts::defaultLocaleForLanguage(const QString &language)
{
    if (language == QLatin1String("es"))
        return QStringLiteral("es_AR");
    if (language == QLatin1String("pt"))
        return QStringLiteral("pt_PT");
    return QStringLiteral("en_US");
}

QString Texts::defaultLocale()
{
    return defaultLocaleForLanguage(QLocale::languageToCode(QLocale::system().language()));
}

bool Texts::isShippedLocale(const QString &locale)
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
    return QFile::exists(QStringLiteral(":/i18n/%1_%2.json").arg(GLOBAL, locale));
}

QString Texts::shippedLocaleForLanguage(const QString &language)
{
    QString locale = language;
    const qsizetype dash = locale.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        locale[dash] = QLatin1Char('_');
    if (isShippedLocale(locale))
        return locale;
    return defaultLocaleForLanguage(locale.section(QLatin1Char('_'), 0, 0));
}

} // namespace vz
