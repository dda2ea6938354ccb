// The message box's content: its texts, icon, fonts and buttons, made from
// the parameter record.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Module.h"
#include "platform/gdi/Icon.h"
#include "platform/res/Resource.h"
#include "platform/user/LastActivePopup.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTMessageBoxImpl.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

namespace {

constexpr int kMaxTextCharacters = 4095;  // with the ending zero
constexpr int kMaxLabelCharacters = 255;
// For example, OK (id 1) is string 800 and Yes (id 6) is string 805.
constexpr UINT kFirstButtonString = 799;  // user32's string of button id n is 799 + n
constexpr int kButtonPad = 7;             // a label's margin on each side of a widened button
constexpr int kMaxLabelWidth = 512;
constexpr UINT kStringsPerBlock = 16;

// The built-in labels of the standard buttons, by id.
const char* BuiltInLabel(UINT id)
{
    // The position is the button id, so the null entries at 0 and 8 must stay to keep the others
    // in place. Null tells ButtonLabel that the id has no built-in label.
    static const char* const kLabels[] = {nullptr,  "OK",  "Cancel", "&Abort", "&Retry",     "&Ignore",
                                          "&Yes",   "&No", nullptr,  "&Help",  "&Try Again", "&Continue"};
    return id < std::size(kLabels) ? kLabels[id] : nullptr;
}

CString Narrow(const WCHAR* text, int length)
{
    if (length <= 0) return CString();
    // The first call only measures and the second fills the buffer. Since the length is passed
    // explicitly, no ending zero is converted, and ReleaseBuffer needs the byte count to set the
    // string's length.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    CString narrow;
    if (bytes <= 0) return narrow;
    LPSTR buffer = narrow.GetBuffer(bytes);
    WideCharToMultiByte(CP_ACP, 0, text, length, buffer, bytes, nullptr, nullptr);
    narrow.ReleaseBuffer(bytes);
    return narrow;
}

// A resource id travels in the pointer itself, as MAKEINTRESOURCE makes it, so its value fits in
// 16 bits. Null means no text at all and is not an id.
bool IsStringId(LPCSTR value)
{
    return value != nullptr && reinterpret_cast<UINT_PTR>(value) <= 0xFFFF;
}

UINT StringIdOf(LPCSTR value)
{
    return UINT(reinterpret_cast<UINT_PTR>(value));
}

// The string block of the id in the language, else in the neutral one.
const WORD* FindStringBlock(HINSTANCE module, UINT id, WORD language)
{
    // String resources lie in blocks of 16 numbered from 1: id 805 is in block 805 / 16 + 1 = 51,
    // as entry 805 % 16 = 5.
    LPCSTR block = MAKEINTRESOURCE(id / kStringsPerBlock + 1);
    HRSRC found = ::FindResourceExA(module, RT_STRING, block, language);
    if (found == nullptr) found = ::FindResourceExA(module, RT_STRING, block, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, found);
    return loaded != nullptr ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
}

// Bits 8-11 of the style: the first to the fourth button, else none.
int DefaultButtonIndex(DWORD style)
{
    switch (style & MB_DEFMASK) {
    case MB_DEFBUTTON1: return 0;
    case MB_DEFBUTTON2: return 1;
    case MB_DEFBUTTON3: return 2;
    case MB_DEFBUTTON4: return 3;
    // With -1 AddButton marks no button as default, while DefaultAnswer falls back to the first
    // one.
    default: return -1;
    }
}

// The icon the style's bits 4-7 ask for, or the one its button set implies.
UINT IconBits(DWORD style, BOOL noAutomaticIcon)
{
    const UINT bits = style & MB_ICONMASK;
    // An icon named in the style wins over the button set. Without one, a Yes/No box gets the
    // question mark and a Retry/Cancel box gets none.
    if (bits != 0 || noAutomaticIcon) return bits;
    switch (style & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return MB_ICONEXCLAMATION;
    case MB_YESNOCANCEL:
    case MB_YESNO: return MB_ICONQUESTION;
    default: return 0;
    }
}

LPCSTR SystemIconOf(UINT bits)
{
    switch (bits) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// The icon's colour bitmap: its width and depth.
void IconBitmapOf(HICON icon, int& width, int& bits)
{
    // A width of 0 reports failure or an icon without a colour bitmap; LoadMessageIcon then adds
    // no image.
    width = 0;
    bits = 0;
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return;
    BITMAP bitmap{};
    if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof bitmap, &bitmap) != 0) {
        width = bitmap.bmWidth;
        bits = bitmap.bmBitsPixel;
    }
    // GetIconInfo makes new bitmaps for the caller, so both must be deleted here or each call
    // would leak them.
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
}

// Without an owner of its own the box stands over the window the user works
// in: the active window's last active popup, or the active window itself.
HWND DefaultOwner()
{
    const HWND active = ::GetActiveWindow();
    return active != nullptr ? ::GetLastActivePopup(active) : nullptr;
}

}  // namespace

// Reads the string table directly so that a language can be chosen. The result is always ended by
// a zero when there is room for one, and the count returned leaves that zero out; a missing string
// gives 0 and an empty buffer.
int CKTMessageBoxImpl::LoadStringFromModule(HINSTANCE module, UINT id, LPWSTR buffer, int capacity, WORD language)
{
    if (buffer == nullptr || capacity <= 0) return 0;
    buffer[0] = 0;
    const WORD* entry = FindStringBlock(module, id, language);
    if (entry == nullptr) return 0;
    // Each entry is a length word followed by that many characters without an ending zero. A
    // string of 5 characters is passed by moving 6 words, and an unused entry, whose length is 0,
    // by moving 1.
    for (UINT skip = id % kStringsPerBlock; skip > 0; --skip) entry += 1 + *entry;
    // Longer strings are cut to leave room for the ending zero: a capacity of 255 keeps at most
    // 254 characters.
    const int count = std::min(int(*entry), capacity - 1);
    std::memcpy(buffer, entry + 1, size_t(count) * sizeof(WCHAR));
    buffer[count] = 0;
    return count;
}

void CKTMessageBoxImpl::Initialize()
{
    m_icon.Clear();
    m_rectIcon.SetRectEmpty();
    // The owner comes first because the DPI below and the icon's size and source depend on it. A
    // given handle that is no longer a window is treated like none.
    m_hwndOwner = ::IsWindow(m_params.hwndOwner) ? m_params.hwndOwner : DefaultOwner();
    // This DPI is the base from which LoadMessageIcon and CreateFonts rescale after a DPI change.
    m_nCreationDpi = globalData.GetWindowDpi(m_hwndOwner);
    // A negative x means that no icon position has been noted yet, so LoadMessageIcon starts from
    // the origin.
    m_ptIconAtCreation = CPoint(-1, -1);
    LoadMessageIcon(0);
    m_strCaption = LoadText(m_params.lpszCaption, AfxGetAppName());
    m_strHeader = LoadText(m_params.lpszHeader, "");
    m_strMessage = LoadText(m_params.lpszText, "");
    m_strCheckBox = LoadText(m_params.lpszCheckBoxText, "");
    m_nDefaultButton = DefaultButtonIndex(m_params.dwStyle);
    m_bRightAligned = (m_params.dwStyle & MB_RIGHT) != 0;
    m_rectMargins = CRect(7, 7, 7, 7);
    m_rectButtonMargins = CRect(7, 7, 4, 4);
    m_nIconGap = 7;
    m_nCheckBoxHeight = 10;
    m_nCheckBoxGap = 9;
    m_nButtonGap = KTGetGlobalUtils().ScaleIntForWindow(4, nullptr);
    m_nButtonWidth = 50;
    m_nButtonHeight = 14;
    // Without a dialog, only the texts, icon and measures are prepared.
    if (m_pDialog == nullptr) return;
    m_pDialog->SetUseToolkitResources(TRUE);
    // Only an owner given in the parameters becomes the dialog's parent here; one found by
    // DefaultOwner does not.
    if (::IsWindow(m_params.hwndOwner)) m_pDialog->m_pParentWnd = CWnd::FromHandle(m_params.hwndOwner);
    m_pDialog->EnableThemedLook(!m_params.bNoThemedLook, !m_params.bNoThemedFrame);
    if (!m_pDialog->IsFramelessLook()) m_pDialog->EnableDragByClientArea(TRUE);
}

// The fallback counts only when the value is null. An empty string is taken as it is, and an id
// whose string cannot be found gives an empty text, not the fallback.
CString CKTMessageBoxImpl::LoadText(LPCSTR value, LPCSTR fallback) const
{
    CString text;
    if (IsStringId(fallback) && fallback != nullptr) {
        char buffer[kMaxTextCharacters] = {};
        if (::LoadStringA(AfxGetResourceHandle(), StringIdOf(fallback), buffer, kMaxTextCharacters) > 0) text = buffer;
    } else if (fallback != nullptr) {
        text = fallback;
    }
    if (value == nullptr) return text;
    // Anything that is not an id is read as a zero-ended string.
    if (!IsStringId(value)) return CString(value);
    std::vector<WCHAR> buffer(kMaxTextCharacters);
    const HINSTANCE module = m_params.hInstance != nullptr ? m_params.hInstance : AfxGetResourceHandle();
    const int length = LoadStringFromModule(module, StringIdOf(value), buffer.data(), kMaxTextCharacters,
                                            WORD(m_params.dwLanguageId));
    return Narrow(buffer.data(), length);
}

CSize CKTMessageBoxImpl::GetIconSize()
{
    // Before the dialog has a window, the owner's DPI decides the size.
    const HWND window = m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr ? m_pDialog->GetSafeHwnd()
                                                                                    : m_hwndOwner;
    const int dpi = globalData.GetWindowDpi(window);
    return CSize(globalData.GetSystemMetricsForDpi(SM_CXICON, dpi), globalData.GetSystemMetricsForDpi(SM_CYICON, dpi));
}

// Loads the icon and sets its rectangle, both at creation (newDpi 0) and after a DPI change. When
// no icon results, the list and the rectangle stay empty.
void CKTMessageBoxImpl::LoadMessageIcon(int newDpi)
{
    CPoint origin(0, 0);
    // The position is scaled from the one noted at creation, not from the current one, so rounding
    // does not add up over several changes. An x of 10 at 96 DPI becomes 15 at 144.
    if (newDpi > 0 && m_nCreationDpi > 0 && m_ptIconAtCreation.x >= 0)
        origin = CPoint(::MulDiv(m_ptIconAtCreation.x, newDpi, m_nCreationDpi),
                        ::MulDiv(m_ptIconAtCreation.y, newDpi, m_nCreationDpi));
    m_icon.Clear();
    m_rectIcon.SetRectEmpty();
    const UINT bits = IconBits(m_params.dwStyle, s_bNoAutomaticIcon);
    HICON icon = nullptr;
    bool owned = false;
    if ((bits & MB_USERICON) != 0) {
        const HINSTANCE module = m_params.hInstance != nullptr ? m_params.hInstance : AfxGetResourceHandle();
        if (m_params.lpszIcon != nullptr)
            icon = static_cast<HICON>(
                ::LoadImage(module, m_params.lpszIcon, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_CREATEDIBSECTION));
        // A user icon is loaded without LR_SHARED, so it belongs to this method and is destroyed
        // below.
        owned = true;
    } else if (LPCSTR id = SystemIconOf(bits)) {
        // The toolkit's lookup is tried first unless it is switched off; if it yields nothing,
        // LoadImage is asked.
        if (!s_bSystemIconLoaderOnly)
            icon = KTGetGlobalUtils().GetStandardIconForWindow(m_hwndOwner, UINT(reinterpret_cast<UINT_PTR>(id)), TRUE);
        // The system's icons are shared: they are never destroyed here.
        if (icon == nullptr)
            icon = static_cast<HICON>(
                ::LoadImage(nullptr, id, IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE | LR_CREATEDIBSECTION));
    }
    if (icon == nullptr) return;
    const CSize size = GetIconSize();
    int width = 0;
    int depth = 0;
    IconBitmapOf(icon, width, depth);
    if (width > 0) {
        m_icon.SetImageSize(CSize(width, width));
        m_icon.AddIcon(icon, depth == 32);
        // The bitmap is scaled to the size wanted for the DPI: 32 pixels wide with 48 wanted gives
        // a factor of 1.5.
        if (width != size.cx) m_icon.ScaleBy(double(size.cx) / width);
    }
    // This has to come before the return below, or an icon that gave no image would leak.
    if (owned) ::DestroyIcon(icon);
    if (m_icon.GetCount() == 0) return;
    m_rectIcon = CRect(origin, size);
    if (m_pHeader != nullptr && m_pHeader->GetSafeHwnd() != nullptr) {
        CRect header;
        m_pHeader->GetWindowRect(header);
        m_pDialog->ScreenToClient(header);
        // An icon that would touch the header moves to one pixel below it: with the top at 20 and
        // the header's bottom at 40, it shifts by 21 to 41.
        if (m_rectIcon.top <= header.bottom) m_rectIcon.OffsetRect(0, header.bottom + 1 - m_rectIcon.top);
    }
}

void CKTMessageBoxImpl::CreateFonts(int newDpi, LOGFONT* systemFont)
{
    // The old fonts must go first, since a font object can hold only one handle when
    // CreateFontIndirect attaches the new one.
    m_fntHeader.DeleteObject();
    m_fntMessage.DeleteObject();
    m_fntButton.DeleteObject();
    const HWND window = m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr ? m_pDialog->GetSafeHwnd()
                                                                                    : m_hwndOwner;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    globalData.GetDpiDataForHwnd(window)->GetNonClientMetrics(metrics);
    const LOGFONT system = metrics.lfMessageFont;
    if (systemFont != nullptr) *systemFont = system;
    auto fontOf = [&](HFONT given) {
        LOGFONT font = system;
        // Only a font given by the caller is rescaled; the system font already comes from the
        // window's DPI data. A height of -12 made at 96 DPI becomes -18 at 144. If the given font
        // cannot be read, the system font stands in.
        if (given != nullptr && ::GetObject(given, sizeof font, &font) != 0 && newDpi > 0 && m_nCreationDpi > 0)
            font.lfHeight = ::MulDiv(font.lfHeight, newDpi, m_nCreationDpi);
        return font;
    };
    LOGFONT message = fontOf(m_params.hMessageFont);
    m_fntMessage.CreateFontIndirect(&message);
    // The header uses the message font at double height; doubling keeps the sign, so -12 becomes
    // -24.
    LOGFONT header = message;
    header.lfHeight *= 2;
    m_fntHeader.CreateFontIndirect(&header);
    LOGFONT button = fontOf(m_params.hButtonFont);
    m_fntButton.CreateFontIndirect(&button);
}

// Gives the buttons in the order they appear: the standard set, Help, then the custom ones.
// CreateButtons and DefaultAnswer both use it, so the default button's index means the same in
// each. A null text asks for the standard label.
std::vector<std::pair<UINT, LPCSTR>> CKTMessageBoxImpl::ButtonList() const
{
    // The position is the style's type value, from MB_OK (0) to MB_CANCELTRYCONTINUE (6), so the
    // order must not change.
    static const std::vector<UINT> kSets[] = {
        {IDOK},        {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},     {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    std::vector<std::pair<UINT, LPCSTR>> buttons;
    if (!m_params.bNoStandardButtons) {
        const UINT set = m_params.dwStyle & MB_TYPEMASK;
        // A type value past the table adds no standard buttons; the OK at the end then steps in if
        // nothing else closes the box.
        if (set < std::size(kSets))
            for (UINT id : kSets[set]) buttons.emplace_back(id, nullptr);
        if ((m_params.dwStyle & MB_HELP) != 0) buttons.emplace_back(IDHELP, nullptr);
    }
    for (int slot = 0; slot < kMessageBoxCustomButtons; ++slot)
        if (IsUsableCustomId(m_params.nCustomButtonIds[slot]))
            buttons.emplace_back(UINT(m_params.nCustomButtonIds[slot]), m_params.lpszCustomButtons[slot]);
    // A box always has a way out: a button that closes it (Help only asks for help).
    const bool closes = std::any_of(buttons.begin(), buttons.end(), [](const auto& button) { return button.first != IDHELP; });
    if (!closes) buttons.emplace_back(IDOK, nullptr);
    return buttons;
}

bool CKTMessageBoxImpl::IsUsableCustomId(int id)
{
    // A command id answers: 0 is an empty slot, and the box's own control id
    // and anything past the command range could never end the box.
    return id >= 1 && id < int(kOwnControlId);
}

// Counts the buttons really made, so one whose creation failed is left out.
int CKTMessageBoxImpl::ClosingButtonCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
        if (m_buttons[i]->GetDlgCtrlID() != IDHELP) ++count;
    return count;
}

int CKTMessageBoxImpl::DefaultAnswer() const
{
    const auto buttons = ButtonList();
    // An index past the list falls back to the first button: MB_DEFBUTTON3 on a Yes/No box answers
    // Yes. ButtonList never returns an empty list, so index 0 is valid.
    const bool valid = m_nDefaultButton >= 0 && size_t(m_nDefaultButton) < buttons.size();
    return int(buttons[valid ? size_t(m_nDefaultButton) : 0].first);
}

void CKTMessageBoxImpl::CreateButtons()
{
    const auto buttons = ButtonList();
    const HINSTANCE user = ::GetModuleHandleA("user32.dll");
    const HINSTANCE module = m_params.hInstance != nullptr ? m_params.hInstance : AfxGetResourceHandle();
    // Buttons without a text of their own take their label from user32, and the others from the
    // caller's module.
    for (const auto& [id, text] : buttons) AddButton(id, text == nullptr ? user : module, text);
    // A box with a lone OK can be dismissed although it has no Cancel button.
    if (m_buttons.GetSize() == 1 && (m_params.dwStyle & MB_TYPEMASK) == MB_OK) m_bCanCancel = TRUE;
    // The OK a box got for want of a closing button is its way out by Esc and Close too.
    const bool okAdded = !buttons.empty() && buttons.back() == std::make_pair(UINT(IDOK), LPCSTR(nullptr)) &&
                         ClosingButtonCount() == 1;
    if (okAdded) m_bCanCancel = TRUE;
}

// Tries the sources in turn: the given text or its string resource, then the module's string for
// the button id, and last the built-in English label.
CString CKTMessageBoxImpl::ButtonLabel(UINT id, HINSTANCE module, LPCSTR text) const
{
    CString label;
    if (IsStringId(text) && text != nullptr) {
        std::vector<WCHAR> buffer(kMaxLabelCharacters);
        label = Narrow(buffer.data(), LoadStringFromModule(module, StringIdOf(text), buffer.data(),
                                                           kMaxLabelCharacters, WORD(m_params.dwLanguageId)));
    } else if (text != nullptr) {
        label = text;
    }
    // An id without a built-in label, such as a custom 100, keeps even an empty label.
    if (!label.IsEmpty() || BuiltInLabel(id) == nullptr) return label;
    WCHAR buffer[kMaxLabelCharacters] = {};
    label = Narrow(buffer, LoadStringFromModule(module, kFirstButtonString + id, buffer, kMaxLabelCharacters,
                                                WORD(m_params.dwLanguageId)));
    return label.IsEmpty() ? CString(BuiltInLabel(id)) : label;
}

void CKTMessageBoxImpl::AddButton(UINT id, HINSTANCE module, LPCSTR text)
{
    const CString label = ButtonLabel(id, module, text);
    auto* button = new CKTButtonMB;
    // The number of buttons made so far is the new button's index, counted from 0 like
    // DefaultButtonIndex.
    const bool isDefault = m_nDefaultButton == int(m_buttons.GetSize());
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (!button->Create(label, style, CRect(m_nButtonX, 0, m_nButtonX + m_nButtonWidth, m_nButtonHeight), m_pDialog,
                        id)) {
        // A button that cannot be made is dropped and leaves no gap, because m_nButtonX has not
        // moved yet.
        delete button;
        return;
    }
    button->SetFont(&m_fntButton);
    const int pad = KTGetGlobalUtils().ScaleIntForWindow(kButtonPad, m_hwndOwner);
    int width = 0;
    {
        CClientDC dc(button);
        // The button's font has to be selected before measuring, since a fresh device context
        // would measure with its own default font.
        CFont* previous = dc.SelectObject(&m_fntButton);
        CRect extent(0, 0, 0, 0);
        dc.DrawText(label, extent, DT_CALCRECT | DT_SINGLELINE);
        width = extent.Width();
        dc.SelectObject(previous);
    }
    // Buttons only ever grow: with a width of 50 and a pad of 7, labels up to 36 fit, while one of
    // 60 widens the button to 74.
    if (width > m_nButtonWidth - 2 * pad) {
        const int cap = KTGetGlobalUtils().ScaleIntForWindow(kMaxLabelWidth, m_hwndOwner);
        if (width > cap) {
            width = cap;
            // The tooltip carries the full label when the button is too narrow to show it.
            button->SetTooltipText(label);
        }
        button->SetWindowPos(nullptr, 0, 0, 2 * pad + width, m_nButtonHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect placed;
    // The real width is read back so that a widened button pushes the next one along: after one of
    // 74 with a gap of 4, it starts 78 further on.
    button->GetWindowRect(placed);
    m_nButtonX += placed.Width() + m_nButtonGap;
    m_buttons.Add(button);
    if (id == IDCANCEL) m_bCanCancel = TRUE;
}
