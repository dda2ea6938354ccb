/*
 * Runs a message box on behalf of the dialog it points to, from first placement to the answer.
 * InitBox comes first: it runs Layout, then the dialog's own initialisation, then corrects size
 * and position and sets the focus. The painting, clipboard and DPI steps read the texts, controls
 * and rectangles that setup leaves in the members. Commands, whether clicked, typed or prompted by
 * AskAnswerer, meet in OnBoxCommand, which settles the id, stores the check box's result and ends
 * the dialog; AskAnswerer can also end it directly when it gets no usable answer.
 */
#include "toolkit/dialogs/KTMessageBoxImpl.h"

#include <cstring>

#include "platform/afxwin/CEdit.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Sound.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ControlStyles.h"
#include "platform/user/Inject.h"
#include "platform/user/Input.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

BOOL CKTMessageBoxImpl::s_bNoThemedLook = FALSE;
BOOL CKTMessageBoxImpl::s_bNoThemedFrame = FALSE;
BOOL CKTMessageBoxImpl::s_bNoAutomaticIcon = FALSE;
BOOL CKTMessageBoxImpl::s_bSystemIconLoaderOnly = FALSE;
BOOL CKTMessageBoxImpl::s_bShowAndUpdate = FALSE;
int CKTMessageBoxImpl::s_nTextAspectRatio = 0;
int CKTMessageBoxImpl::s_nCaptionWidthPercent = 0;

namespace {

// The system's own message box uses the same kind of dashed line between the parts of its Ctrl+C
// text.
const char kRule[] = "---------------------------";
constexpr char kLineEnd[] = "\r\n";
constexpr int kLightBoxFrame = 10;  // scaled pixels the light box adds each way

}  // namespace

// Both cases are one step: skip an ampersand and copy the character after it. "&Save && Exit"
// becomes "Save & Exit", and a lone ampersand at the very end is dropped.
CString CKTMessageBoxImpl::WithoutMnemonics(const CString& label)
{
    CString plain;
    for (int i = 0; i < label.GetLength(); ++i) {
        // "&&" shows one ampersand; a single one only marks the next letter.
        if (label[i] == '&' && i + 1 < label.GetLength()) ++i;
        else if (label[i] == '&') continue;
        plain += label[i];
    }
    return plain;
}

CKTMessageBoxImpl::CKTMessageBoxImpl(CKTDialog* dialog, const DAVI_MSGBOXPARAMS* params) : m_pDialog(dialog)
{
    // Defaults go in first, so a null record still leaves m_params filled before Initialize reads
    // it.
    InitMessageBoxParams(&m_params);
    if (params != nullptr) m_params = *params;
    Initialize();
}

CKTMessageBoxImpl::~CKTMessageBoxImpl()
{
    // The box owns its buttons and text controls. Each window is destroyed while its C++ object
    // still exists, and a control whose window was never created is only deleted.
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        if (m_buttons[i]->GetSafeHwnd() != nullptr) m_buttons[i]->DestroyWindow();
        delete m_buttons[i];
    }
    m_buttons.RemoveAll();
    for (CWnd* control : {static_cast<CWnd*>(m_pMessage), static_cast<CWnd*>(m_pHeader),
                          static_cast<CWnd*>(m_pMessageScroller)}) {
        if (control == nullptr) continue;
        if (control->GetSafeHwnd() != nullptr) control->DestroyWindow();
        delete control;
    }
    if (m_wndCheckBox.GetSafeHwnd() != nullptr) m_wndCheckBox.DestroyWindow();
}

void CKTMessageBoxImpl::SetParams(const DAVI_MSGBOXPARAMS* params)
{
    if (params == nullptr) return;
    m_params = *params;
    Initialize();
}

bool CKTMessageBoxImpl::IsLightBox() const
{
    return dynamic_cast<CKTLightBoxDialog*>(m_pDialog) != nullptr;
}

BOOL CKTMessageBoxImpl::InitBox()
{
    CKTDialog& dialog = *m_pDialog;
    CKTWindowDpiState dpiState(dialog.GetSafeHwnd());
    // DS_NOIDLEMSG stops the WM_ENTERIDLE messages the owner would otherwise get while the box
    // waits for input.
    if (m_params.bNoIdleMessages || CKTPopupMenu::GetActiveMenu() != nullptr) dialog.ModifyStyle(0, DS_NOIDLEMSG);
    Layout();
    BOOL result = dialog.HandleInitDialog();
    // When the dialog's own initialisation answers FALSE, that answer goes back at once: no
    // placement, no sound and no focus change.
    if (!result) return result;
    // The size must be final before the box is centred, since the centre is worked out from it.
    FitWindowToClient();
    if (m_params.nPlacement == KT_MSGBOX_CENTER_PARENT)
        dialog.CenterWindow();
    else if (m_params.nPlacement == KT_MSGBOX_CENTER_OWNER && ::IsWindow(m_hwndOwner))
        dialog.CenterWindow(CWnd::FromHandle(m_hwndOwner));
    // Comes after the centring, which can push the box over a screen edge when the parent or owner
    // lies close to one.
    KeepOnWorkArea();
    ::MessageBeep(m_params.dwStyle & MB_ICONMASK);
    // FALSE tells the dialog manager that the focus is already set; TRUE lets it choose the
    // control itself. This replaces the answer HandleInitDialog gave.
    if (m_nDefaultButton >= 0 && m_nDefaultButton < m_buttons.GetSize()) {
        m_buttons[m_nDefaultButton]->SetFocus();
        result = FALSE;
    } else {
        result = TRUE;
    }
    if (s_bShowAndUpdate) {
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
    }
    return result;
}

void CKTMessageBoxImpl::KeepOnWorkArea()
{
    CKTDialog& dialog = *m_pDialog;
    // A light box and a child dialog are left where they are; only a free-standing window is
    // pulled in.
    if (IsLightBox() || (dialog.GetStyle() & WS_CHILD) != 0) return;
    CRect window;
    dialog.GetWindowRect(window);
    const CRect inside = CKTGlobalUtils::PullRectInside(window, CKTGlobalUtils::GetWorkAreaOfWindow(dialog.GetSafeHwnd()));
    if (inside != window)
        dialog.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTMessageBoxImpl::OnBoxCommand(UINT id)
{
    // Help never ends the box. It passes on a record holding only its size, and OnBoxHelp fills in
    // the context id.
    if (id == IDHELP) {
        HELPINFO info{};
        info.cbSize = sizeof info;
        OnBoxHelp(&info);
        return;
    }
    // The check box, header and message share this id, so ticking the check box does not close the
    // box.
    if (id == kOwnControlId) return;
    // Esc and Close come as Cancel: they answer only with a button the box
    // shows, its Cancel or else its only closing button.
    const bool oneWayOut = ClosingButtonCount() == 1;
    // A Yes/No box has no Cancel button and two closing ones, so Esc does nothing. A box with only
    // OK that allows cancelling gets past here, and the loop below turns the id into OK.
    if (id == IDCANCEL && m_pDialog->GetDlgItem(IDCANCEL) == nullptr && (!m_bCanCancel || !oneWayOut)) return;
    if (id == IDCANCEL && !m_bCanCancel) return;
    // A box of one closing button answers with it, however it was ended.
    if (oneWayOut)
        for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
            if (m_buttons[i]->GetDlgCtrlID() != IDHELP) id = UINT(m_buttons[i]->GetDlgCtrlID());
    // The result is the closing id when the box is ticked and 0 otherwise. It is stored after the
    // id is settled, so it matches what EndDialog gets, and before the dialog ends, while the
    // check box can still be read.
    if (m_params.pCheckResult != nullptr) {
        *m_params.pCheckResult = 0;
        if (m_wndCheckBox.GetSafeHwnd() != nullptr && m_wndCheckBox.GetCheck() == BST_CHECKED)
            *m_params.pCheckResult = int(id);
    }
    OnBeforeClose();
    m_pDialog->EndDialog(int(id));
}

// Help goes to the first taker: a context id is sent to the dialog as WM_COMMANDHELP, else the
// callback is called, else a living owner gets WM_HELP. The last two receive a local copy, so the
// caller's record is not changed.
void CKTMessageBoxImpl::OnBoxHelp(const HELPINFO* info)
{
    if (m_params.dwContextHelpId != 0) {
        m_pDialog->SendMessage(WM_COMMANDHELP, 0, LPARAM(m_params.dwContextHelpId));
        return;
    }
    HELPINFO copy{};
    copy.cbSize = sizeof copy;
    if (info != nullptr) copy = *info;
    copy.dwContextId = m_params.dwContextHelpId;
    if (m_params.lpfnMsgBoxCallback != nullptr)
        m_params.lpfnMsgBoxCallback(&copy);
    else if (::IsWindow(m_hwndOwner))
        ::SendMessageA(m_hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&copy));
}

// Answers in the DM_GETDEFID format, with the id in the low word and DC_HASDEFID in the high word.
// Zero means that no visible button is the default.
LRESULT CKTMessageBoxImpl::OnGetDefId() const
{
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CKTButtonMB* button = m_buttons[i];
        if (button->IsWindowVisible() && button->IsDefaultButton())
            return MAKELRESULT(button->GetDlgCtrlID(), DC_HASDEFID);
    }
    return 0;
}

void CKTMessageBoxImpl::OnSetDefId(UINT id)
{
    // A single button keeps whatever default state it has. With two or more, each visible button
    // is set or cleared, so an id that matches none of them leaves no visible default.
    if (m_buttons.GetSize() < 2) return;
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CKTButtonMB* button = m_buttons[i];
        if (!button->IsWindowVisible()) continue;
        button->SetDefault(UINT(button->GetDlgCtrlID()) == id);
    }
}

BOOL CKTMessageBoxImpl::EraseBackground(CDC* dc)
{
    CKTDialog& dialog = *m_pDialog;
    if (dialog.IsThemedLook()) {
        const bool highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
        // The themed fill needs more than 256 colours and no high-contrast scheme. TRUE is
        // returned either way, which tells Windows that nothing is left to erase.
        if (globalData.nBitsPerPixel > 8 && !highContrast && !m_rectButtonArea.IsRectEmpty())
            CKTVisualManager::Current()->FillMessageBoxButtonArea(dc, &dialog, m_rectButtonArea);
        return TRUE;
    }
    CRect client;
    dialog.GetClientRect(client);
    ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_WINDOW));
    if (!m_rectButtonArea.IsRectEmpty()) ::FillRect(dc->GetSafeHdc(), &m_rectButtonArea, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CKTMessageBoxImpl::DrawIcon(CDC* dc)
{
    if (m_icon.GetCount() > 0 && !m_rectIcon.IsRectEmpty())
        m_icon.DrawInRect(dc->GetSafeHdc(), m_rectIcon, 0, 0, 0, CRect(), 255);
}

void CKTMessageBoxImpl::PaintContent(CDC* dc)
{
    DrawIcon(dc);
    // The separator's position stays at -1 until Layout places a check box that has one above it.
    if (!m_params.bHasCheckBox || !m_params.bSeparatorAboveCheckBox || m_nCheckSeparatorY < 0) return;
    CKTDialog& dialog = *m_pDialog;
    CRect client;
    dialog.GetClientRect(client);
    // The line is two pixels high, one on each side of the stored position: 120 gives 119 to 121.
    const CRect line(m_rectMargins.left, m_nCheckSeparatorY - 1, client.right - m_rectMargins.right,
                     m_nCheckSeparatorY + 1);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (dialog.IsThemedLook() && look->IsOwnerDrawDlgSeparator(&dialog))
        look->OnDrawDlgSeparator(dc, &dialog, line, TRUE);
    else
        dc->Draw3dRect(line, globalData.clrBtnDkShadow, globalData.clrBtnHilite);
}

CString CKTMessageBoxImpl::ClipboardText() const
{
    CString text;
    auto add = [&text](const CString& line) { text += line + kLineEnd; };
    add(kRule);
    add(m_strCaption);
    add(kRule);
    if (!m_strHeader.IsEmpty()) {
        add(m_strHeader);
        add("");
    }
    add(m_strMessage);
    add(kRule);
    if (m_params.bHasCheckBox && m_wndCheckBox.GetSafeHwnd() != nullptr) {
        // GetCheck is not const, so the cast lets this const method ask for the state; nothing is
        // changed by it.
        const bool checked = const_cast<CKTButton&>(m_wndCheckBox).GetCheck() == BST_CHECKED;
        add(CString(checked ? "[X] " : "[ ] ") + WithoutMnemonics(m_strCheckBox));
        add(kRule);
    }
    CString row;
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CString label;
        m_buttons[i]->GetWindowText(label);
        // OK and Cancel give the row "[ OK ] [ Cancel ] ", with its trailing space kept.
        row += "[ " + WithoutMnemonics(label) + " ] ";
    }
    add(row);
    add(kRule);
    return text;
}

void CKTMessageBoxImpl::StretchButtonArea(const CRect& client)
{
    if (m_rectButtonArea.IsRectEmpty()) return;
    const int height = m_rectButtonArea.Height();
    m_rectButtonArea = CRect(0, client.bottom - height, client.right, client.bottom);
}

void CKTMessageBoxImpl::CopyToClipboard(const MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN) return;
    if (msg->wParam != 'C' && msg->wParam != VK_INSERT) return;
    // A negative key state means the key is held down, so C or Insert without Ctrl copies nothing.
    if (::GetKeyState(VK_CONTROL) >= 0) return;
    if (!::OpenClipboard(m_pDialog->GetSafeHwnd())) return;
    ::EmptyClipboard();
    const CString text = ClipboardText();
    // CF_TEXT ends at a null character, so the block has room for one and the copy below takes it
    // along.
    const SIZE_T bytes = SIZE_T(text.GetLength()) + 1;
    // The clipboard needs movable memory, unlocked before it is handed over. Once SetClipboardData
    // accepts the block the system owns it, so it is freed here only when it could not be locked.
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes)) {
        if (void* target = ::GlobalLock(memory)) {
            std::memcpy(target, static_cast<LPCSTR>(text), bytes);
            ::GlobalUnlock(memory);
            ::SetClipboardData(CF_TEXT, memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

void CKTMessageBoxImpl::ApplyFonts()
{
    // A control can be null, or exist without a window if its creation failed, so both are checked
    // before the font is set.
    if (m_pHeader != nullptr && m_pHeader->GetSafeHwnd() != nullptr) m_pHeader->SetFont(&m_fntHeader);
    if (m_pMessage != nullptr && m_pMessage->GetSafeHwnd() != nullptr) m_pMessage->SetFont(&m_fntMessage);
    if (m_pMessageScroller != nullptr && m_pMessageScroller->GetSafeHwnd() != nullptr)
        m_pMessageScroller->SetFont(&m_fntMessage);
    if (m_wndCheckBox.GetSafeHwnd() != nullptr) m_wndCheckBox.SetFont(&m_fntMessage);
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) m_buttons[i]->SetFont(&m_fntButton);
}

void CKTMessageBoxImpl::OnBoxDpiChanged(int newDpi)
{
    if (!globalData.IsPerMonitorDpiAware() || newDpi <= 0 || m_nCreationDpi <= 0) return;
    CKTDialog& dialog = *m_pDialog;
    LoadMessageIcon(newDpi);
    if (!m_rectButtonArea.IsRectEmpty()) {
        CRect client;
        dialog.GetClientRect(client);
        // Scaled from the height at creation, not the current one, so rounding does not build up
        // over several changes: 44 at 96 DPI gives 66 at 144 and 44 again back at 96.
        int height = ::MulDiv(m_nButtonAreaHeight, newDpi, m_nCreationDpi);
        if (IsLightBox()) height += KTGetGlobalUtils().ScaleIntForWindow(kLightBoxFrame, dialog.GetSafeHwnd());
        m_rectButtonArea = CRect(0, client.bottom - height, client.right, client.bottom);
    }
    // The new fonts must exist before ApplyFonts hands them to the controls.
    CreateFonts(newDpi);
    ApplyFonts();
    dialog.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKTMessageBoxImpl::AskAnswerer()
{
    MessageBoxAnswerer* answerer = MessageBoxAnswererOfThisThread();
    if (answerer == nullptr) return;
    PresentedMessageBox presented;
    presented.text = static_cast<LPCSTR>(GetMessageText());
    presented.caption = static_cast<LPCSTR>(GetCaptionText());
    presented.type = GetParams().dwStyle;
    for (INT_PTR i = 0; i < GetButtons().GetSize(); ++i) {
        CString label;
        GetButtons()[i]->GetWindowText(label);
        presented.buttons.emplace_back(GetButtons()[i]->GetDlgCtrlID(), static_cast<LPCSTR>(label));
    }
    const LRESULT defaultId = OnGetDefId();
    presented.defaultId = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : 0;
    presented.focusId = ::GetDlgCtrlID(::GetFocus());
    presented.hasIcon = !GetIconRect().IsRectEmpty();
    presented.topmost = (m_pDialog->GetExStyle() & WS_EX_TOPMOST) != 0;
    const HWND window = m_pDialog->GetSafeHwnd();
    const MessageBoxAnswer answer = answerer->Answer(window, presented);
    // The answerer may have closed the box itself, so the handle kept from before the call is
    // tested before it is used again.
    if (!::IsWindow(window)) return;
    // A button is clicked only if it exists and is enabled; otherwise the answer's key is pressed
    // and released. With neither, the box ends with its default answer, so the modal loop does not
    // wait for input that will not come.
    const HWND button = answer.button != 0 ? ::GetDlgItem(window, answer.button) : nullptr;
    if (button != nullptr && ::IsWindowEnabled(button)) {
        ::SendMessageA(button, BM_CLICK, 0, 0);
    } else if (answer.key != 0) {
        marlevo::user::InjectKey(BYTE(answer.key), true);
        marlevo::user::InjectKey(BYTE(answer.key), false);
    } else {
        m_pDialog->EndDialog(DefaultAnswer());
    }
}
