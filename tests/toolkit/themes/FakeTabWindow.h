// A tab window of four unlabelled tabs whose answers a test sets.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/afxwin/CWnd.h"

#include "toolkit/themes/KTTabLookQueries.h"

namespace themetest {

// Answers a tab look's questions from public fields, so a test can set up a tab state without a
// real tab control. Queries without a field return fixed neutral values. Colours flow the other
// way too: what a look sets through SetTabBkColor is logged and is returned by GetTabBkColor until
// it is reset.
class FakeTabWindow : public CWnd, public CKTTabLookQueries {
public:
    int style = 0, active = 1, visible = 4, hot = -1;
    BOOL onTop = TRUE, coloured = FALSE, mdi = FALSE, groupActive = TRUE;
    BOOL buttonFace = FALSE, parentBackground = FALSE;
    // COLORREF(-1) stands for no colour of its own; no RGB value equals it, since RGB leaves the
    // top byte zero.
    COLORREF ownColor = COLORREF(-1);  // of tab 2
    // Every tab's own close button (none when empty) and its states.
    CRect closeRect;
    BOOL closeHot = FALSE, closePressed = FALSE;
    // Colours a look gave tabs while painting them, in order, and those still set.
    std::vector<std::pair<int, COLORREF>> colourLog;
    // A tab has an entry only while its colour is set, so an empty map after painting means that
    // every given colour was taken back.
    std::map<int, COLORREF> givenColours;

    int GetTabStyleNumber() const override { return style; }
    BOOL IsTabsOnTop() const override { return onTop; }
    int GetActiveTab() const override { return active; }
    COLORREF GetTabBkColor(int tab) const override
    {
        // A given colour wins over the tab's own. Once it is reset, tab 2 falls back to ownColor
        // and the others to COLORREF(-1).
        const auto given = givenColours.find(tab);
        if (given != givenColours.end()) return given->second;
        return tab == 2 ? ownColor : COLORREF(-1);
    }
    BOOL SetTabBkColor(int tab, COLORREF colour) override
    {
        // Resets are logged as well: setting tab 1 and then resetting it leaves two log entries
        // and no entry in the map.
        colourLog.emplace_back(tab, colour);
        if (colour == COLORREF(-1)) givenColours.erase(tab);
        else givenColours[tab] = colour;
        return TRUE;
    }
    BOOL IsMDITabs() const override { return mdi; }
    BOOL IsGroupActiveLook() const override { return groupActive; }
    BOOL IsSecondActivityFlag() const override { return TRUE; }
    BOOL IsTabBorderDrawnCopy() const override { return TRUE; }
    int GetTabsBorderSize() const override { return 0; }
    BOOL IsMarkerOptionOn() const override { return FALSE; }
    BOOL IsMarkerSpecialMode() const override { return FALSE; }
    int GetTabsHeight() const override { return 20; }
    // The height of 20 agrees with GetTabsHeight; change both together.
    CRect GetTabAreaRect() const override { return CRect(0, 0, 160, 20); }
    CString GetTabLabel(int) const override { return CString(""); }
    COLORREF GetTabTextColor(int) const override { return COLORREF(-1); }
    COLORREF GetTabsTextColor() const override { return COLORREF(-1); }
    BOOL IsLabelUpperCase() const override { return FALSE; }
    BOOL IsLabelNoPrefix() const override { return FALSE; }
    BOOL IsLabelAlignedLeft() const override { return FALSE; }
    CRect CalcTabTextRect(int, const CRect& content) const override { return content; }
    BOOL IsTabSelected(int) const override { return FALSE; }
    // Derived from the rectangle, so the two answers cannot contradict each other.
    BOOL HasTabCloseButtons() const override { return !closeRect.IsRectEmpty(); }
    CRect GetTabCloseRect(int, BOOL& hotOut, BOOL& pressedOut) const override
    {
        // Both states are written even when the rectangle is empty, so the caller never reads them
        // unset.
        hotOut = closeHot;
        pressedOut = closePressed;
        return closeRect;
    }
    int GetVisibleTabsNum() const override { return visible; }
    BOOL HasColouredTabs() const override { return coloured; }
    int GetHighlightedTab() const override { return hot; }
    BOOL IsButtonFaceColors() const override { return buttonFace; }
    BOOL IsParentBackground() const override { return parentBackground; }
};

}  // namespace themetest
