// The command categories of the customisation sheet: built from the
// application's menus and the user tools, and the lists they fill.
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CListBox.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace {

// The framework's window-list commands.
constexpr UINT kFirstWindowListCommand = 0xE130, kLastWindowListCommand = 0xE13F;

// Zero and UINT(-1) are no real commands; AddMenuCommands gives UINT(-1) to the buttons of
// sub-menus. A category holding only such buttons fails ListHasRealCommand and is left out of a
// box filled without includeAll.
bool IsCategoryCommand(UINT command) { return command != 0 && command != UINT(-1); }

// The path text of a command: the prefix and the text, each word begun in
// upper case, cut at the tab, without spaces.
CString CommandPathText(const CString& prefix, const CString& text)
{
    // The two parts are joined without a gap and only a character after a space is raised. "File"
    // and "Save as\tF12" become "FileSave as" at the cut and "FileSaveAs" at the end.
    CString joined = prefix + text;
    const int tab = joined.Find('\t');
    if (tab >= 0) joined = joined.Left(tab);
    CString path;
    bool afterSpace = false;
    for (int at = 0; at < joined.GetLength(); ++at) {
        char c = joined[at];
        if (c == ' ') {
            afterSpace = true;
            continue;
        }
        // toupper is undefined for negative values other than EOF, hence the cast for characters
        // above 127.
        if (afterSpace) c = char(::toupper(static_cast<unsigned char>(c)));
        afterSpace = false;
        path += c;
    }
    return path;
}

}  // namespace

// Finds the list or makes it. The reference survives later insertions, since each list has its own
// heap object, and ends with DeleteCategories. The all-commands list stays out of m_categoryOrder
// so that FillCategoryBox can add it last.
CObList& CKTToolbarCustomize::CategoryList(const CString& name)
{
    std::unique_ptr<CObList>& list = m_categories[std::string(name.GetString())];
    if (list == nullptr) {
        list = std::make_unique<CObList>(10);
        if (name != m_strAllCommands) m_categoryOrder.AddTail(name);
    }
    return *list;
}

const CObList* CKTToolbarCustomize::Category(LPCSTR name) const
{
    auto found = m_categories.find(name != nullptr ? name : "");
    return found != m_categories.end() ? found->second.get() : nullptr;
}

void CKTToolbarCustomize::DeleteCategories()
{
    // CObList does not delete what its pointers refer to, so the buttons must go before clear()
    // frees the lists. GetNext moves the position on before its button is deleted.
    for (auto& entry : m_categories)
        for (POSITION at = entry.second->GetHeadPosition(); at != nullptr;) delete entry.second->GetNext(at);
    m_categories.clear();
    m_categoryOrder.RemoveAll();
}

// A user-tool command takes its tool's label, and an empty text falls back to the command's tip.
// An empty result makes AddButton drop the button, as when the tool is not found. Without
// m_bKeepMnemonics "&Open...\tCtrl+O" gives "Open..."; with it, "&Open...".
CString CKTToolbarCustomize::NameOf(const CKTToolbarButton& button) const
{
    CString text = button.m_strText;
    text.Trim();
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->IsToolCommand(button.m_nID)) {
        const CKTUserTool* tool = g_pUserToolsManager->FindToolByCommand(button.m_nID);
        if (tool == nullptr) return CString();
        text = tool->m_strLabel;
    }
    if (text.IsEmpty()) return CKTToolbarButton::CommandTip(button.m_nID);
    if (!m_bKeepMnemonics) text.Remove('&');
    const int tab = text.Find('\t');
    return tab >= 0 ? text.Left(tab) : text;
}

// A command is matched by its id, whatever its text; sub-menu buttons share UINT(-1) and are told
// apart by text. The list is not const because a match without text takes the new one.
BOOL CKTToolbarCustomize::IsListed(CObList& list, const CKTToolbarButton& button, const CString& text) const
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
        auto* listed = static_cast<CKTToolbarButton*>(list.GetNext(at));
        const BOOL same = button.m_nID != UINT(-1) ? listed->m_nID == button.m_nID
                                                   : listed->m_nID == UINT(-1) && listed->m_strText == text;
        if (!same) continue;
        if (listed->m_strText.IsEmpty()) listed->m_strText = text;
        return TRUE;
    }
    return FALSE;
}

// The refusals come before CategoryList, so a button that is excluded, not editable or nameless
// opens no empty category. A position past the end finds no node and appends, as -1 does.
void CKTToolbarCustomize::AddButton(LPCSTR category, const CKTToolbarButton& button, int position)
{
    if (m_uiExcludedCommand != 0 && button.m_nID == m_uiExcludedCommand) return;
    if (!button.IsEditable()) return;
    const CString text = NameOf(button);
    if (text.IsEmpty()) return;
    const CString name = category != nullptr ? category : m_strAllCommands.GetString();
    CObList& list = CategoryList(name);
    if (IsListed(list, button, text)) return;
    CKTToolbarButton* copy = KTCopyButton(button);
    if (copy == nullptr) return;
    copy->m_strText = text;
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->IsToolCommand(button.m_nID)) copy->SetImageIndex(0);
    POSITION before = position >= 0 ? list.FindIndex(position) : nullptr;
    if (before != nullptr) list.InsertBefore(before, copy);
    else list.AddTail(copy);
    // The original is passed on rather than the copy: each list owns its buttons, and
    // DeleteCategories would delete a shared one twice. The recursion stops after one level
    // because the name then equals m_strAllCommands.
    if (name != m_strAllCommands) AddButton(m_strAllCommands, button, -1);
    copy->TakeOverExistingSettings();
}

// Calls itself for sub-menus. With a null category a sub-menu's name opens one; further down that
// category is passed on, so nested commands land under their top-level menu. The prefix grows with
// the depth: "File", "Send to" and "Mail" join as "FileSend toMail", which gives the path text
// "FileSendToMail".
void CKTToolbarCustomize::AddMenuCommands(const CMenu* menu, BOOL itemsAsButtons, LPCSTR category,
                                          LPCSTR pathPrefix)
{
    if (menu == nullptr) return;
    const CString prefix = pathPrefix != nullptr ? pathPrefix : "";
    BOOL windowList = FALSE;
    for (int position = 0; position < menu->GetMenuItemCount(); ++position) {
        CString text;
        menu->GetMenuString(UINT(position), text, MF_BYPOSITION);
        if (!m_bKeepMnemonics) text.Remove('&');
        if ((menu->GetMenuState(UINT(position), MF_BYPOSITION) & MF_SEPARATOR) != 0) continue;
        if (CMenu* sub = menu->GetSubMenu(position)) {
            CString name = text;
            // With m_bKeepMnemonics the text still has its '&', but the category key must not:
            // "&File" and "File" from two menus would become two categories.
            name.Remove('&');
            if (category != nullptr) name = category;
            // Without m_bAutoSetFromMenus neither category nor prefix is handed down, so these
            // commands go only into "All Commands" and get no path text.
            if (!m_bAutoSetFromMenus) {
                AddMenuCommands(sub, FALSE);
                continue;
            }
            if (itemsAsButtons) {
                CKTToolbarMenuButton item(UINT(-1), sub->GetSafeHmenu(), -1, text);
                AddButton(name, item);
            }
            AddMenuCommands(sub, TRUE, name, prefix + text);
            continue;
        }
        const UINT command = menu->GetMenuItemID(position);
        if (command >= kFirstWindowListCommand && command <= kLastWindowListCommand) {
            windowList = TRUE;
            continue;
        }
        // The tools entry is a placeholder that gives way to the user tools. Without a category it
        // is added below like an ordinary command.
        if (category != nullptr && g_pUserToolsManager != nullptr &&
            command == g_pUserToolsManager->GetToolsEntryCmd()) {
            AddUserToolCommands(category);
            continue;
        }
        CKTToolbarButton item(command, -1, text);
        if (!prefix.IsEmpty()) item.m_strTextCustom = CommandPathText(prefix, item.m_strText);
        AddButton(category, item);
    }
    // The window list stands for the MDI frame's windows command.
    auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(m_pParentFrame);
    if (windowList && category != nullptr && mdi != nullptr && mdi->m_uiWindowsDlgMenuId != 0 &&
        !mdi->m_strWindowsDlgMenuText.IsEmpty())
        AddButton(category, CKTToolbarButton(mdi->m_uiWindowsDlgMenuId, -1, mdi->m_strWindowsDlgMenuText));
}

void CKTToolbarCustomize::AddUserToolCommands(LPCSTR category)
{
    if (g_pUserToolsManager == nullptr) return;
    CKTLocalResource scope;
    const CObList& tools = g_pUserToolsManager->GetUserTools();
    for (POSITION at = tools.GetHeadPosition(); at != nullptr;) {
        const auto* tool = static_cast<const CKTUserTool*>(tools.GetNext(at));
        CKTToolbarButton item(tool->GetCommandId(), 0, tool->m_strLabel, TRUE);
        AddButton(category, item);
    }
}

// The order decides what is kept: a command found in both a template's menu and the frame's menu
// stays in "All Commands" with the text it had in the template's. Top-level menus of the same name
// share one category.
void CKTToolbarCustomize::SetupFromMenus()
{
    if (CWinApp* app = AfxGetApp())
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;)
            if (auto* multi = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at)))
                AddMenuCommands(CMenu::FromHandle(multi->m_hMenuShared), FALSE);
    HMENU frameMenu = m_pParentFrame != nullptr ? m_pParentFrame->m_hMenuDefault : nullptr;
    if (frameMenu == nullptr)
        if (CKTFrameImpl* impl = KTFrameImplOf(m_pParentFrame))
            if (impl->GetMenuBar() != nullptr) frameMenu = impl->GetMenuBar()->GetDefaultMenu();
    if (frameMenu != nullptr) AddMenuCommands(CMenu::FromHandle(frameMenu), FALSE);
}

namespace {

// Whether the list holds a button with a real command.
bool ListHasRealCommand(const CObList& list)
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;)
        if (IsCategoryCommand(static_cast<CKTToolbarButton*>(list.GetNext(at))->m_nID)) return true;
    return false;
}

// AddString returns where the text landed, which in a sorting box need not be the end, so the item
// data is set through that index. The lists remain the sheet's, and the pointers must not be used
// after DeleteCategories. "All Commands" is added whatever includeAll says.
template <class Box>
void FillCategoryBox(const CKTToolbarCustomize& sheet, Box& box, BOOL includeAll)
{
    const CStringList& order = sheet.CategoryOrder();
    for (POSITION at = order.GetHeadPosition(); at != nullptr;) {
        const CString& name = order.GetNext(at);
        const CObList* list = sheet.Category(name);
        if (list == nullptr || (!includeAll && !ListHasRealCommand(*list))) continue;
        box.SetItemDataPtr(box.AddString(name), const_cast<CObList*>(list));
    }
    if (const CObList* all = sheet.Category(sheet.AllCommandsName()))
        box.SetItemDataPtr(box.AddString(sheet.AllCommandsName()), const_cast<CObList*>(all));
}

}  // namespace

void CKTToolbarCustomize::FillCategoriesCombo(CComboBox& combo, BOOL includeAll) const
{
    FillCategoryBox(*this, combo, includeAll);
}

void CKTToolbarCustomize::FillCategoriesList(CListBox& list, BOOL includeAll) const
{
    FillCategoryBox(*this, list, includeAll);
}

void CKTToolbarCustomize::FillAllCommandsList(CListBox& list) const
{
    list.ResetContent();
    const CObList* all = Category(m_strAllCommands);
    if (all == nullptr) return;
    for (POSITION at = all->GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(all->GetNext(at));
        const CString& text = button->m_strTextCustom.IsEmpty() ? button->m_strText : button->m_strTextCustom;
        list.SetItemData(list.AddString(text), button->m_nID);
    }
}

// The result points into the button's own string, so it holds only until that text changes or the
// categories are deleted. It is the plain text, not the path text that FillAllCommandsList
// prefers.
LPCSTR CKTToolbarCustomize::CommandText(UINT command) const
{
    const CObList* all = Category(m_strAllCommands);
    if (all == nullptr) return nullptr;
    for (POSITION at = all->GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(all->GetNext(at));
        if (button->m_nID == command) return button->m_strText.GetString();
    }
    return nullptr;
}

// The comparison is exact and case-sensitive. In lists filled by AddButton the texts have been
// through NameOf, so a name that still has its tab part finds nothing.
int CKTToolbarCustomize::CountCategoryName(const CObList& list, LPCSTR name)
{
    int count = 0;
    for (POSITION at = list.GetHeadPosition(); at != nullptr;)
        if (static_cast<const CKTToolbarButton*>(list.GetNext(at))->m_strText == name) ++count;
    return count;
}
