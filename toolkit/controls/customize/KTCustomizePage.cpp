/*
 * Fills a command list from the chosen category and shows the description of the chosen command. A
 * new category runs HandleCategoryChange, which empties the list, refills it through FillCommands
 * and selects the first entry, leading on to HandleCommandChange and ShowCommandDescription. Item
 * data ties the parts together: a category entry carries its list of buttons and a command entry
 * its button. m_pSelButton follows the button last described.
 */
#include "toolkit/controls/customize/KTCustomizePage.h"

#include <cstring>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/customize/KTPageAnchors.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTCustomizePage, CKTPropertyPage)

namespace {

// Case-sensitive, character by character in code order ("Z" before "a");
// multibyte characters compare as wholes.
int CompareTexts(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()); }

}  // namespace

CKTCustomizePage::CKTCustomizePage() : CKTPropertyPage(kTemplateId) {}

void CKTCustomizePage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kCategories), m_wndCategoryList);
    DDX_Control(dx, int(kCommands), m_wndToolsList);
    DDX_Text(dx, int(kDescription), m_strButtonDescription);
}

void CKTCustomizePage::AnchorControls()
{
    using L = CKTStaticLayout;
    KTAnchorPageControls(*this, {{kCategories, L::kNone, L::kBoth, 100, 100, 50, 100},
                                 {kCommands, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
                                 {kDescription, L::kVertical, L::kHorizontal, 100, 100, 100, 100},
                                 {kCommandsLabel, L::kHorizontal, L::kNone, 50, 100, 100, 100},
                                 {kDescriptionLabel, L::kVertical, L::kNone, 100, 100, 100, 100}});
}

BOOL CKTCustomizePage::OnInitDialog()
{
    // Has to come first: the base call runs the data exchange that attaches the list members to
    // their controls, and the steps below use them.
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    if (auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent())) sheet->FillCategoriesList(m_wndCategoryList, TRUE);
    m_wndCategoryList.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly. With no categories the
    // selection stays at -1 and the handler returns early.
    HandleCategoryChange();
    return TRUE;
}

BOOL CKTCustomizePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == kCategories) {
        HandleCategoryChange();
        return TRUE;
    }
    if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == kCommands) {
        HandleCommandChange();
        return TRUE;
    }
    return CKTPropertyPage::OnCommand(wParam, lParam);
}

CString CKTCustomizePage::ListedText(const CKTToolbarButton& button, const CObList& category, BOOL allCommands)
{
    if (!button.m_strTextCustom.IsEmpty() &&
        (allCommands || CKTToolbarCustomize::CountCategoryName(category, button.m_strText) > 1))
        return button.m_strTextCustom;
    return button.m_strText;
}

int CKTCustomizePage::SortedPosition(const CString& text)
{
    // Before the first greater text (equal texts keep their order), found
    // by halving: the list is in order already.
    const int count = m_wndToolsList.GetCount();
    // Inserting "Cut" into "Copy", "Cut", "Paste": the middle 1 is not greater, so low becomes 2;
    // the middle 2, "Paste", is greater, so high becomes 2 and the new entry goes in at 2, after
    // its equal. "Zoom" ends with low at 3, the count, and gives -1.
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        CString shown;
        m_wndToolsList.GetText(middle, shown);
        if (CompareTexts(shown, text) > 0) high = middle;
        else low = middle + 1;
    }
    return low < count ? low : -1;
}

void CKTCustomizePage::FillCommands(const CObList& buttons, BOOL allCommands)
{
    for (POSITION at = buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(buttons.GetNext(at));
        button->SetUserImageFlag(button->m_nID != UINT(-1) && TheCommandManager()->GetCmdImage(button->m_nID, FALSE) == -1);
        const CString text = ListedText(*button, buttons, allCommands);
        // InsertString does no sorting and appends at -1. A plain category thus keeps its own
        // order, while the all-commands list is in order after each insertion, as the halving in
        // SortedPosition requires.
        const int index = m_wndToolsList.InsertString(allCommands ? SortedPosition(text) : -1, text);
        m_wndToolsList.SetItemData(index, DWORD_PTR(button));
    }
}

void CKTCustomizePage::HandleCategoryChange()
{
    UpdateData(TRUE);
    const int selected = m_wndCategoryList.GetCurSel();
    if (selected < 0) return;
    BeginWaitCursor();
    const BOOL visible = m_wndToolsList.IsWindowVisible();
    // Turning redraw back on also marks a window as visible, so a hidden list is left out of both
    // steps; otherwise refilling it would show it.
    if (visible) m_wndToolsList.SetRedraw(FALSE);
    m_wndToolsList.ResetContent();
    CString category;
    m_wndCategoryList.GetText(selected, category);
    const BOOL allCommands = CompareTexts(category, m_strAllCommands) == 0;
    // Clears the description and m_pSelButton up front, so that a category without commands keeps
    // nothing from the one before.
    ShowCommandDescription(nullptr);
    if (const auto* buttons = reinterpret_cast<const CObList*>(m_wndCategoryList.GetItemData(selected)))
        FillCommands(*buttons, allCommands);
    if (m_wndToolsList.GetCount() > 0) {
        m_wndToolsList.SetCurSel(0);
        HandleCommandChange();
    }
    if (visible) {
        m_wndToolsList.SetRedraw(TRUE);
        m_wndToolsList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    EndWaitCursor();
}

void CKTCustomizePage::HandleCommandChange()
{
    const int selected = m_wndToolsList.GetCurSel();
    ShowCommandDescription(selected < 0 ? nullptr : m_wndToolsList.ButtonAt(selected));
}

void CKTCustomizePage::ShowCommandDescription(CKTToolbarButton* button)
{
    m_strButtonDescription.Empty();
    if (button != nullptr) {
        // A button with id 0 is described by its own text. Other ids are looked up as message
        // strings through the parent frame, and without a frame the description stays empty.
        if (button->m_nID == 0)
            m_strButtonDescription = button->m_strText;
        else if (CFrameWnd* frame = GetParentFrame())
            frame->GetMessageString(button->m_nID, m_strButtonDescription);
    }
    m_pSelButton = button;
    UpdateData(FALSE);
}
