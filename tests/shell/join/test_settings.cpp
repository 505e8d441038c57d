#include "qstringprinter.h"
#include "shell/context/appcontext.h"
#include "shell/context/settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vz::AppContext;
using vz::Settings;

namespace {

QStringList args(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *a : list)
        out << QString::fromUtf8(a);
    return out;
}

} // namespace

TEST(Settings, DefaultsMatchTheClientsFixedValues)
{
    const Settings s;
    EXPECT_EQ(s.urlScheme, QStringLiteral("vantrelzym://"));
    EXPECT_EQ(s.connectTimeoutMs, 10000);
    EXPECT_TRUE(s.servicesUrl.endsWith(QStringLiteral("/OstrelService.svc/")));
    EXPECT_TRUE(Settings::checkServicesUrl(s.servicesUrl).isEmpty());
}

TEST(Settings, CommandLineOverridesAndRejectsBadValues)
{
    struct Case {
        const char *name;
        QStringList arguments;
        QString servicesUrl;
        QString urlScheme;
        qint64 timeout;
        QStringList positional;
        int problems;
    };
    const Settings d;
    const Case cases[] = {
        {"none", {}, d.servicesUrl, d.urlScheme, 10000, {}, 0},
        {"all_three",
         args({"--services-url", "https://join.example/OstrelService.svc/", "--url-scheme=demo",
               "--connect-timeout", "2500"}),
         "https://join.example/OstrelService.svc/",
         "demo://",
         2500,
         {},
         0},
        {"launch_link_is_positional",
         args({"vantrelzym://?eventKey=e&token=t", "--connect-timeout=3000"}), d.servicesUrl,
         d.urlScheme, 3000, args({"vantrelzym://?eventKey=e&token=t"}), 0},
        {"after_double_dash", args({"--", "--services-url"}), d.servicesUrl, d.urlScheme, 10000,
         args({"--services-url"}), 0},
        {"not_http",
         args({"--services-url=file:///etc/OstrelService.svc/"}),
         d.servicesUrl,
         d.urlScheme,
         10000,
         {},
         1},
        {"query_in_base",
         args({"--services-url=http://h/OstrelService.svc/?x=1"}),
         d.servicesUrl,
         d.urlScheme,
         10000,
         {},
         1},
        {"bad_scheme",
         args({"--url-scheme", "no spaces://"}),
         d.servicesUrl,
         d.urlScheme,
         10000,
         {},
         1},
        {"timeout_not_a_number",
         args({"--connect-timeout=soon"}),
         d.servicesUrl,
         d.urlScheme,
         10000,
         {},
         1},
        {"timeout_out_of_range",
         args({"--connect-timeout=0"}),
         d.servicesUrl,
         d.urlScheme,
         10000,
         {},
         1},
        {"missing_value", args({"--url-scheme"}), d.servicesUrl, d.urlScheme, 10000, {}, 1},
        {"unknown_option", args({"--verbose", "link"}), d.servicesUrl, d.urlScheme, 10000,
         args({"link"}), 1},
    };
    for (const Case &c : cases) {
        const Settings::Arguments r = Settings::parseArguments(c.arguments);
        EXPECT_EQ(r.settings.servicesUrl, c.servicesUrl) << c.name;
        EXPECT_EQ(r.settings.urlScheme, c.urlScheme) << c.name;
        EXPECT_EQ(r.settings.connectTimeoutMs, c.timeout) << c.name;
        EXPECT_EQ(r.positional, c.positional) << c.name;
        EXPECT_EQ(r.problems.size(), c.problems)
            << c.name << " " << r.problems.join("; ").toStdString();
    }
}

// The desktop stand-in's density: off (0) by default, from the file or the command line.
TEST(Settings, TheDeviceDensityOption)
{
    struct Row {
        QStringList arguments;
        int dpi;
        int problems;
    };
    const Row rows[] = {
        {{}, 0, 0},
        {args({"--device-dpi", "460"}), 460, 0},
        {args({"--device-dpi=0"}), 0, 0},
        {args({"--device-dpi=-3"}), 0, 1},
        {args({"--device-dpi=fine"}), 0, 1},
        {args({"--device-dpi=2001"}), 0, 1},
    };
    for (const Row &row : rows) {
        const Settings::Arguments r = Settings::parseArguments(row.arguments);
        EXPECT_EQ(r.settings.deviceDpi, row.dpi) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(r.problems.size(), row.problems) << row.arguments.join(' ').toStdString();
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("client.conf"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(Settings::KEY_DEVICE_DPI, 326);
    }
    EXPECT_EQ(Settings::load({QStringLiteral("--settings"), path}).settings.deviceDpi, 326);
    Settings s;
    s.deviceDpi = 326;
    AppContext::applySettings(s);
    EXPECT_EQ(AppContext::DeviceDotsPerInch, 326);
    AppContext::reset();
    EXPECT_EQ(AppContext::DeviceDotsPerInch, 0);
}

TEST(Settings, CaptureSourceAndEncoderProfile)
{
    struct Case {
        const char *name;
        QStringList arguments;
        QString captureSource;
        QString encoderProfile;
        int problems;
    };
    const Case cases[] = {
        {"defaults", {}, "devices", "flv1-nellymoser", 0},
        {"test devices", args({"--capture-source=test"}), "test", "flv1-nellymoser", 0},
        {"devices", args({"--capture-source", "devices"}), "devices", "flv1-nellymoser", 0},
        {"unknown source", args({"--capture-source=camera0"}), "devices", "flv1-nellymoser", 1},
        {"profile", args({"--encoder-profile=flv1-nellymoser"}), "devices", "flv1-nellymoser", 0},
        {"unknown profile", args({"--encoder-profile=h264-aac"}), "devices", "flv1-nellymoser", 1},
    };
    for (const Case &c : cases) {
        const Settings::Arguments r = Settings::parseArguments(c.arguments);
        EXPECT_EQ(r.settings.captureSource, c.captureSource) << c.name;
        EXPECT_EQ(r.settings.encoderProfile, c.encoderProfile) << c.name;
        EXPECT_EQ(r.problems.size(), c.problems) << c.name;
    }
}

TEST(Settings, FileValuesApplyAndTheCommandLineWinsOverThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("client.conf"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(Settings::KEY_SERVICES_URL,
                      QStringLiteral("http://127.0.0.9:8088/OstrelService.svc/"));
        file.setValue(Settings::KEY_URL_SCHEME, QStringLiteral("demo://"));
        file.setValue(Settings::KEY_CONNECT_TIMEOUT, QStringLiteral("not a number"));
    }
    const Settings::Arguments r =
        Settings::load({QStringLiteral("--settings"), path, QStringLiteral("--url-scheme=other")});
    EXPECT_EQ(r.settings.servicesUrl, QStringLiteral("http://127.0.0.9:8088/OstrelService.svc/"));
    EXPECT_EQ(r.settings.urlScheme, QStringLiteral("other://"));
    EXPECT_EQ(r.settings.connectTimeoutMs, Settings::DEFAULT_CONNECT_TIMEOUT_MS);
    ASSERT_EQ(r.problems.size(), 1);
    EXPECT_TRUE(r.problems.first().contains(QStringLiteral("ConnectionTimeout")));

    const Settings::Arguments missing =
        Settings::load({QStringLiteral("--settings"), dir.filePath(QStringLiteral("none.conf"))});
    EXPECT_EQ(missing.problems.size(), 1);
    EXPECT_EQ(missing.settings.servicesUrl, Settings().servicesUrl);
}

TEST(Settings, AppContextTakesTheSettings)
{
    Settings s;
    s.servicesUrl = QStringLiteral("https://join.example/OstrelService.svc/");
    s.urlScheme = QStringLiteral("demo://");
    s.connectTimeoutMs = 4000;
    AppContext::applySettings(s);
    EXPECT_EQ(AppContext::ServicesURL, s.servicesUrl);
    EXPECT_EQ(AppContext::AppURLScheme, s.urlScheme);
    EXPECT_EQ(AppContext::ConnectionTimeout, 4000);
    AppContext::reset();
    EXPECT_EQ(AppContext::AppURLScheme, QStringLiteral("vantrelzym://"));
    EXPECT_EQ(AppContext::LogoLoadingTimeout, 2000);
}
