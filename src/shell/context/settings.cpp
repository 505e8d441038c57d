#include "settings.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace vz {

Q_LOGGING_CATEGORY(lcSettings, "vz.shell.settings")

namespace {

const QString kServicesUrlOption = QStringLiteral("--services-url");
const QString kUrlSchemeOption = QStringLiteral("--url-scheme");
const QString kConnectTimeoutOption = QStringLiteral("--connect-timeout");
const QString kDeviceDpiOption = QStringLiteral("--device-dpi");
const QString kSettingsOption = QStringLiteral("--settings");
const QString kCaptureSourceOption = QStringLiteral("--capture-source");
const QString kEncoderProfileOption = QStringLiteral("--encoder-profile");

// Applies one option value; returns a problem text or an empty one.
QString apply(Settings &settings, const QString &option, const QString &value)
{
    if (option == kServicesUrlOption) {
        const QString problem = Settings::checkServicesUrl(value);
        if (problem.isEmpty())
            settings.servicesUrl = value;
        return problem;
    }
    if (option == kUrlSchemeOption) {
        const QString problem = Settings::checkUrlScheme(value);
        if (problem.isEmpty())
            settings.urlScheme = Settings::normalizedUrlScheme(value);
        return problem;
    }
    if (option == kDeviceDpiOption) {
        int dpi = 0;
        const QString problem = Settings::checkDeviceDpi(value, &dpi);
        if (problem.isEmpty())
            settings.deviceDpi = dpi;
        return problem;
    }
    if (option == kCaptureSourceOption) {
        const QString problem = Settings::checkCaptureSource(value);
        if (problem.isEmpty())
            settings.captureSource = value;
        return problem;
    }
    if (option == kEncoderProfileOption) {
        const QString problem = Settings::checkEncoderProfile(value);
        if (problem.isEmpty())
            settings.encoderProfile = value;
        return problem;
    }
    qint64 ms = 0;
    const QString problem = Settings::checkConnectTimeout(value, &ms);
    if (problem.isEmpty())
        settings.connectTimeoutMs = ms;
    return problem;
}

} // namespace

QString Settings::checkServicesUrl(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (value.isEmpty() || !url.isValid())
        return QStringLiteral("not a valid web address");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("the address must be http or https");
    if (url.host().isEmpty())
        return QStringLiteral("the address has no host");
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("the address must not carry a query or a fragment");
    return QString();
}

QString Settings::normalizedUrlScheme(const QString &value)
{
    return value.endsWith(QLatin1String("://")) ? value : value + QLatin1String("://");
}

QString Settings::checkUrlScheme(const QString &value)
{
    static const QRegularExpression scheme(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*(://)?")));
    if (!scheme.match(value).hasMatch())
        return QStringLiteral("not a URL scheme (letters, digits, '+', '-', '.', then \"://\")");
    return QString();
}

QString Settings::checkDeviceDpi(const QString &value, int *dpi)
{
    bool ok = false;
    const int parsed = value.trimmed().toInt(&ok);
    if (!ok || parsed < 0 || parsed > MAX_DEVICE_DPI)
        return QStringLiteral("must be a whole number of dots per inch from 0 to %1")
            .arg(MAX_DEVICE_DPI);
    *dpi = parsed;
    return QString();
}

QString Settings::checkConnectTimeout(const QString &value, qint64 *ms)
{
    bool ok = false;
    const qint64 parsed = value.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("not a whole number of milliseconds");
    if (parsed < MIN_CONNECT_TIMEOUT_MS || parsed > MAX_CONNECT_TIMEOUT_MS)
        return QStringLiteral("must lie between %1 and %2 ms")
            .arg(MIN_CONNECT_TIMEOUT_MS)
            .arg(MAX_CONNECT_TIMEOUT_MS);
    *ms = parsed;
    return QString();
}

QString Settings::checkCaptureSource(const QString &value)
{
    if (value == QLatin1String(CAPTURE_DEVICES) || value == QLatin1String(CAPTURE_TEST))
        return QString();
    return QStringLiteral("must be \"%1\" or \"%2\"")
        .arg(QLatin1String(CAPTURE_DEVICES), QLatin1String(CAPTURE_TEST));
}

QString Settings::checkEncoderProfile(const QString &value)
{
    // The pairs the media layer knows; one so far.
    if (value == QLatin1String(DEFAULT_ENCODER_PROFILE))
        return QString();
    return QStringLiteral("unknown encoder profile (known: %1)")
        .arg(QLatin1String(DEFAULT_ENCODER_PROFILE));
}

Settings::Arguments Settings::parseArguments(const QStringList &arguments)
{
    return parseArguments(arguments, Settings());
}

Settings::Arguments Settings::parseArguments(const QStringList &arguments, const Settings &base)
{
    Arguments result;
    result.settings = base;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            result.positional << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString option = argument;
        QString value;
        bool hasValue = false;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals > 0) {
            option = argument.left(equals);
            value = argument.mid(equals + 1);
            hasValue = true;
        }
        const bool known = option == kServicesUrlOption || option == kUrlSchemeOption ||
                           option == kConnectTimeoutOption || option == kDeviceDpiOption ||
                           option == kSettingsOption || option == kCaptureSourceOption ||
                           option == kEncoderProfileOption;
        if (!known) {
            result.problems << QStringLiteral("%1: unknown option").arg(option);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                result.problems << QStringLiteral("%1: needs a value").arg(option);
                continue;
            }
            value = arguments.at(++i);
        }
        if (option == kSettingsOption) {
            result.settingsFile = value;
            continue;
        }
        const QString problem = apply(result.settings, option, value);
        if (!problem.isEmpty())
            result.problems << QStringLiteral("%1: %2").arg(option, problem);
    }
    return result;
}

void Settings::read(QSettings &file, QStringList *problems)
{
    const struct {
        const char *key;
        const QString &option;
    } entries[] = {
        {KEY_SERVICES_URL, kServicesUrlOption},       {KEY_URL_SCHEME, kUrlSchemeOption},
        {KEY_CONNECT_TIMEOUT, kConnectTimeoutOption}, {KEY_DEVICE_DPI, kDeviceDpiOption},
        {KEY_CAPTURE_SOURCE, kCaptureSourceOption},   {KEY_ENCODER_PROFILE, kEncoderProfileOption}};
    for (const auto &entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        if (!file.contains(key))
            continue;
        const QString problem = apply(*this, entry.option, file.value(key).toString());
        if (!problem.isEmpty() && problems)
            *problems << QStringLiteral("%1 in %2: %3").arg(key, file.fileName(), problem);
    }
}

Settings::Arguments Settings::load(const QStringList &arguments)
{
    // The command line decides which file to read, so it is looked at twice:
    // once for --settings, then on top of what the file gave.
    const Arguments first = parseArguments(arguments);
    Settings fromFile;
    QStringList problems;
    if (!first.settingsFile.isEmpty()) {
        QSettings file(first.settingsFile, QSettings::IniFormat);
        if (!QFileInfo::exists(first.settingsFile) || file.status() != QSettings::NoError)
            problems << QStringLiteral("%1: cannot be read").arg(first.settingsFile);
        fromFile.read(file, &problems);
    } else {
        QSettings file;
        fromFile.read(file, &problems);
    }
    Arguments result = parseArguments(arguments, fromFile);
    result.problems = problems + result.problems;
    for (const QString &problem : std::as_const(result.problems))
        qCWarning(lcSettings, "%s", qPrintable(problem));
    return result;
}

} // namespace vz
