/*
 * Fills one list with the mouse manager's view kinds and another with the commands of the
 * surrounding sheet, and keeps the pairing between them. Each view row carries its view id as item
 * data, and the row selected last sets m_iCurrViewId, which the later edits use. Selecting a view
 * reads its command from the manager and sets the radio buttons, the command list and the
 * description; clicks on those controls write back to the manager. Command 0 stands for no command
 * throughout. The description reaches the screen through m_strCommandDescription and
 * UpdateData(FALSE).
 */
#include "toolkit/controls/customize/KTMousePage.h"

#include <algorithm>
#include <cstring>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/customize/KTPageAnchors.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTMousePage, CKTPropertyPage)

namespace {

constexpr DWORD kViewListStyles = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
constexpr int kColumnPadding = 10;

}  // namespace

CKTMousePage::CKTMousePage() : CKTPropertyPage(kTemplateId) { Impl().m_bGroupBoxesOnBackground = FALSE; }

void CKTMousePage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kViews), m_wndListOfViews);
    DDX_Control(dx, int(kCommands), m_wndListOfCommands);
    DDX_Control(dx, int(kDescription), m_wndCommandDescription);
    DDX_Text(dx, int(kDescription), m_strCommandDescription);
}

void CKTMousePage::AnchorControls()
{
    using L = CKTStaticLayout;
    // The last four numbers are the shares, in percent, of the page's growth in x and y that go
    // first to moving and then to sizing. When the page gets 40 pixels wider and 20 higher, the
    // view list grows by 20 and 20, while the command list moves 20 to the right and also grows by
    // 20 and 20, so the gap between them stays the same.
    KTAnchorPageControls(*this, {{kViews, L::kNone, L::kBoth, 100, 100, 50, 100},
                                 {kCommands, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
                                 {kGroup, L::kHorizontal, L::kBoth, 50, 100, 50, 100},
                                 {kNoCommand, L::kHorizontal, L::kNone, 50, 100},
                                 {kWithCommand, L::kHorizontal, L::kNone, 50, 100},
                                 {kDescription, L::kBoth, L::kHorizontal, 50, 100, 50, 100}});
}

void CKTMousePage::FillViews()
{
    CStringList names;
    if (g_pMouseManager != nullptr) g_pMouseManager->GetViewNames(names);
    const HWND window = GetSafeHwnd();
    const CSize icon = globalUtils.GetSmallIconSize(window);
    m_ViewsImages.Create(icon.cx, icon.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    CRect client;
    m_wndListOfViews.GetClientRect(client);
    // This width is provisional; the column is fitted to the names after the loop.
    m_wndListOfViews.InsertColumn(0, "", LVCFMT_LEFT, client.Width() - 1);
    int widest = 0;
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) {
        const CString name = names.GetNext(at);
        const int view = g_pMouseManager->ViewIdByName(name);
        const UINT iconId = g_pMouseManager->ViewIconId(view);
        int image = -1;
        if (iconId != 0) {
            HICON handle = HICON(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId), IMAGE_ICON, icon.cx,
                                              icon.cy, LR_SHARED));
            if (handle != nullptr) {
                image = m_ViewsImages.Add(handle);
                ::DestroyIcon(handle);
            }
        }
        // Case-sensitive order, whatever order the manager gives.
        int position = m_wndListOfViews.GetItemCount();
        // Finds the first row whose name sorts after the new one. With Bitmap and Text listed,
        // Menu goes to position 1; a name that sorts after all others goes to the end.
        for (int item = 0; item < m_wndListOfViews.GetItemCount(); ++item)
            if (std::strcmp(m_wndListOfViews.GetItemText(item, 0).GetString(), name.GetString()) > 0) {
                position = item;
                break;
            }
        const int index = m_wndListOfViews.InsertItem(position, name, image);
        m_wndListOfViews.SetItemData(index, DWORD_PTR(view));
        widest = std::max(widest, int(m_wndListOfViews.SendMessage(LVM_GETSTRINGWIDTHA, 0, LPARAM(name.GetString()))));
    }
    // Without any icon the list keeps no room for one before the names.
    const int imageWidth = m_ViewsImages.GetImageCount() > 0 ? int(icon.cx) : 0;
    if (imageWidth > 0) m_wndListOfViews.SetImageList(&m_ViewsImages, LVSIL_SMALL);
    // With 16-pixel icons and a widest name of 80 pixels the column becomes 16 + 80 + 10 = 106
    // wide.
    m_wndListOfViews.SetColumnWidth(0, imageWidth + widest + kColumnPadding);
}

BOOL CKTMousePage::OnInitDialog()
{
    CKTPropertyPage::OnInitDialog();
    AnchorControls();
    m_wndListOfViews.SetExtendedStyle(kViewListStyles);
    FillViews();
    // The command list is filled before a view is selected, because the selection below leads
    // through OnNotify to HandleViewChange, which looks the command up in that list.
    if (auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent())) sheet->FillAllCommandsList(m_wndListOfCommands);
    m_wndListOfViews.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndListOfViews.EnsureVisible(0, FALSE);
    return TRUE;
}

// The text stays empty for command 0 and when there is no parent frame.
CString CKTMousePage::MessageOf(UINT command)
{
    CString message;
    if (command != 0)
        if (CFrameWnd* frame = GetParentFrame()) frame->GetMessageString(command, message);
    return message;
}

void CKTMousePage::HandleViewChange()
{
    // Moving the selection also reports the row that loses it; if no row is selected at that
    // moment, the last view id is kept.
    POSITION at = m_wndListOfViews.GetFirstSelectedItemPosition();
    if (at == nullptr) return;
    m_iCurrViewId = int(m_wndListOfViews.GetItemData(m_wndListOfViews.GetNextSelectedItem(at)));
    const UINT command = g_pMouseManager != nullptr ? g_pMouseManager->CommandForView(m_iCurrViewId) : 0;
    CheckDlgButton(int(kNoCommand), command == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(int(kWithCommand), command == 0 ? BST_UNCHECKED : BST_CHECKED);
    EnableCommandList(command != 0);
    if (command != 0) SelectCommand(command);
}

void CKTMousePage::EnableCommandList(BOOL enable)
{
    m_wndListOfCommands.EnableWindow(enable);
    m_wndCommandDescription.EnableWindow(enable);
    if (enable) return;
    // Disabling also drops the selection and the text, so no command seems to belong to a view
    // without one.
    m_wndListOfCommands.SetCurSel(-1);
    m_strCommandDescription.Empty();
    UpdateData(FALSE);
}

BOOL CKTMousePage::SelectCommand(UINT command)
{
    // The text is set before the search, so a command that is not in the list still shows its
    // description.
    m_strCommandDescription = MessageOf(command);
    UpdateData(FALSE);
    for (int index = 0; index < m_wndListOfCommands.GetCount(); ++index)
        if (m_wndListOfCommands.GetItemData(index) == command) {
            m_wndListOfCommands.SetCurSel(index);
            m_wndListOfCommands.SetTopIndex(index);
            return TRUE;
        }
    return FALSE;
}

void CKTMousePage::ClearViewCommand()
{
    if (g_pMouseManager != nullptr && m_iCurrViewId >= 0) g_pMouseManager->SetCommandForView(m_iCurrViewId, 0);
    EnableCommandList(FALSE);
}

void CKTMousePage::EnableViewCommand()
{
    EnableCommandList(TRUE);
    if (m_iCurrViewId < 0) {
        ::MessageBeep(UINT(-1));
        return;
    }
    // The view has no command until one is picked in the list and HandleCommandChange stores it.
    if (g_pMouseManager != nullptr) g_pMouseManager->SetCommandForView(m_iCurrViewId, 0);
}

void CKTMousePage::HandleCommandChange()
{
    if (m_iCurrViewId < 0) {
        ::MessageBeep(UINT(-1));
        return;
    }
    const int selected = m_wndListOfCommands.GetCurSel();
    // No selection counts as command 0, which clears the view's command and the description.
    const UINT command = selected >= 0 ? UINT(m_wndListOfCommands.GetItemData(selected)) : 0;
    m_strCommandDescription = MessageOf(command);
    if (g_pMouseManager != nullptr) g_pMouseManager->SetCommandForView(m_iCurrViewId, command);
    UpdateData(FALSE);
}

BOOL CKTMousePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kNoCommand && code == BN_CLICKED) {
        ClearViewCommand();
        return TRUE;
    }
    if (id == kWithCommand && code == BN_CLICKED) {
        EnableViewCommand();
        return TRUE;
    }
    if (id == kCommands && code == LBN_SELCHANGE) {
        HandleCommandChange();
        return TRUE;
    }
    return CKTPropertyPage::OnCommand(wParam, lParam);
}

BOOL CKTMousePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kViews && header->code == LVN_ITEMCHANGED) {
        // Only a change of the state alone.
        if (reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged == LVIF_STATE) HandleViewChange();
        // Item changes of other kinds end here too, without any action.
        if (result != nullptr) *result = 0;
        return TRUE;
    }
    return CKTPropertyPage::OnNotify(wParam, lParam, result);
}
