// The windows navigator: the dialog of the popup a toolkit frame opens on
// Ctrl+Tab. It lists the docking panes and the document windows of every
// toolkit frame in two areas, moves a highlight with the keys and the
// mouse, and activates the highlighted item when the modifier keys that
// opened it are released (timer 1, every 10 ms) or the item is clicked.
// The frame's implementation is the popup's dialog data; the navigator
// tells it when it goes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxwin/CStatic.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTWindowsNavigatorObject.h"
#include "toolkit/toolbars/KTPopupDlg.h"

class CKTWindowsNavigator : public CKTPopupDlg {
    DECLARE_DYNCREATE(CKTWindowsNavigator)
public:
    static constexpr UINT kTemplateId = 17307;
    static constexpr UINT kToolWindowsCaptionId = 17231;
    static constexpr UINT kFilesCaptionId = 17232;
    static constexpr UINT kPanesAreaId = 16923;
    static constexpr UINT kFilesAreaId = 16631;
    static constexpr UINT kPathLineId = 17281;
    static constexpr UINT_PTR kReleaseTimer = 1;
    static constexpr UINT kReleasePeriod = 10;
    static constexpr int kMaxFileColumns = 4;

    CKTWindowsNavigator();
    ~CKTWindowsNavigator() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void PaintBackground(CDC* dc, const CRect& rect) override;
    CSize GetExtraSize() const override { return m_sizeExtra; }
    BOOL IsEmpty() const override { return m_panes.empty() && m_files.empty(); }

    // Lays the items out in the areas; TRUE when the files did not all fit.
    BOOL RecalcLayout(int& columnsUsed);
    // The item whose rectangle holds the client point (panes first) and
    // its index in its list; null and -1 for none.
    CKTWindowsNavigatorObject* HitTest(CPoint point, int& index) const;
    void SelectItem(CKTWindowsNavigatorObject* item);
    // Shows the pane or the document window (none: nothing) and closes the navigator.
    void ActivateItem(CKTWindowsNavigatorObject* item);
    // Ctrl 8, Alt 16, Shift 4 (unless left out), from the keys held now.
    static BYTE ModifierState(BOOL withoutShift);

    // ---- what the navigator shows ----
    std::vector<CKTWindowsNavigatorObject*> Panes() const { return Raw(m_panes); }
    std::vector<CKTWindowsNavigatorObject*> Files() const { return Raw(m_files); }
    CKTWindowsNavigatorObject* GetSelection() const { return m_pSelected; }
    int GetFileColumns() const { return m_nFileColumns; }
    int GetFirstPane() const { return m_nFirstPane; }
    int GetFirstFile() const { return m_nFirstFile; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT key);
    void OnTimer(UINT_PTR id);

private:
    using Items = std::vector<std::unique_ptr<CKTWindowsNavigatorObject>>;
    static std::vector<CKTWindowsNavigatorObject*> Raw(const Items& items);
    CKTWindowsNavigatorObject* NewItem(Items& items, BOOL pane, HWND window);
    void CollectPanes(CKTFrameImpl& impl);
    // The documents of every toolkit frame; the owner's active window.
    HWND CollectFiles(CKTFrameImpl& impl);
    void ChooseFirstSelection(HWND activeWindow);
    void ApplyCaptions();
    void LayoutColumns();
    // The dialog grows by one files column (and a third of it in height).
    void GrowByColumn(int width);
    // Columns the last layout left empty are taken off again (heights stay).
    void DropColumns(int width, int count);
    void ReadNavigatorKeys(CKTFrameImpl& impl);
    int RowHeight() const;
    // One area's items from its first index down the area's columns; FALSE
    // when an item found no room.
    // `files`: the files area, whose last item never opens a column or an arrow.
    BOOL LayoutArea(Items& items, int first, const CRect& area, int columns, int& columnsUsed, BOOL files) const;
    CRect AreaRect(const CStatic& area) const;
    Items& ListOf(const CKTWindowsNavigatorObject* item);
    int IndexOf(const CKTWindowsNavigatorObject* item) const;
    // The item a key moves to from the selection (null: none).
    CKTWindowsNavigatorObject* MoveFrom(UINT key, BOOL backwards);
    CKTWindowsNavigatorObject* MoveHorizontally(BOOL right);
    // Scrolls the item's area by rows towards the arrow; TRUE when laid out again.
    BOOL Scroll(const CKTWindowsNavigatorObject* arrow, int rows);
    // A selection that scrolled away comes back into view (at most one pass).
    BOOL BringIntoView();
    void Relayout();
    void Repaint(const CRect& old, BOOL all);
    void Close();

    CKTStatic m_wndPath;
    CStatic m_wndFilesArea;
    CStatic m_wndPanesArea;
    Items m_panes;
    Items m_files;
    int m_nFileColumns = 1;
    int m_nFirstPane = 0;
    int m_nFirstFile = 0;
    CKTWindowsNavigatorObject* m_pSelected = nullptr;
    BOOL m_bHasPaths = FALSE;
    CSize m_sizeExtra{0, 0};
    BOOL m_bSelectionWasPane = FALSE;
    BYTE m_nOpeningModifiers = 0;
    UINT m_nNextKey = VK_TAB;
    BYTE m_nNextModifiers = 8;
    UINT m_nPreviousKey = VK_TAB;
    BYTE m_nPreviousModifiers = 12;
    CKTWindowsNavigatorOptions m_options;
    CKTFrameImpl* m_pImpl = nullptr;
    CSize m_sizeIcon{16, 16};
};
