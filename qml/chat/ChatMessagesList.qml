// The message list (ChatMessagesList): a vertical list of chat lines drawn by
// ChatMessageRenderer, transparent, without horizontal scrolling, kept at its trailing edge:
// whenever it lays itself out with at least one line, the last line is brought into view.
import QtQuick

ListView {
    id: list

    // Tails can be left out (a measurement of their cost).
    property bool drawTails: true

    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 0
    delegate: ChatMessageRenderer {}

    function keepAtEnd() {
        if (count > 0)
            positionViewAtEnd()
    }
    onCountChanged: keepAtEnd()
    onHeightChanged: keepAtEnd()
    onWidthChanged: keepAtEnd()
    onContentHeightChanged: keepAtEnd()
}
