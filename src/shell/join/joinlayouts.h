#pragma once

#include <QString>

namespace vz {

// The layout switching the join flow relies on; the shell's layout controller
// implements it. Its setLayout() first hides the link form's and the name
// form's error boxes (JoinFlow::hideErrorMessages()), then sets
// AppContext::CurrentLayout.
class JoinLayouts {
public:
    static inline const QString LAYOUT_CONNECTIONURLFORM = QStringLiteral("ConnectionUrlForm");
    static inline const QString LAYOUT_DISPLAYNAMEANDTOKENFORM =
        QStringLiteral("DisplayNameAndTokenForm");
    static inline const QString LAYOUT_ROOMNOTAVAILABLE = QStringLiteral("RoomNotAvailable");
    static inline const QString LAYOUT_CONNECTING = QStringLiteral("Connecting");
    static inline const QString LAYOUT_ROOM = QStringLiteral("Room");

    virtual ~JoinLayouts() = default;

    virtual void setLayout(const QString &layout) = 0;
    // Names the screen built but not yet shown; a later value replaces it.
    virtual void setLastBuildedLayout(const QString &layout) = 0;
    // Shows the pending screen once, if there is one.
    virtual void showLastBuildedLayout() = 0;
};

} // namespace vz
