/*
 * Lets the user assign, remove and reset shortcut keys for a target, which is either the frame's
 * accelerator table or that of a document template. Choosing a target copies its table into
 * m_entries, the working copy that the key list, the search for duplicates and the edits use.
 * Assigning or removing a key changes this copy and installs it at once; if that fails, the copy
 * is read again from the installed table. A change of category refills the commands, and a change
 * of command refills its keys, whose rows hold indices into m_entries.
 */
#include "toolkit/controls/customize/KTKeyboardPage.h"

#include <algorithm>
#include <cstring>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/controls/customize/KTPageAnchors.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTKeyboardPage, CKTPropertyPage)

namespace {

constexpr UINT kUnassignedText = 16009, kDefaultTarget = 16114, kResetQuestion = 16115;
constexpr UINT kQuestionStyle = 0x24;  // Yes/No with the question icon
constexpr UINT kNewKeyLabel = 17231, kKeysLabel = 17273, kDescriptionLabel = 17274, kTargetLabel = 17281;
// Virtual key, Shift, Ctrl and Alt: the no-invert bit does not make another key.
constexpr BYTE kSameKeyFlags = 0x1D;

// Returns a copy that the caller owns and must destroy, because icons from LoadIcon or a window
// class are shared. A null icon is replaced by the standard application icon; the result is null
// only when loading that or copying fails.
HICON CopyOrStandardIcon(HICON icon)
{
    if (icon == nullptr) icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    return icon != nullptr ? ::CopyIcon(icon) : nullptr;
}

}  // namespace

// The frame is kept as a plain pointer and is tested for null before use. The flag decides whether
// FillTargets lists document templates besides the frame's table.
CKTKeyboardPage::CKTKeyboardPage(CFrameWnd* frame, BOOL perTemplateTables)
    : CKTPropertyPage(kTemplateId), m_pParentFrame(frame), m_bAutoSet(perTemplateTables)
{
}

CKTKeyboardPage::~CKTKeyboardPage()
{
    // This is a copy made by CopyOrStandardIcon, so the page has to free it.
    if (m_hTargetIcon != nullptr) ::DestroyIcon(m_hTargetIcon);
}

void CKTKeyboardPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kAssignedLabel), m_wndAssignedToTitle);
    DDX_Control(dx, int(kNewKey), m_wndNewKey);
    DDX_Control(dx, int(kTargets), m_wndViewsList);
    DDX_Control(dx, int(kTargetIcon), m_wndViewIcon);
    DDX_Control(dx, int(kRemove), m_wndRemoveButton);
    DDX_Control(dx, int(kCurrentKeys), m_wndCurrentKeysList);
    DDX_Control(dx, int(kCommands), m_wndCommandsList);
    DDX_Control(dx, int(kCategories), m_wndCategoryList);
    DDX_Control(dx, int(kAssign), m_wndAssignButton);
    // The handlers fill these two strings and call UpdateData(FALSE) to show them.
    DDX_Text(dx, int(kDescription), m_strDescription);
    DDX_Text(dx, int(kAssignedTo), m_strAssignedTo);
}

void CKTKeyboardPage::AnchorControls()
{
    using L = CKTStaticLayout;
    KTAnchorPageControls(*this, {{kCategories, L::kNone, L::kHorizontal, 100, 100, 50, 100},
                                 {kCommands, L::kNone, L::kBoth, 100, 100, 50, 100},
                                 {kCurrentKeys, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
                                 {kDescription, L::kVertical, L::kHorizontal, 100, 100, 50, 100},
                                 {kTargets, L::kHorizontal, L::kHorizontal, 50, 100, 50, 100},
                                 {kAssign, L::kHorizontal, L::kNone},
                                 {kRemove, L::kHorizontal, L::kNone},
                                 {kResetAll, L::kHorizontal, L::kNone},
                                 {kTargetIcon, L::kHorizontal, L::kNone},
                                 {kNewKeyLabel, L::kBoth, L::kHorizontal, 50, 100, 50, 100},
                                 {kNewKey, L::kBoth, L::kHorizontal, 50, 100, 50, 100},
                                 {kAssignedLabel, L::kBoth, L::kHorizontal, 50, 100, 50, 100},
                                 {kAssignedTo, L::kBoth, L::kHorizontal, 50, 100, 50, 100},
                                 {kKeysLabel, L::kHorizontal, L::kNone, 50, 100},
                                 {kDescriptionLabel, L::kVertical, L::kNone},
                                 {kTargetLabel, L::kHorizontal, L::kNone, 50, 100}});
}

// Targets come before categories: FillTargets loads the entries of the chosen table, and
// HandleCategoryChange then lists the commands and looks up their keys in those entries.
BOOL CKTKeyboardPage::OnInitDialog()
{
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    m_wndViewIcon.m_bDpiScaledIcon = TRUE;
    // With another kind of parent nothing is put into the combo box here; HandleCategoryChange
    // returns early when no category is selected.
    if (auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent())) sheet->FillCategoriesCombo(m_wndCategoryList, FALSE);
    m_wndCategoryList.SetCurSel(0);
    FillTargets();
    m_wndCommandsList.EnableTruncatedTextTooltips();
    HandleCategoryChange();
    return TRUE;
}

// Lists document templates that have a table of their own, then the frame's table as the default
// target. The default is selected when it exists, otherwise the first template.
void CKTKeyboardPage::FillTargets()
{
    CWinApp* app = AfxGetApp();
    if (m_bAutoSet && app != nullptr) {
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
            auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
            if (docTemplate == nullptr || docTemplate->m_hAccelTable == nullptr) continue;
            // Templates that share a resource id appear once, under the first one found.
            BOOL listed = FALSE;
            for (int index = 0; index < m_wndViewsList.GetCount() && !listed; ++index) {
                auto* other = static_cast<CDocTemplate*>(m_wndViewsList.GetItemDataPtr(index));
                listed = other != nullptr && other->GetResourceId() == docTemplate->GetResourceId();
            }
            if (listed) continue;
            CString name;
            docTemplate->GetDocString(name, CDocTemplate::fileNewName);
            const int index = m_wndViewsList.AddString(name);
            // The row keeps a pointer to the template, which the page does not own. The index
            // comes from AddString because a sorted list may insert the text anywhere.
            m_wndViewsList.SetItemDataPtr(index, docTemplate);
        }
    }
    if (m_pParentFrame != nullptr && m_pParentFrame->m_hAccelTable != nullptr) {
        const int index = m_wndViewsList.AddString(KTLoadToolkitString(kDefaultTarget));
        // Null item data stands for the frame's own table; HandleTargetChange then leaves the
        // template unset.
        m_wndViewsList.SetItemDataPtr(index, nullptr);
        m_wndViewsList.SetCurSel(index);
        HandleTargetChange();
    }
    // Reached when the frame has no table. If the list is empty, selecting row 0 fails and
    // HandleTargetChange only clears the page's state.
    if (m_wndViewsList.GetCurSel() < 0) {
        m_wndViewsList.SetCurSel(0);
        HandleTargetChange();
    }
}

BOOL CKTKeyboardPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kAssign && code == BN_CLICKED) AssignKey();
    else if (id == kCategories && code == CBN_SELCHANGE) HandleCategoryChange();
    else if (id == kCommands && code == LBN_SELCHANGE) HandleCommandChange();
    else if (id == kCurrentKeys && code == LBN_SELCHANGE) HandleKeySelection();
    else if (id == kRemove && code == BN_CLICKED) RemoveKey();
    else if (id == kResetAll && code == BN_CLICKED) ResetAllKeys();
    else if (id == kTargets && code == CBN_SELCHANGE) HandleTargetChange();
    else if (id == kNewKey && code == EN_UPDATE) HandleNewKey();
    else return CKTPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}

// Refills the command list from the buttons of the chosen category, then selects the first command
// and passes control to HandleCommandChange. Without a selected category the lists stay as they
// are.
void CKTKeyboardPage::HandleCategoryChange()
{
    UpdateData(TRUE);
    const int selected = m_wndCategoryList.GetCurSel();
    if (selected < 0) return;
    m_wndCommandsList.ResetContent();
    m_wndCurrentKeysList.ResetContent();
    CString category;
    m_wndCategoryList.GetLBText(selected, category);
    // ListedText is told whether the chosen category is the one with all commands, as its text may
    // depend on that.
    const BOOL allCommands = std::strcmp(category.GetString(), m_strAllCommands.GetString()) == 0;
    int widest = 0;
    if (const auto* buttons = static_cast<const CObList*>(m_wndCategoryList.GetItemDataPtr(selected))) {
        CClientDC dc(&m_wndCommandsList);
        // The texts are measured with the list's own font; the default font of the device context
        // would give a wrong width.
        CFont* previous = dc.SelectObject(m_wndCommandsList.GetFont());
        for (POSITION at = buttons->GetHeadPosition(); at != nullptr;) {
            auto* button = static_cast<CKTToolbarButton*>(buttons->GetNext(at));
            // A key works by sending a command id, so buttons with an id of 0 or -1 have nothing
            // to assign.
            if (button->m_nID == 0 || button->m_nID == UINT(-1)) continue;
            const CString text = CKTCustomizePage::ListedText(*button, *buttons, allCommands);
            const int index = m_wndCommandsList.AddString(text);
            m_wndCommandsList.SetItemDataPtr(index, button);
            widest = std::max(widest, int(dc.GetTextExtent(text).cx));
        }
        dc.SelectObject(previous);
    }
    // A list box does not work out its horizontal scroll range itself. With a widest text of 180
    // and a metric of 17 the extent is 197, so the longest text can be scrolled fully into view.
    m_wndCommandsList.SetHorizontalExtent(widest + globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXHSCROLL));
    // Stays off until HandleCommandChange has found a selected command.
    m_wndNewKey.EnableWindow(FALSE);
    // Selecting a row from code sends no LBN_SELCHANGE, so the handler is called directly.
    m_wndCommandsList.SetCurSel(0);
    HandleCommandChange();
}

// A null m_pSelTemplate makes the cast yield null too, so the default target falls through to the
// frame's table. Without a frame the result is null.
HACCEL CKTKeyboardPage::InstalledTable() const
{
    if (auto* multi = dynamic_cast<CMultiDocTemplate*>(m_pSelTemplate)) return multi->m_hAccelTable;
    return m_pParentFrame != nullptr ? m_pParentFrame->m_hAccelTable : nullptr;
}

// Discards unsaved changes to the working copy. The selected entry is an index into the old
// entries and is reset with them. The key list still shows old indices afterwards, so both callers
// go on to HandleCommandChange.
void CKTKeyboardPage::CopyInstalledTable()
{
    m_hAccelTable = InstalledTable();
    m_entries.clear();
    m_iSelEntry = -1;
    m_entries = CKTKeyboardManager::EditableEntries(m_hAccelTable);
}

// Takes ownership of the icon. The control gets the new one before the old one is destroyed, so it
// does not hold a destroyed handle in between.
void CKTKeyboardPage::ShowTargetIcon(HICON icon)
{
    m_wndViewIcon.SetIcon(icon);
    if (m_hTargetIcon != nullptr) ::DestroyIcon(m_hTargetIcon);
    m_hTargetIcon = icon;
}

// Clears the state of the previous target first, so that without a selection no template, table or
// entry of it remains.
void CKTKeyboardPage::HandleTargetChange()
{
    m_hAccelTable = nullptr;
    m_pSelTemplate = nullptr;
    m_entries.clear();
    m_iSelEntry = -1;
    const int selected = m_wndViewsList.GetCurSel();
    if (selected < 0) {
        ShowTargetIcon(nullptr);
        return;
    }
    HICON icon = nullptr;
    if (auto* docTemplate = static_cast<CDocTemplate*>(m_wndViewsList.GetItemDataPtr(selected))) {
        m_pSelTemplate = docTemplate;
        CWinApp* app = AfxGetApp();
        icon = app != nullptr ? app->LoadIcon(docTemplate->GetResourceId()) : nullptr;
    } else if (m_pParentFrame != nullptr && m_pParentFrame->GetSafeHwnd() != nullptr) {
        // This icon belongs to the window class and is shared, which is why only a copy of it is
        // shown and later destroyed.
        icon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_pParentFrame->GetSafeHwnd(), GCLP_HICON));
    }
    ShowTargetIcon(CopyOrStandardIcon(icon));
    // The template must be set by now, because InstalledTable uses it to choose the table.
    CopyInstalledTable();
    HandleCommandChange();
}

// Translates a row of the key list into its entry. Both the row and the index stored in it are
// checked, so -1 for no selection gives null. The pointer is valid only until m_entries changes.
const ACCEL* CKTKeyboardPage::KeyEntryAt(int index) const
{
    if (index < 0 || index >= m_wndCurrentKeysList.GetCount()) return nullptr;
    const auto entry = size_t(m_wndCurrentKeysList.GetItemData(index));
    return entry < m_entries.size() ? &m_entries[entry] : nullptr;
}

// The argument must be a valid index into m_entries. It is stored with the row because a sorted
// list can place the text anywhere, so the row number does not tell the entry.
void CKTKeyboardPage::AddKeyText(int entry)
{
    ACCEL record = m_entries[size_t(entry)];
    CString text;
    CKTKeyHelper(&record).FormatKeyText(text);
    const int index = m_wndCurrentKeysList.AddString(text);
    m_wndCurrentKeysList.SetItemData(index, DWORD_PTR(entry));
}

// Shows the description and the keys of the selected command. It also serves as the general
// refresh after the entries have changed.
void CKTKeyboardPage::HandleCommandChange()
{
    m_strDescription.Empty();
    m_wndCurrentKeysList.ResetContent();
    // The emptied list has no selection, so this resets the selected entry and turns the remove
    // button off.
    HandleKeySelection();
    const int selected = m_wndCommandsList.GetCurSel();
    if (selected < 0) {
        m_pSelButton = nullptr;
        m_wndNewKey.EnableWindow(FALSE);
        m_wndAssignButton.EnableWindow(FALSE);  // a captured key has no command to go to
        UpdateData(FALSE);
        return;
    }
    m_pSelButton = static_cast<CKTToolbarButton*>(m_wndCommandsList.GetItemDataPtr(selected));
    if (m_pSelButton->m_nID != 0 && m_pParentFrame != nullptr)
        m_pParentFrame->GetMessageString(m_pSelButton->m_nID, m_strDescription);
    // A command can have several keys, and each gets a row. An accelerator stores its command in
    // 16 bits, so the button's id is reduced to a WORD before the comparison.
    for (size_t entry = 0; entry < m_entries.size(); ++entry)
        if (m_entries[entry].cmd == WORD(m_pSelButton->m_nID)) AddKeyText(int(entry));
    m_wndNewKey.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CKTKeyboardPage::HandleKeySelection()
{
    const int selected = m_wndCurrentKeysList.GetCurSel();
    m_iSelEntry = KeyEntryAt(selected) != nullptr ? int(m_wndCurrentKeysList.GetItemData(selected)) : -1;
    m_wndRemoveButton.EnableWindow(m_iSelEntry >= 0);
}

// Finds the entry with the same key and modifiers, whatever its command, or returns -1. Flags of
// 0x0B and 0x09 count as equal, since both give 0x09 after the mask.
int CKTKeyboardPage::FindSameKey(const ACCEL& key) const
{
    for (size_t entry = 0; entry < m_entries.size(); ++entry)
        if (m_entries[entry].key == key.key && (m_entries[entry].fVirt & kSameKeyFlags) == (key.fVirt & kSameKeyFlags))
            return int(entry);
    return -1;
}

// A command without a known text gets question marks, so the user still sees that the key is
// taken.
CString CKTKeyboardPage::CommandName(WORD command) const
{
    const auto* sheet = dynamic_cast<const CKTToolbarCustomize*>(GetParent());
    LPCSTR text = sheet != nullptr ? sheet->CommandText(command) : nullptr;
    return text != nullptr && *text != '\0' ? CString(text) : CString("????");
}

// Starts from a state with nothing assigned and the button off, then looks the typed key up. A
// free key can be assigned if a command is selected. A key of another command can be taken over,
// which also needs the keyboard manager. A key that the command already has leaves the button off.
void CKTKeyboardPage::HandleNewKey()
{
    m_strAssignedTo.Empty();
    m_wndAssignedToTitle.ShowWindow(SW_HIDE);
    m_wndAssignButton.EnableWindow(FALSE);
    m_bIsAlreadyDefined = FALSE;
    if (m_wndNewKey.IsKeyDefined()) {
        const int found = FindSameKey(m_wndNewKey.GetAccel());
        if (found < 0) {
            m_strAssignedTo = KTLoadToolkitString(kUnassignedText);
            m_wndAssignButton.EnableWindow(m_pSelButton != nullptr);
        } else {
            const WORD owner = m_entries[size_t(found)].cmd;
            m_strAssignedTo = CommandName(owner);
            // Tells AssignKey to change the existing entry instead of adding one.
            m_bIsAlreadyDefined = TRUE;
            const BOOL own = m_pSelButton != nullptr && owner == WORD(m_pSelButton->m_nID);
            m_wndAssignButton.EnableWindow(m_pSelButton != nullptr && !own && g_pKeyboardManager != nullptr);
        }
        m_wndAssignedToTitle.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Puts the working copy into force for the chosen target. On FALSE the entries have been read
// again and the key list rebuilt, so callers must not use an index from before the call.
BOOL CKTKeyboardPage::InstallWorkingCopy()
{
    if (CKTKeyboardManager::ApplyAccelEntries(m_pSelTemplate, m_entries.data(), int(m_entries.size()),
                                              m_pParentFrame)) {
        // Installing may replace the table, so the handle is fetched again.
        m_hAccelTable = InstalledTable();
        return TRUE;
    }
    // Nothing was installed: show what works.
    CopyInstalledTable();
    HandleCommandChange();
    ::MessageBeep(UINT(-1));
    return FALSE;
}

// Gives the typed key to the selected command, either in a new entry or by taking over the one
// that has the key.
void CKTKeyboardPage::AssignKey()
{
    if (m_pSelButton == nullptr || !m_wndNewKey.IsKeyDefined()) return;
    ACCEL record = m_wndNewKey.GetAccel();
    record.cmd = WORD(m_pSelButton->m_nID);
    auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent());
    // The sheet can refuse the key here, before the working copy has been touched.
    if (sheet != nullptr && !sheet->OnAssignKey(&record)) return;
    const int used = m_bIsAlreadyDefined ? FindSameKey(record) : -1;
    int entry = used;
    if (used >= 0) {
        // Only the command changes, so taking over a key adds no second entry for it.
        m_entries[size_t(used)].cmd = record.cmd;
    } else {
        m_entries.push_back(record);
        entry = int(m_entries.size()) - 1;
    }
    // After a success only the new row is missing. After a failure the list has already been
    // rebuilt and the index may no longer exist.
    if (InstallWorkingCopy()) AddKeyText(entry);
    m_wndNewKey.ResetShortcut();
    // Runs after the key box is emptied, so that the old owner's text disappears and the assign
    // button goes off.
    HandleNewKey();
    m_wndCommandsList.SetFocus();
    m_bIsAlreadyDefined = FALSE;
}

void CKTKeyboardPage::RemoveKey()
{
    if (m_iSelEntry < 0 || m_iSelEntry >= int(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + m_iSelEntry);
    m_iSelEntry = -1;
    // Erasing moves later entries down: without entry 2 of five, entries 3 and 4 become 2 and 3.
    // The rows still hold the old indices, so the whole list is rebuilt.
    if (InstallWorkingCopy()) HandleCommandChange();
    m_wndCommandsList.SetFocus();
}

void CKTKeyboardPage::ResetAllKeys()
{
    const CString question = KTLoadToolkitString(kResetQuestion);
    const int answer = IsThemed() ? ShowThemedMessageBox(this, question, nullptr, kQuestionStyle)
                                  : MessageBox(question, nullptr, kQuestionStyle);
    // Any answer but Yes, including closing the box, leaves the keys as they are.
    if (answer != IDYES) return;
    if (g_pKeyboardManager != nullptr) g_pKeyboardManager->ResetAll();
    // SendMessage returns only after the frame has handled the message, so the target is read
    // again after that and not before.
    if (m_pParentFrame != nullptr) m_pParentFrame->SendMessage(REVODUVEVE_RESETKEYBAORD, 0, 0);
    HandleTargetChange();
    // Matters when no target is selected, since HandleTargetChange then returns before it
    // refreshes the key list.
    HandleCommandChange();
}
