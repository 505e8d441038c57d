/*
 * Turns a whiteboard record into a command object and runs it against a board's stroke list and
 * its layer together. The factory picks the command by action text; execute takes the list by
 * value, edits the list and the layer in step, and hands the list back. The caller must store that
 * result, or its list and the layer drift apart.
 */
#include "strokecommands.h"

#include "gateway/entities/whiteboardcommand.h"
#include "platform/device/memoryhint.h"
#include "room/context/roomcontext.h"
#include "strokelayer.h"
#include "strokelimits.h"

namespace vz {

IStrokeCommand::~IStrokeCommand() = default;

QString IStrokeCommand::targetName() const
{
    // A last element that is not a text also gives an empty name, which delete and size take as no
    // target.
    return m_parameters.isEmpty() ? QString() : m_parameters.last().toString();
}

StrokeList DrawStrokeCommand::execute(StrokeLayer &layer, StrokeList strokes) const
{
    // Checked before parsing, so a full board costs no stroke construction.
    if (strokes.size() >= strokelimits::MaxStrokesPerBoard)
        return strokes;
    const StrokePtr stroke = Stroke::fromParameters(parameters());
    if (!stroke)
        return strokes;
    strokes.append(stroke);
    stroke->draw(layer);
    RoomContext::setStrokesCounter(stroke->Counter() + 1);
    return strokes;
}

StrokeList ClearWhiteboardCommand::execute(StrokeLayer &layer, StrokeList strokes) const
{
    layer.removeStrokes(strokes);
    layer.raiseClearBoard();
    return {};
}

StrokeList ClearStrokesCommand::execute(StrokeLayer &layer, StrokeList strokes) const
{
    layer.removeStrokes(strokes);
    // Lets go of this call's references before the hint; a copy the caller still holds keeps its
    // strokes alive.
    strokes.clear();
    hintMemoryReclaim(0.1);
    return {};
}

StrokeList DeleteStrokeCommand::execute(StrokeLayer &layer, StrokeList strokes) const
{
    const QString name = targetName();
    if (name.isEmpty())
        return strokes;
    // Walks from the newest end: with names a, b, a, deleting "a" takes index 2 and keeps index 0.
    // Stopping there also keeps the index valid after takeAt.
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        if (strokes[i]->Name() == name) {
            const StrokePtr removed = strokes.takeAt(i);
            layer.removeStrokes({removed});
            break;
        }
    }
    return strokes;
}

StrokeList UpdateStrokeCommand::execute(StrokeLayer &layer, StrokeList strokes) const
{
    const QString name = targetName();
    if (name.isEmpty())
        return strokes;
    // The const view keeps the loop from detaching the shared list; refresh changes the stroke
    // itself, so the list returned holds the same pointers.
    for (const StrokePtr &stroke : std::as_const(strokes)) {
        if (stroke->Name() == name) {
            stroke->refresh(layer, parameters());
            break;
        }
    }
    return strokes;
}

StrokeList EmptyCommand::execute(StrokeLayer &, StrokeList strokes) const
{
    return strokes;
}

std::unique_ptr<IStrokeCommand> WhiteboardCommandFactory::create(const WhiteboardCommand *command)
{
    if (!command)
        return std::make_unique<EmptyCommand>();
    const QJsonArray parameters = command->Parameters.toArray();
    const QString &action = command->Action;
    if (action == QLatin1StringView("draw"))
        return std::make_unique<DrawStrokeCommand>(parameters);
    if (action == QLatin1StringView("clear"))
        return std::make_unique<ClearWhiteboardCommand>(parameters);
    if (action == QLatin1StringView("clearStrokes"))
        return std::make_unique<ClearStrokesCommand>(parameters);
    if (action == QLatin1StringView("delete"))
        return std::make_unique<DeleteStrokeCommand>(parameters);
    if (action == QLatin1StringView("size"))
        return std::make_unique<UpdateStrokeCommand>(parameters);
    return std::make_unique<EmptyCommand>(parameters);
}

} // namespace vz
