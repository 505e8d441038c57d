#include "appfont.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppFont, "vz.commons.font")

namespace vz {

QStringList AppFont::loadEmbedded()
{
    static const QStringList families = [] {
        QStringList loaded;
        const QDir dir(QStringLiteral(":/Vantrelzym/Fonts"));
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0) {
                qCWarning(lcAppFont) << "embedded font not loaded:" << file;
                continue;
            }
            for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
                if (!loaded.contains(family))
                    loaded << family;
            }
        }
        return loaded;
    }();
    return families;
}

QString AppFont::install()
{
    const bool embedded = loadEmbedded().contains(FAMILY);
    if (!embedded)
        qCWarning(lcAppFont) << "the Ubuntu family is not embedded; using" << FALLBACK;
    QFont font = QGuiApplication::font();
    font.setFamilies(embedded ? QStringList{FAMILY, FALLBACK} : QStringList{FALLBACK});
    QGuiApplication::setFont(font);
    return font.families().constFirst();
}

} // namespace vz
