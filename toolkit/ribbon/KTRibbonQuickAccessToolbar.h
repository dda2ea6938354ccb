// The quick access toolbar: a buttons group of copies of ribbon commands
// (never the ribbon's own elements) followed by its customise button, which
// opens the customisation menu or, when commands got no room, the list of
// those left out. The first list of commands set becomes the default state
// that the customisation menu offers.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"

class CKTRibbonBar;

// The application's first command list, each with its visibility flag.
class CKTRibbonQATDefaultState {
public:
    void AddCommand(UINT id, BOOL visible = TRUE);
    void RemoveAll();
    void CopyFrom(const CKTRibbonQATDefaultState& other);
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    BOOL IsEmpty() const { return m_ids.empty(); }

    std::vector<UINT> m_ids;
    std::vector<int> m_visible;
};

// The toolbar's last element: the customisation menu, or the overflow list.
class CKTRibbonQuickAccessCustomizeButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonQuickAccessCustomizeButton)
public:
    CKTRibbonQuickAccessCustomizeButton();

    CString GetToolTipText() const override;
    CSize GetCompactSize(CDC* dc) override;
    CSize GetRegularSize(CDC* dc) override { return GetCompactSize(dc); }
    CSize GetImageSize(BOOL small) const override;
    BOOL HasMenu() const override { return TRUE; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    BOOL IsNotOnQAT() const override { return TRUE; }
    BOOL IsQATCustomizeButton() const override { return TRUE; }
    // The menu glyph: 29 while everything fits, else 31 (25 right-to-left).
    int GetGlyph() const;
    // The look's button face, the glyph (shadowed, or once in the alternate look) and the border.
    void OnDraw(CDC* dc) override;
    const std::vector<CKTBaseRibbonElement*>& GetHiddenElements() const { return m_hiddenElements; }
    // A press: with commands left out, a popup of their copies opens below
    // the button (the overflow); nothing while the backstage view shows;
    // while dropped down the button only lights up.
    void OnLButtonDown(CPoint point) override;
    LRESULT ShowPopupMenu() override;
    // Opens as a press; the key-tip level goes on in the popup.
    BOOL OnKeyTip(BOOL forMenu) override;
    // At the left edge from the middle down; none on a popup.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;

    // The toolbar's commands left out by the last layout (not owned).
    std::vector<CKTBaseRibbonElement*> m_hiddenElements;
    CString m_strMoreButtons;
};

class CKTRibbonQuickAccessToolbar : public CKTRibbonButtonsGroup {
    DECLARE_DYNCREATE(CKTRibbonQuickAccessToolbar)
public:
    CKTRibbonQuickAccessToolbar();

    // A new customise button with the tooltip, then the commands.
    void InitCommands(CKTRibbonBar* bar, const std::vector<UINT>& ids, LPCSTR toolTip);
    // Copies of the commands with the ids (0: a separator; unknown ids
    // skipped). Without a new button the old one stays; an empty toolbar
    // first gets its customise button.
    void SetCommands(CKTRibbonBar* bar, const std::vector<UINT>& ids,
                     CKTRibbonQuickAccessCustomizeButton* customizeButton);
    // The commands again with the old customise button (made first on a toolbar never given any).
    void ReplaceCommands(const std::vector<UINT>& ids);
    // A copy of the element at the index (negative or past the end: last before the button).
    void AddCommand(CKTBaseRibbonElement* element, int index = -1);
    void RemoveCommand(const CKTBaseRibbonElement* element);
    // Removes the copies of the category's elements; the number removed.
    int RemoveCategoryCommands(CKTRibbonCategory* category);
    // Removes the copies whose original is one of the elements; the number removed.
    int RemoveCopiesOf(const CKTRibbonElementArray& originals);
    BOOL HasCommand(UINT id) const;
    void GetElementCommandIDs(std::vector<UINT>& out) const;
    void GetCommandIDs(std::vector<UINT>& out) const;
    int GetUsedWidth() const;
    const CKTRibbonQATDefaultState& GetDefaultState() const { return m_DefaultState; }
    void SetDefaultState(const CKTRibbonQATDefaultState& state) { m_DefaultState.CopyFrom(state); }
    CKTRibbonQuickAccessCustomizeButton* GetCustomizeButton() const;
    static BOOL IsQuickAccessCustomizeButton(const CKTBaseRibbonElement* element);
    const CRect& GetCommandsRect() const { return m_rectCommands; }
    // The bar whose member the toolbar is, for lists applied before it was ever given commands.
    void SetOwnerBar(CKTRibbonBar* bar) { m_pOwnerBar = bar; }
    // The commands, without the customise button.
    int GetCommandCount() const;

    BOOL IsQuickAccessToolbar() const override { return TRUE; }
    CSize GetRegularSize(CDC* dc) override;
    void UpdateAfterLayout(CDC* dc) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // Children are the visible elements, numbered from 1.
    HRESULT get_accChildCount(long* count) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    // Between the children; from the toolbar back to the application button
    // and on to the first visible context or the tabs.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    // The ribbon bar's window object; S_FALSE without the bar's window.
    HRESULT get_accParent(IDispatch** parent) override;
    // The toolbar itself, or the visible element under the screen point, whose record is filled.
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // The toolbar's screen rectangle, or a visible element's.
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    // A visible element's record, with its rectangle on the screen.
    void FillAccessibleDataForChild(LONG id) override;

protected:
    // The elements with room, in order.
    std::vector<CKTBaseRibbonElement*> VisibleChildren() const;
    // "1".."9", "09".."01", "0a".."0z", then none.
    void UpdateKeyTips();
    void RebuildHiddenList();
    CKTRibbonBar* OwnerBar() const;
    void DeleteCommandAt(int index);

    CKTRibbonQATDefaultState m_DefaultState;
    CRect m_rectCommands;
    CKTRibbonBar* m_pOwnerBar = nullptr;
};
