/*
 * Runs the page on which the user puts together the quick access toolbar. A row picked in the
 * category combo fills the commands list, Add copies the selected command into the toolbar list,
 * and the other buttons remove, move or reset rows there. These edits stay in the toolbar list
 * until ApplyChanges hands its command IDs to the bar, which happens once per page. The two
 * OnSelChange methods derive the button states and m_bCanAdd from the current lists, so they run
 * again after an edit.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

IMPLEMENT_DYNAMIC(CKTRibbonCustomizeQATPage, CKTPropertyPage)

namespace {

enum : UINT {
    kQATPageTemplate = 17074,
    kCategoryCombo = 16601,
    kCommandsList = 16641,
    kAddButton = 17075,
    kRemoveButton = 16646,
    kToolbarList = 17077,
    kResetButton = 16613,
    kUpButton = 17025,
    kDownButton = 17026,
    kBelowCheck = 17078,
    kKeyboardButton = 17079,
    kKeyboardLabel = 16996,
    kStrMoveUp = 16021,
    kStrMoveDown = 16022,
    kStrResetToolbar = 16111,
    kStrAlreadyThere = 17310,
    kQATGlyphUp = 24,
    kQATGlyphDown = 13,
};

constexpr char kSeparatorRow[] = "----------";

// The wait cursor while a category's commands are listed.
class QATPageWaitCursor {
public:
    // SetCursor returns the cursor it replaces; the destructor puts that one back on every way out
    // of the scope, early returns included.
    QATPageWaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~QATPageWaitCursor() { ::SetCursor(m_previous); }
    QATPageWaitCursor(const QATPageWaitCursor&) = delete;
    QATPageWaitCursor& operator=(const QATPageWaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

}  // namespace

CKTRibbonCustomizeQATPage::CKTRibbonCustomizeQATPage(CKTRibbonBar* bar)
    : CKTPropertyPage(kQATPageTemplate), m_wndCommands(bar, TRUE), m_wndQATCommands(bar, TRUE), m_pBar(bar)
{
    // The page template is looked up in this module, so it has to be set before the page window is
    // created.
    m_psp.hInstance = KTGetResourceModule();
    m_wndCommands.SetCapableOnly(TRUE);
    // The check box holds the opposite of the bar's "in caption" state; without a bar it starts
    // ticked.
    m_bBelowRibbon = bar == nullptr || !bar->IsQuickAccessToolbarInCaption();
}

CKTRibbonCustomizeQATPage::~CKTRibbonCustomizeQATPage() = default;

void CKTRibbonCustomizeQATPage::AddCustomGroup(LPCSTR name, const std::vector<UINT>& ids)
{
    // Combo rows keep a plain pointer to the group. Holding it by unique_ptr keeps that address
    // valid when the vector grows. The group gets its row the next time FillCategories runs.
    m_groups.push_back(std::make_unique<CKTRibbonCustomGroup>(name, ids));
}

void CKTRibbonCustomizeQATPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kKeyboardButton, m_wndKeyboard);
    DDX_Control(dx, kAddButton, m_wndAdd);
    DDX_Control(dx, kRemoveButton, m_wndRemove);
    DDX_Control(dx, kCommandsList, m_wndCommands);
    DDX_Control(dx, kCategoryCombo, m_wndCategories);
    DDX_Control(dx, kToolbarList, m_wndQATCommands);
    DDX_Control(dx, kUpButton, m_wndUp);
    DDX_Control(dx, kDownButton, m_wndDown);
    DDX_CBIndex(dx, kCategoryCombo, m_nCategory);
    // A check box knows the states 0, 1 and 2 only, so any other value becomes 0 before it goes to
    // the control.
    if (!dx->m_bSaveAndValidate && (m_bBelowRibbon < 0 || m_bBelowRibbon > 2)) m_bBelowRibbon = 0;
    DDX_Check(dx, kBelowCheck, m_bBelowRibbon);
}

BOOL CKTRibbonCustomizeQATPage::OnInitDialog()
{
    // Comes first because the steps below use the control members that DoDataExchange attaches to
    // their windows.
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    // The keyboard label and button need both the page's own flag and a keyboard manager. They are
    // disabled as well as hidden, so that a hidden button cannot be reached by its access key.
    const BOOL keyboard = m_bShowKeyboardButton && g_pKeyboardManager != nullptr;
    for (UINT id : {UINT(kKeyboardLabel), UINT(kKeyboardButton)}) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(keyboard ? SW_SHOW : SW_HIDE);
            control->EnableWindow(keyboard);
        }
    }
    SetUpMoveButtons(m_wndUp, m_wndDown);
    FillCategories();
    std::vector<UINT> ids;
    if (m_pBar != nullptr) m_pBar->GetQuickAccessToolbar()->GetElementCommandIDs(ids);
    m_wndQATCommands.FillFromIDList(ids, FALSE);
    OnSelChangeQATCommands();
    // FillCategories has already run this once, but while the toolbar list was still unfilled. The
    // second run checks the selected command for duplicates against the real rows.
    OnSelChangeCommands();
    // The toolbar's position can be changed only while the bar replaces the frame caption and bit
    // 4 of its edit flags is set; otherwise the box just shows the state.
    if (CWnd* below = GetDlgItem(kBelowCheck))
        below->EnableWindow(m_pBar != nullptr && m_pBar->IsReplaceFrameCaption() && (m_pBar->m_nQATEditFlags & 4) != 0);
    return TRUE;
}

void CKTRibbonCustomizeQATPage::SetUpMoveButtons(CKTButton& up, CKTButton& down)
{
    // The condition covers both high contrast flags: either one gives variant 1, neither gives 2.
    const COLORREF glyphColor = CMenuGlyphs::VariantColor(globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast ? 1 : 2);
    const struct {
        CKTButton& button;
        int glyph;
        LPCSTR text;
        UINT tooltip;
    } arrows[] = {{up, kQATGlyphUp, "Up", kStrMoveUp}, {down, kQATGlyphDown, "Down", kStrMoveDown}};
    for (const auto& arrow : arrows) {
        arrow.button.SetGlyphImage(arrow.glyph, glyphColor);
        arrow.button.SetWindowText(arrow.text);
        arrow.button.SetShowText(FALSE);
        arrow.button.SetTooltipText(KTLoadToolkitString(arrow.tooltip));
    }
}

void CKTRibbonCustomizeQATPage::AnchorControls()
{
    // With no layout, or one of another type, the controls are simply left unanchored.
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout());
    if (layout == nullptr) return;
    using L = CKTStaticLayout;
    // The 50s split a change of width between the two lists. The commands list grows by one half,
    // Add, Remove and the toolbar list shift by that half, and the toolbar list grows by the
    // other. Up and Down shift by the whole change and so stay beside the toolbar list's right
    // edge.
    const struct {
        UINT id;
        int move, size, moveX, moveY, sizeX, sizeY;
    } anchors[] = {
        {kCategoryCombo, L::kNone, L::kHorizontal, 100, 100, 50, 100},
        {kCommandsList, L::kNone, L::kBoth, 100, 100, 50, 100},
        {kBelowCheck, L::kVertical, L::kNone, 100, 100, 100, 100},
        {kKeyboardButton, L::kVertical, L::kNone, 100, 100, 100, 100},
        {kKeyboardLabel, L::kVertical, L::kNone, 100, 100, 100, 100},
        {kAddButton, L::kHorizontal, L::kNone, 50, 100, 100, 100},
        {kRemoveButton, L::kHorizontal, L::kNone, 50, 100, 100, 100},
        {kToolbarList, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
        {kUpButton, L::kHorizontal, L::kNone, 100, 100, 100, 100},
        {kDownButton, L::kHorizontal, L::kNone, 100, 100, 100, 100},
        {kResetButton, L::kBoth, L::kNone, 50, 100, 100, 100},
    };
    layout->BeginAddingItems();
    for (const auto& anchor : anchors)
        layout->AddAnchorByID(anchor.id, anchor.move, anchor.size, anchor.moveX, anchor.moveY, anchor.sizeX,
                              anchor.sizeY);
}

BOOL CKTRibbonCustomizeQATPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control, the high word its notification. A double click in a list does
    // the same as its button and arrives even while that button is disabled, so OnAdd and OnRemove
    // repeat the checks themselves. Whatever is not handled here goes to the base class.
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kCategoryCombo && code == CBN_SELENDOK) OnSelEndOkCategory();
    else if ((id == kAddButton && code == BN_CLICKED) || (id == kCommandsList && code == LBN_DBLCLK)) OnAdd();
    else if ((id == kRemoveButton && code == BN_CLICKED) || (id == kToolbarList && code == LBN_DBLCLK)) OnRemove();
    else if (id == kUpButton && code == BN_CLICKED) OnUp();
    else if (id == kDownButton && code == BN_CLICKED) OnDown();
    else if (id == kResetButton && code == BN_CLICKED) OnResetToolbar();
    else if (id == kToolbarList && code == LBN_SELCHANGE) OnSelChangeQATCommands();
    else if (id == kKeyboardButton && code == BN_CLICKED) OnKeyboard();
    else if (id == kCommandsList && code == LBN_SELCHANGE) OnSelChangeCommands();
    else return CKTPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}

// ---- the category list ------------------------------------------------------------------------------------------

void CKTRibbonCustomizeQATPage::FillCategories()
{
    // Both are read before ResetContent, which would lose them; they decide below whether the
    // selection can be kept.
    const int oldSelection = m_wndCategories.GetCurSel();
    const int oldCount = m_wndCategories.GetCount();
    m_wndCategories.ResetContent();
    // The parameter is a CObject pointer on purpose: the combo stores it as void, and
    // OnSelEndOkCategory casts it back to CObject, so it must go in as exactly that type. Null
    // marks a separator row.
    const auto add = [this](const CString& text, CObject* data) {
        const int row = m_wndCategories.AddString(text);
        m_wndCategories.SetItemDataPtr(row, data);
    };
    for (const auto& group : m_groups) add(group->m_strName, group.get());
    if (!m_groups.empty()) add(kSeparatorRow, nullptr);
    if (m_pBar != nullptr) {
        if (CKTRibbonCategory* main = m_pBar->GetMainCategory()) {
            add(main->GetName(), main);
            add(kSeparatorRow, nullptr);
        }
        const int mask = m_pBar->GetVisibilityMask();
        // A category is listed when it shares a bit with the bar's mask: with mask 2, a category
        // with 3 is listed and one with 1 is not. Print preview is left out, and custom categories
        // need the caller's consent.
        const auto listed = [&](const CKTRibbonCategory* category, BOOL customAllowed) {
            return (category->m_nVisibilityMask & mask) != 0 && category != m_pBar->GetPrintPreviewCategory() &&
                   (!category->m_bIsCustom || customAllowed);
        };
        BOOL contexts = FALSE;
        for (int i = 0; i < m_pBar->GetCategoryCount(); ++i) {
            CKTRibbonCategory* category = m_pBar->GetCategory(i);
            if (!listed(category, m_bIncludeCustomCategories)) continue;
            // Context categories are only noted here; the second loop adds them after the ordinary
            // ones, below a separator.
            if (category->m_nContextId != 0) {
                contexts = TRUE;
                continue;
            }
            add(category->GetDisplayName(), category);
        }
        if (contexts) {
            add(kSeparatorRow, nullptr);
            for (int i = 0; i < m_pBar->GetCategoryCount(); ++i) {
                CKTRibbonCategory* category = m_pBar->GetCategory(i);
                if (category->m_nContextId == 0 || !listed(category, FALSE)) continue;
                CString caption;
                const CString label = category->GetDisplayName();
                // The context's caption goes in front when the bar has one, as in "Tables |
                // Layout"; otherwise the label stands alone.
                add(m_pBar->GetContextCaptionText(category->m_nContextId, caption) ? caption + " | " + label : label,
                    category);
            }
        }
    }
    const int count = m_wndCategories.GetCount();
    m_nCategory = count == 0 ? -1 : 0;
    // The old row is kept only if the number of rows is unchanged: with row 4 selected, 6 rows
    // before and 6 after keep row 4, while 7 after go back to row 0. Rows are matched by position,
    // not by content.
    if (count > 0 && count == oldCount && oldSelection >= 0) m_nCategory = std::min(oldSelection, count - 1);
    m_wndCategories.SetCurSel(m_nCategory);
    OnSelEndOkCategory();
}

void CKTRibbonCustomizeQATPage::RefreshCategories()
{
    if (GetSafeHwnd() == nullptr) return;
    FillCategories();
}

void CKTRibbonCustomizeQATPage::RemoveStaleCommands(BOOL customOnly)
{
    if (GetSafeHwnd() == nullptr) return;
    // Rows without a command stay. With customOnly, commands excluded from find go, and so do
    // collapsed-panel buttons whose panel or category is custom. Without it, only collapsed-panel
    // buttons of customised panels go.
    const auto stale = [customOnly](const CKTBaseRibbonElement* command) {
        if (command == nullptr) return false;
        const auto* collapsed = dynamic_cast<const CKTRibbonDefaultPanelButton*>(command);
        const CKTRibbonPanel* panel = collapsed != nullptr ? collapsed->GetPanel() : nullptr;
        if (!customOnly) return panel != nullptr && panel->m_bCustomised;
        if (command->m_bExcludedFromFind) return true;
        if (panel == nullptr) return false;
        const CKTRibbonCategory* category = panel->GetParentCategory();
        return panel->m_bIsCustom || (category != nullptr && category->m_bIsCustom);
    };
    const int selected = m_wndQATCommands.GetCurSel();
    BOOL selectionGone = FALSE;
    // Working from the last row up keeps the index of every row not yet visited, so the comparison
    // with the original selection stays right after deletions.
    for (int i = m_wndQATCommands.GetCount() - 1; i >= 0; --i) {
        if (!stale(m_wndQATCommands.GetCommand(i))) continue;
        if (i == selected) selectionGone = TRUE;
        m_wndQATCommands.DeleteString(UINT(i));
    }
    if (!selectionGone) return;
    m_wndQATCommands.SetCurSel(m_wndQATCommands.GetCount() > 0 ? 0 : -1);
    OnSelChangeQATCommands();
    OnSelChangeCommands();
}

void CKTRibbonCustomizeQATPage::OnSelEndOkCategory()
{
    QATPageWaitCursor wait;
    m_nCategory = m_wndCategories.GetCurSel();
    // Nothing is selected, for instance because the combo is empty, so the commands list is
    // emptied too and Add is disabled.
    if (m_nCategory < 0) {
        m_wndCommands.ResetContent();
        OnSelChangeCommands();
        return;
    }
    if (m_wndCategories.GetItemDataPtr(m_nCategory) == nullptr) {
        // A separator row: the next row, or nothing after the last.
        if (m_nCategory == m_wndCategories.GetCount() - 1) {
            m_wndCommands.ResetContent();
            OnSelChangeCommands();
            return;
        }
        // The selection visibly steps on: picking a separator in row 3 selects row 4 and lists
        // that row's commands.
        m_wndCategories.SetCurSel(++m_nCategory);
    }
    auto* data = static_cast<CObject*>(m_wndCategories.GetItemDataPtr(m_nCategory));
    if (auto* group = dynamic_cast<CKTRibbonCustomGroup*>(data)) m_wndCommands.FillFromIDList(group->m_ids, FALSE);
    else if (auto* category = dynamic_cast<CKTRibbonCategory*>(data)) m_wndCommands.FillFromCategory(category);
    OnSelChangeCommands();
}

// ---- the two lists ----------------------------------------------------------------------------------------------

void CKTRibbonCustomizeQATPage::OnSelChangeCommands()
{
    m_bCanAdd = FALSE;
    CKTBaseRibbonElement* command = m_wndCommands.GetSelectedCommand();
    // A separator cannot be the first entry of an empty toolbar, so Add stays disabled for it
    // until the list has a row.
    if (command == nullptr || (command == m_wndCommands.GetSeparator() && m_wndQATCommands.GetCount() == 0)) {
        m_wndAdd.EnableWindow(FALSE);
        return;
    }
    m_wndAdd.EnableWindow(TRUE);
    // Add is enabled even when this comes out FALSE, so that OnAdd can explain the refusal in a
    // message. Commands with ID 0 skip the duplicate check, since that ID does not tell them
    // apart.
    m_bCanAdd = command->CanBeAddedToQAT() &&
                (command->GetID() == 0 || m_wndQATCommands.FindCommandIndex(command->GetID()) < 0);
}

void CKTRibbonCustomizeQATPage::OnSelChangeQATCommands()
{
    const int selected = m_wndQATCommands.GetCurSel();
    const int count = m_wndQATCommands.GetCount();
    m_wndUp.EnableWindow(selected > 0);
    // Of 3 rows, row 0 allows only Down, row 1 both and row 2 only Up; with no selection (-1) both
    // are off.
    m_wndDown.EnableWindow(selected >= 0 && selected < count - 1);
    const CKTBaseRibbonElement* command = m_wndQATCommands.GetSelectedCommand();
    m_wndRemove.EnableWindow(selected >= 0 && (command == nullptr || command->CanBeRemovedFromQAT()));
}

int CKTRibbonCustomizeQATPage::ShowMessage(const CString& text, UINT style)
{
    // Follows the page's look, so the message box matches the sheet around it.
    return IsThemed() ? ShowThemedMessageBox(this, text, nullptr, style) : AfxMessageBox(text, style);
}

void CKTRibbonCustomizeQATPage::OnAdd()
{
    CKTBaseRibbonElement* command = m_wndCommands.GetSelectedCommand();
    if (command == nullptr) return;
    if (command == m_wndCommands.GetSeparator() && m_wndQATCommands.GetCount() == 0) {
        ::MessageBeep(UINT(-1));
        return;
    }
    if (!m_bCanAdd) {
        ShowMessage(KTLoadToolkitString(kStrAlreadyThere), MB_OK | MB_ICONWARNING);
        return;
    }
    // If the list does not take the command, the selection and the buttons stay as they are.
    if (!m_wndQATCommands.AddCommand(command)) return;
    const int selected = m_wndCommands.GetCurSel();
    // Stepping to the next command lets repeated clicks on Add walk down the list; on the last row
    // the selection stays.
    if (selected < m_wndCommands.GetCount() - 1) m_wndCommands.SetCurSel(selected + 1);
    OnSelChangeQATCommands();
    OnSelChangeCommands();
}

void CKTRibbonCustomizeQATPage::OnRemove()
{
    const int selected = m_wndQATCommands.GetCurSel();
    if (selected >= 0) {
        const CKTBaseRibbonElement* command = m_wndQATCommands.GetCommand(selected);
        if (command != nullptr && !command->CanBeRemovedFromQAT()) return;
        m_wndQATCommands.DeleteString(UINT(selected));
        // The row that moves up takes the selection. Removing row 2 of 3 selects row 1, and
        // removing the only row gives -1, no selection.
        m_wndQATCommands.SetCurSel(std::min(selected, m_wndQATCommands.GetCount() - 1));
    }
    OnSelChangeQATCommands();
    OnSelChangeCommands();
}

void CKTRibbonCustomizeQATPage::MoveSelected(int step)
{
    const int selected = m_wndQATCommands.GetCurSel();
    const int target = selected + step;
    // The selection needs its own test: with none (-1), a step of 1 would give target 0, which
    // looks valid.
    if (selected < 0 || target < 0 || target >= m_wndQATCommands.GetCount()) return;
    CString text;
    m_wndQATCommands.GetText(selected, text);
    void* data = m_wndQATCommands.GetItemDataPtr(selected);
    // Text and data were read first because they go with the row. In A, B, C, moving B down
    // deletes row 1, leaving A, C, and inserts at 2, giving A, C, B; the target needs no
    // correction for the deleted row.
    m_wndQATCommands.DeleteString(UINT(selected));
    const int index = m_wndQATCommands.InsertString(target, text);
    m_wndQATCommands.SetItemDataPtr(index, data);
    m_wndQATCommands.SetCurSel(index);
    m_wndQATCommands.UpdateItemTexts();
    // The set of commands is unchanged, so m_bCanAdd still holds and only this list's buttons need
    // an update.
    OnSelChangeQATCommands();
}

void CKTRibbonCustomizeQATPage::OnUp() { MoveSelected(-1); }

void CKTRibbonCustomizeQATPage::OnDown() { MoveSelected(1); }

void CKTRibbonCustomizeQATPage::OnResetToolbar()
{
    CString question;
    question.Format(KTLoadToolkitString(kStrResetToolbar), "");
    // Removes every apostrophe from the finished question, not only those next to the inserted
    // text.
    question.Remove('\'');
    if (ShowMessage(question, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    std::vector<UINT> ids;
    // Reset reads GetCommandIDs, whereas OnInitDialog fills the list from GetElementCommandIDs.
    // The bar itself is not changed until ApplyChanges.
    if (m_pBar != nullptr) m_pBar->GetQuickAccessToolbar()->GetCommandIDs(ids);
    m_wndQATCommands.FillFromIDList(ids, FALSE);
    OnSelChangeQATCommands();
    OnSelChangeCommands();
}

void CKTRibbonCustomizeQATPage::OnKeyboard()
{
    // Runs as a modal dialog of its own; this page takes nothing back from it.
    CKTRibbonKeyboardCustomizeDlg dialog(m_pBar, this);
    dialog.EnableThemedLook(IsThemed());
    dialog.DoModal();
}

void CKTRibbonCustomizeQATPage::ApplyChanges()
{
    // A page that was never opened has no window and leaves the toolbar alone. After the first
    // success m_bApplied turns further calls into no-ops.
    if (m_bApplied || GetSafeHwnd() == nullptr || m_pBar == nullptr) return;
    // Fetches the check box into m_bBelowRibbon, which is passed on below, so it must come before
    // that call.
    UpdateData(TRUE);
    std::vector<UINT> ids;
    for (int i = 0; i < m_wndQATCommands.GetCount(); ++i)
        if (const CKTBaseRibbonElement* command = m_wndQATCommands.GetCommand(i)) ids.push_back(command->GetID());
    // The flag is turned round again, mirroring the constructor: a ticked box passes FALSE. The
    // IDs keep the order of the rows, and rows without a command were skipped.
    m_pBar->PostQuickAccessCommands(ids, !m_bBelowRibbon);
    m_bApplied = TRUE;
}

void CKTRibbonCustomizeQATPage::OnOK()
{
    // The changes are applied before the base class finishes the page, while the controls can
    // still be read.
    ApplyChanges();
    CKTPropertyPage::OnOK();
}
