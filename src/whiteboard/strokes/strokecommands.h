#pragma once

#include "stroke.h"

#include <QJsonArray>

#include <memory>

namespace vz {

class StrokeLayer;
struct WhiteboardCommand;

// A whiteboard command acting on one board's strokes. A command keeps the parameter list it
// was made with and holds no state between executions; execute returns the board's new
// stroke list, which the caller stores in place of the old one.
class IStrokeCommand {
public:
    explicit IStrokeCommand(QJsonArray parameters = {}) : m_parameters(std::move(parameters)) {}
    virtual ~IStrokeCommand();
    virtual StrokeList execute(StrokeLayer &layer, StrokeList strokes) const = 0;
    const QJsonArray &parameters() const { return m_parameters; }

protected:
    // The name a "delete" or "size" acts on: the list's last element, when it is a text.
    QString targetName() const;

private:
    QJsonArray m_parameters;
};

// "draw": builds the stroke, appends it, draws it and sets the room's stroke counter to its
// counter + 1 (also when that is lower). A malformed list, an unknown kind or a full board
// changes nothing.
class DrawStrokeCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

// "clear": takes every stroke off the layer, has the layer raise "clearCurrentWitheboard" and
// returns an empty list. Its parameters are not read.
class ClearWhiteboardCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

// "clearStrokes": takes every stroke off the layer, gives the memory hint and returns an
// empty list. Its parameters are not read.
class ClearStrokesCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

// "delete": removes the stroke named by the last element from the list and the layer. When
// several strokes carry that name (two participants drew at once), the most recent goes.
class DeleteStrokeCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

// "size": refreshes the first stroke, from the list's start, named by the last element.
class UpdateStrokeCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

// Any other action, or no command: nothing changes.
class EmptyCommand : public IStrokeCommand {
public:
    using IStrokeCommand::IStrokeCommand;
    StrokeList execute(StrokeLayer &layer, StrokeList strokes) const override;
};

class WhiteboardCommandFactory {
public:
    // The command for the record's action, compared exactly; nullptr gives the empty command.
    // Parameters that are not a list count as an empty list.
    static std::unique_ptr<IStrokeCommand> create(const WhiteboardCommand *command);
    static std::unique_ptr<IStrokeCommand> create(const WhiteboardCommand &command)
    {
        return create(&command);
    }
};

} // namespace vz
