/*
 * Lets the user bind keys to ribbon commands by editing m_entries, a working copy of the frame's
 * accelerator entries. Selections cascade: a category fills the command list, a command fills its
 * current keys, and a typed key is looked up in m_entries to decide whether it can be assigned.
 * OnAssign and OnRemove change the copy and install it at once through InstallEntries. The
 * current-keys list stores indexes into m_entries, so it has to be rebuilt whenever entries shift
 * or are reloaded.
 */
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

IMPLEMENT_DYNAMIC(CKTRibbonKeyboardCustomizeDlg, CKTDialog)

namespace {

enum : UINT {
    kTemplate = 17076,
    kCategories = 16601,
    kCommands = 16641,
    kCurrentKeys = 16643,
    kNewKey = 16644,
    kAssignedLabel = 16528,
    kAssignedTo = 16527,
    kTarget = 16642,
    kDescription = 16514,
    kTargetIcon = 16526,
    kAssign = 16645,
    kRemove = 16646,
    kResetAll = 16647,
    kStrUnassigned = 16009,
    kStrAllCommands = 16110,
    kStrDefault = 16114,
    kStrResetKeyboard = 16115,
};

// Leaves out FNOINVERT, which has no part in which keys are pressed: flags 0x0B (virtual key,
// no-invert, Ctrl) and 0x09 (virtual key, Ctrl) both mask to 0x09 and compare as equal.
constexpr BYTE kKeyFlagsMask = FALT | FCONTROL | FSHIFT | FVIRTKEY;

}  // namespace

// The message number is registered on the first call and kept; a frame that registers the same
// string gets the same number in the session.
const UINT& VIVI_ON_BEFORE_ASSIGN_RIBBON_KEY()
{
    static const UINT message = ::RegisterWindowMessageA("VIVI_ON_BEFORE_ASSIGN_RIBBON_KEY");
    return message;
}

CKTRibbonKeyboardCustomizeDlg::CKTRibbonKeyboardCustomizeDlg(CKTRibbonBar* bar, CWnd* parent)
    : CKTDialog(kTemplate, parent), m_wndCommands(bar, FALSE, 0, TRUE), m_pBar(bar)
{
    SetUseToolkitResources(TRUE);
}

CKTRibbonKeyboardCustomizeDlg::~CKTRibbonKeyboardCustomizeDlg()
{
    // The icon is the dialog's own copy, made by CopyIcon in OnSelChangeTarget, so it has to be
    // destroyed here.
    if (m_hTargetIcon != nullptr) ::DestroyIcon(m_hTargetIcon);
}

// The command is not compared, so a match means the combination is taken, whichever command holds
// it.
BOOL CKTRibbonKeyboardCustomizeDlg::IsSameKey(const ACCEL& first, const ACCEL& second)
{
    return first.key == second.key && (first.fVirt & kKeyFlagsMask) == (second.fVirt & kKeyFlagsMask);
}

void CKTRibbonKeyboardCustomizeDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, kCategories, m_wndCategories);
    DDX_Control(dx, kCommands, m_wndCommands);
    DDX_Control(dx, kCurrentKeys, m_wndCurrentKeys);
    DDX_Control(dx, kNewKey, m_wndNewKey);
    DDX_Control(dx, kTarget, m_wndTarget);
    DDX_Control(dx, kTargetIcon, m_wndTargetIcon);
    DDX_Control(dx, kAssign, m_wndAssign);
    DDX_Control(dx, kRemove, m_wndRemove);
}

BOOL CKTRibbonKeyboardCustomizeDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches the controls; the calls below need their
    // windows.
    CKTDialog::OnInitDialog();
    const BOOL themed = IsThemedLook();
    m_wndCategories.EnableThemedLook(themed);
    m_wndCommands.EnableThemedLook(themed);
    m_wndCurrentKeys.EnableThemedLook(themed);
    m_wndCommands.SetTextOnly(TRUE);
    m_pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (m_pFrame == nullptr && m_pBar != nullptr) m_pFrame = m_pBar->GetTopLevelFrame();
    // This first pass lists commands while m_entries is still empty. FillTargets then loads the
    // entries and runs OnSelChangeCommand again, which brings up the keys of the selected command.
    FillCategories();
    FillTargets();
    return TRUE;
}

BOOL CKTRibbonKeyboardCustomizeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kCategories && code == LBN_SELCHANGE) OnSelChangeCategory();
    else if (id == kCommands && code == LBN_SELCHANGE) OnSelChangeCommand();
    else if (id == kCurrentKeys && code == LBN_SELCHANGE) OnSelChangeCurrentKey();
    else if (id == kTarget && code == CBN_SELCHANGE) OnSelChangeTarget();
    else if (id == kNewKey && code == EN_UPDATE) OnUpdateNewKey();
    else if (id == kAssign && code == BN_CLICKED) OnAssign();
    else if (id == kRemove && code == BN_CLICKED) OnRemove();
    else if (id == kResetAll && code == BN_CLICKED) OnResetAll();
    else return CKTDialog::OnCommand(wParam, lParam);
    return TRUE;
}

// ---- filling ----------------------------------------------------------------------------------------------------

void CKTRibbonKeyboardCustomizeDlg::FillCategories()
{
    m_wndCategories.ResetContent();
    if (m_pBar != nullptr) {
        if (CKTRibbonCategory* main = m_pBar->GetMainCategory()) {
            const int index = m_wndCategories.AddString(main->GetName());
            m_wndCategories.SetItemDataPtr(index, main);
        }
        for (int i = 0; i < m_pBar->GetCategoryCount(); ++i) {
            CKTRibbonCategory* category = m_pBar->GetCategory(i);
            if (category->m_bIsSystem || category->m_bIsCustom) continue;
            // A category is listed if it shares at least one bit with the bar's mask: 0x2 passes
            // against 0x3, but 0x4 does not.
            if ((category->m_nVisibilityMask & m_pBar->GetVisibilityMask()) == 0) continue;
            CString label = category->GetName();
            CString caption;
            // A context tab is shown with its context's caption in front, such as "Picture |
            // Format", which tells apart tabs of the same name in different contexts.
            if (category->m_nContextId != 0 && m_pBar->GetContextCaptionText(category->m_nContextId, caption))
                label = caption + " | " + label;
            const int index = m_wndCategories.AddString(label);
            m_wndCategories.SetItemDataPtr(index, category);
        }
    }
    // The null item data marks this row; OnSelChangeCategory takes it as the request for the
    // commands of the whole bar.
    const int all = m_wndCategories.AddString(KTLoadToolkitString(kStrAllCommands));
    m_wndCategories.SetItemDataPtr(all, nullptr);
    m_wndCategories.SetCurSel(0);
    OnSelChangeCategory();
}

// Without a frame or an accelerator table the combo stays empty, and OnSelChangeTarget then runs
// with no selection and a null table handle.
void CKTRibbonKeyboardCustomizeDlg::FillTargets()
{
    m_wndTarget.ResetContent();
    // Tables per document template are not offered: only the frame's.
    if (m_pFrame != nullptr && m_pFrame->m_hAccelTable != nullptr) {
        const int index = m_wndTarget.AddString(KTLoadToolkitString(kStrDefault));
        m_wndTarget.SetItemDataPtr(index, nullptr);
        m_wndTarget.SetCurSel(index);
    }
    if (m_wndTarget.GetCurSel() < 0 && m_wndTarget.GetCount() > 0) m_wndTarget.SetCurSel(0);
    OnSelChangeTarget();
}

// ---- handlers ---------------------------------------------------------------------------------------------------

void CKTRibbonKeyboardCustomizeDlg::OnSelChangeCategory()
{
    const int selected = m_wndCategories.GetCurSel();
    if (selected < 0) return;
    auto* category = static_cast<CKTRibbonCategory*>(m_wndCategories.GetItemDataPtr(selected));
    if (category != nullptr) {
        m_wndCommands.FillFromCategory(category, TRUE);
    } else {
        std::vector<UINT> ids;
        if (m_pBar != nullptr) m_pBar->CollectCommandIDs(ids, FALSE, FALSE, FALSE);
        m_wndCommands.FillFromIDList(ids, TRUE, TRUE);
    }
    // Off until OnSelChangeCommand finds a selected command; an empty category therefore leaves
    // the key field disabled.
    m_wndNewKey.EnableWindow(FALSE);
    m_wndCommands.SetCurSel(0);
    OnSelChangeCommand();
}

void CKTRibbonKeyboardCustomizeDlg::OnSelChangeCommand()
{
    SetDlgItemText(kDescription, "");
    m_wndCurrentKeys.ResetContent();
    // The list of keys was just emptied, so an index from the previous command must not survive
    // for OnRemove to use.
    m_nSelectedKey = -1;
    m_wndRemove.EnableWindow(FALSE);
    m_pSelected = m_wndCommands.GetSelectedCommand();
    if (m_pSelected == nullptr) {
        m_wndNewKey.EnableWindow(FALSE);
        return;
    }
    CString description;
    if (m_pFrame != nullptr) m_pFrame->GetMessageString(m_pSelected->GetID(), description);
    // The frame's message string comes first; the element's own description fills in when there is
    // no frame or no string.
    if (description.IsEmpty()) description = m_pSelected->GetDescription();
    SetDlgItemText(kDescription, description);
    // ACCEL holds a 16-bit command, so the id is cut to a WORD here just as OnAssign does when
    // storing it. A command with several combinations gets one row for each.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].cmd == WORD(m_pSelected->GetID())) AddKeyEntry(int(i));
    m_wndNewKey.EnableWindow(TRUE);
    // A key already typed is judged again, because whether it belongs to the selected command
    // depends on the selection that just changed.
    OnUpdateNewKey();
}

void CKTRibbonKeyboardCustomizeDlg::OnSelChangeCurrentKey()
{
    const int selected = m_wndCurrentKeys.GetCurSel();
    // The row number is not the entry number: the second key of a command may be entry 7 of
    // m_entries, and it is the 7 that OnRemove needs.
    m_nSelectedKey = selected >= 0 ? int(m_wndCurrentKeys.GetItemData(selected)) : -1;
    m_wndRemove.EnableWindow(m_nSelectedKey >= 0);
}

// Reloads the working copy from the frame. It runs at start, on a change of target and after a
// reset, and discards the old entries, which InstallEntries has already put in place.
void CKTRibbonKeyboardCustomizeDlg::OnSelChangeTarget()
{
    m_entries.clear();
    m_hAccelTable = nullptr;
    if (m_hTargetIcon != nullptr) ::DestroyIcon(m_hTargetIcon);
    m_hTargetIcon = nullptr;
    const int selected = m_wndTarget.GetCurSel();
    if (selected >= 0 && m_pFrame != nullptr) {
        HICON icon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_pFrame->GetSafeHwnd(), GCLP_HICON));
        if (icon == nullptr) icon = ::LoadIconA(nullptr, IDI_APPLICATION);
        // The icon belongs to the window class or is a shared system icon, and neither may be
        // destroyed by the dialog; the copy may.
        m_hTargetIcon = icon != nullptr ? ::CopyIcon(icon) : nullptr;
        m_hAccelTable = m_pFrame->m_hAccelTable;
    }
    m_wndTargetIcon.SetIcon(m_hTargetIcon);
    m_entries = CKTKeyboardManager::EditableEntries(m_hAccelTable);
    // The rows still carry indexes into the old entries, so they are rebuilt along with the
    // selection.
    OnSelChangeCommand();
}

void CKTRibbonKeyboardCustomizeDlg::ShowAssignedTo(const CString& text)
{
    m_strAssignedTo = text;
    SetDlgItemText(kAssignedTo, text);
}

CString CKTRibbonKeyboardCustomizeDlg::CommandName(UINT id) const
{
    if (CKTBaseRibbonElement* element = m_pBar != nullptr ? m_pBar->FindElementByID(id, FALSE, TRUE) : nullptr) {
        CString label = element->GetText();
        // An element without a label, such as an image-only button, is named by its tooltip once
        // its texts have been loaded.
        if (label.IsEmpty()) {
            element->LoadTextsFromResource();
            label = element->GetToolTipText();
        }
        return label;
    }
    // Stands for a command that is not on the ribbon and has no usable string resource.
    CString name("????");
    char buffer[512] = {};
    if (AfxLoadString(id, buffer, sizeof buffer) > 0) {
        const CString resource(buffer);
        // Command strings hold the status bar text, a newline and the tip: "Save the
        // document\nSave" gives "Save". Without a newline the placeholder stays.
        const int newline = resource.Find('\n');
        if (newline >= 0) name = resource.Mid(newline + 1);
    }
    return name;
}

// Starts from the state for no key: text empty, label hidden, Assign off. An undefined key returns
// in that state; otherwise the typed key is either free or held by an entry, and each case sets
// the button by its own rule.
void CKTRibbonKeyboardCustomizeDlg::OnUpdateNewKey()
{
    ShowAssignedTo("");
    if (CWnd* label = GetDlgItem(kAssignedLabel)) label->ShowWindow(SW_HIDE);
    m_wndAssign.EnableWindow(FALSE);
    m_bReplace = FALSE;
    if (!m_wndNewKey.IsKeyDefined()) return;
    const ACCEL& typed = m_wndNewKey.GetAccel();
    const ACCEL* found = nullptr;
    for (const ACCEL& entry : m_entries)
        if (IsSameKey(entry, typed)) {
            found = &entry;
            break;
        }
    if (found == nullptr) {
        ShowAssignedTo(KTLoadToolkitString(kStrUnassigned));
        m_wndAssign.EnableWindow(m_pSelected != nullptr);
    } else {
        ShowAssignedTo(CommandName(found->cmd));
        // Tells OnAssign to overwrite the holder's entry rather than add a second one for the same
        // keys.
        m_bReplace = TRUE;
        const BOOL own = m_pSelected != nullptr && found->cmd == WORD(m_pSelected->GetID());
        // Taking a key from another command also needs the keyboard manager; a key the selected
        // command already has leaves nothing to assign.
        m_wndAssign.EnableWindow(g_pKeyboardManager != nullptr && m_pSelected != nullptr && !own);
    }
    if (CWnd* label = GetDlgItem(kAssignedLabel)) label->ShowWindow(SW_SHOW);
}

void CKTRibbonKeyboardCustomizeDlg::AddKeyEntry(int entry)
{
    ACCEL accel = m_entries[size_t(entry)];
    CString text;
    CKTKeyHelper(&accel).FormatKeyText(text);
    const int index = m_wndCurrentKeys.AddString(text);
    // The index stays right while entries are appended or overwritten in place; erasing one shifts
    // those behind it.
    m_wndCurrentKeys.SetItemData(index, DWORD_PTR(entry));
}

void CKTRibbonKeyboardCustomizeDlg::InstallEntries()
{
    CKTKeyboardManager::ApplyAccelEntries(nullptr, m_entries.data(), int(m_entries.size()), m_pFrame);
    // Read back from the frame, as the table installed may have a different handle from the one
    // loaded before.
    m_hAccelTable = m_pFrame != nullptr ? m_pFrame->m_hAccelTable : nullptr;
}

void CKTRibbonKeyboardCustomizeDlg::OnAssign()
{
    if (m_pSelected == nullptr || !m_wndNewKey.IsKeyDefined()) return;
    ACCEL accel = m_wndNewKey.GetAccel();
    accel.cmd = WORD(m_pSelected->GetID());
    // Sent before m_entries is touched, so a veto leaves the working copy and the installed table
    // as they were. The frame gets a pointer to the local ACCEL, and changes it makes there carry
    // into the steps below.
    if (CWnd* frame = GetParentFrame(); frame != nullptr &&
                                        frame->SendMessage(VIVI_ON_BEFORE_ASSIGN_RIBBON_KEY(), 0, LPARAM(&accel)) != 0)
        return;
    int entry = -1;
    if (m_bReplace) {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (IsSameKey(m_entries[i], accel)) {
                // Only the command changes: if entry 3 holds Ctrl+K for command 100, it now holds
                // it for 200, and the former command loses the key. The number of entries stays
                // the same.
                m_entries[i].cmd = accel.cmd;
                entry = int(i);
                break;
            }
    }
    // Reached for a free key, and also when the search finds no match, for instance because the
    // frame changed the key in the message.
    if (entry < 0) {
        m_entries.push_back(accel);
        entry = int(m_entries.size()) - 1;
    }
    InstallEntries();
    AddKeyEntry(entry);
    m_wndNewKey.ResetShortcut();
    // Brings the "Assigned to:" text and the Assign button in line with the field after its reset.
    OnUpdateNewKey();
    m_wndCommands.SetFocus();
    m_bReplace = FALSE;
}

void CKTRibbonKeyboardCustomizeDlg::OnRemove()
{
    if (m_nSelectedKey < 0 || m_nSelectedKey >= int(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + m_nSelectedKey);
    m_nSelectedKey = -1;
    InstallEntries();
    // Entries behind the erased one moved down, so with entry 2 gone the former 3 is now 2;
    // rebuilding the rows renews their indexes. It also disables Remove until a key is selected
    // again.
    OnSelChangeCommand();
    m_wndCommands.SetFocus();
}

void CKTRibbonKeyboardCustomizeDlg::OnResetAll()
{
    const CString question = KTLoadToolkitString(kStrResetKeyboard);
    const UINT style = MB_YESNO | MB_ICONQUESTION;
    const int answer =
        IsThemedLook() ? ShowThemedMessageBox(this, question, nullptr, style) : AfxMessageBox(question, style);
    if (answer != IDYES) return;
    if (g_pKeyboardManager != nullptr) g_pKeyboardManager->ResetAll();
    // SendMessage returns after the frame has handled the message, so the reload below sees a
    // table the frame may have replaced in response.
    if (m_pFrame != nullptr) m_pFrame->SendMessage(REVODUVEVE_RESETKEYBAORD, 0, 0);
    OnSelChangeTarget();
}
