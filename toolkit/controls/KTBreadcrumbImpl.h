// What a breadcrumb window does: the item tree its owner fills through the
// control messages (sub-items of dynamic items asked from the parent on
// demand), the layout of the selected path with an overflow button for
// the hidden ancestors, painting through the current look, the hot
// element polled on a 50 ms timer, keys, mouse buttons and the drop-down
// menus of sub-items. The window makes it with its first message and
// offers it every message; it is deleted after WM_NCDESTROY.
// Thread contract: the window's thread only. The guards below exist because
// the parent's notification handlers may call back into the control.
#pragma once

#include <afx.h>

#include <list>
#include <vector>

#include "platform/mfc/CString.h"
#include "toolkit/controls/KTBreadcrumbDefs.h"

class CDC;
class CWnd;

// One item of the tree (one list node each).
struct _BREADCRUMBITEM {
    CString text;
    CString tooltip;
    _BREADCRUMBITEM* parent = nullptr;  // null for the root
    int image = -1;
    LPARAM data = 0;
    BOOL deleted = FALSE;  // invisible to every message until purged
    BOOL dynamic = FALSE;  // sub-items are asked from the parent
    BOOL fetched = FALSE;  // ... and have been asked
};

class CKTBreadcrumbImpl {
public:
    // One visible entry of the path, left to right.
    struct LAYOUT_ITEM {
        _BREADCRUMBITEM* item = nullptr;
        CRect rectText;
        CRect rectArrow;
        CString tooltip;
    };

    static constexpr UINT kHoverTimer = 1;
    static constexpr UINT kHoverInterval = 50;  // ms
    static constexpr int kNoHot = -2, kOverflowHot = -1;
    static constexpr int kOverflowNormal = 32, kOverflowPressed = 1;

    // Null for a null window. Starts the hover timer and selects the root.
    static CKTBreadcrumbImpl* Create(CWnd* window);
    // Offers the message to the implementation (0 for none); after
    // WM_NCDESTROY the implementation is deleted.
    static LRESULT HandleMessage(CKTBreadcrumbImpl* impl, UINT message, WPARAM wParam, LPARAM lParam,
                                 BOOL* handled);

    virtual ~CKTBreadcrumbImpl();
    CKTBreadcrumbImpl(const CKTBreadcrumbImpl&) = delete;
    CKTBreadcrumbImpl& operator=(const CKTBreadcrumbImpl&) = delete;
    // Sets handled to FALSE for a message left to the window.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

    // What the tests and the window read.
    const std::vector<LAYOUT_ITEM>& GetLayout() const { return m_layout; }
    CRect GetOverflowRect() const { return m_rectOverflow; }
    CRect GetIconRect() const { return m_rectIcon; }
    int GetHotIndex() const { return m_nHotIndex; }
    int GetHotPart() const { return m_nHotPart; }
    BOOL IsMenuActive() const { return m_bMenuActive; }
    HBREADCRUMBITEM GetPressedItem() const { return m_pPressed; }

protected:
    explicit CKTBreadcrumbImpl(CWnd* window);

    // ---- items ----
    _BREADCRUMBITEM* GetRoot();
    _BREADCRUMBITEM* FindLive(HBREADCRUMBITEM handle);
    BOOL IsOnSelectedPath(const _BREADCRUMBITEM* item) const;
    BOOL SetItemFields(_BREADCRUMBITEM* item, const BREADCRUMBITEMINFO* info, BOOL masked);
    LRESULT GetItemFields(_BREADCRUMBITEM* item, BREADCRUMBITEMINFO* info);
    HBREADCRUMBITEM InsertItem(const BREADCRUMBITEMINFO* info);
    void DeleteItem(_BREADCRUMBITEM* item);
    int MarkSubItemsDeleted(_BREADCRUMBITEM* parent);
    void PurgeDeletedItems();
    BOOL ValidateSelection();
    void ResetContent();
    int GetSubItemCount(_BREADCRUMBITEM* item, BOOL request = TRUE);
    _BREADCRUMBITEM* GetSubItem(_BREADCRUMBITEM* item, int index);
    void ResetDynamicItem(_BREADCRUMBITEM* item);
    void SelectItem(_BREADCRUMBITEM* item);
    void NotifySelectionChanged();
    void Changed(BOOL layout);

    // ---- messages ----
    LRESULT OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
    LRESULT OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
    LRESULT OnSetTooltips(HWND tooltip);
    LRESULT OnHitTestMessage(BREADCRUMB_NMCLICK* click);
    LRESULT OnDrawMenuImage(const BREADCRUMB_DRAWIMAGE* draw, BOOL* handled);
    LRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
    LRESULT OnGetText(WPARAM size, LPSTR buffer, BOOL* handled);
    LRESULT SendNotify(NMHDR& header, UINT code);
    LRESULT SendSimpleNotify(UINT code);
    CString SelectedPath() const;

    // ---- layout ----
    void RecalcLayout();
    // What lies right of x gives way to the selected item.
    void ClipLayoutAt(int right);
    void CancelMenus();
    void RemoveTooltips();
    void AddTooltips();
    HFONT GetFont() const;
    int Scaled(int value) const;
    UINT GetEffectiveRightMargin() const;
    UINT HitTest(CPoint point, _BREADCRUMBITEM** item = nullptr, int* index = nullptr) const;
    void SetHot(int index, int part);
    void UpdateHot();
    BOOL FocusFirst();

    // ---- painting ----
    void Draw(CDC* dc);
    void DrawContent(CDC* target, const CRect& client);
    void DrawEntry(CDC* dc, const LAYOUT_ITEM& entry, int index, BOOL pressedElsewhere, BOOL enabled);
    COLORREF StateTextColor(UINT state) const;
    void DrawBorder(CDC* dc, CRect rect);
    void OnNcPaint();
    void Repaint();

    // ---- input ----
    LRESULT OnKeyDown(WPARAM key, LPARAM flags, BOOL* handled);
    void MoveFocus(BOOL right);
    void BeginEdit();
    BREADCRUMB_NMCLICK MakeClick(LPARAM lParam);
    LRESULT OnButtonDown(UINT message, LPARAM lParam, BOOL* handled);
    LRESULT OnButtonUp(UINT message, LPARAM lParam, BOOL* handled);
    void OnTimer();
    void OpenHotMenu();
    void ShowItemMenu(_BREADCRUMBITEM* item);
    void ShowOverflowMenu();
    void AppendSubItems(CMenu& menu, _BREADCRUMBITEM* item);
    void TrackMenu(CMenu& menu, CPoint point, BOOL overflow);
    void OnMenuCommand(UINT command);

    CWnd* m_pWnd;
    HIMAGELIST m_hImageList = nullptr;
    HFONT m_hFont = nullptr;
    HWND m_hTooltip = nullptr;
    UINT m_nRightMargin = 48;
    COLORREF m_clrDefaultText = 0;
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrBack = COLORREF(-1);
    COLORREF m_clrHighlight = COLORREF(-1);
    COLORREF m_clrHighlightText = COLORREF(-1);
    std::list<_BREADCRUMBITEM> m_items;  // the root first; node addresses are the handles
    _BREADCRUMBITEM* m_pSelected = nullptr;
    CRect m_rectIcon;
    std::vector<LAYOUT_ITEM> m_layout;
    CRect m_rectOverflow;
    BOOL m_bShowRoot = FALSE;
    int m_nOverflowState = kOverflowNormal;
    BOOL m_bLayoutDirty = TRUE;
    BOOL m_bInLayout = FALSE;
    BOOL m_bInSubItemRequest = FALSE;
    BOOL m_bMenuActive = FALSE;
    BOOL m_bMenuAtButtonDown = FALSE;
    BOOL m_bReopenMenu = FALSE;
    BOOL m_bInSelectionNotify = FALSE;
    std::vector<_BREADCRUMBITEM*> m_menuItems;  // the item of each open menu entry; command = index + 1
    int m_nHotIndex = kNoHot;
    int m_nHotPart = BCCHT_CLIENT;
    _BREADCRUMBITEM* m_pPressed = nullptr;
    CPoint m_ptLastCursor;
    HWND m_hHotWnd = nullptr;
    CRect m_rectHot;
    int m_nProgress = 0;
};
