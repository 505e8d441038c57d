// Whiteboard commands from other participants, as they arrive: arbitrary JSON texts through
// the envelope normalisation, the command factory and execute on an offscreen strokes layer.
// Nothing may crash, and the board's stroke list and its layer must always agree.
//
// Input: byte 0 picks the layer's scale (0.5 to 2) and whether it is hidden; the rest is a
// JSON text, either one envelope ["whiteboard", date, action, parameters] or a list of them.
#include "gateway/entities/whiteboardcommand.h"
#include "room/context/roomcontext.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/strokecommands.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace vz;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void apply(StrokeLayerItem &layer, StrokeList &strokes, QJsonArray envelope)
{
    WhiteboardCommand::normalizeEnvelope(envelope);
    const WhiteboardCommand command(envelope);
    strokes = WhiteboardCommandFactory::create(command)->execute(layer, std::move(strokes));
    check(layer.raster().count() == strokes.size());
    for (const StrokePtr &stroke : strokes)
        check(stroke && layer.raster().contains(stroke.get()));
}

} // namespace

// Text drawing fills font caches (fontconfig's fallback lists, Qt's font engines and glyph
// sets over FreeType and HarfBuzz) that the leak checker cannot see as reachable while no
// event loop runs their clean-up; those allocations are the libraries' own. A leaked object
// of ours is still reported: its allocation starts in our code.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libharfbuzz.so\n"
           "leak:libQt6Gui.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // Font look-up allocates its caches once (in fontconfig); do it here, before the leak
    // checks of the runs, with each style a letter can ask for.
    StrokeLayerItem layer;
    layer.setContentSize(QSizeF(64, 64));
    StrokeList strokes;
    for (const char *style : {"normal", "bold", "italic", "bold italic"}) {
        const QJsonArray letter{"letter", "Ag", 0, 12, style, 0, 1, 0, 0, 60, 60, "t1"};
        strokes = DrawStrokeCommand(letter).execute(layer, std::move(strokes));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    StrokeLayerItem layer;
    layer.setDevicePixelRatio(1);
    layer.setContentSize(QSizeF(256, 192));
    layer.setContentScale(0.5 + (data[0] & 3) * 0.5);
    layer.setVisible(!(data[0] & 4));
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    if (!doc.isArray())
        return 0;
    const QJsonArray top = doc.array();
    StrokeList strokes;
    if (!top.isEmpty() && top.at(0).isArray()) {
        for (const QJsonValue &envelope : top)
            apply(layer, strokes, envelope.toArray());
    } else {
        apply(layer, strokes, top);
    }
    layer.setVisible(true);
    layer.setContentScale(1.5);
    check(layer.raster().count() == strokes.size());
    RoomContext::setStrokesCounter(0);
    return 0;
}
