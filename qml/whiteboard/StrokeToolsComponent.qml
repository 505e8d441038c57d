// The stroke editor's tools: erase all strokes and the freehand pencil, the tool tapped last
// outlined.
import QtQuick
import Vantrelzym.Commons as C
import Vantrelzym.Whiteboard as T

T.StrokeToolsComponent {
    id: tools

    readonly property real buttonSize: Math.max(44, C.CommonUIStyles.LargeFontSize * 3)

    width: buttonSize
    height: column.height

    Column {
        id: column
        spacing: C.CommonUIStyles.BaseElementSpacing

        Repeater {
            model: [
                { tool: "eraseStrokes", icon: "iconTrash" },
                { tool: "freeDrawStroke", icon: "iconStrokePencil" }
            ]

            Item {
                objectName: modelData.tool
                width: tools.buttonSize
                height: tools.buttonSize

                BoardIcon {
                    objectName: modelData.tool + "Button"
                    anchors.fill: parent
                    name: modelData.icon
                    tint: modelData.tool === "eraseStrokes" ? C.CommonUIStyles.ErrorTextColor
                                                            : C.CommonUIStyles.SecondaryColor
                    border.width: tools.chosenTool === modelData.tool ? 3 : 0
                    border.color: C.CommonUIStyles.PrimaryColor
                }
                TapHandler {
                    onTapped: modelData.tool === "eraseStrokes" ? tools.eraseStrokesTapped()
                                                                : tools.freeDrawStrokeTapped()
                }
            }
        }
    }
}
