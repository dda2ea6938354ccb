// The Outlook bar pane: creation, buttons, images and the look switches.
#include "toolkit/panes/KTOutlookBarPane.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/themes/KTVisualManager.h"

// Builds an Outlook bar pane, fills it with image buttons and switches its look. WindowProc sends
// WM_CREATE to OnCreatePane, which prepares the window and creates the two arrow buttons. Images
// go into the list PaneImages() picks, shared or the pane's own, and the index returned there is
// what InsertImageButton stores in a new button before laying out the column. The first image put
// into an empty list fixes the image size used for layout. The colour, background and tri-state
// setters also work before the window exists: they store the value and repaint once there is a
// window.
IMPLEMENT_SERIAL(CKTOutlookBarPane, CKTToolBar, 1)

CSize CKTOutlookBarPane::s_sharedImageSize{0, 0};

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// An AND mask that clears the bits 0x00400F00: the gripper (0x00400000) and the four border flags
// (0x0F00).
constexpr DWORD kClearGripperAndBorders = 0xFFBFF0FF;
constexpr DWORD kPanFlags = 0x1A;  // single-finger vertical, gutter, inertia
constexpr int kGlyphUp = 24;
constexpr int kGlyphDown = 13;
constexpr int kScrollButtonPadding = 3;
constexpr UINT kNoControlId = 0xFFFFFFFF;

// The colour is compared first, so a list that already uses magenta is left alone. This matters
// for the shared list, which is passed in again by each pane's constructor.
void MakeTransparentMagenta(CKTToolBarImages& images)
{
    if (images.GetTransparentColor() != kMagenta) images.SetTransparentColor(kMagenta);
}

// A 32-bit copy of a bitmap without alpha: pixels of the key colour clear,
// every other one opaque. Null when no copy could be made.
HBITMAP KeyedCopy(HBITMAP source, CSize size, COLORREF key)
{
    void* bits = nullptr;
    HBITMAP copy = CKTDrawManager::CreateDibSection32(CSize(size.cx, -size.cy), &bits);
    if (copy == nullptr || bits == nullptr) return copy;
    CDC from, to;
    from.CreateCompatibleDC(nullptr);
    to.CreateCompatibleDC(nullptr);
    HGDIOBJ previousFrom = ::SelectObject(from.GetSafeHdc(), source);
    HGDIOBJ previousTo = ::SelectObject(to.GetSafeHdc(), copy);
    to.BitBlt(0, 0, size.cx, size.cy, &from, 0, 0, SRCCOPY);
    ::SelectObject(from.GetSafeHdc(), previousFrom);
    ::SelectObject(to.GetSafeHdc(), previousTo);
    // COLORREF keeps red in the low byte while a 32-bit DIB pixel keeps blue there, so the key is
    // rebuilt in pixel order. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes 0x00FF8000
    // here.
    const DWORD keyPixel = (DWORD(GetRValue(key)) << 16) | (DWORD(GetGValue(key)) << 8) | GetBValue(key);
    auto* pixel = static_cast<DWORD*>(bits);
    // The top byte is masked off before comparing because the source has no meaningful alpha. With
    // a magenta key, 0x00FF00FF becomes 0 and 0x00102030 becomes 0xFF102030.
    for (long n = 0; n < long(size.cx) * size.cy; ++n, ++pixel)
        *pixel = (*pixel & 0x00FFFFFFu) == keyPixel ? 0 : (*pixel | 0xFF000000u);
    // The caller owns the copy and has to delete it.
    return copy;
}

}  // namespace

// The list is built on first use, so a pane constructed early still finds it ready. Panes without
// their own list share it, and image indices from one such pane count on from those of the others.
CKTToolBarImages& CKTOutlookBarPane::SharedPaneImages()
{
    static CKTToolBarImages shared;
    return shared;
}

CKTOutlookBarPane::CKTOutlookBarPane()
{
    MakeTransparentMagenta(SharedPaneImages());
    MakeTransparentMagenta(m_ownImageList);
    SetLocked(TRUE);
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    // In high contrast the arrows are drawn without the visual manager. RefreshScrollButtonLook
    // repeats this test when the system colours change.
    const BOOL highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    for (CKTButton* button : {&m_btnUp, &m_btnDown}) {
        button->m_nFlatStyle = CKTButton::BUTTONSTYLE_3D;
        button->m_bVisualManagerStyle = !highContrast;
    }
}

CKTOutlookBarPane::~CKTOutlookBarPane() = default;

BOOL CKTOutlookBarPane::Create(CWnd* parent, DWORD style, UINT id, DWORD controlBarStyle)
{
    if (!CreateToolBar(parent, style, id)) return FALSE;
    // WM_CREATE has already been handled by now, so this style is applied after OnCreatePane has
    // cleared the gripper and border bits.
    SetControlBarStyle(controlBarStyle);
    return TRUE;
}

// Returning -1 makes the window creation fail, and Create then returns FALSE.
int CKTOutlookBarPane::OnCreatePane(LPCREATESTRUCT create)
{
    // The base procedure is called by its qualified name, since the pane's own WindowProc would
    // route WM_CREATE straight back here.
    if (CKTToolBar::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create)) == -1) return -1;
    CString text;
    GetWindowText(text);
    // The window text doubles as the tab label when the pane is docked, so an untitled pane gets a
    // default.
    if (text.IsEmpty()) SetWindowText("ShortcutsPane");
    CKTGestureConfig gestures;
    gestures.EnablePan(TRUE, kPanFlags);
    KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), gestures, FALSE);
    SetBarStyle(GetBarStyle() & kClearGripperAndBorders);
    SetMargins(0, 0, 0, 0, FALSE);
    // Only the z-order changes: the flags keep size, position and activation as they are.
    SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    const int padding = KTGetGlobalUtils().ScaleIntForWindow(kScrollButtonPadding, GetSafeHwnd());
    const int glyph = KTGetGlobalUtils().ScaleIntForWindow(CMenuGlyphs::kGlyphSize, GetSafeHwnd());
    // The arrows are square, with the scaled padding on both sides of the glyph: an unscaled
    // padding of 3 adds 6 pixels to each dimension.
    const CRect rect(0, 0, glyph + 2 * padding, glyph + 2 * padding);
    const struct { CKTButton* button; const char* name; int glyph; } scrolls[] = {
        {&m_btnUp, "Scroll Up", kGlyphUp}, {&m_btnDown, "Scroll Down", kGlyphDown}};
    for (const auto& scroll : scrolls) {
        // Without WS_VISIBLE the arrows start hidden; PlaceScrollButton shows them once layout
        // finds something to scroll to.
        if (!scroll.button->Create(scroll.name, WS_CHILD | BS_PUSHBUTTON, rect, this, kNoControlId)) return -1;
        scroll.button->SetShowText(FALSE, FALSE);
        scroll.button->SetGlyphImage(scroll.glyph, KTGetGlobalData().clrBtnText);
    }
    return 0;
}

// ---- buttons and images ----

int CKTOutlookBarPane::AddBitmapImage(HBITMAP bitmap)
{
    // Returns the image's index, or -1 on failure. The bitmap still belongs to the caller, who may
    // delete it after the call, as AddIconButton does.
    if (bitmap == nullptr) return -1;
    CKTToolBarImages& images = PaneImages();
    // Only an empty list takes its size from the bitmap. The size is also kept beside the list
    // because PaneImageSize() feeds the layout and drawing.
    if (images.GetCount() == 0) {
        BITMAP info{};
        ::GetObject(bitmap, sizeof info, &info);
        const CSize size(info.bmWidth, info.bmHeight);
        images.SetImageSize(size);
        (m_bOwnImages ? m_ownImageSize : s_sharedImageSize) = size;
    }
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    // A 32-bit bitmap is added as it is, and so is any bitmap when the list has no key colour. The
    // rest get real alpha through KeyedCopy first.
    if (info.bmBitsPixel >= 32 || images.GetTransparentColor() == COLORREF(-1)) return images.AddImage(bitmap);
    HBITMAP keyed = KeyedCopy(bitmap, CSize(info.bmWidth, info.bmHeight), images.GetTransparentColor());
    if (keyed == nullptr) return -1;
    const int index = images.AddImage(keyed);
    ::DeleteObject(keyed);
    return index;
}

// With alpha the icon goes straight into the list. Otherwise it is drawn onto a 24-bit bitmap, and
// AddBitmapImage turns the key colour into transparency.
BOOL CKTOutlookBarPane::AddIconButton(HICON icon, LPCSTR label, UINT command, int insertAt, BOOL alpha)
{
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    CKTToolBarImages& images = PaneImages();
    int image = -1;
    if (alpha) {
        if (images.GetCount() == 0) {
            images.SetImageSize(size);
            (m_bOwnImages ? m_ownImageSize : s_sharedImageSize) = size;
        }
        image = images.AddIcon(icon, TRUE);
    } else {
        CClientDC client(this);
        CDC memory;
        memory.CreateCompatibleDC(&client);
        // A true-colour bitmap without alpha: the list's transparent colour
        // (magenta) marks what the icon's mask leaves out.
        HBITMAP bitmap = CKTDrawManager::CreateDibSection24(size, nullptr);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
        // Pixels the icon leaves undrawn keep this fill. They become transparent only if
        // m_clrTransparent equals the list's own transparent colour; both start as magenta.
        if (m_clrTransparent != COLORREF(-1)) memory.FillSolidRect(CRect(CPoint(0, 0), size), m_clrTransparent);
        ::DrawIconEx(memory.GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        ::SelectObject(memory.GetSafeHdc(), previous);
        image = AddBitmapImage(bitmap);
        ::DeleteObject(bitmap);
    }
    return InsertImageButton(image, label, command, insertAt);
}

// The image is an index into PaneImages(), such as AddBitmapImage returns. A null label becomes an
// empty text.
BOOL CKTOutlookBarPane::InsertImageButton(int image, LPCSTR label, UINT command, int insertAt)
{
    auto* button = new CKTOutlookButton;
    button->m_nID = command;
    button->m_strText = label != nullptr ? label : "";
    button->SetImageIndex(image);
    button->m_bText = IsTextLabels();
    // A negative result means the toolbar did not take the button, so it is still ours to delete.
    if (InsertButtonObject(button, insertAt) < 0) {
        delete button;
        return FALSE;
    }
    // Does nothing without a window, so buttons can be added before the pane is created.
    RecalcLayout();
    return TRUE;
}

void CKTOutlookBarPane::RemoveAllButtons()
{
    CKTToolBar::RemoveAllButtons();
    // The offset and first index describe the removed column. Left in place, they would shift new
    // buttons up out of view.
    m_nScrollOffset = 0;
    m_nFirstVisible = 0;
    if (GetSafeHwnd() == nullptr) return;
    LayoutButtons();
    UpdateWindow();
    Invalidate();
}

BOOL CKTOutlookBarPane::RestoreDefaultButtons()
{
    if (ResetButtons().IsEmpty()) return FALSE;
    // The base version is called directly so that layout and repaint happen once, after the copies
    // are in.
    CKTToolBar::RemoveAllButtons();
    for (POSITION at = ResetButtons().GetHeadPosition(); at != nullptr;) {
        const auto* original = static_cast<const CKTToolbarButton*>(ResetButtons().GetNext(at));
        // The copy is made from the runtime class so a derived button keeps its type. The
        // originals stay in the reset list for the next restore, and a class that cannot create
        // objects is skipped.
        auto* copy = static_cast<CKTToolbarButton*>(original->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*original);
        copy->OnAttachToParent(this);
        if (InsertButtonObject(copy) < 0) delete copy;
    }
    RecalcLayout();
    if (GetSafeHwnd() != nullptr) RedrawWindow();
    return TRUE;
}

BOOL CKTOutlookBarPane::ReconcileDefaultButtons(const CObList& stored)
{
    if (stored.IsEmpty()) return FALSE;
    // Equal counts let the loop walk both lists in step without running past the end of either.
    // Three stored buttons against four defaults skip the comparison and go straight to the
    // restore.
    if (stored.GetCount() == ResetButtons().GetCount()) {
        BOOL same = TRUE;
        POSITION mine = ResetButtons().GetHeadPosition();
        for (POSITION theirs = stored.GetHeadPosition(); theirs != nullptr && same;) {
            const auto* a = static_cast<const CKTToolbarButton*>(stored.GetNext(theirs));
            const auto* b = static_cast<const CKTToolbarButton*>(ResetButtons().GetNext(mine));
            same = a->CompareWith(*b);
        }
        if (same) return FALSE;
    }
    return RestoreDefaultButtons();
}

// ---- look switches ----

void CKTOutlookBarPane::SetTriStateOption(int option)
{
    m_nTriState = option;
    if (GetSafeHwnd() == nullptr) return;
    // The option decides whether buttons span the full width, so their rectangles must be
    // recomputed before the repaint.
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKTOutlookBarPane::ResolveTriStateOption() const
{
    // 0 and 1 are the answer themselves; another value, such as 2, leaves the choice to the
    // current visual manager.
    if (m_nTriState == 0 || m_nTriState == 1) return m_nTriState;
    return CKTVisualManager::Current()->IsOutlookPaneTriStateOn(const_cast<CKTOutlookBarPane*>(this));
}

void CKTOutlookBarPane::SetOwnImageListMode(BOOL own)
{
    // Buttons hold indices into the current list, so switching lists under them would make them
    // show other images.
    if (GetCount() > 0) return;
    m_bOwnImages = own;
}

void CKTOutlookBarPane::SetBackgroundColor(COLORREF colour)
{
    // COLORREF(-1) hands the background back to the visual manager, as PaintBackground shows.
    m_clrBack = colour;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTOutlookBarPane::SetTextColor(COLORREF colour)
{
    m_clrText = colour;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTOutlookBarPane::SetBackgroundImage(UINT resourceId)
{
    if (resourceId == m_uiBackImageId) return;
    m_bTranslucent = FALSE;
    m_backImages.Clear();
    // The id stays 0 until a load succeeds, so after a failure HasBackgroundImage() is FALSE and
    // painting uses the plain background.
    m_uiBackImageId = 0;
    if (resourceId != 0) {
        // The resource is tried as a PNG first, then as an ordinary bitmap.
        BOOL loaded = m_backImages.LoadById(resourceId, nullptr, FALSE, "png");
        if (!loaded) {
            HBITMAP bitmap = static_cast<HBITMAP>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId),
                                                              IMAGE_BITMAP, 0, 0,
                                                              LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
            if (bitmap != nullptr) {
                BITMAP info{};
                ::GetObject(bitmap, sizeof info, &info);
                m_backImages.SetImageSize(CSize(info.bmWidth, info.bmHeight));
                loaded = m_backImages.AddImage(bitmap) >= 0;
                ::DeleteObject(bitmap);
            }
        } else {
            m_backImages.UseWholeBitmapAsOneImage();
        }
        if (loaded) m_uiBackImageId = resourceId;
        m_bTranslucent = KTGetGlobalData().nBitsPerPixel > 8;
    }
    if (GetSafeHwnd() == nullptr) return;
    Invalidate();
    UpdateWindow();
}

void CKTOutlookBarPane::OnSysColorChangePane()
{
    if (m_uiBackImageId != 0) {
        const UINT id = m_uiBackImageId;
        // The id is cleared first because SetBackgroundImage returns at once for the id it already
        // has. The reload matters because bitmaps are loaded with their greys mapped to the 3D
        // system colours.
        m_uiBackImageId = 0;
        SetBackgroundImage(id);
    } else {
        Invalidate();
    }
    RefreshScrollButtonLook(m_btnUp);
    RefreshScrollButtonLook(m_btnDown);
}

void CKTOutlookBarPane::RefreshScrollButtonLook(CKTButton& button)
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    button.m_bVisualManagerStyle = !(data.bIsBlackHighContrast || data.bIsWhiteHighContrast);
    if (button.GetSafeHwnd() != nullptr) button.RedrawWindow();
}

// ---- messages ----

LRESULT CKTOutlookBarPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pane set up its own panning when it was made.
    if (message == VIVI_ONGETGESTURECONFIG) return TRUE;
    switch (message) {
    case WM_CREATE:
        return OnCreatePane(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_SIZE: {
        // The toolbar handles the new size first; the pane then lays out its column for it.
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        OnSizePane();
        return result;
    }
    case WM_TIMER:
        // Timers with other ids are left to the toolbar.
        if (wParam == kScrollUpTimer || wParam == kScrollDownTimer) {
            OnTimerPane(UINT(wParam));
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        // The cast to short keeps the sign: a wheel turn of -120 arrives as 0xFF88 in the high
        // word.
        OnMouseWheelPane(short(HIWORD(wParam)));
        return TRUE;
    case WM_LBUTTONUP: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        // Handling the release can run a command that destroys the window, so the hot button is
        // reset only if it still exists.
        if (::IsWindow(m_hWnd)) SetHotButton(-1);
        return result;
    }
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        OnSysColorChangePane();
        return result;
    }
    case WM_ERASEBKGND:
        // DoPaint fills the whole client area itself, so erasing here would only add flicker.
        return TRUE;
    case WM_SETFOCUS:
        // Goes past the toolbar's own focus handling to the default window procedure.
        return CWnd::DefWindowProc(message, wParam, lParam);
    default:
        break;
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}
