// One cell of a grid row: a VARIANT value whose type is the item's type,
// its editing options, its look, and the text the grid shows, sorts,
// searches and copies. The row owns its items; the grid makes them through
// runtime classes, so every item class is dynamically creatable. The
// editing and drawing operations grow on this class with the grid's
// editing and painting.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <type_traits>

#include "platform/afxgdi/Geometry.h"
#include "platform/com/Variant.h"
#include "platform/mfc/List.h"
#include "toolkit/grid/KTGridAccessibleElement.h"
#include "toolkit/grid/KTGridDefs.h"

class CKTGridCtrl;
class CKTGridRow;
class CKTGridMergedCells;
class CKTGridItemAdornment;
class CEdit;
class CArchive;
struct CKTGridItemArchiveImage;

// What few cells have: an edit mask, the list of options, the spin range,
// the size of the drop-down list.
struct CKTGridItemEditOptions {
    CString m_strEditMask;
    CString m_strEditTemplate;
    CString m_strValidChars;
    CStringList m_lstOptions;
    CList<DWORD_PTR, DWORD_PTR> m_lstOptionData;
    int m_nMinValue = 0;
    int m_nMaxValue = 0;
    int m_nDropDownWidth = kDefaultDropDownWidth;
    int m_nDropDownHeight = kDefaultDropDownHeight;

    static constexpr int kDefaultDropDownWidth = 50;
    static constexpr int kDefaultDropDownHeight = 400;
};

// What few cells hold at a time: the editor windows of the cell being
// edited, the button of the current cell, a merged block, an adornment, and
// the indicators, overlay, selected image, print overflow edges and filter
// match that only some cells show. A grid holds one item per cell, so these
// live in a block the item makes when one of them first takes a value other
// than its default.
struct CKTGridItemExtras {
    CKTGridItemExtras();
    ~CKTGridItemExtras();
    CKTGridItemExtras(const CKTGridItemExtras&) = delete;
    CKTGridItemExtras& operator=(const CKTGridItemExtras&) = delete;

    CWnd* m_pWndInPlace = nullptr;  // owned in-place editors (made by editing)
    CWnd* m_pWndCombo = nullptr;
    CWnd* m_pWndSpin = nullptr;
    CKTGridMergedCells* m_pMerged = nullptr;  // one reference held
    std::unique_ptr<CKTGridItemAdornment> m_pAdornment;
    CRect m_rectButton;
    int m_nOverlay = 0;
    int m_iSelectedImage = -1;
    int m_nDataBar = -1;
    int m_nColorScale = -1;
    int m_nStateIcon = -1;
    int m_nCustomRight = 0;
    int m_nCustomLeft = 0;
    DWORD m_dwFilterMatch = 0;
};

class CKTGridItem : public CKTGridAccessibleElement {
    DECLARE_SERIAL(CKTGridItem)
    friend class CKTGridRow;
    friend class CKTGridCtrl;

public:
    // Flag bits.
    static constexpr DWORD kFlagList = 0x1;         // drop-down list of options
    static constexpr DWORD kFlagBrowse = 0x2;       // browse button
    static constexpr DWORD kFlagSpin = 0x4;         // spin control
    static constexpr DWORD kFlagTop = 0x10;
    static constexpr DWORD kFlagVCenter = 0x20;     // set on every item by default
    static constexpr DWORD kFlagBottom = 0x40;
    static constexpr DWORD kFlagMultiLine = 0x200;
    static constexpr DWORD kFlagWordWrap = 0x400;
    static constexpr DWORD kFlagAlignLeft = 0x1000;
    static constexpr DWORD kFlagAlignCenter = 0x2000;
    static constexpr DWORD kFlagAlignRight = 0x4000;
    // In a column's data alignment: the cells' images stand at the right.
    static constexpr int kColumnImageRight = 0x1000;

    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

    CKTGridItem();
    // Each text may be null (empty), a string resource id below 0x10000 or
    // a text. A value that cannot be copied raises the COM error.
    explicit CKTGridItem(const VARIANT& value, DWORD_PTR data = 0, LPCSTR editMask = nullptr,
                         LPCSTR editTemplate = nullptr, LPCSTR validChars = nullptr);
    ~CKTGridItem() override;

    // ---- value and text ----
    const VARIANT& GetValue() const { return m_varValue; }
    // Stores the value, converted to the item's type when the item has one
    // and the types differ (nothing changes when the conversion fails).
    virtual void SetValue(const VARIANT& value, BOOL redraw = TRUE);
    // The display text, recomputed only while it is marked dirty.
    virtual CString GetLabel();
    virtual void CopyFrom(const CKTGridItem& source);

    // ---- archive form ----
    // Storing writes the item's layout and leaves the item as it was;
    // loading reads it back (LoadFromArchive).
    void Serialize(CArchive& archive) override;
    virtual void StoreToArchive(CArchive& archive) const;
    // Reads the layout; only after every field was read is anything
    // assigned, and in test mode nothing is (the archive advances alike).
    virtual BOOL LoadFromArchive(CArchive& archive, BOOL testMode);
    // Resets every field to its default.
    virtual void Init();
    // Flags from the value's type: 0x20, and 0x1 for a boolean.
    virtual void InitFlags();
    void SetDefaultFlags() { InitFlags(); }
    // 0 left, 1 right, 2 centre: the item's alignment bits, else the column's.
    virtual int GetAlignment() const;
    // The display text of the value (of the block's main item when merged).
    virtual CString FormatItem();
    virtual CString FormatItemForHtml();
    // Tells the owner row and marks the label dirty.
    virtual void OnItemChanged();
    void OnValueChanged() { OnItemChanged(); }
    virtual CString GetValueTooltip();
    // The value from typed text by the value's type; FALSE (the value
    // kept) when the text is not wholly a number of the type, within its
    // range, or the type takes no text.
    virtual BOOL ParseText(LPCSTR text);
    virtual BOOL TextToVar(const CString& text) { return ParseText(text); }
    // Copies a value converted to the item's own type; FALSE when that fails.
    virtual BOOL AssignValue(const VARIANT& value);
    // Empties the item; returns 1.
    virtual BOOL ResetItem(BOOL redraw = FALSE);
    virtual BOOL CanUpdateValue() const;
    virtual BOOL HasButton() const { return (m_dwFlags & (kFlagList | kFlagBrowse)) != 0; }
    // Whether the text starts with the typed character (a UTF-16 unit as
    // WM_CHAR brings it), case folded by the platform's character rules.
    virtual BOOL MatchesFirstChar(UINT ch, LPCSTR text) const;
    // Whether the whole text may be shown beyond the cell: no button, not
    // merged, one line.
    virtual BOOL CanShowFullText() const;
    // Whether a custom left or right edge is set.
    virtual BOOL HasCustomEditBounds() const { return GetOverflowLeft() != 0 || GetOverflowRight() != 0; }
    // Edges (window x, greater than 0) that replace the editor's left and
    // right edges where the grid allows custom edit bounds; 0: the cell's.
    void SetCustomEditBounds(int left, int right)
    {
        SetExtra(&CKTGridItemExtras::m_nCustomLeft, left);
        SetExtra(&CKTGridItemExtras::m_nCustomRight, right);
    }

    // ---- merged cells ----
    virtual void SetMergedCells(CKTGridMergedCells* merged);
    virtual CKTGridMergedCells* GetMergedCells() const { return MergedBlock(); }
    virtual CRect GetMergedRect() const;
    virtual BOOL GetMergedRange(CKTGridRange& range) const;
    virtual CKTGridItem* GetMergedMainItem() const;

    // ---- in-place controls ----
    // Give the editor / the button the grid window's font.
    virtual void SetEditorFont();
    virtual void SetButtonFont();
    // Shows the editor (focused) and the spin control without activating.
    virtual void ShowInPlaceControls();

    // ---- in-place editing ----
    // Starts editing: TRUE when an editor was made. Refused without allow
    // edit, for read-only text under the grid's reason 0x20000 without a
    // list, and when no window could be made.
    virtual BOOL OnEdit(DWORD reason);
    // Makes the editor over the rectangle; setText asks the caller to put
    // the formatted value in.
    virtual CWnd* CreateInPlaceEdit(CRect rect, BOOL& setText);
    virtual CEdit* CreateEditCtrl();
    virtual CWnd* CreateSpinControl(CRect rect);
    virtual CWnd* CreateCombo(CWnd* parent, CRect rect);
    virtual int AddComboOption(int index, LPCSTR text, DWORD_PTR data);
    // The editor's and the spin control's rectangles.
    virtual void GetEditRects(CRect& edit, CRect& spin);
    virtual int GetButtonWidth() const;
    // Ends editing: the editors destroyed, the grid told; always TRUE.
    virtual BOOL OnEndEdit();
    virtual void DestroyInPlaceEditors();
    virtual void NotifyBeginEdit();
    virtual void NotifyEndEdit();
    // The button's action with change detection; (-1, -1) from the keyboard.
    virtual void DoClickButton(CPoint point);
    // Opens the drop-down list.
    virtual void OnClickButton(CPoint point);
    // The next option, or the drop-down; FALSE without an editor.
    virtual BOOL OnDblClk(CPoint point);
    // The list's chosen text into the editor, committed.
    virtual void OnSelectCombo();
    virtual BOOL IsListOnly() const;
    virtual BOOL IsDroppedDown() const;
    // The key that started editing (or typed while the list rules): FALSE ends the edit.
    virtual BOOL PushChar(UINT ch);
    BOOL OnEditStartChar(UINT ch) { return PushChar(ch); }
    // A key while the item's popup is open: TRUE when the item took it.
    virtual BOOL OnPopupKeyDown(UINT /*key*/) { return FALSE; }
    // Takes the editor's text as the value: FALSE when it was refused.
    virtual BOOL OnUpdateValue();
    // The item handles its editing without an editor window (a check box).
    virtual BOOL HandlesEditItself() const { return FALSE; }
    // Invalidates the cell (no-op without a window).
    virtual void Redraw();
    // The colours of the item's editor window: a brush, or null for the
    // default colours.
    virtual HBRUSH OnCtlColor(CDC* dc);
    // The focus left the editor for `newFocus`: FALSE keeps the edit open.
    virtual BOOL OnKillFocus(CWnd* /*newFocus*/) { return TRUE; }
    // The editor's list closed: the cell is redrawn and the editor focused
    // with its whole text selected.
    virtual void OnCloseCombo();
    // The editor shows a popup of its own (a drop-down, a spin being tracked).
    virtual BOOL IsEditorPopupOpen() const { return FALSE; }
    CWnd* GetInPlaceWnd() const { return m_pExtras != nullptr ? m_pExtras->m_pWndInPlace : nullptr; }
    CWnd* GetInPlaceCombo() const { return m_pExtras != nullptr ? m_pExtras->m_pWndCombo : nullptr; }
    CWnd* GetInPlaceSpin() const { return m_pExtras != nullptr ? m_pExtras->m_pWndSpin : nullptr; }
    void SetReadOnlyText(BOOL on) { m_bReadOnlyText = on; }
    BOOL IsReadOnlyText() const { return m_bReadOnlyText; }
    void SetSpinRange(int minimum, int maximum)
    {
        EditOptions().m_nMinValue = minimum;
        EditOptions().m_nMaxValue = maximum;
        m_dwFlags |= kFlagSpin;
    }

    // ---- layout ----
    const CRect& GetRect() const { return m_Rect; }
    // Where the filter text matched: its length in the high word, its offset
    // in the low word; 0 for none.
    DWORD GetFilterMatch() const { return ReadExtras().m_dwFilterMatch; }
    void SetFilterMatch(DWORD mark) { SetExtra(&CKTGridItemExtras::m_dwFilterMatch, mark); }
    const CRect& GetButtonRect() const { return ReadExtras().m_rectButton; }
    void SetRect(const CRect& rect) { m_Rect = rect; }
    // Stores the selected flag; the current item's button is placed.
    virtual void Select(BOOL select);
    // The item under a point (its merged block's rectangle for a merged
    // item, one pixel taller): area 2; none elsewhere.
    CKTGridItem* HitTest(CPoint point, int* area = nullptr);
    // The grid's items were laid out anew (nothing in the base items).
    virtual void OnLayoutChanged() {}
    // TRUE when the item set the cursor (I-beam over editable text or
    // numbers, hand over a link).
    virtual BOOL OnSetCursor() const;
    virtual void OnMouseHover(CPoint /*point*/) {}
    // The grid moved to another DPI; items with sizes of their own follow.
    virtual void OnDpiChanged(int /*oldDpi*/, int /*newDpi*/) {}
    virtual void OnMouseLeaveItem() {}
    // A click inside the cell goes to the editors; FALSE without one.
    virtual BOOL OnClickValue(UINT message, CPoint point);
    virtual void OnRClickValue(CPoint /*point*/, BOOL /*itemChanged*/) {}
    // The text is drawn underlined like a link.
    virtual BOOL IsHyperlink() const { return m_bLinkFont; }
    virtual void AdjustButtonRect();
    void EmptyButtonRect() { SetExtra(&CKTGridItemExtras::m_rectButton, CRect()); }
    // Told the old rectangle after the layout moved the item.
    virtual void OnPosSizeChanged(const CRect& /*oldRect*/) {}
    // After layout: the item joins its merged block's rectangle.
    virtual void UpdateMergedRange();

    // ---- drawing ----
    // The whole cell: background, colour scale, data bar, icons, text.
    virtual void OnDrawValue(CDC* dc, CRect rect);
    // State icon and image; the rectangle shrinks past them.
    virtual void OnDrawIcon(CDC* dc, CRect& rect);
    virtual void OnDrawStateIcon(CDC* dc, CRect& rect);
    virtual void AdjustRectForBorders(CRect& rect) const;
    // The text colour for the cell, or -1.
    virtual COLORREF OnFillBackground(CDC* dc, CRect rect);
    virtual void OnDrawButton(CDC* dc, CRect rect);
    virtual void OnDrawBorders(CDC* dc, CRect rect);
    // Printing: the content and the four edges within the page's clip.
    virtual void PrintValue(CDC* dc, CRect rect);
    // Printing a cell with a data state icon: the icon's room (with its
    // margin) taken from the right of the text rectangle when it fits; the
    // icon's size in printer units, or 0 x 0. DrawStateIcon draws it there.
    virtual CSize ReserveStateIcon(CDC* dc, CRect& text);
    virtual void DrawStateIcon(CDC* dc, const CRect& place);
    virtual void PrintBorders(CDC* dc, CRect rect);
    // Whether the text may spill into empty neighbours while printing.
    virtual BOOL CanOverflow() const;
    BOOL IsOverflowed() const { return GetOverflowRight() != 0 || GetOverflowLeft() != 0; }
    int GetOverflowRight() const { return ReadExtras().m_nCustomRight; }
    int GetOverflowLeft() const { return ReadExtras().m_nCustomLeft; }
    virtual void OnDrawColorScale(CDC* dc, CRect rect);
    virtual void OnDrawDataBar(CDC* dc, CRect rect);
    virtual bool GetColorScaleColor(COLORREF& color, BOOL selected) const;
    // The rectangle of left-aligned single-line text; false otherwise.
    virtual bool GetValueTextRect(CDC* dc, CRect& rect, BOOL forToolTip);
    virtual CRect GetValueRect();
    // Widths of the borders the cell draws: 0 or 1 on each side.
    virtual CRect GetBorderRect() const;
    virtual void GetBorders(BOOL& top, BOOL& bottom, BOOL& left, BOOL& right) const;
    // The indicators the cell shows: data bar and colour scale 0..100, the
    // state icon 0..100; -1 none.
    void SetDataBar(int value) { SetExtra(&CKTGridItemExtras::m_nDataBar, value); }
    void SetColorScale(int value) { SetExtra(&CKTGridItemExtras::m_nColorScale, value); }
    void SetStateIcon(int value) { SetExtra(&CKTGridItemExtras::m_nStateIcon, value); }
    int GetDataBar() const { return ReadExtras().m_nDataBar; }
    int GetColorScale() const { return ReadExtras().m_nColorScale; }
    int GetStateIcon() const { return ReadExtras().m_nStateIcon; }
    int GetTextEnd() const { return m_nTextEnd; }
    BOOL IsValueTruncated() const { return m_bValueIsTruncated; }
    // The content drawn right of the text; the item takes it over (null: none).
    void SetAdornment(CKTGridItemAdornment* adornment);
    CKTGridItemAdornment* GetAdornment() const { return m_pExtras != nullptr ? m_pExtras->m_pAdornment.get() : nullptr; }
    // Keeps room for the adornment at the right of the text rectangle when it
    // fits there with the gap; its size, or (0, 0) while editing, without an
    // adornment, for an invisible one when only visible ones count, or when
    // it does not fit.
    // FALSE keeps the selected look off this cell.
    virtual BOOL CanBeDrawnSelected() const { return TRUE; }
    virtual CSize MeasureAdornment(CDC* dc, int gap, CRect& text, const CString& label, BOOL visibleOnly);
    // Draws the adornment of the size measured: at the rectangle's right for
    // right-aligned and multi-line items, else after the text (at x when it
    // is given).
    virtual void DrawAdornment(CDC* dc, int gap, const CRect& rect, CSize size, int alignment, int x);
    static BOOL IsCurrentFontItalic(CDC* dc);

    // ---- owner and identity ----
    CKTGridRow* GetParentRow() const { return m_pParentRow; }
    CKTGridCtrl* GetOwnerList() const;
    int GetColumnId() const { return m_nIdColumn; }
    void SetOwnerRow(CKTGridRow* row) { m_pParentRow = row; }
    void SetColumnId(int column) { m_nIdColumn = column; }
    CKTGridItemID GetGridItemID() const;

    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR data) { m_dwData = data; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void Enable(BOOL on) { m_bEnabled = on; }
    BOOL IsReadOnly() const { return !m_bAllowEdit; }
    void AllowEdit(BOOL on) { m_bAllowEdit = on; }
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL on) { m_bSelected = on; }
    BOOL IsInPlaceEditing() const { return m_bInPlaceEdit; }
    BOOL IsLabelDirty() const { return m_bLabelDirty; }
    void MarkLabelDirty() { m_bLabelDirty = TRUE; }
    int GetImage() const { return m_iImage; }
    void SetImage(int image) { m_iImage = image; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetBackgroundColor(COLORREF color) { m_clrBackground = color; }
    void SetTextColor(COLORREF color) { m_clrText = color; }
    const CString& GetEditMask() const { return ReadEditOptions().m_strEditMask; }
    const CString& GetEditTemplate() const { return ReadEditOptions().m_strEditTemplate; }
    void SetEditTemplate(LPCSTR text) { EditOptions().m_strEditTemplate = text; }
    void GetSpinRange(int& minimum, int& maximum) const
    {
        minimum = ReadEditOptions().m_nMinValue;
        maximum = ReadEditOptions().m_nMaxValue;
    }
    const CString& GetValidChars() const { return ReadEditOptions().m_strValidChars; }
    void AddOption(LPCSTR option, DWORD_PTR data = 0);
    INT_PTR GetOptionCount() const { return ReadEditOptions().m_lstOptions.GetCount(); }
    void SetTruncated(BOOL on) { m_bValueIsTruncated = on; }

protected:
    // The grid's TRUE and FALSE texts ("True" and "False" without a grid);
    // null when the grid has none.
    const CString* BoolText(BOOL value) const;
    // Stores a new value of its own type (the label becomes dirty).
    void StoreValue(VARIANT& value);
    // The item's layout fields, and the item's members from a read layout.
    void FillArchiveImage(CKTGridItemArchiveImage& image) const;
    void AssignArchiveImage(const CKTGridItemArchiveImage& image);

    // The editing options, made when one is set: most cells have none.
    CKTGridItemEditOptions& EditOptions();
    const CKTGridItemEditOptions& ReadEditOptions() const;
    // The rarely used fields: written through Extras() (which makes the
    // block) or SetExtra (which makes it only for a value other than the
    // default), read through ReadExtras() (the defaults without a block).
    CKTGridItemExtras& Extras();
    const CKTGridItemExtras& ReadExtras() const { return m_pExtras != nullptr ? *m_pExtras : NoExtras(); }
    static const CKTGridItemExtras& NoExtras();
    template <class T>
    void SetExtra(T CKTGridItemExtras::*field, const std::type_identity_t<T>& value)
    {
        if (m_pExtras == nullptr && value == NoExtras().*field) return;
        Extras().*field = value;
    }
    CKTGridMergedCells* MergedBlock() const { return m_pExtras != nullptr ? m_pExtras->m_pMerged : nullptr; }

    // The fields a plain text cell has, ordered so that none pads another:
    // a grid holds one item per cell, and the item is most of a cell's cost.
    VARIANT m_varValue;
    CString m_strLabel;
    CKTGridRow* m_pParentRow = nullptr;
    DWORD_PTR m_dwData = 0;
    std::unique_ptr<CKTGridItemEditOptions> m_pEditOptions;
    std::unique_ptr<CKTGridItemExtras> m_pExtras;
    CRect m_Rect;
    DWORD m_dwFlags = 0;
    int m_nIdColumn = -1;
    COLORREF m_clrBackground = kNoColor;
    COLORREF m_clrText = kNoColor;
    int m_iImage = -1;
    int m_nLabelOffset = 0;
    int m_nTextEnd = 0;
    bool m_bLabelDirty = true;
    bool m_bInPlaceEdit = false;
    bool m_bButtonIsDown = false;
    bool m_bSelected = false;
    bool m_bLinkFont = false;
    bool m_bEnabled = true;
    bool m_bAllowEdit = true;
    bool m_bReadOnlyText = false;
    bool m_bValueIsTruncated = false;

public:
    // ---- accessibility: one child, the value part ----
    virtual BOOL FillAccessibilityData(CKTGridCtrl* grid, CKTAccessibilityData& data);
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // The value part's role and its extra state bits.
    virtual LONG GetValuePartRole() const;
    virtual int GetValuePartState() const { return 0; }

    // The value as text for comparing with the editor's text.
    CString FormatValue() { return FormatItem(); }
    // The block's anchor (main) item, or the item itself.
    CKTGridItem* GetMergedAnchorItem() { CKTGridItem* main = GetMergedMainItem(); return main != nullptr ? main : this; }
    // The option after the one equal to `text` (wrapping); -1 when none equals it.
    POSITION FindOption(const CString& text) const;
    CString GetEditorText() const;
    void SetEditorText(LPCSTR text);
};

// The formats shared by all items.
struct KTGridItemFormats {
    static const char* const kShort;     // "%d"
    static const char* const kLong;      // "%ld"
    static const char* const kUnsigned;  // "%u"
    static const char* const kFloat;     // "%.2f"
    static const char* const kDouble;    // "%.2lf"
};
