/*
 * Lets the user rearrange the ribbon on a dialog page with two trees, one of available commands
 * and one of the ribbon's tabs, groups and commands. Edits are recorded in m_data, a copy of the
 * bar's customisation data, while added tabs, groups and commands also go straight into the live
 * ribbon objects. OnTreeSelChanged turns the selected rows into tracked pointers and button
 * states, and the add, remove, rename and move handlers act on those, so RefreshRibbonTree ends in
 * it. ApplyChanges hands m_data to the bar, once; cancelling before that makes the bar reset its
 * customised items instead.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomizeRibbonPage.h"

#include <algorithm>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/user/MessageBox.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRenameDlg.h"
#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

IMPLEMENT_DYNAMIC(CKTRibbonCustomizeRibbonPage, CKTPropertyPage)

namespace {

// String resource IDs for KTLoadToolkitString: the first three are context menu texts, the last
// two are message box texts shown through ShowMessage.
enum : UINT {
    kRibbonPageMoveUp = 16021,
    kRibbonPageMoveDown = 16022,
    kRibbonPageDelete = 16020,
    kRibbonPageAddToGroup = 17311,
    kRibbonPageReset = 17279,
};

// The order counts. OnCommandSourceChanged uses the position as the view number, and OnInitDialog
// reads entry 1 as the main tabs' text and deletes the third and the first entry when there are no
// context tabs.
constexpr const char* kViewItems[] = {"All Tabs", "Main Tabs", "Tool Tabs"};
constexpr const char* kNewTabText = "New Tab";
constexpr const char* kNewGroupText = "New Group";
// The simplified ribbon's taller rows, at 96 DPI.
constexpr int kSimplifiedRowExtra = 6;

// Redrawing of a window suspended for a scope.
class SuspendedRedraw {
public:
    // A null pointer or a window not yet created makes the whole scope do nothing, so a GetDlgItem
    // result can be passed in unchecked.
    explicit SuspendedRedraw(CWnd* window) : m_window(window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr)
    {
        if (m_window != nullptr) m_window->SetRedraw(FALSE);
    }
    ~SuspendedRedraw()
    {
        if (m_window == nullptr) return;
        m_window->SetRedraw(TRUE);
        // Whatever changed while drawing was off has not been painted, so the window and its
        // children are invalidated as a whole.
        m_window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    SuspendedRedraw(const SuspendedRedraw&) = delete;
    SuspendedRedraw& operator=(const SuspendedRedraw&) = delete;

private:
    CWnd* m_window;
};

}  // namespace

CKTRibbonCustomizeRibbonPage::CKTRibbonCustomizeRibbonPage(CKTRibbonBar* bar, BOOL showHiddenCategories)
    : CKTPropertyPage(kTemplateId), m_pBar(bar), m_bShowHiddenCategories(showHiddenCategories)
{
    // The dialog template lives in the toolkit's resource module, so the handle must be set before
    // the sheet creates the page.
    m_psp.hInstance = KTGetResourceModule();
    // The bar leaves print preview mode before the page reads or edits its tabs.
    if (m_pBar != nullptr && m_pBar->IsPrintPreviewMode()) m_pBar->SetPrintPreviewMode(FALSE);
}

CKTRibbonCustomizeRibbonPage::~CKTRibbonCustomizeRibbonPage() = default;

// ---- set-up -------------------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kSourceCombo, m_wndSourceCombo);
    DDX_Control(dx, kViewCombo, m_wndViewCombo);
    DDX_Control(dx, kKeyboardButton, m_wndKeyboard);
    DDX_Control(dx, kAddButton, m_wndAdd);
    DDX_Control(dx, kRemoveButton, m_wndRemove);
    DDX_Control(dx, kNewTabButton, m_wndNewTab);
    DDX_Control(dx, kNewGroupButton, m_wndNewGroup);
    DDX_Control(dx, kRenameButton, m_wndRename);
    DDX_Control(dx, kResetButton, m_wndReset);
    DDX_Control(dx, kUpButton, m_wndUp);
    DDX_Control(dx, kDownButton, m_wndDown);
    // The two indexes come after the DDX_Control lines that attach the combos. UpdateData(TRUE) in
    // ApplyChanges stores the current picks back into them.
    DDX_CBIndex(dx, kSourceCombo, m_nSource);
    DDX_CBIndex(dx, kViewCombo, m_nView);
}

BOOL CKTRibbonCustomizeRibbonPage::OnInitDialog()
{
    CKTPropertyPage::OnInitDialog();
    // Items are added only to an empty combo, so a list that is already filled is not doubled.
    for (CKTComboBox* combo : {&m_wndSourceCombo, &m_wndViewCombo})
        if (combo->GetCount() == 0)
            for (const char* item : kViewItems) combo->AddString(item);
    // Read now, while the main tabs are still entry 1; the deletions further down shift the
    // entries. The text is later handed to both trees when they are filled.
    m_wndViewCombo.GetLBText(1, m_strMainTabs);
    // The page works on its own copy, so names, order and visibility reach the bar only when
    // ApplyCustomization gets this object.
    if (m_pBar != nullptr) m_data.CopyFrom(*m_pBar->GetCustomizationData());

    // The source tree gets no customisation data, while the ribbon tree gets m_data and so can
    // show edits that are still pending. Both must exist before the first fill below, because
    // OnCommandSourceChanged returns without a source tree and OnTreeSelChanged needs the two.
    m_pSourceTree = std::make_unique<CKTRibbonTreeCtrl>(nullptr, m_pBar, m_bShowHiddenCategories);
    m_pRibbonTree = std::make_unique<CKTRibbonTreeCtrl>(&m_data, m_pBar, m_bShowHiddenCategories);
    CreateTree(*m_pSourceTree, kSourcePlaceholder, "Available commands list");
    CreateTree(*m_pRibbonTree, kRibbonPlaceholder, "Ribbon");
    AnchorControls();

    // Without a keyboard manager there is nothing for the keyboard dialog to work on, so its label
    // and button go. The button is disabled as well as hidden.
    if (!m_bKeyboard || g_pKeyboardManager == nullptr) {
        if (CWnd* label = GetDlgItem(kKeyboardLabel)) label->ShowWindow(SW_HIDE);
        m_wndKeyboard.EnableWindow(FALSE);
        m_wndKeyboard.ShowWindow(SW_HIDE);
    }
    CKTRibbonCustomizeQATPage::SetUpMoveButtons(m_wndUp, m_wndDown);

    // The command sources before the views: the custom groups, then the application's category.
    int at = 0;
    // Inserting at a rising index keeps the groups in their own order ahead of the view entries.
    // The combo only borrows the pointers; m_groups keeps ownership.
    for (const auto& group : m_groups) {
        m_wndSourceCombo.InsertString(at, group->m_strName);
        // The pointer is stored as void* and read back as CObject*, so the group and category
        // classes both need CObject as their leading base.
        m_wndSourceCombo.SetItemDataPtr(at++, group.get());
    }
    if (CKTRibbonCategory* main = m_pBar != nullptr ? m_pBar->GetMainCategory() : nullptr) {
        m_wndSourceCombo.InsertString(at, main->GetName());
        m_wndSourceCombo.SetItemDataPtr(at++, main);
    }
    // This first fill runs while the three view entries are still there and m_bNoContexts is still
    // unset, which is what the index arithmetic in OnCommandSourceChanged expects.
    if (m_wndSourceCombo.GetCount() > 0) {
        m_nSource = 0;
        m_wndSourceCombo.SetCurSel(0);
        OnCommandSourceChanged();
    }
    if (m_pBar != nullptr && m_pBar->GetContextCategoryCount() == 0) {
        // The flag and the deletions belong together, since the flag tells OnCommandSourceChanged
        // that one view entry is left instead of three.
        m_bNoContexts = TRUE;
        for (CKTComboBox* combo : {&m_wndSourceCombo, &m_wndViewCombo}) {
            // The count is taken once, before both deletions, and the later entry goes first so
            // that the earlier index stays valid. With 2 sources and 3 views the count is 5: entry
            // 4 goes, then entry 2, and the main tabs end up at 2.
            const int count = combo->GetCount();
            combo->DeleteString(count - 1);  // "Tool Tabs"
            combo->DeleteString(count - 3);  // "All Tabs"
        }
        // The view combo now holds one entry, so an index from the longer list would no longer
        // fit.
        m_nView = 0;
        m_wndViewCombo.SetCurSel(0);
    } else {
        m_wndViewCombo.SetCurSel(m_nView);
    }
    OnRibbonViewChanged();
    return TRUE;
}

// Puts a tree in the place of a placeholder control from the template. The tree takes over its
// rectangle, its position in the tab order and finally its control ID, so GetDlgItem, the layout
// anchors and the grid messages can go by the placeholder's ID. Without a placeholder a 100 by 100
// rectangle is used.
void CKTRibbonCustomizeRibbonPage::CreateTree(CKTRibbonTreeCtrl& tree, UINT placeholder, LPCSTR accessibleName)
{
    CWnd* place = GetDlgItem(int(placeholder));
    CRect rect(0, 0, 100, 100);
    if (place != nullptr) {
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    // The tree starts with a provisional ID, 0 or 1, because the placeholder still holds the real
    // one.
    tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, placeholder == kSourcePlaceholder ? 0 : 1);
    if (place != nullptr) {
        // Placed directly behind the placeholder in the z-order, which is also the tab order. This
        // has to happen before the placeholder is destroyed.
        tree.SetWindowPos(place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        place->DestroyWindow();
    }
    tree.SetDlgCtrlID(int(placeholder));
    tree.SetWindowText(accessibleName);
    tree.GetColumnsInfo().SetStretchMode(TRUE);
    tree.SetHeaderFlags(FALSE);
    AdjustTreeRowHeight(tree);
    // Without themes or in high contrast the selection uses the system's highlight colours, and
    // the button face colours while the tree lacks the focus; otherwise the visual manager
    // supplies the colours.
    if (!IsThemed() || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) {
        CKTGridColorData colors;
        colors.selColors.fillColor = globalData.clrHilite;
        colors.selColors.textColor = globalData.clrTextHilite;
        colors.selInactiveColors.fillColor = globalData.clrBtnFace;
        colors.selInactiveColors.textColor = globalData.clrBtnText;
        tree.SetColorTheme(colors, FALSE);
    } else {
        tree.SetVisualManagerColorTheme(TRUE, FALSE, 0, FALSE);
        tree.SetScrollBarsStyle(CKTScrollBar::kStyleLook);
    }
    tree.InsertColumn(0, "Name", 80);
}

void CKTRibbonCustomizeRibbonPage::AdjustTreeRowHeight(CKTRibbonTreeCtrl& tree)
{
    // Outside the simplified ribbon the rows keep the height the grid gives them.
    if (m_pBar == nullptr || !m_pBar->IsSimplifiedMode()) return;
    // The extra is scaled to the window's DPI: 6 at 96 DPI becomes 9 at 144 DPI, so a base height
    // of 20 gives rows of 29. This is why WindowProc calls the method again after a DPI change.
    const int height = tree.GetBaseRowHeight() + tree.ScaleForWindow(kSimplifiedRowExtra);
    tree.SetCustomRowHeights(height, height);
}

// Must run after CreateTree, since the two placeholder IDs then belong to the trees and no longer
// to the destroyed controls.
void CKTRibbonCustomizeRibbonPage::AnchorControls()
{
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout());
    if (layout == nullptr) return;
    using L = CKTStaticLayout;
    // The numbers are percentages of the page's growth. If the page becomes 200 wider, the source
    // list grows by 100, the Add button moves by 100, the ribbon tree moves and grows by 100 each,
    // and the Up button moves by the full 200.
    const struct {
        UINT id;
        int move, size, moveX, moveY, sizeX, sizeY;
    } anchors[] = {
        {kSourceCombo, L::kNone, L::kHorizontal, 100, 100, 50, 100},
        {kSourcePlaceholder, L::kNone, L::kBoth, 100, 100, 50, 100},
        {kAddButton, L::kHorizontal, L::kNone, 50, 100, 100, 100},
        {kRemoveButton, L::kHorizontal, L::kNone, 50, 100, 100, 100},
        {kRibbonLabel, L::kHorizontal, L::kNone, 50, 100, 100, 100},
        {kViewCombo, L::kHorizontal, L::kHorizontal, 50, 100, 50, 100},
        {kRibbonPlaceholder, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
        {kUpButton, L::kHorizontal, L::kNone, 100, 100, 100, 100},
        {kDownButton, L::kHorizontal, L::kNone, 100, 100, 100, 100},
        {kKeyboardLabel, L::kVertical, L::kNone, 100, 100, 100, 100},
        {kKeyboardButton, L::kVertical, L::kNone, 100, 100, 100, 100},
        {kNewTabButton, L::kBoth, L::kNone, 50, 100, 100, 100},
        {kNewGroupButton, L::kBoth, L::kNone, 50, 100, 100, 100},
        {kRenameButton, L::kBoth, L::kNone, 50, 100, 100, 100},
        {kCustomizationsLabel, L::kBoth, L::kNone, 50, 100, 100, 100},
        {kResetButton, L::kBoth, L::kNone, 50, 100, 100, 100},
    };
    layout->BeginAddingItems();
    for (const auto& anchor : anchors)
        layout->AddAnchorByID(anchor.id, anchor.move, anchor.size, anchor.moveX, anchor.moveY, anchor.sizeX,
                              anchor.sizeY);
}

// Routes the two combos by CBN_SELENDOK and the buttons by BN_CLICKED, and leaves the rest to the
// base class. BN_CLICKED is 0, so commands sent by ShowTreeContextMenu with a button's ID run the
// same handlers as the buttons.
BOOL CKTRibbonCustomizeRibbonPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kSourceCombo && code == CBN_SELENDOK) OnCommandSourceChanged();
    else if (id == kViewCombo && code == CBN_SELENDOK) OnRibbonViewChanged();
    else if (code != BN_CLICKED) return CKTPropertyPage::OnCommand(wParam, lParam);
    else if (id == kAddButton) OnAdd();
    else if (id == kRemoveButton) OnRemove();
    else if (id == kUpButton) OnMoveUp();
    else if (id == kDownButton) OnMoveDown();
    else if (id == kResetButton) OnResetCustomizations();
    else if (id == kKeyboardButton) OnCustomizeKeyboard();
    else if (id == kNewGroupButton) OnNewGroup();
    else if (id == kNewTabButton) OnNewTab();
    else if (id == kRenameButton) OnRename();
    else return CKTPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}

// Takes the grids' notifications before the base class. A selection change names its grid by
// pointer in lParam, an item change by control ID in wParam, which is why CreateTree has to set
// the ID. Item changes count for the ribbon tree only, where ticks show or hide tabs.
LRESULT CKTRibbonCustomizeRibbonPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == VIVI_GRID_SEL_CHANGED || message == VIVI_GRID_ITEM_CHANGED) {
        CKTRibbonTreeCtrl* tree = nullptr;
        if (message == VIVI_GRID_SEL_CHANGED) {
            auto* grid = reinterpret_cast<CKTGridCtrl*>(lParam);
            tree = grid == m_pSourceTree.get() ? m_pSourceTree.get() : grid == m_pRibbonTree.get() ? m_pRibbonTree.get()
                                                                                                   : nullptr;
            if (tree != nullptr) OnTreeSelChanged(tree);
        } else if (m_pRibbonTree != nullptr && int(wParam) == m_pRibbonTree->GetDlgCtrlID()) {
            OnTreeItemChanged(m_pRibbonTree.get());
        }
        return 0;
    }
    if (message == WM_DPICHANGED_AFTERPARENT) {
        // The base class handles the DPI change first; the row heights are then worked out for the
        // new scale. Either tree may still be null if the message comes before OnInitDialog.
        const LRESULT result = CKTPropertyPage::WindowProc(message, wParam, lParam);
        for (CKTRibbonTreeCtrl* tree : {m_pSourceTree.get(), m_pRibbonTree.get()})
            if (tree != nullptr) AdjustTreeRowHeight(*tree);
        return result;
    }
    return CKTPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- sources and views ---------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::OnCommandSourceChanged()
{
    const int index = m_wndSourceCombo.GetCurSel();
    if (index < 0 || m_pSourceTree == nullptr) return;
    m_nSource = index;
    SuspendedRedraw redraw(m_pSourceTree.get());
    const int views = m_bNoContexts ? 1 : 3;
    const int firstView = m_wndSourceCombo.GetCount() - views;
    if (index >= firstView) {
        // With one view entry left its offset is 0, which would name the first view, so the main
        // tabs are asked for by name. View entries carry no object and must be dealt with before
        // the item data is read.
        m_pSourceTree->FillFromRibbon(m_bNoContexts ? CKTRibbonTreeCtrl::kMainTabs : index - firstView, m_strMainTabs);
        return;
    }
    auto* object = static_cast<CObject*>(m_wndSourceCombo.GetItemDataPtr(index));
    std::vector<CKTBaseRibbonElement*> elements;
    if (auto* category = dynamic_cast<CKTRibbonCategory*>(object)) {
        category->GetAllElements(elements);
    } else if (auto* group = dynamic_cast<CKTRibbonCustomGroup*>(object); group != nullptr && m_pBar != nullptr) {
        // An ID is listed only if it is a command and the bar has an element for it; other IDs are
        // passed over without notice. A group with no match leaves the tree with an empty list.
        for (UINT id : group->m_ids)
            if (CKTBaseRibbonElement::IsCommand(id))
                if (CKTBaseRibbonElement* element = m_pBar->FindElementByID(id, FALSE)) elements.push_back(element);
    }
    m_pSourceTree->FillCollapsed(elements);
}

void CKTRibbonCustomizeRibbonPage::OnRibbonViewChanged()
{
    if (m_pRibbonTree == nullptr) return;
    const int selected = m_wndViewCombo.GetCurSel();
    // With nothing picked in the combo the last view stays in force.
    if (selected >= 0) m_nView = selected;
    m_pRibbonTree->RemoveAll();
    RefreshRibbonTree();
    if (m_pBar != nullptr) {
        // The active tab is opened and selected when the chosen view shows it; otherwise the
        // selection stays as RefreshRibbonTree left it.
        if (CKTGridRow* row = m_pRibbonTree->FindObjectRow(m_pBar->GetActiveCategory())) {
            m_pRibbonTree->ExpandRow(row, TRUE);
            m_pRibbonTree->SelectObjectRow(row);
        }
    }
}

// Refills the ribbon tree and then selects the row of the given object, expanded if asked. Null
// means to keep the current selection. Callers pass the object they just added, renamed or moved,
// because row pointers must not be carried across a refill while object pointers can be.
void CKTRibbonCustomizeRibbonPage::RefreshRibbonTree(const CObject* object, BOOL expand)
{
    if (m_pRibbonTree == nullptr) return;
    // Looked up before the refill, while the selected row still exists.
    if (object == nullptr) object = CKTRibbonTreeCtrl::GetRowObject(m_pRibbonTree->GetCurSel());
    {
        SuspendedRedraw redraw(m_pRibbonTree.get());
        m_pRibbonTree->FillFromRibbon(GetRibbonView(), m_strMainTabs);
    }
    CKTGridRow* row = m_pRibbonTree->FindObjectRow(object);
    // The object may have no row in this view. The buttons and tracked pointers are then worked
    // out again from whatever is selected now.
    if (row == nullptr) {
        OnTreeSelChanged(m_pRibbonTree.get());
        return;
    }
    // A row without sub-rows is not expanded.
    if (expand && !row->SubRows().IsEmpty()) m_pRibbonTree->ExpandRow(row, TRUE);
    m_pRibbonTree->SelectObjectRow(row);
    // Called directly, so the tracked pointers are current when this returns. OnNewTab depends on
    // that.
    OnTreeSelChanged(m_pRibbonTree.get());
}

BOOL CKTRibbonCustomizeRibbonPage::SelectInTree(CKTRibbonTreeCtrl* tree, const CObject* object)
{
    CKTGridRow* row = tree != nullptr ? tree->FindObjectRow(object) : nullptr;
    if (row == nullptr) return FALSE;
    tree->SelectObjectRow(row);
    OnTreeSelChanged(tree);
    return TRUE;
}

// ---- selection tracking -----------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::ClearRibbonSelection()
{
    m_pCategory = nullptr;
    m_pPanel = nullptr;
    m_pElement = nullptr;
    m_pPrevPanel = m_pNextPanel = nullptr;
    m_pPrevCategory = m_pNextCategory = nullptr;
}

void CKTRibbonCustomizeRibbonPage::EnableButtons(BOOL newTab, BOOL rename, BOOL newGroup, BOOL remove)
{
    m_wndNewTab.EnableWindow(newTab);
    m_wndRename.EnableWindow(rename);
    m_wndNewGroup.EnableWindow(newGroup);
    m_wndRemove.EnableWindow(remove);
}

// Works out the tracked pointers and button states after a selection change in either tree. A
// change in the ribbon tree resets the ribbon side, a change in the source tree the source side,
// and the other side keeps its pointers. The last part then combines both to decide on Add. At
// most one of category, panel and element is set on each side.
void CKTRibbonCustomizeRibbonPage::OnTreeSelChanged(CKTRibbonTreeCtrl* tree)
{
    // While OnRemove takes a row out, the selection passes through states that must not be
    // tracked; OnRemove calls this again when it is done.
    if (m_bRemoving || tree == nullptr || m_pRibbonTree == nullptr || m_pSourceTree == nullptr) return;
    m_wndAdd.EnableWindow(FALSE);
    // m_bCanAdd is kept apart from the button's state. The button can be enabled while the flag is
    // FALSE, and OnAdd then shows a message instead of adding.
    m_bCanAdd = FALSE;
    if (tree == m_pRibbonTree.get()) {
        EnableButtons(FALSE, FALSE, FALSE, FALSE);
        ClearRibbonSelection();
        m_bUpAllowed = m_bDownAllowed = FALSE;
        CObject* object = CKTRibbonTreeCtrl::GetRowObject(tree->GetCurSel());
        if (object != nullptr) m_wndNewTab.EnableWindow(TRUE);
        if (auto* category = dynamic_cast<CKTRibbonCategory*>(object)) {
            m_pCategory = category;
            m_wndRename.EnableWindow(TRUE);
            m_wndNewGroup.EnableWindow(TRUE);
            // Only tabs made by customisation can be removed; built-in ones are hidden by their
            // check box.
            m_wndRemove.EnableWindow(category->m_bIsCustom);
            m_bUpAllowed = !tree->IsCurrentRowFirst();
            m_bDownAllowed = !tree->IsCurrentRowLast();
        } else if (auto* panel = dynamic_cast<CKTRibbonPanel*>(object)) {
            m_pPanel = panel;
            // Remove is offered for built-in groups too, because OnRemove hides those rather than
            // deleting them.
            EnableButtons(TRUE, TRUE, TRUE, TRUE);
            // At the edge of its tab a custom group can still move on, into the neighbouring tab.
            // The neighbour is set only there, and MoveSelected takes a non-null neighbour as the
            // sign to change tabs.
            m_pPrevCategory = tree->IsCurrentRowFirst() && panel->m_bIsCustom ? tree->GetAdjacentCategory(FALSE) : nullptr;
            m_pNextCategory = tree->IsCurrentRowLast() && panel->m_bIsCustom ? tree->GetAdjacentCategory(TRUE) : nullptr;
            m_bUpAllowed = !tree->IsCurrentRowFirst() || m_pPrevCategory != nullptr;
            m_bDownAllowed = !tree->IsCurrentRowLast() || m_pNextCategory != nullptr;
        } else if (auto* element = dynamic_cast<CKTBaseRibbonElement*>(object)) {
            m_pElement = element;
            m_wndNewGroup.EnableWindow(TRUE);
            // Commands that are not editable, or stand in no panel, can be selected as a place for
            // a new group but not renamed, removed or moved.
            if (CKTRibbonTreeCtrl::IsEditableInCustomization(element) && element->GetParentPanel() != nullptr) {
                m_wndRename.EnableWindow(TRUE);
                m_wndRemove.EnableWindow(TRUE);
                // The same edge rule as for groups, with the neighbouring custom panel as the
                // target.
                m_pPrevPanel = tree->IsCurrentRowFirst() ? tree->GetAdjacentCustomPanel(FALSE) : nullptr;
                m_pNextPanel = tree->IsCurrentRowLast() ? tree->GetAdjacentCustomPanel(TRUE) : nullptr;
                m_bUpAllowed = !tree->IsCurrentRowFirst() || m_pPrevPanel != nullptr;
                m_bDownAllowed = !tree->IsCurrentRowLast() || m_pNextPanel != nullptr;
            }
        }
    } else {
        m_pSourceCategory = nullptr;
        m_pSourcePanel = nullptr;
        m_pSourceElement = nullptr;
        CObject* object = CKTRibbonTreeCtrl::GetRowObject(tree->GetCurSel());
        m_pSourceCategory = dynamic_cast<CKTRibbonCategory*>(object);
        m_pSourcePanel = dynamic_cast<CKTRibbonPanel*>(object);
        m_pSourceElement = dynamic_cast<CKTBaseRibbonElement*>(object);
        m_wndAdd.EnableWindow(tree->GetCurSel() != nullptr && m_pRibbonTree->GetCurSel() != nullptr);
        // Up and Down act on the ribbon tree's selection and are off while the source tree was the
        // last to change.
        m_bUpAllowed = m_bDownAllowed = FALSE;
        if (tree->GetCurSel() == nullptr) {
            m_wndUp.EnableWindow(FALSE);
            m_wndDown.EnableWindow(FALSE);
            return;
        }
    }

    if (m_pSourceCategory != nullptr) {
        if (m_pRibbonTree->GetCurSel() != nullptr) {
            m_bCanAdd = TRUE;
            m_wndAdd.EnableWindow(TRUE);
        }
    } else if (m_pSourcePanel != nullptr) {
        CKTRibbonCategory* target = GetTargetCategory();
        if (target != nullptr) {
            // The group counts as present if the target tab holds a copy of it, or if it is the
            // group's own tab and the group is neither hidden nor marked customised. A hidden
            // original may thus be added again, which OnAdd does by showing it.
            const BOOL held = target->FindPanelByOriginal(m_pSourcePanel) != nullptr ||
                              (target->HasPanel(m_pSourcePanel) && !m_data.IsPanelHidden(m_pSourcePanel) &&
                               !m_pSourcePanel->m_bCustomised);
            m_bCanAdd = !held;
            m_wndAdd.EnableWindow(!held);
        }
    } else if (m_pSourceElement != nullptr) {
        // Add stays enabled even where the target cannot take a command, so that a click brings up
        // the message. It is disabled below only when the target already holds the command.
        m_wndAdd.EnableWindow(TRUE);
        CKTRibbonPanel* target = m_pPanel != nullptr ? m_pPanel
                                 : m_pElement != nullptr ? m_pElement->GetParentPanel()
                                                         : nullptr;
        // Single commands go only into groups made from scratch. Built-in groups and copies of
        // groups have no record here, and m_bCanAdd stays FALSE for them.
        const CKTRibbonCustomPanel* record =
            target != nullptr && target->m_bIsCustom && target->m_pCopiedFrom == nullptr ? m_data.GetCustomPanel(target)
                                                                                        : nullptr;
        if (record != nullptr) {
            const UINT id = m_pSourceElement->GetID();
            // The ID is looked for both in the recorded data and in the tree's rows, so a command
            // cannot be added twice to one group.
            if (record->FindElement(int(id)) != nullptr || m_pRibbonTree->FindElementInPanel(target, id) != nullptr)
                m_wndAdd.EnableWindow(FALSE);
            else
                m_bCanAdd = TRUE;
        }
    }
    m_wndUp.EnableWindow(m_bUpAllowed);
    m_wndDown.EnableWindow(m_bDownAllowed);
}

// The tab that a new group or a copied group goes into: the selected tab, or the one holding the
// selected group or command. Null when nothing is tracked.
CKTRibbonCategory* CKTRibbonCustomizeRibbonPage::GetTargetCategory() const
{
    if (m_pCategory != nullptr) return m_pCategory;
    if (m_pPanel != nullptr) return m_pPanel->GetParentCategory();
    if (m_pElement != nullptr) return m_pElement->GetParentCategory();
    return nullptr;
}

// Climbs from the selected row to its top-level row, the tab, and returns that tab's context ID. 0
// stands for a tab without a context.
int CKTRibbonCustomizeRibbonPage::GetCurrentContextID() const
{
    const CKTGridRow* row = m_pRibbonTree != nullptr ? m_pRibbonTree->GetCurSel() : nullptr;
    while (row != nullptr && row->GetParent() != nullptr) row = row->GetParent();
    return m_pRibbonTree != nullptr ? m_pRibbonTree->GetCategoryContextID(CKTRibbonTreeCtrl::GetRowCategory(row)) : 0;
}

// Counts the top-level rows ahead of the selected tab. The row list also holds sub-rows, which are
// skipped: with Home, its three groups, then Insert selected, the result is 1. If no tab itself is
// selected the result is 0.
int CKTRibbonCustomizeRibbonPage::GetNewCategoryIndex() const
{
    const CKTGridRow* selected = m_pRibbonTree != nullptr ? m_pRibbonTree->FindObjectRow(m_pCategory) : nullptr;
    if (selected == nullptr) return 0;
    int index = 0;
    const CKTGridCtrl::RowList& rows = m_pRibbonTree->GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        const CKTGridRow* row = rows.GetNext(p);
        if (row == selected) break;
        if (row->GetParent() == nullptr) ++index;
    }
    return index;
}

int CKTRibbonCustomizeRibbonPage::GetNewPanelIndex(CKTRibbonCategory* category) const
{
    // A new group goes right behind the selected one when both are in the same tab.
    if (m_pPanel != nullptr && category == m_pPanel->GetParentCategory()) return m_data.GetPanelOrder(m_pPanel) + 1;
    int count = 0;
    for (int i = 0; category != nullptr && i < category->GetPanelCount(); ++i)
        if (!category->GetPanel(i)->m_bCustomised) ++count;
    // With four uncustomised panels the result is 3. An empty tab or a null category would give -1
    // and is held at 0.
    return std::max(count - 1, 0);
}

// ---- adding ---------------------------------------------------------------------------------------------------------

int CKTRibbonCustomizeRibbonPage::ShowMessage(UINT stringId, UINT style)
{
    const CString text = KTLoadToolkitString(stringId);
    return IsThemed() ? ShowThemedMessageBox(this, text, nullptr, style) : AfxMessageBox(text, style);
}

// Enters a new tab both in the bar and in m_data. The context and the index come from the current
// selection, so this must run before the refresh that selects the new tab.
void CKTRibbonCustomizeRibbonPage::AddCategoryToBar(CKTRibbonCategory* category)
{
    const int context = GetCurrentContextID();
    const int index = GetNewCategoryIndex();
    category->m_nContextId = UINT(context);
    // A tab belonging to a context starts hidden and takes the context's caption colour; one
    // without a context is visible at once.
    category->m_bVisible = context == 0;
    category->SetSimplifiedMode(m_pBar->IsSimplifiedMode());
    if (context != 0) category->m_nContextColor = m_pBar->GetContextCaptionColor(UINT(context));
    m_pBar->AddCustomCategory(category, 1);
    m_data.AddCustomCategory(category, index, context);
}

// Copies the tracked source tab, group or command to the place selected in the ribbon tree. Each
// copy enters the live ribbon object as well as m_data, and the tree is then refilled with the
// copy selected.
void CKTRibbonCustomizeRibbonPage::OnAdd()
{
    if (m_pBar == nullptr || m_pRibbonTree == nullptr) return;
    // The button was left enabled for a target that cannot take the selection; this is where the
    // user is told so.
    if (!m_bCanAdd) {
        ShowMessage(kRibbonPageAddToGroup, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Moves the source selection to the next row, so that repeated clicks add one entry after
    // another. On the last row nothing moves and the states stay as they are.
    const auto moveSourceOn = [this] {
        if (m_pSourceTree->SelectAdjacentRow(TRUE)) OnTreeSelChanged(m_pSourceTree.get());
    };
    if (m_pSourceCategory != nullptr) {
        auto* copy = new CKTRibbonCategory(m_pBar);
        copy->CopyFrom(*m_pSourceCategory);
        // Replaces whatever key CopyFrom left, so the copy does not go by the key of its source.
        copy->m_nKey = -1;
        copy->m_bIsCustom = TRUE;
        // A copy of the active tab is a tab of its own, not a second active one.
        copy->m_bActive = FALSE;
        AddCategoryToBar(copy);
        RefreshRibbonTree(copy, TRUE);
        moveSourceOn();
    } else if (m_pSourcePanel != nullptr) {
        CKTRibbonCategory* target = GetTargetCategory();
        if (target == nullptr) return;
        if (!target->HasPanel(m_pSourcePanel)) {
            CKTRibbonPanel* copy = m_pSourcePanel->CloneForCategory(target);
            if (copy == nullptr) return;
            // Added here, so the page may remove it again.
            copy->m_bIsCustom = TRUE;
            copy->m_bAddedInDialog = TRUE;
            copy->SetSimplifiedMode(m_pBar->IsSimplifiedMode());
            const int index = GetNewPanelIndex(target);
            // The copy goes to the end of the tab's panels; the place the user chose is recorded
            // in m_data by the index.
            target->InsertPanel(copy, target->GetPanelCount());
            m_data.AddCustomPanel(copy, index);
            RefreshRibbonTree(copy, TRUE);
            moveSourceOn();
        } else {
            // The tab already has this very group, which OnRemove had hidden, so it is shown again
            // and no second one is made.
            m_data.SetPanelVisible(m_pSourcePanel, TRUE);
            RefreshRibbonTree(m_pSourcePanel, TRUE);
        }
    } else if (m_pSourceElement != nullptr) {
        CKTRibbonPanel* target = m_pPanel != nullptr ? m_pPanel : m_pElement != nullptr ? m_pElement->GetParentPanel() : nullptr;
        if (target == nullptr) return;
        CKTBaseRibbonElement* copy = m_pSourceElement->CreateCopy();
        if (copy == nullptr) return;
        copy->SetParentCategory(target->GetParentCategory());
        copy->m_bAddedInCustomization = TRUE;
        copy->SetSimplifiedMode(m_pBar->IsSimplifiedMode());
        target->Add(copy);
        m_data.AddCustomElement(target, copy);
        moveSourceOn();
        RefreshRibbonTree(copy, FALSE);
    }
}

void CKTRibbonCustomizeRibbonPage::OnNewTab()
{
    if (m_pBar == nullptr) return;
    auto* category = new CKTRibbonCategory(m_pBar);
    category->SetName(kNewTabText);
    category->m_bIsCustom = TRUE;
    AddCategoryToBar(category);
    // Selecting the new tab makes it the tracked category, and that is where OnNewGroup looks for
    // its target. The refresh therefore has to come first.
    RefreshRibbonTree(category, TRUE);
    OnNewGroup();
}

void CKTRibbonCustomizeRibbonPage::OnNewGroup()
{
    CKTRibbonCategory* category = GetTargetCategory();
    if (category == nullptr || m_pBar == nullptr) return;
    CKTRibbonPanel* panel = category->AddPanel(kNewGroupText, nullptr);
    if (panel == nullptr) return;
    panel->m_bAddedInDialog = TRUE;
    panel->m_bIsCustom = TRUE;
    // A group without a key of its own gets the next one from the bar before it is recorded.
    if (panel->m_nKey <= 0) panel->m_nKey = m_pBar->TakeNextPanelKey();
    // The group is already in the tab and is counted. With a tab selected that has three groups,
    // the count is 4 and the index 3, behind the existing ones.
    m_data.AddCustomPanel(panel, GetNewPanelIndex(category));
    RefreshRibbonTree(panel, TRUE);
}

// ---- removing -------------------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::NotifyQATPages(BOOL withCustomized)
{
    auto* sheet = dynamic_cast<CKTRibbonCustomize*>(GetParent());
    CKTRibbonCustomizeQATPage* page = sheet != nullptr ? sheet->GetToolbarPage() : nullptr;
    if (page == nullptr || page->GetSafeHwnd() == nullptr) return;
    page->RemoveStaleCommands(withCustomized);
    page->RefreshCategories();
}

// Removes the tracked tab, group or command from m_data and its row from the tree, and selects a
// neighbouring row. Custom groups are removed, built-in ones only hidden.
void CKTRibbonCustomizeRibbonPage::OnRemove()
{
    CKTGridRow* row = m_pRibbonTree != nullptr ? m_pRibbonTree->GetCurSel() : nullptr;
    if (row == nullptr) return;
    // Keeps OnTreeSelChanged out until the row is gone; every way out from here must clear it, or
    // selection tracking stays off.
    m_bRemoving = TRUE;
    if (m_pCategory != nullptr) {
        // The order is mark, notify, remove: the toolbar page is told while m_data still holds the
        // tab.
        m_pCategory->m_bMarkedRemoved = TRUE;
        NotifyQATPages(TRUE);
        m_data.RemoveCustomCategory(m_pCategory);
    } else if (m_pPanel != nullptr) {
        if (m_pPanel->m_bIsCustom) {
            m_pPanel->m_bCustomised = TRUE;
            NotifyQATPages(FALSE);
            m_data.RemoveCustomPanel(m_pPanel);
        } else {
            m_data.SetPanelVisible(m_pPanel, FALSE);
        }
    } else if (m_pElement != nullptr) {
        m_data.RemoveCustomElement(m_pElement);
        // Only commands put in by customisation are taken out of the live panel. The pointer is
        // then cleared, since the panel no longer holds the element.
        if (m_pElement->m_bAddedInCustomization) {
            if (CKTRibbonPanel* panel = m_pElement->GetParentPanel()) {
                const int index = panel->IndexOf(m_pElement);
                if (index >= 0) panel->RemoveElement(index, TRUE);
            }
            m_pElement = nullptr;
        }
    } else {
        m_bRemoving = FALSE;
        return;
    }
    {
        SuspendedRedraw redraw(m_pRibbonTree.get());
        // The row to select next is found before the row is removed: the next sibling, else the
        // previous one, else the parent.
        CKTGridRow* parent = row->GetParent();
        CKTGridRow* sibling = nullptr;
        const CList<CKTGridRow*, CKTGridRow*>& siblings = parent != nullptr ? parent->SubRows() : m_pRibbonTree->GetRows();
        if (POSITION at = siblings.Find(row)) {
            // Take the top-level list A, a1, a2, B, b1, C with B removed. Next starts at b1 and
            // skips B's one sub-row to reach C; previous starts at a2 and walks back over a1 to A.
            // C is selected, or A if nothing follows B.
            POSITION next = at, previous = at;
            siblings.GetNext(next);
            siblings.GetPrev(previous);
            if (parent == nullptr) {
                // At the top level the next sibling comes after the row's own rows.
                for (int skip = row->GetSubRowCount(TRUE); skip > 0 && next != nullptr; --skip) siblings.GetNext(next);
                while (previous != nullptr && siblings.GetAt(previous)->GetParent() != nullptr) siblings.GetPrev(previous);
            }
            sibling = next != nullptr ? siblings.GetAt(next) : previous != nullptr ? siblings.GetAt(previous) : nullptr;
        }
        // The selection is dropped first, so the grid does not have the removed row selected.
        m_pRibbonTree->SelectRow(nullptr, FALSE);
        m_pRibbonTree->RemoveRow(row, TRUE);
        m_pRibbonTree->SelectObjectRow(sibling != nullptr ? sibling : parent);
    }
    m_bRemoving = FALSE;
    // The row now selected is tracked, so that no button or selection names what went.
    OnTreeSelChanged(m_pRibbonTree.get());
}

// ---- renaming -------------------------------------------------------------------------------------------------------

BOOL CKTRibbonCustomizeRibbonPage::AskName(CString& name)
{
    CKTRenameDlg dialog(this);
    dialog.m_bAllowEmpty = FALSE;
    dialog.m_strName = name;
    if (dialog.DoModal() != IDOK) return FALSE;
    name = dialog.m_strName;
    return TRUE;
}

void CKTRibbonCustomizeRibbonPage::RenameCategory()
{
    CString name;
    // A name already given on this page wins over the tab's own, so a second rename starts from
    // the first one's result.
    if (!m_data.GetCategoryName(m_pCategory, name)) name = m_pCategory->GetDisplayName();
    if (!AskName(name)) return;
    m_data.SetCategoryName(m_pCategory, name);
    RefreshRibbonTree(m_pCategory);
}

void CKTRibbonCustomizeRibbonPage::RenamePanel()
{
    CString name;
    if (!m_data.GetPanelName(m_pPanel, name)) name = m_pPanel->GetName();
    if (!AskName(name)) return;
    m_data.SetPanelName(m_pPanel, name);
    RefreshRibbonTree(m_pPanel);
}

void CKTRibbonCustomizeRibbonPage::RenameElement()
{
    CString name = m_data.GetCustomName(m_pElement) != nullptr ? CString(m_data.GetCustomName(m_pElement))
                                                               : m_pElement->GetText();
    CKTToolBarImages* images = m_pBar != nullptr ? &m_pBar->GetCustomizationImages() : nullptr;
    // The image picker appears only if the bar has customisation images and the element can show
    // one; otherwise only the name is asked for.
    if (images != nullptr && images->GetCount() > 0 && m_pElement->CanShowCustomImage()) {
        // The name and the image together.
        CKTRibbonItemDlg dialog(images, this);
        dialog.m_strName = name;
        const int recorded = m_data.GetCustomImageIndex(m_pElement);
        // An index recorded in m_data wins; a negative one means that none is recorded and the
        // element's own image is preselected.
        dialog.m_nSelectedImage = recorded >= 0 ? recorded : m_pElement->m_nCustomImageIndex;
        if (dialog.DoModal() != IDOK) return;
        // A name is never emptied: the image alone changes then.
        if (!dialog.m_strName.IsEmpty()) m_data.SetElementName(m_pElement, dialog.m_strName);
        m_data.SetCustomImageIndex(m_pElement, dialog.m_nSelectedImage);
    } else {
        if (!AskName(name)) return;
        m_data.SetElementName(m_pElement, name);
    }
    RefreshRibbonTree(m_pElement);
}

void CKTRibbonCustomizeRibbonPage::OnRename()
{
    if (m_pCategory != nullptr) RenameCategory();
    else if (m_pPanel != nullptr) RenamePanel();
    else if (m_pElement != nullptr) RenameElement();
}

// ---- moving, showing, reset ---------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::MoveSelected(BOOL up)
{
    if (m_pRibbonTree == nullptr) return;
    // The page and the sheet's OK button stay undrawn until the refill and the focus change are
    // done, so the move shows as one update.
    SuspendedRedraw page(this);
    CWnd* sheet = GetParent();
    SuspendedRedraw ok(sheet != nullptr ? sheet->GetDlgItem(IDOK) : nullptr);
    CKTGridRow* row = m_pRibbonTree->GetCurSel();
    const CKTGridCheckItem* box = row != nullptr && row->GetItemCount() > 0 ? dynamic_cast<CKTGridCheckItem*>(row->GetItem(0)) : nullptr;
    // Read before the refill replaces the row. It decides whether the moved object's row is
    // expanded again.
    const BOOL ticked = box != nullptr && box->GetCheckState() != 0;
    const int step = up ? -1 : 1;
    const CObject* object = nullptr;
    if (m_pCategory != nullptr) {
        // A custom tab takes on the context of the place it moves to; a built-in tab keeps its
        // own.
        if (m_pCategory->m_bIsCustom)
            m_data.SetCustomCategoryContextID(m_pCategory, m_pRibbonTree->GetRowContextID(row, step));
        m_data.SetCategoryOrder(m_pCategory, m_data.GetCategoryOrder(m_pCategory) + step);
        object = m_pCategory;
    } else if (m_pPanel != nullptr) {
        CKTRibbonCategory* neighbour = up ? m_pPrevCategory : m_pNextCategory;
        // The order changes by one if there is no neighbour to cross into or the crossing is
        // refused: order 2 becomes 1 going up and 3 going down.
        if (neighbour == nullptr || !m_data.MovePanelToCategory(m_pPanel, neighbour, !up))
            m_data.SetPanelOrder(m_pPanel, m_data.GetPanelOrder(m_pPanel) + step);
        object = m_pPanel;
    } else if (m_pElement != nullptr) {
        CKTRibbonPanel* neighbour = up ? m_pPrevPanel : m_pNextPanel;
        if (neighbour == nullptr || !m_data.MoveElementToPanel(m_pElement, neighbour, !up))
            m_data.MoveElement(m_pElement, step);
        object = m_pElement;
    }
    if (object == nullptr) return;
    // The refresh also works out the new edge neighbours, so the next click starts from current
    // state. The focus then returns to the pressed button, so the keyboard can repeat the move.
    RefreshRibbonTree(object, ticked);
    (up ? m_wndUp : m_wndDown).SetFocus();
}

// A tick changed in the ribbon tree. The selected row is taken as the changed one, and only tab
// rows with a check box count. The visibility goes into m_data and reaches the bar when that is
// applied.
void CKTRibbonCustomizeRibbonPage::OnTreeItemChanged(CKTRibbonTreeCtrl* tree)
{
    CKTGridRow* row = tree != nullptr ? tree->GetCurSel() : nullptr;
    CKTRibbonCategory* category = CKTRibbonTreeCtrl::GetRowCategory(row);
    const auto* box = row != nullptr && row->GetItemCount() > 0 ? dynamic_cast<CKTGridCheckItem*>(row->GetItem(0)) : nullptr;
    if (category == nullptr || box == nullptr) return;
    m_data.SetCategoryVisible(category, box->GetCheckState() != 0);
}

// After confirmation drops the customisations and applies the result to the bar at once, without
// waiting for OK. m_bApplied stays unset, so a later OK still applies further edits.
void CKTRibbonCustomizeRibbonPage::OnResetCustomizations()
{
    if (ShowMessage(kRibbonPageReset, MB_YESNO | MB_ICONQUESTION) != IDYES || m_pRibbonTree == nullptr) return;
    {
        SuspendedRedraw redraw(m_pRibbonTree.get());
        const CKTGridCtrl::RowList& rows = m_pRibbonTree->GetRows();
        // Custom tabs and groups are marked before the toolbar page is told, since the marks tell
        // it which entries have to go. They must also be set before Reset changes m_data.
        for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
            const CKTGridRow* row = rows.GetNext(p);
            if (CKTRibbonCategory* category = CKTRibbonTreeCtrl::GetRowCategory(row); category != nullptr && category->m_bIsCustom)
                category->m_bMarkedRemoved = TRUE;
            if (CKTRibbonPanel* panel = CKTRibbonTreeCtrl::GetRowPanel(row); panel != nullptr && panel->m_bIsCustom)
                panel->m_bCustomised = TRUE;
        }
        NotifyQATPages(TRUE);
        m_data.Reset(m_pBar);
        m_pRibbonTree->RemoveAll();
        RefreshRibbonTree(m_pBar != nullptr ? m_pBar->GetActiveCategory() : nullptr);
    }
    if (m_pBar != nullptr) {
        m_pBar->ExitKeyTipMode(FALSE);
        m_pBar->CloseBackstageOrPopup();
        m_pBar->ApplyCustomization(m_data);
    }
    // Told a second time because the bar's tabs have changed since, so the page's category list
    // has to be filled again.
    NotifyQATPages(TRUE);
}

// ---- the context menu and the keyboard ------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::ShowTreeContextMenu(CKTRibbonTreeCtrl* tree, CPoint point)
{
    if (tree != m_pRibbonTree.get() || (m_pCategory == nullptr && m_pPanel == nullptr && m_pElement == nullptr))
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    const auto add = [&menu](CWnd& button, UINT id, const CString& text) {
        menu.AppendMenu(MF_STRING | (button.IsWindowEnabled() ? 0 : MF_GRAYED), id, text);
    };
    CString text;
    m_wndNewTab.GetWindowText(text);
    add(m_wndNewTab, kNewTabButton, text);
    m_wndNewGroup.GetWindowText(text);
    add(m_wndNewGroup, kNewGroupButton, text);
    menu.AppendMenu(MF_SEPARATOR);
    m_wndRename.GetWindowText(text);
    add(m_wndRename, kRenameButton, text);
    add(m_wndRemove, kRemoveButton, KTLoadToolkitString(kRibbonPageDelete));
    menu.AppendMenu(MF_SEPARATOR);
    add(m_wndUp, kUpButton, KTLoadToolkitString(kRibbonPageMoveUp));
    add(m_wndDown, kDownButton, KTLoadToolkitString(kRibbonPageMoveDown));
    // Coordinates of -1, -1 mean that the menu was opened from the keyboard. It then appears just
    // below the selected row: a row with left 4 and bottom 40 gives the client point 4, 41.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        if (const CKTGridRow* row = tree->GetCurSel()) point = CPoint(row->GetRect().left, row->GetRect().bottom + 1);
        tree->ClientToScreen(&point);
    }
    // The menu runs its own message loop, in which the page can be destroyed; the weak reference
    // shows that before any member is used.
    const CWeakWnd self(this);
    UINT chosen = 0;
    if (g_pContextMenuManager != nullptr)
        chosen = g_pContextMenuManager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, this, FALSE);
    else
        chosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, point.x, point.y, this));
    if (chosen == 0 || !self) return;
    // Goes through OnCommand like a click on the button itself.
    SendMessage(WM_COMMAND, MAKEWPARAM(chosen, BN_CLICKED), 0);
}

void CKTRibbonCustomizeRibbonPage::OnCustomizeKeyboard()
{
    CKTRibbonKeyboardCustomizeDlg dialog(m_pBar, this);
    dialog.DoModal();
}

// ---- OK and Cancel --------------------------------------------------------------------------------------------------

void CKTRibbonCustomizeRibbonPage::ApplyChanges()
{
    if (m_bApplied || m_pBar == nullptr) return;
    auto* sheet = dynamic_cast<CKTRibbonCustomize*>(GetParent());
    if (CKTRibbonCustomizeQATPage* page = sheet != nullptr ? sheet->GetToolbarPage() : nullptr;
        page != nullptr && page->GetSafeHwnd() != nullptr)
        page->ApplyChanges();
    UpdateData(TRUE);
    m_pBar->ExitKeyTipMode(FALSE);
    m_pBar->CloseBackstageOrPopup();
    m_pBar->ResetCustomizedItems(TRUE);
    m_pBar->ApplyCustomization(m_data);
    // Later calls now return at once, and OnCancel leaves the applied result alone.
    m_bApplied = TRUE;
}

void CKTRibbonCustomizeRibbonPage::OnOK()
{
    ApplyChanges();
    CKTPropertyPage::OnOK();
}

void CKTRibbonCustomizeRibbonPage::OnCancel()
{
    // Tabs, groups and commands added on the page are already in the live ribbon, so leaving
    // without applying needs this reset.
    if (m_pBar != nullptr && !m_bApplied) m_pBar->ResetCustomizedItems(FALSE);
    CKTPropertyPage::OnCancel();
}
