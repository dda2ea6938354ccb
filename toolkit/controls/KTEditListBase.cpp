/*
 * Draws a caption strip with a row of flat buttons above a child list window, and turns clicks and
 * keys into actions on the list's selected item. Init creates the list, AddButton fills the strip,
 * and AdjustLayout places both again whenever the size, font or buttons change. A click arrives
 * through OnCommand and a key through RunButtonKey; both end in OnClickButton with the button's
 * index. That index is shared by the button, key and command containers, so they must stay in
 * step. Label editing starts in EditItem and finishes in OnEndEditLabel.
 */
#include "toolkit/controls/KTEditListBase.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTEditListBase, CStatic)

namespace {

// The module's string and image ids (the toolkit's resource module holds them).
constexpr UINT IDS_KT_NEW = 16017;
constexpr UINT IDS_KT_DELETE = 16020;
constexpr UINT IDS_KT_MOVE_ITEM_UP = 16021;
constexpr UINT IDS_KT_MOVE_ITEM_DOWN = 16022;
constexpr UINT IDB_KT_EDIT_LIST_NEW = 17053;  // 16 x 16 PNG
constexpr UINT IDB_KT_EDIT_LIST_DELETE = 17054;
constexpr UINT IDB_KT_EDIT_LIST_UP = 17055;
constexpr UINT IDB_KT_EDIT_LIST_DOWN = 17057;
constexpr UINT IDB_KT_EDIT_LIST_NEW_16 = 16929;  // bitmaps for low colour depths, keyed on magenta
constexpr UINT IDB_KT_EDIT_LIST_DELETE_16 = 16930;
constexpr UINT IDB_KT_EDIT_LIST_UP_16 = 16931;
constexpr UINT IDB_KT_EDIT_LIST_DOWN_16 = 16932;

constexpr DWORD kEditListStaticStyle = 0x000A;  // added to the static's style by Init
constexpr int kCaptionTextMargin = 5;           // left and right of the caption text, at 96 DPI
constexpr int kMinHighColorBits = 16;
constexpr int kMaxTooltip = 256;
constexpr UINT kEditListRedrawFlags = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

struct StandardButton {
    UINT flag;
    UINT tooltip;
    UINT highColorImage;
    UINT image;
    WORD key;
    BYTE modifiers;
    int command;
    const char* name;
};

// The table's order is the order of the buttons from left to right, whatever the order of the
// flags. Insert and Delete work without modifiers, while moving needs Alt, which leaves the plain
// arrow keys free.
const StandardButton kStandardButtons[] = {
    {CKTEditListBase::kNewButton, IDS_KT_NEW, IDB_KT_EDIT_LIST_NEW, IDB_KT_EDIT_LIST_NEW_16, VK_INSERT, 0,
     CKTEditListBase::kNewCommand, "New"},
    {CKTEditListBase::kDeleteButton, IDS_KT_DELETE, IDB_KT_EDIT_LIST_DELETE, IDB_KT_EDIT_LIST_DELETE_16, VK_DELETE, 0,
     CKTEditListBase::kDeleteCommand, "Delete"},
    {CKTEditListBase::kUpButton, IDS_KT_MOVE_ITEM_UP, IDB_KT_EDIT_LIST_UP, IDB_KT_EDIT_LIST_UP_16, VK_UP, FALT,
     CKTEditListBase::kUpCommand, "Up"},
    {CKTEditListBase::kDownButton, IDS_KT_MOVE_ITEM_DOWN, IDB_KT_EDIT_LIST_DOWN, IDB_KT_EDIT_LIST_DOWN_16, VK_DOWN,
     FALT, CKTEditListBase::kDownCommand, "Down"},
};

// Both the global switch and at least 16 bits per pixel are needed; at 8 bits the plain bitmaps
// are used even with the switch on.
bool UsesHighColorImages()
{
    return globalData.bHighColorImages && globalData.nBitsPerPixel >= kMinHighColorBits;
}

}  // namespace

// Both settings are only starting values taken from the globals; later changes arrive as messages,
// handled in OnSetControlLookMode and OnChangeUnderline.
CKTEditListBase::CKTEditListBase()
    : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode), m_bShowUnderlines(globalData.bShowKeyboardCues)
{
}

CKTEditListBase::~CKTEditListBase()
{
    // The buttons belong to this object from the moment AddButton stores them.
    for (CKTButton* button : m_buttons) delete button;
}

CKTButton* CKTEditListBase::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[size_t(index)] : nullptr;
}

int CKTEditListBase::GetButtonCommand(int button) const
{
    // Zero stands for "no command": AddButton never stores it, and OnClickButton does nothing for
    // it.
    int command = 0;
    return m_buttonCommands.Lookup(button, command) ? command : 0;
}

// ---------------------------------------------------------------- creation

void CKTEditListBase::PreSubclassWindow()
{
    // Runs both for a window being created and for an existing one being attached. The existing
    // one has already had its WM_CREATE, so Init must run from here; doing it in both places would
    // create the list twice.
    CStatic::PreSubclassWindow();
    // A window being created runs Init from WM_CREATE.
    if (AfxGetThreadState()->m_pWndInit == nullptr) Init();
}

void CKTEditListBase::Init()
{
    ModifyStyle(0, kEditListStaticStyle);
    if (CreateList() != nullptr) AdjustLayout();
}

BOOL CKTEditListBase::CreateToolbarButtons(UINT flags)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    // Must stay in scope for the whole loop, because the tooltips are loaded through the current
    // resource handle and AddButton loads the image by id.
    CKTLocalResource toolkitResources;
    for (const StandardButton& standard : kStandardButtons) {
        if ((flags & standard.flag) == 0) continue;
        char tooltip[kMaxTooltip] = "";
        ::LoadStringA(AfxGetResourceHandle(), standard.tooltip, tooltip, kMaxTooltip);
        AddButton(UsesHighColorImages() ? standard.highColorImage : standard.image, tooltip, standard.key,
                  standard.modifiers, standard.command, standard.name);
    }
    // The flags add up over several calls. While they are zero, OnClickButton ignores every
    // button.
    m_standardButtons |= flags;
    return TRUE;
}

BOOL CKTEditListBase::AddButton(UINT imageId, LPCSTR tooltip, WORD key, BYTE modifiers, int command, LPCSTR name)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    auto* button = new CKTButton;
    // Created with an empty rectangle, since the size is known only once the image is set;
    // AdjustLayout then gives the place. The control id is the first id plus the button's index.
    if (!button->Create(name != nullptr ? name : "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                        UINT(m_buttons.size()) + kFirstButtonId)) {
        delete button;
        return FALSE;
    }
    button->m_nFlatStyle = CKTButton::BUTTONSTYLE_FLAT;
    button->m_bGrayDisabled = m_bGrayDisabledButtons;
    button->m_bDrawFocus = FALSE;
    button->m_bDoubleClickAsClick = FALSE;
    button->m_bVisualManagerStyle = m_bVisualManagerStyle;
    button->SetShowText(FALSE, FALSE);
    button->m_bAutoScaleImages = TRUE;
    button->SetImageFromResource(imageId);
    if (tooltip != nullptr) {
        CString text = tooltip;
        if (key != 0) {
            ACCEL accel{BYTE(modifiers | FVIRTKEY), key, 0};
            CString keyText;
            CKTKeyHelper(&accel).FormatKeyText(keyText);
            text += " (" + keyText + ")";
        }
        button->SetTooltipText(text);
    }
    button->SizeToContent();
    CRect window;
    button->GetWindowRect(window);
    // The first button sets the size for the whole row; later buttons are moved to that size
    // whatever their own content needs.
    if (m_buttons.empty()) m_sizeButton = window.Size();
    m_buttons.push_back(button);
    // A key is pushed even when there is none, as 0, to keep the indexes equal to those of the
    // buttons. The virtual key sits in the low word and the modifiers in the third byte: Alt
    // (0x10) with Up (0x26) gives 0x100026.
    m_buttonKeys.push_back(key == 0 ? 0 : (DWORD(modifiers & 0xFF) << 16) | key);
    if (command != 0) m_buttonCommands.SetAt(int(m_buttons.size()) - 1, command);
    AdjustLayout();
    return TRUE;
}

// ---------------------------------------------------------------- layout and drawing

HFONT CKTEditListBase::CaptionFont() const
{
    // An own font set by WM_SETFONT comes first, otherwise the parent's is borrowed. The handle is
    // never the caller's to delete, and it may be null, in which case drawing keeps the device
    // context's font.
    if (m_font.GetSafeHandle() != nullptr) return HFONT(m_font.GetSafeHandle());
    CWnd* parent = GetParent();
    return parent != nullptr ? HFONT(parent->SendMessage(WM_GETFONT)) : nullptr;
}

void CKTEditListBase::AdjustLayout()
{
    HWND list = GetListHwnd();
    // Without a list there is nothing to lay out, so this may be called at any time, also before
    // Init.
    if (GetSafeHwnd() == nullptr || list == nullptr) return;
    CRect client;
    GetClientRect(client);
    m_rectCaption = client;

    const HFONT font = CaptionFont();
    ::SendMessage(list, WM_SETFONT, WPARAM(font), FALSE);
    CKTClientDC dc(this);
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (oldFont != nullptr) ::SelectObject(dc.GetSafeHdc(), oldFont);

    // The strip holds a button or a line of text with a third of its height to spare, whichever is
    // taller. A text height of 16 gives 64 / 3 = 21, so buttons 22 high make it 22.
    const int height = std::max<int>(m_sizeButton.cy, 4 * metrics.tmHeight / 3);
    m_rectCaption.bottom = m_rectCaption.top + height;

    int x = client.right - m_sizeButton.cx - 1;
    // Placed from the right edge inwards, last button first, so they read from left to right in
    // the order they were added. With a client width of 200 and two buttons 20 wide, the second
    // starts at 179 and the first at 159.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it, x -= m_sizeButton.cx) {
        (*it)->MoveWindow(x, client.top + 1, m_sizeButton.cx, height - 2, TRUE);
    }
    ::MoveWindow(list, client.left, client.top + height, client.Width(), client.Height() - height, TRUE);
    AdjustColumnWidth();
}

CString CKTEditListBase::CaptionText() const
{
    CString text = m_strCaption;
    if (m_bUseWindowText) GetWindowText(text);
    if (!m_bShowUnderlines) globalUtils.RemoveMnemonicAmpersands(text, TRUE);
    return text;
}

void CKTEditListBase::OnDraw(CDC* dc)
{
    COLORREF textColor = globalData.clrBtnText;
    if (m_bVisualManagerStyle) {
        textColor = CKTVisualManager::Current()->FillEditListBackground(dc, this, m_rectCaption);
    } else {
        dc->FillRect(m_rectCaption, &globalData.brBtnFace);
        dc->Draw3dRect(m_rectCaption, globalData.clrBtnShadow, globalData.clrBtnHilite);
    }
    CRect text = m_rectCaption;
    const int margin = globalUtils.ScaleIntForWindow(kCaptionTextMargin, GetSafeHwnd());
    text.DeflateRect(margin, 0);
    dc->SetBkMode(TRANSPARENT);
    // Only the text shows the disabled state here; the background is drawn the same way as when
    // enabled.
    dc->SetTextColor(IsWindowEnabled() ? textColor : globalData.clrGrayText);
    const HFONT font = CaptionFont();
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
    dc->DrawText(CaptionText(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (oldFont != nullptr) ::SelectObject(dc->GetSafeHdc(), oldFont);
}

// ---------------------------------------------------------------- commands

BOOL CKTEditListBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND control = reinterpret_cast<HWND>(lParam);
    for (int index = 0; index < GetButtonCount(); ++index) {
        // Matched by window handle, not by id. A command without a control, such as one from a
        // menu, has a null handle and goes on to the base class.
        if (control == nullptr || m_buttons[size_t(index)]->GetSafeHwnd() != control) continue;
        // The focus goes back to the list before the action, so that a label edit started by the
        // action is not ended by a later focus change.
        if (HWND list = GetListHwnd()) ::SetFocus(list);
        OnClickButton(index);
        return TRUE;
    }
    return CStatic::OnCommand(wParam, lParam);
}

void CKTEditListBase::OnClickButton(int button)
{
    if (m_standardButtons == 0) return;
    const int selected = GetSelItem();
    switch (GetButtonCommand(button)) {
    case kDeleteCommand:
        // OnBeforeRemoveItem can veto the removal, and it is asked only when an item is selected.
        if (selected >= 0 && OnBeforeRemoveItem(selected)) RemoveItem(selected);
        break;
    case kNewCommand: CreateNewItem(); break;
    case kUpCommand: MoveSelected(-1); break;
    case kDownCommand: MoveSelected(+1); break;
    default: break;
    }
}

void CKTEditListBase::MoveSelected(int step)
{
    const int selected = GetSelItem();
    const int target = selected + step;
    // No selection, or a step past either end, leaves the list as it is and sends no notice.
    if (selected < 0 || target < 0 || target >= GetCount()) return;
    HWND list = GetListHwnd();
    ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
    const CString text = GetItemText(selected);
    const DWORD_PTR data = GetItemData(selected);
    // The text and data are read first because the move is a removal and a new insertion. The
    // target index holds in both directions: moving B down in A, B, C removes index 1, leaving A,
    // C, and inserts at 2, giving A, C, B.
    RemoveItem(selected);
    AddItem(text, data, target);
    SelectItem(target);
    ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    if (step < 0) OnAfterMoveItemUp(target);
    else OnAfterMoveItemDown(target);
}

BOOL CKTEditListBase::CreateNewItem()
{
    const int index = AddItem("", 0, -1);
    if (index < 0) return FALSE;
    // Set before the edit starts, so that OnEndEditLabel can tell a new item from a renamed one.
    m_bNewItem = TRUE;
    return EditItem(index);
}

void CKTEditListBase::OnEndEditLabel(LPCSTR text)
{
    // The edited item is taken to be the selected one, so the selection must not move during a
    // label edit. An empty or null text removes an item that was just added, but leaves an
    // existing one with its old text.
    const int selected = GetSelItem();
    if (selected >= 0) {
        if (text != nullptr && *text != '\0') {
            SetItemText(selected, text);
            if (m_bNewItem) OnAfterAddItem(selected);
            else OnAfterRenameItem(selected);
        } else if (m_bNewItem) {
            RemoveItem(selected);
        }
    }
    // Cleared on every path, or the next rename would be reported as an addition, and an empty
    // text would delete an existing item.
    m_bNewItem = FALSE;
}

void CKTEditListBase::EnableButtons(BOOL enable)
{
    for (CKTButton* button : m_buttons) button->EnableWindow(enable);
}

// ---------------------------------------------------------------- keys

BYTE CKTEditListBase::CurrentModifiers()
{
    // The bits are the accelerator flags that AddButton stores, so RunButtonKey can compare them
    // directly. The high bit of each key state means that the key is down now.
    BYTE modifiers = 0;
    if (::GetAsyncKeyState(VK_CONTROL) & 0x8000) modifiers |= FCONTROL;
    if (::GetAsyncKeyState(VK_MENU) & 0x8000) modifiers |= FALT;
    if (::GetAsyncKeyState(VK_SHIFT) & 0x8000) modifiers |= FSHIFT;
    return modifiers;
}

BOOL CKTEditListBase::RunButtonKey(WORD key)
{
    const BYTE modifiers = CurrentModifiers();
    for (size_t index = 0; index < m_buttonKeys.size(); ++index) {
        const DWORD entry = m_buttonKeys[index];
        // The modifiers must match exactly: Ctrl+Delete does not run a button registered for plain
        // Delete. Entries of 0 belong to buttons without a key.
        if (entry == 0 || LOWORD(entry) != key || BYTE(entry >> 16) != modifiers) continue;
        OnClickButton(int(index));
        return TRUE;
    }
    // The result stays FALSE here even if OnKey starts an edit; TRUE means only that a button's
    // key was found.
    OnKey(key, modifiers);
    return FALSE;
}

void CKTEditListBase::OnKey(WORD key, BYTE modifiers)
{
    const int selected = GetSelItem();
    if (modifiers != 0 || selected < 0) return;
    if (key == VK_F2 || ::MapVirtualKey(key, MAPVK_VK_TO_CHAR) == ' ') EditItem(selected);
}

// ---------------------------------------------------------------- messages

LRESULT CKTEditListBase::OnEnable(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CStatic::WindowProc(WM_ENABLE, wParam, lParam);
    const BOOL enable = wParam != 0;
    for (CKTButton* button : m_buttons) {
        // Disabling the control greys the images in any case; enabling it brings back the
        // control's own setting.
        button->m_bGrayDisabled = !enable || m_bGrayDisabledButtons;
        button->EnableWindow(enable);
    }
    if (HWND list = GetListHwnd()) ::EnableWindow(list, enable);
    RedrawWindow(nullptr, nullptr, kEditListRedrawFlags);
    return result;
}

LRESULT CKTEditListBase::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    if (HFONT given = reinterpret_cast<HFONT>(wParam)) {
        LOGFONT logFont{};
        // The font is copied, so the caller keeps its own. It is read before the old copy is
        // deleted, which also covers being given this control's own font. A null handle keeps the
        // current font.
        if (::GetObject(given, sizeof(logFont), &logFont) != 0) {
            m_font.DeleteObject();
            m_font.CreateFontIndirect(&logFont);
        }
    }
    if (GetSafeHwnd() != nullptr) {
        // Also passes the new font to the list, which until then still holds the handle of the
        // deleted copy.
        AdjustLayout();
        if (LOWORD(lParam) != 0) {
            Invalidate();
            UpdateWindow();
        }
    }
    return 0;
}

LRESULT CKTEditListBase::OnSetText(WPARAM wParam, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text switches the caption over to the window text; any other text, even an empty one,
    // is kept and drawn from m_strCaption.
    m_bUseWindowText = text == nullptr;
    m_strCaption = text != nullptr ? text : "";
    RedrawWindow(nullptr, nullptr, kEditListRedrawFlags);
    return CStatic::WindowProc(WM_SETTEXT, wParam, lParam);
}

LRESULT CKTEditListBase::OnSetControlLookMode(WPARAM wParam)
{
    m_bVisualManagerStyle = wParam != 0;
    // The list is told only if it has a permanent window object; FromHandlePermanent creates no
    // temporary one.
    if (CWnd* list = CWnd::FromHandlePermanent(GetListHwnd())) list->SendMessage(VIVI_ONSETCONTROLVMMODE, wParam);
    for (CKTButton* button : m_buttons) {
        button->m_bVisualManagerStyle = m_bVisualManagerStyle;
        button->RedrawWindow();
    }
    return 0;
}

LRESULT CKTEditListBase::OnChangeUnderline(WPARAM wParam, LPARAM lParam)
{
    const BOOL show = wParam != 0;
    if (show == m_bShowUnderlines) return 0;
    m_bShowUnderlines = show;
    // The new state is always stored, but the sender decides through lParam whether to repaint at
    // once.
    if (lParam != 0) RedrawWindow();
    return 0;
}

LRESULT CKTEditListBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        // The list is created only after the base class has accepted the window; a result of -1
        // makes the creation fail.
        if (result != -1) Init();
        return result;
    }
    case WM_PAINT: {
        CKTPaintDC dc(this);
        OnDraw(&dc);
        return 0;
    }
    case WM_SIZE: {
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        AdjustLayout();
        return result;
    }
    // Claims the background as erased to avoid flicker: OnDraw fills the strip and the list covers
    // the rest.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
        // The control doesn't keep the focus itself, so tabbing to it lands in the list.
        if (HWND list = GetListHwnd()) ::SetFocus(list);
        return 0;
    case WM_ENABLE: return OnEnable(wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case WM_GETFONT: return LRESULT(m_font.GetSafeHandle());
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_PRINTCLIENT:
        if (lParam & PRF_CLIENT) {
            OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        break;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) return OnSetControlLookMode(wParam);
        if (message == VIVI_ONCHANGEUNDERLINE) return OnChangeUnderline(wParam, lParam);
        if (message == VIVI_CHANGEVISUALMANAGER) {
            for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
                // Passed on only to children with a permanent window object.
                if (CWnd::FromHandlePermanent(child->GetSafeHwnd()) != nullptr) child->SendMessage(message, wParam, lParam);
            }
            return 0;
        }
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
