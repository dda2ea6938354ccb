// A toolbox page: a palette of tool buttons in a list (image and label per
// row) or a grid (images only), scrolled by whole rows in a toolbox or by
// pixels inside a tasks-pane toolbox. A click selects a tool and tells the
// toolbox; disabled tools select but send nothing.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/docking/KTControlBar.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTToolBox;
class CToolTipCtrl;
class CKTToolBoxEx;
class CKTToolBoxPage;

// One tool of a page: drawn by its own drawing operation from its flags
// with the page's image strip.
class CKTToolBoxButton {
public:
    CKTToolBoxButton(LPCSTR label, int image, int id) : m_strLabel(label), m_nID(id), m_nImage(image) {}
    virtual ~CKTToolBoxButton() = default;
    CKTToolBoxButton(const CKTToolBoxButton&) = delete;
    CKTToolBoxButton& operator=(const CKTToolBoxButton&) = delete;

    // The tool in its rectangle: the selection or hot mark, the image, the label in list mode.
    virtual void OnDraw(CDC* dc, CKTToolBoxPage& page, CKTToolBarImages& images, BOOL listMode);

    CString m_strLabel;
    BOOL m_bIsHot = FALSE;
    BOOL m_bIsSelected = FALSE;
    CRect m_rect;
    int m_nID = 0;  // also its tooltip tool id
    BOOL m_bMatchesFilter = TRUE;
    BOOL m_bOwnerFocused = FALSE;
    BOOL m_bIsEnabled = TRUE;
    BOOL m_bIsVisible = TRUE;
    int m_nImage = -1;
};

class CKTToolBoxPage : public CKTControlBar {
    DECLARE_DYNCREATE(CKTToolBoxPage)
public:
    enum Mode { kList = 0, kGrid = 1 };
    static constexpr int kWholeWidth = int(0x80000000);

    CKTToolBoxPage();
    ~CKTToolBoxPage() override;

    BOOL Create(CWnd* parent, UINT id, int mode = kList);
    // Appends a tool with the image of the strip; returns its index.
    int AddTool(LPCSTR label, int image, BOOL enabled = TRUE);
    int GetToolCount() const { return int(m_tools.size()); }
    CKTToolBoxButton* GetTool(int index) const;
    // 1-based, as the accessibility children count.
    CKTToolBoxButton* GetToolByIndex(int index) const { return GetTool(index - 1); }
    BOOL IsToolSelectable(const CKTToolBoxButton& tool) const;
    BOOL EnableTool(int index, BOOL enable);
    // A strip of images of the size (32 bits with alpha where they are transparent).
    void SetImages(HBITMAP strip, CSize imageSize);
    BOOL LoadImages(UINT id);
    CSize GetImageSize() const { return m_sizeImage; }
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    void SetShowDisabledTools(BOOL show) { m_bShowDisabled = show; }
    void SetEmptyText(LPCSTR text) { m_strEmptyText = text; }
    void ShowPage(BOOL show) { m_bPageShown = show; }
    BOOL IsPageShown() const { return m_bPageShown; }
    void SetOwnerToolBoxEx(CKTToolBoxEx* owner, int group)
    {
        m_pOwnerToolBoxEx = owner;
        m_nGroup = group;
    }
    CKTToolBoxEx* GetOwnerToolBoxEx() const { return m_pOwnerToolBoxEx; }
    void SetOwnerToolBox(CKTToolBox* owner) { m_pOwnerToolBox = owner; }
    CKTToolBox* GetOwnerToolBox() const { return m_pOwnerToolBox; }
    // Scrolls whole rows (down for a positive count) as far as there are rows that way; the rows moved.
    int ScrollRows(int rows);
    // In a toolbox a vertical pan scrolls whole rows; the rest of the movement is kept.
    BOOL OnGesturePan(POINT previous, POINT current, SIZE& overscroll) override;
    int GetGroupIndex() const { return m_nGroup; }

    // ---- the page's own operations ----
    virtual int HitTest(CPoint point) const;
    virtual BOOL SetSelected(int index);

    BOOL Select(int index, BOOL redraw);
    int GetSelected() const { return m_nSelected; }
    void SetHot(int index);
    int GetHot() const { return m_nHot; }
    BOOL SelectFirst();
    BOOL SelectLast();
    BOOL SelectNext();
    BOOL SelectPrevious();
    BOOL IsToolFullyVisible(int index) const;
    int GetHeightForWidth(int width);
    void RecalcLayout();
    void SetPixelOffset(int pixels);
    int GetPixelOffset() const { return m_nPixelOffset; }
    int GetRowsScrolled() const { return m_nRowsScrolled; }
    int GetRowsBelow() const { return m_nRowsBelow; }
    int GetColumns() const { return m_nColumns; }
    // A tool matches when its label holds the (upper-case) filter; the first
    // match is selected when asked. TRUE when any tool matched.
    BOOL MatchFilter(const CString& filter, BOOL selectFirst);
    void SetOwnerFocused(BOOL on);
    int GetRowHeight() const;
    int GetCellWidth() const;
    int GetSelectableCount() const;
    BOOL HasOnlyDisabledTools() const;
    // The label shown as a tool's tip ("&&" is one "&").
    CString GetTooltipText(int id) const;
    // The toolbox-type tooltip with one tool per tool button (made again on the tooltip update message).
    void CreateTooltips();
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    BOOL PreTranslateMessage(MSG* msg) override;

    void DoPaint(CDC* dc) override;

    // ---- accessibility: the page is a list, its tools list items ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT accSelect(long flags, VARIANT child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // On size: back to the first row (unless scrolled by pixels), laid out again.
    void AdjustLayout();

protected:
    int Unit() const;
    // The tool a child id names (1-based); null for the page itself or a bad id.
    CKTToolBoxButton* ToolOf(const VARIANT& child) const;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // Rows through the owner toolbox (its arrows follow), else the page's own.
    void ScrollByRows(int rows);
    void OnContextMenu(CWnd* window, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnDestroy();
    LRESULT OnUpdateTooltips(WPARAM wParam, LPARAM);
    void OnSysColorChange();
    // A new DPI: a loaded strip is loaded again for it and the page laid out.
    LRESULT OnDpiChangedAfterParent(WPARAM, LPARAM);
    // The strip scaled to the page's DPI; the image size taken from it.
    void ScaleImagesToDpi();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    DECLARE_MESSAGE_MAP()

protected:
    std::vector<std::unique_ptr<CKTToolBoxButton>> m_tools;
    CSize m_sizeImage{16, 16};
    int m_nSelected = -1;
    int m_nHot = -1;
    CKTToolBoxEx* m_pOwnerToolBoxEx = nullptr;
    CKTToolBox* m_pOwnerToolBox = nullptr;
    int m_nPanRemainder = 0;
    CToolTipCtrl* m_pToolTip = nullptr;  // owned through the tooltip manager
    int m_nRowsScrolled = 0, m_nRowsBelow = 0;
    int m_nPixelOffset = 0;
    CKTToolBarImages m_images;
    UINT m_uiBitmapId = 0;
    int m_nMode = kList;
    int m_nGroup = -1;
    BOOL m_bShowDisabled = FALSE;
    CString m_strEmptyText;
    BOOL m_bPageShown = TRUE;
    int m_nColumns = 1;
};
