// CTreeCtrlEx: a tree view that paints its item texts itself: per-item text
// colour and font, a per-item display text with inline colour codes
// ("^NN" picks slot NN of the colour table, "^#NNNNNNNN" a COLORREF given in
// decimal), multi-selection of siblings with Ctrl and Shift, expand-all and
// collapse-all, and dragging an item's top-level ancestor to another tree
// through OLE (see CTreeDropTarget).
//
// The style map, the display-text map and the selection list drop an item's
// entries when the tree deletes it (TVN_DELETEITEM), so they never hold more
// than the live items.
// Thread contract: user-interface thread only; the drag loop runs inside the
// TVN_BEGINDRAG handler.
#pragma once

#include <array>
#include <list>
#include <unordered_map>

#include "controls/TreeDropTarget.h"
#include "platform/afxwin/CTreeCtrl.h"
#include "platform/mfc/CString.h"

class CTreeCtrlEx : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlEx)

public:
    // An item's own colour and font; a colour of -1 or an empty face name means none.
    struct Color_Font {
        COLORREF color = static_cast<COLORREF>(-1);
        LOGFONT font{};
    };
    static constexpr int kColorSlots = 39;  // numbered 1 to 39
    static constexpr int kPresetSlots = 8;
    static constexpr LONG kBoldWeight = 700;

    CTreeCtrlEx();
    ~CTreeCtrlEx() override;

    void StoreItemColor(HTREEITEM item, COLORREF colour);
    // The item's display text, made empty when it has none; the owner writes the marked-up text into it.
    CString& EnsureItemEntry(HTREEITEM item);
    void ClearAll();
    void ExpandAll();
    void CollapseAll();
    void ClearSelection();
    BOOL SelectRange(HTREEITEM anchor, HTREEITEM item);

    // Colour slot 1 to 39; slots without a value draw in the tree's text colour.
    COLORREF GetSlotColor(int slot) const;
    void SetSlotColor(int slot, COLORREF colour);
    CTreeDropTarget& GetDropTarget() { return m_dropTarget; }
    const std::list<HTREEITEM>& GetSelectionList() const { return m_selection; }
    size_t GetStyleEntryCount() const { return m_styles.size(); }
    size_t GetDisplayTextCount() const { return m_displayTexts.size(); }
    HTREEITEM GetRangeAnchor() const { return m_anchor; }
    // Paints the texts of the visible items (and one more) over the default picture in `dc`.
    void PaintItemTexts(CDC& dc);

    // The window of the tree in which the drag in progress began; null when no drag runs.
    static HWND GetDragSourceWindow();
    // The private clipboard format that marks drags of these trees.
    static CLIPFORMAT DragFormat();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnBeginDrag(NMHDR* notify, LRESULT* result);
    void OnKeyDownNotify(NMHDR* notify, LRESULT* result);
    BOOL OnDeleteItemNotify(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM ItemAt(CPoint point) const;
    void AddToSelection(HTREEITEM item);
    BOOL RemoveFromSelection(HTREEITEM item);
    void ForgetItem(HTREEITEM item);
    void ExpandTopLevel(UINT code);
    void PaintItemText(CDC& dc, HTREEITEM item);
    void DrawMarkedUpText(CDC& dc, const CString& text, CPoint at, COLORREF textColour);
    COLORREF CodeColor(const char* code, size_t length) const;
    COLORREF TreeTextColor() const;
    COLORREF TreeBackColor() const;
    LOGFONT TreeFont() const;

    CRect m_clientRect;                                            // refreshed on every WM_SIZE
    std::list<HTREEITEM> m_selection;                              // items selected by the mouse, in order
    std::array<COLORREF, kColorSlots + 1> m_colors{};              // index 0 unused
    std::array<bool, kColorSlots + 1> m_colorSet{};
    HTREEITEM m_anchor = nullptr;                                  // where Shift extends a range from
    std::unordered_map<HTREEITEM, Color_Font> m_styles;
    std::unordered_map<HTREEITEM, CString> m_displayTexts;
    CTreeDropTarget m_dropTarget;
};
