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
// a small library of a PDF and an image. "{roomsim.http}" in its texts stands
// for the origin of roomsim's own HTTP port ("http://ADDR:PORT"), so the
// library can point at the pages it serves (pageservice.h):
//   "{roomsim.http}/pages/2.png?session={session.key}&token={user.token}"
class DocumentsArea : public RoomArea {
public:
    explicit DocumentsArea(SimRoom &room);
    QString name() const override { return QStringLiteral("documents"); }

    void entering(SimClient &client) override;
    // The library as the clients get it (with "{roomsim.http}" filled in).
    QJsonArray documents() const;

    // Puts the document of `key` on the current board and tells everyone (the caller too: it
    // shows the document when the notice comes back); false for a key the library lacks.
    bool loadDocument(const QString &key);
    // The current board's document turned to `page`, told to everyone but `except`.
    void changePage(int page, const SimClient *except);

private:
    CallAnswer load(SimClient &caller, const Call &call);
    CallAnswer remove(SimClient &caller, const Call &call);
    qsizetype indexOf(const QString &key) const;

    QJsonArray m_documents;
};

} // namespace vz
