#pragma once

#include <QString>
#include <QStringList>

namespace vz {

// The application's font: the Ubuntu family (regular and bold, each upright and italic),
// embedded in the program's resources, with DejaVu Sans behind it for what it lacks and the
// system's fonts (Noto for other scripts and emoji) behind that.
class AppFont {
public:
    static inline const QString FAMILY = QStringLiteral("Ubuntu");
    static inline const QString FALLBACK = QStringLiteral("DejaVu Sans");

    // Adds the embedded files to the font database, once; the families they gave.
    static QStringList loadEmbedded();
    // Makes the family the application font (keeping its size); without the embedded files,
    // the fallback. Returns the family now first.
    static QString install();
};

} // namespace vz
