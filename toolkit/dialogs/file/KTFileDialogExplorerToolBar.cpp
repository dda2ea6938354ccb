/*
 * Adapts the explorer toolbar to the file dialog by routing its questions to the window that owns
 * it. Command states go to the owner or parent, and tooltips to the pane if that window is one.
 * Shortcut texts come from a fixed table, and colours from the parent's dialog background. The
 * view-style images are cached on first use and dropped on a DPI change, so the next request loads
 * them again at the new scale.
 */
#include "toolkit/dialogs/file/KTFileDialogExplorerToolBar.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFilePane.h"
#include "toolkit/dialogs/file/KTFileDialogViewStyleMenuButton.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTFileDialogExplorerToolBar, CKTExplorerToolBar)

namespace {

// The keys of the file dialog's commands, as its keyboard handling takes them.
struct CommandKey {
    UINT command;
    BYTE modifiers;  // FALT, FCONTROL, FSHIFT
    WORD key;
};
constexpr CommandKey kCommandKeys[] = {
    {KTFileDialogIds::kRefresh, 0, VK_F5},
    {KTFileDialogIds::kUp, FALT, VK_UP},
    {KTFileDialogIds::kBack, FALT, VK_LEFT},
    {KTFileDialogIds::kForward, FALT, VK_RIGHT},
    {KTFileDialogIds::kNewFolder, FCONTROL | FSHIFT, 'N'},
    {KTFileDialogIds::kChangeView, 0, VK_F7},
};

// How far the text grey stands from the background.
constexpr double kTextContrast = 0.7;

}  // namespace

CKTFileDialogExplorerToolBar::CKTFileDialogExplorerToolBar()
{
    // the bar hands the focus to the pane at once: there is no focus of its own to give back
    SetRememberFocus(FALSE);
}

CKTFileDialogExplorerToolBar::~CKTFileDialogExplorerToolBar() = default;

// Builds a temporary accelerator from the table entry and has the key helper format it. The
// new-folder command, for instance, gives FVIRTKEY with FCONTROL and FSHIFT, and the key 'N'. A
// command outside the table leaves the text empty, which DelegateToButton relies on.
CString CKTFileDialogExplorerToolBar::ShortcutOf(UINT command)
{
    CString text;
    for (const CommandKey& entry : kCommandKeys) {
        if (entry.command != command) continue;
        ACCEL accel{BYTE(FVIRTKEY | entry.modifiers), entry.key, WORD(command)};
        CKTKeyHelper(&accel).FormatKeyText(text);
    }
    return text;
}

// The owner comes first, since it may differ from the parent; without a window there is neither.
CWnd* CKTFileDialogExplorerToolBar::OwnerOrParent() const
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    CWnd* owner = GetOwner();
    return owner != nullptr ? owner : GetParent();
}

CKTFilePane* CKTFileDialogExplorerToolBar::GetPane() const { return dynamic_cast<CKTFilePane*>(OwnerOrParent()); }

CKTToolBarImages& CKTFileDialogExplorerToolBar::GetViewStyleImages()
{
    if (m_viewImages.GetCount() > 0) return m_viewImages;
    CKTLocalResource toolkitResources;
    m_viewImages.SetImageSize(CSize(kViewImageSize, kViewImageSize));
    if (!m_viewImages.LoadById(KTFileDialogIds::kViewStyleImages, KTGetResourceModule(), FALSE, "svg")) return m_viewImages;
    if (CKTVisualManager* look = CKTVisualManager::Current(); look != nullptr && look->IsDarkTheme())
        m_viewImages.InvertColors();
    // Scaling needs a window to take the DPI from; before the bar has one the images stay at 16
    // pixels.
    if (GetSafeHwnd() != nullptr) {
        const CSize scaled = KTGetGlobalUtils().GetScaledImageSize(m_viewImages, GetSafeHwnd());
        if (scaled.cx > 0 && scaled.cy > 0) m_viewImages.SetImageSize(scaled);
    }
    return m_viewImages;
}

void CKTFileDialogExplorerToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler)
{
    // The frame passed in is ignored: the commands are the pane's, so the pane must be asked about
    // them.
    if (CWnd* target = OwnerOrParent()) UpdateButtonsCmdUI(target, disableIfNoHandler);
}

void CKTFileDialogExplorerToolBar::OnFillBackground(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look == nullptr || dc == nullptr) return;
    CRect client;
    GetClientRect(client);
    dc->FillRect(client, &look->GetDialogBackgroundBrush(GetParent()));
}

COLORREF CKTFileDialogExplorerToolBar::GetNavigationTextColor() const
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look == nullptr) return kLookTextColor;
    LOGBRUSH brush{};
    look->GetDialogBackgroundBrush(GetParent()).GetLogBrush(&brush);
    // The grey is computed from the background's actual colour, so it follows the theme.
    return CKTDrawManager::ContrastGray(brush.lbColor, COLORREF(-1), kTextContrast);
}

BOOL CKTFileDialogExplorerToolBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    CKTFilePane* pane = GetPane();
    if (pane == nullptr) return FALSE;
    text = pane->GetNavigationTooltip(button.m_nID);
    // FALSE for an empty text tells the caller that there is no tooltip from the pane.
    return !text.IsEmpty();
}

BOOL CKTFileDialogExplorerToolBar::DelegateToButton(const CKTToolbarButton& button, CString& shortcut) const
{
    shortcut = ShortcutOf(button.m_nID);
    // The dialog's own keys take precedence; the base class is asked only for commands outside the
    // table.
    if (!shortcut.IsEmpty()) return TRUE;
    return CKTExplorerToolBar::DelegateToButton(button, shortcut);
}

CKTToolBarImages* CKTFileDialogExplorerToolBar::OverrideButtonImages(const CKTToolbarButton& button,
                                                                     CKTToolBarImages* chosen)
{
    if (!button.IsKindOf(RUNTIME_CLASS(CKTFileDialogViewStyleMenuButton))) return chosen;
    CKTToolBarImages& images = GetViewStyleImages();
    // Null rather than the chosen set when the images did not load, so the button never draws from
    // images meant for other commands.
    return images.GetCount() > 0 ? &images : nullptr;
}

LRESULT CKTFileDialogExplorerToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS) {
        // The base class handles the message first, so its focus work is done before the focus
        // moves on.
        const LRESULT result = CKTExplorerToolBar::WindowProc(message, wParam, lParam);
        // on to the next control (the pane itself would give the focus back to its last holder, this bar)
        if (CWnd* parent = GetParent()) {
            HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE);
            // The search comes back to the bar itself when no other tab stop exists; the parent
            // then takes the focus.
            if (next == nullptr || next == GetSafeHwnd()) next = parent->GetSafeHwnd();
            ::SetFocus(next);
        }
        return result;
    }
    if (message == WM_DPICHANGED_AFTERPARENT) {
        const LRESULT result = CKTExplorerToolBar::WindowProc(message, wParam, lParam);
        if (m_viewImages.GetCount() > 0) {
            // Without this GetViewStyleImages would go on returning the set scaled for the old
            // DPI.
            m_viewImages.Clear();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
        return result;
    }
    return CKTExplorerToolBar::WindowProc(message, wParam, lParam);
}
