#pragma once

#include "roomsim/roomarea.h"

#include <QJsonArray>

namespace vz {

// The room's document library.
//
//   on entry: notifyDocumentsList with the list
//   "document.updateDocumentsList": the caller gets notifyDocumentsList
//       again; answers true
//   "document.loadDocumentToWhiteboard" (key), for a document of the list:
//       everyone gets notifyNewDocumentInWhiteboard (key, current board)
//   "document.updateCurrentDocumentPage" (page): the others get
//       notifyDocumentPageChanged
//   "document.deleteDocument" (ext, inst, event, key), a teacher's only, with
//       the room's own three keys: everyone gets notifyDocumentDeleted (key);
//       otherwise the caller gets notifyDocumentDeleteFailed (key)
//
// The list is the room file's "documents" (a list of document objects), or
// a small library of a PDF and an image.
class DocumentsArea : public RoomArea {
public:
    explicit DocumentsArea(SimRoom &room);
    QString name() const override { return QStringLiteral("documents"); }

    void entering(SimClient &client) override;
    const QJsonArray &documents() const { return m_documents; }

private:
    CallAnswer load(SimClient &caller, const Call &call);
    CallAnswer remove(SimClient &caller, const Call &call);
    qsizetype indexOf(const QString &key) const;

    QJsonArray m_documents;
};

} // namespace vz
