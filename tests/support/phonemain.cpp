#include "support/phonemain.h"

#include "platform/ui/viewfactory.h"
#include "shell/app/main.h"
#include "support/roomsimfixture.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace vz::test {

Main *createPhoneMain(QQmlEngine &engine, QQuickWindow &window, QString &why)
{
    window.resize(390, 844);
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    Main *main =
        factory->create<Main>(QStringLiteral("Vantrelzym.Shell.App.Skins"), QStringLiteral("Main"),
                              {{QStringLiteral("width"), 390},
                               {QStringLiteral("height"), 844},
                               {QStringLiteral("stageSize"), QSizeF(1170, 2532)},
                               {QStringLiteral("stageDotsPerInch"), 460.0}},
                              window.contentItem());
    why = factory->errorString();
    window.show();
    return main;
}

bool showsLayout(const Main &main, const char *layout, int timeoutMs)
{
    const QString name = QString::fromLatin1(layout);
    return RoomsimFixture::waitFor([&] { return main.currentLayout() == name; }, timeoutMs);
}

} // namespace vz::test
