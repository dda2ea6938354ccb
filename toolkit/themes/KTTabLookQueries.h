// What a tab window tells the look while the look paints it. The tab window
// implements this beside its window class; the look finds it on the window
// it is given and draws a plain tab strip for windows that do not have it.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

class CKTTabLookQueries {
public:
    virtual ~CKTTabLookQueries() = default;

    // Style number: 0, 3, 9 3-D; 1, 2 flat; 4 slanted; 5 compact slanted;
    // 6, 7 curved; 8 pointer; 10 frameless.
    virtual int GetTabStyleNumber() const = 0;
    // Tabs above the pages.
    virtual BOOL IsTabsOnTop() const = 0;
    virtual int GetActiveTab() const = 0;
    // The tab's own colour, -1 for none.
    virtual COLORREF GetTabBkColor(int tab) const = 0;
    virtual BOOL IsMDITabs() const = 0;
    // Drawn as the active group, and the implementation's second activity flag.
    virtual BOOL IsGroupActiveLook() const = 0;
    virtual BOOL IsSecondActivityFlag() const = 0;
    // The window's copy of the look's tab-border answer and its border size.
    virtual BOOL IsTabBorderDrawnCopy() const = 0;
    virtual int GetTabsBorderSize() const = 0;
    // The marker option and its special mode of the tab markers.
    virtual BOOL IsMarkerOptionOn() const = 0;
    virtual BOOL IsMarkerSpecialMode() const = 0;

    // Layout and labels.
    virtual int GetTabsHeight() const = 0;
    virtual CRect GetTabAreaRect() const = 0;
    virtual CString GetTabLabel(int tab) const = 0;
    // The tab's own text colour and the window's, -1 for none.
    virtual COLORREF GetTabTextColor(int tab) const = 0;
    virtual COLORREF GetTabsTextColor() const = 0;
    virtual BOOL IsLabelUpperCase() const = 0;
    virtual BOOL IsLabelNoPrefix() const = 0;
    virtual BOOL IsLabelAlignedLeft() const = 0;
    // Where the label of a tab goes inside its content rect.
    virtual CRect CalcTabTextRect(int tab, const CRect& content) const = 0;
    // In the multi-tab selection.
    virtual BOOL IsTabSelected(int tab) const = 0;
    // The tab's own close button: empty when it has none.
    virtual BOOL HasTabCloseButtons() const = 0;
    virtual CRect GetTabCloseRect(int tab, BOOL& framed, BOOL& pressed) const = 0;

    // Order and images; tab windows without them answer the defaults.
    virtual BOOL IsFirstInDisplayOrder(int tab) const { return tab == 0; }
    // The tab window highlights tabs that have a colour.
    virtual BOOL IsTabHighlightOn() const { return FALSE; }
    virtual int GetFirstOrderedTab() const { return 0; }
    // Gives a tab its own colour (-1: none) while a look paints it in another;
    // tab windows that keep no colours ignore it.
    virtual BOOL SetTabBkColor(int, COLORREF) { return FALSE; }
    // The tab under the mouse, -1 for none.
    virtual int GetHighlightedTab() const { return -1; }
    virtual CSize GetImageSize() const { return CSize(); }
    // The tab's image in the image list (-1 none) and its icon (null none).
    virtual int GetTabImageIndex(int) const { return -1; }
    virtual HICON GetTabIcon(int) const { return nullptr; }
    virtual HIMAGELIST GetImageList() const { return nullptr; }
    // Where the image of a tab goes; narrow: the tab is too small for margins and image.
    virtual CRect CalcTabImageRect(int, const CRect& content, BOOL) const { return content; }
    // The tab window paints its own indicator where the image goes (TRUE when it did).
    virtual BOOL DrawTabExtra(CDC*, int, const CRect&) { return FALSE; }

    // Colour sets and backgrounds; tab windows without them answer the defaults.
    // The number of visible tabs, -1 when not told.
    virtual int GetVisibleTabsNum() const { return -1; }
    // Any tab has a colour of its own.
    virtual BOOL HasColouredTabs() const { return FALSE; }
    // Tabs in a dialog-like host take the button colours.
    virtual BOOL IsButtonFaceColors() const { return FALSE; }
    // The parent paints the background behind the tabs.
    virtual BOOL IsParentBackground() const { return FALSE; }
    // The pointer and frameless styles paint their buttons on the face.
    virtual BOOL IsCustomStyleFace() const { return FALSE; }

    static CKTTabLookQueries* Of(CWnd* window) { return dynamic_cast<CKTTabLookQueries*>(window); }
};
