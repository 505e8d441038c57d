#pragma once

namespace vz {

// The page state of one board: the page shown (from 1) and the document's page count. The
// board manager keeps one per board in CurrentWhiteboardDocumentPages of RoomContext.
class PagerDTO {
public:
    PagerDTO(int currentPage, int pagesCount) : m_currentPage(currentPage), m_pagesCount(pagesCount)
    {}

    int currentPage() const { return m_currentPage; }
    int pagesCount() const { return m_pagesCount; }

private:
    int m_currentPage;
    int m_pagesCount;
};

} // namespace vz
