// The options an MDI frame hands its client area when it turns MDI tabs or
// tab groups on: where the tabs lie, their style and buttons, icons,
// colours and what the tab windows of the client area do with them.
// A plain record, copied as a whole.
#pragma once

#include <afx.h>

class CArchive;

class CKTMDITabParams {
public:
    // The border size is the current look's default for MDI tab windows.
    CKTMDITabParams();

    // The eight stored options: location, style, close button, icons, auto
    // colour, documents menu, tab swap, border size.
    void Serialize(CArchive& archive);
    // The border the tab windows get (-1: 2).
    int TabBorderSize() const { return m_nTabBorderSize < 0 ? 2 : m_nTabBorderSize; }
    // No tab window's border is wider: a stored one outside -1 to this is damaged.
    static constexpr int kMaxTabBorderSize = 64;
    static BOOL IsTabBorderSize(int size) { return size >= -1 && size <= kMaxTabBorderSize; }

    int m_nTabsLocation = 1;          // 1 top, 0 bottom
    int m_nTabStyle = 3;              // the tab window's style number
    int m_nCloseButtonMode = 0;       // 0 to 3; 0 lets m_bActiveTabCloseButton decide
    BOOL m_bTabIcons = FALSE;         // the tabs show the documents' icons
    BOOL m_bTabCloseButton = TRUE;
    BOOL m_bTabCustomTooltips = FALSE;
    BOOL m_bAutoColor = FALSE;
    BOOL m_bDocumentMenu = FALSE;
    BOOL m_bDocumentMenuOption = FALSE;
    BOOL m_bEnableTabSwap = TRUE;
    int m_nTabBorderSize = -1;        // the tab windows' border (-1: 2)
    BOOL m_bOptionD = TRUE;
    BOOL m_bActiveTabCloseButton = FALSE;
    BOOL m_bReuseRemovedTabGroups = FALSE;
    BOOL m_bBoldActiveTab = TRUE;
    BOOL m_bOptionA = FALSE;
    BOOL m_bTabHighlights = FALSE;
    BOOL m_bOptionB = FALSE;
    BOOL m_bOptionC = TRUE;
    int m_nGroupModeValue = 0;        // 1 or 3: the active tab is always scrolled into view
    int m_nExtraMargin = 0;
};
