// The themed list control: the system list view under the toolkit's
// non-client scroll bars, headed by a CKTHeaderCtrl with sort marks. A
// header click sorts through the overridable CompareItems; cells take their
// colours and fonts from overridable hooks; the sorted column may get a
// tinted band; in the look's mode the background, the selection and the
// check boxes come from the look. Cut-off labels can show whole in an
// in-place tooltip. Derived lists may draw their own item images
// (thumbnails, custom images) after the system drew the item.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/CImageList.h"
#include "platform/afxwin/CListCtrl.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"

class CKTListCtrl : public TKTInternalScrollBarWrapperWnd<CListCtrl> {
    DECLARE_DYNAMIC(CKTListCtrl)

public:
    CKTListCtrl();
    ~CKTListCtrl() override;

    // ---- overridable behaviour, in slot order ----
    virtual CKTHeaderCtrl& GetHeaderCtrl() { return m_wndHeader; }
    // Marks the column in the header and sorts the items by it.
    virtual void Sort(int column, BOOL ascending = TRUE, BOOL add = FALSE);
    // The order of two items' data for a column; 0 here.
    virtual int CompareItems(LPARAM data1, LPARAM data2, int column);
    virtual COLORREF OnGetCellTextColor(int item, int subItem);
    virtual COLORREF OnGetCellBkColor(int item, int subItem);
    virtual HFONT OnGetCellFont(int item, int subItem, DWORD_PTR data = 0);
    virtual BOOL HasCustomItemImage(int item);
    virtual void DrawCustomItemImage(CDC* dc, int item, CRect rect);
    virtual BOOL DrawGroupHeader(CDC* dc, int groupId, CRect rect);
    virtual void InitHeaderCtrl();
    virtual void UpdateCheckBoxImages();
    // A thumbnail in place of the item's icon: asked before the item is
    // painted (TRUE keeps the system off the icon) and drawn after it.
    virtual BOOL HasItemThumbnail(int item);
    virtual void DrawItemThumbnail(CDC* dc, int item, CRect iconRect);

    void SetEnabledLookOption(BOOL themedSelection) { m_bThemedSelection = themedSelection; }
    void SetFocusItemOption(BOOL systemBackground) { m_bSystemBackground = systemBackground; }
    void EnableMarkSortedColumn(BOOL mark = TRUE, BOOL redraw = TRUE);
    BOOL EnableInplaceToolTips();
    COLORREF GetBkColor() const;
    COLORREF GetSortColor() const;
    int GetCurrentView();
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    BOOL HasCustomStateImages() const { return m_bCustomStateImages; }
    HIMAGELIST GetCheckBoxImages() const { return m_CheckBoxImages.GetSafeHandle(); }
    CKTInplaceToolTipCtrl& GetToolTip() { return m_ToolTip; }

    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL FillSizeBox(CDC* dc, CRect rect) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL m_bVisualManagerStyle;
    BOOL m_bInplaceToolTips = FALSE;
    BOOL m_bSortOnHeaderClick = TRUE;
    BOOL m_bSortByIndex = FALSE;  // LVM_SORTITEMSEX: the comparison gets item indexes

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static int CALLBACK CompareProc(LPARAM data1, LPARAM data2, LPARAM self);

    void Initialize();
    void ApplyLookMode(BOOL visualManagerStyle);
    void ComputeSortColor();
    void OnColumnClick(const NMLISTVIEW* notify);
    // The look's background, or the default erasing; then the sorted column's band.
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    BOOL FillLookBackground(CDC& dc);
    void PaintSortedColumnBand(CDC& dc);
    void DropStaleCheckBoxImages();
    void EnsureCheckBoxImages();
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    LRESULT OnItemPrePaint(NMLVCUSTOMDRAW* draw, BOOL iconExcluded);
    void ApplyThemedSelection(NMLVCUSTOMDRAW* draw, int subItem);
    LRESULT OnItemPostPaint(NMLVCUSTOMDRAW* draw);
    void TrackInplaceToolTip(CPoint point);
    void ShowCellToolTip(int item, int subItem, CRect label, CPoint point);

    CKTHeaderCtrl m_wndHeader;
    CImageList m_CheckBoxImages;        // the control's own state list, made on demand
    CKTInplaceToolTipCtrl m_ToolTip;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    BOOL m_bMarkSortedColumn = FALSE;
    COLORREF m_clrSort = COLORREF(-1);  // the band outside the look's mode
    HFONT m_hSavedFont = nullptr;       // selected back after a cell with its own font
    BOOL m_bCustomStateImages = FALSE;  // the owner installed its own state images
    BOOL m_bThemedSelection = TRUE;
    BOOL m_bSystemBackground = FALSE;
    CPoint m_ptLastToolTip{-1, -1};
    int m_nCachedView = -1;
};
