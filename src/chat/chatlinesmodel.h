#pragma once

#include "countedlistmodel.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vz {

// One shown chat line, in the public list and in every private conversation alike.
struct ChatLine {
    QString UserName;
    QString Message;
    bool AlignChatRight = false; // sent by the current user
    bool IsPublicChat = true;
    QRgb UserNameColor = 0;
    bool Arrived = true;         // false for an own line until its echo
    bool ErrorOnMessage = false; // no echo in time
    bool Highlighted = false;

    // An own line still waiting for its echo.
    bool pending() const { return AlignChatRight && !Arrived && !ErrorOnMessage; }
};

// An ordered list of chat lines, oldest first, with the eight fields as roles; a change of a
// field redraws that row. Lines are only appended; the index of a line is its position.
class ChatLinesModel : public CountedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat views")

public:
    enum Role {
        UserNameRole = Qt::UserRole + 1,
        MessageRole,
        AlignChatRightRole,
        IsPublicChatRole,
        UserNameColorRole,
        ArrivedRole,
        ErrorOnMessageRole,
        HighlightedRole,
    };

    explicit ChatLinesModel(QObject *parent = nullptr);
    ~ChatLinesModel() override;

    int count() const override { return static_cast<int>(m_lines.size()); }
    const ChatLine *at(int index) const;
    // Appends the line; returns its index.
    int append(const ChatLine &line);
    // The own pending line at `index` with the text `message` becomes arrived. Any other line
    // (arrived, failed, another participant's, other text, no line there) stays as it is.
    bool confirm(int index, const QString &message);
    // The own pending line at `index` becomes failed; returns whether it did.
    bool fail(int index);
    void clear();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<ChatLine> m_lines;
};

} // namespace vz
