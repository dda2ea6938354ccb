/*
 * Paints a button as a colour box beside a drop arrow and opens a colour palette from it. Clicks
 * and keys all lead to ShowColorPopup, which opens or closes the palette; a choice returns through
 * UpdateColor, which stores it, repaints and then notifies the parent. A non-null m_pGallery
 * switches that path to the embedded ribbon gallery. DrawContent drives the painting: it selects
 * the logical palette, splits the face in two and replaces the automatic value by its real colour
 * before the box is drawn.
 */
#include "toolkit/dialogs/KTColorButton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afxgdi/TemporaryWrappers.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/core/KTDockingQueries.h"

IMPLEMENT_DYNCREATE(CKTColorButton, CKTButton)

namespace {

constexpr int kColorArrowGap = 8;     // beside the arrow glyph, at 96 DPI
constexpr int kColorBoxInset = 2;     // colour box and arrow inside their areas
constexpr int kColorThemedBorder = 2;  // the look's border, at 96 DPI
constexpr int kColorDropArrowGlyph = 13;
constexpr int kColorPaletteEntries = 256;
constexpr WORD kColorPaletteVersion = 0x300;
constexpr DWORD kColorLayoutRtl = 0x400000;

int ColorButtonScaled(int value, const CWnd& button)
{
    return KTGetGlobalUtils().ScaleIntForWindow(value, button.GetSafeHwnd());
}

}  // namespace

CKTColorButton::CKTColorButton(BOOL ribbonStyle) : m_bRibbonStyle(ribbonStyle)
{
    if (!ribbonStyle) return;
    // Created only in ribbon-style mode. ShowColorPopup and SetColor test this pointer, not
    // m_bRibbonStyle, so the two must agree.
    m_pGallery = new CKTRibbonColorButton();
    m_pGallery->SetParentWnd(this);
    m_pGallery->SetHostWnd(this);
}

// The popup in m_pPopup is not deleted here because the popup menu system owns it.
CKTColorButton::~CKTColorButton()
{
    delete m_pPalette;
    delete m_pGallery;
}

void CKTColorButton::SetAutomaticItem(LPCSTR label, COLORREF color)
{
    // A null label is stored as an empty string, which DrawContent takes as "no label": the colour
    // box then fills the whole area left of the arrow.
    m_strAutoColorText = label != nullptr ? label : "";
    m_ColorAutomatic = color;
}

void CKTColorButton::SetOtherItem(LPCSTR label, BOOL toolkitDialog)
{
    m_strOtherText = label != nullptr ? label : "";
    m_bAltColorDlg = toolkitDialog;
}

void CKTColorButton::SetColor(COLORREF color)
{
    // Stored before the repaint below, since UpdateWindow paints before it returns and DrawContent
    // reads m_Color.
    m_Color = color;
    if (m_pGallery != nullptr) m_pGallery->SetColor(color);
    if (GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

void CKTColorButton::UpdateColor(COLORREF color)
{
    // The colour is stored first, so a parent that calls GetColor while handling the command
    // already gets the new one. Without a window the colour is stored and no one is told.
    SetColor(color);
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    if (parent != nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The palette opens under the button's bottom-left corner, under its
// bottom-right one in a right-to-left window.
CPoint CKTColorButton::PopupCorner() const
{
    // These are screen coordinates, as the popup needs. A mirrored window starts at its right
    // edge, hence the other corner.
    CRect rect;
    GetWindowRect(rect);
    const bool rightToLeft = (GetExStyle() & kColorLayoutRtl) != 0;
    return CPoint(rightToLeft ? rect.right : rect.left, rect.bottom);
}

void CKTColorButton::ShowColorPopup()
{
    // In ribbon-style mode the gallery's own popup pointer tells open from closed, and m_pPopup is
    // not used.
    if (m_pGallery != nullptr) {
        if (m_pGallery->GetPopupMenu() != nullptr) {
            m_pGallery->ClosePopupMenu();
        } else {
            m_pGallery->SetParentWnd(this);
            m_pGallery->SetHostWnd(this);
            m_pGallery->ShowPopupMenu();
        }
        ReleaseButtonCapture();
        return;
    }
    // A remembered popup makes this call the closing one. Clearing the pointer lets the next call
    // open a palette again.
    if (m_pPopup != nullptr) {
        if (::IsWindow(m_pPopup->GetSafeHwnd()))
            m_pPopup->SendMessage(WM_CLOSE);
        m_pPopup = nullptr;
        RedrawNow();
        return;
    }
    // Runs when the owner gave no colours. The result stays in m_Colors, so later openings reuse
    // it and GetColorList returns it too.
    if (m_Colors.IsEmpty())
        CKTColorBar::ColorsFromPalette(nullptr, m_Colors);
    auto* popup = new CColorPopup(m_Colors, m_Color, m_strAutoColorText, m_strOtherText, m_strDocColorsText,
                                  m_lstDocColors, m_nColumns, -1, -1, m_ColorAutomatic, UINT(-1), this);
    // Set before CreatePopup so that the popup already has the flag while its window is being
    // made.
    popup->m_bAltPopup = m_bAltPopup;
    const CPoint corner = PopupCorner();
    // A popup whose creation failed is still this method's to delete; once created it belongs to
    // the popup menu system.
    if (!popup->CreatePopup(this, corner.x, corner.y, nullptr)) {
        delete popup;
        m_pPopup = nullptr;
        ReleaseButtonCapture();
        return;
    }
    // Remembered only after creation succeeded, so a failed attempt does not turn the next click
    // into a closing one.
    m_pPopup = popup;
    if (m_bAutoSetFocus)
        popup->ColorBar().SetFocus();
    ReleaseButtonCapture();
}

// ---- input ----

namespace {

bool ColorButtonSeesOpenPopup()
{
    // The query is a function pointer that may be null, which counts as no popup open.
    KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery();
    CWnd* open = query != nullptr ? query() : nullptr;
    return open != nullptr && open->GetSafeHwnd() != nullptr;
}

}  // namespace

// Enter opens the palette before a dialog takes it for its default button,
// unless a popup menu of the toolkit is open.
BOOL CKTColorButton::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd() && msg->wParam == VK_RETURN && !ColorButtonSeesOpenPopup()) {
        ShowColorPopup();
        // TRUE ends the handling of the key here, so it is not dispatched and WindowProc does not
        // open or close the palette a second time.
        return TRUE;
    }
    return CKTButton::PreTranslateMessage(msg);
}

LRESULT CKTColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        // Enter is held back while a toolkit popup is open, as in PreTranslateMessage; Space and
        // Down toggle regardless.
        if (wParam == VK_SPACE || wParam == VK_DOWN || (wParam == VK_RETURN && !ColorButtonSeesOpenPopup())) {
            ShowColorPopup();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // Focus must be taken before the popup opens: with m_bAutoSetFocus the colour bar gets it
        // next, and a later SetFocus here would take it back.
        SetFocus();
        ShowColorPopup();
        return 0;
    // Without this answer a dialog would use the arrow keys to move between controls, and Down
    // would not reach the case above.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_MOUSEMOVE:
        if (IsColorButtonSystemThemed()) {
            // The themed face tracks the pointer as a semi-flat button does.
            const int flatStyle = m_nFlatStyle;
            // Borrowed for the base call only. It is put back below because OnDrawBorder picks its
            // frame by the owner's style.
            m_nFlatStyle = BUTTONSTYLE_SEMIFLAT;
            const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
            m_nFlatStyle = flatStyle;
            return result;
        }
        break;
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
        // Called without a source, so it takes the system's entries even if the former palette was
        // built from a source.
        RebuildPalette();
        Invalidate();
        return result;
    }
    default: break;
    }
    return CKTButton::WindowProc(message, wParam, lParam);
}

HRESULT CKTColorButton::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    // Only the button itself has a value; for a child the result is S_FALSE and the output stays
    // untouched.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return S_FALSE;
    // The longest text, "RGB(255, 255, 255)", has 18 characters and a terminator, well within 40.
    char text[40];
    std::snprintf(text, sizeof text, "RGB(%d, %d, %d)", GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    // Each character is widened by itself, which is right only because the text is plain ASCII.
    // The caller frees the string allocated from it.
    const std::u16string wide(text, text + std::strlen(text));  // ASCII
    *value = SysAllocString(wide.c_str());
    return S_OK;
}

// ---- size and palette ----

int CKTColorButton::ArrowAreaWidth() const
{
    // DrawContent and OnDrawFocusRect both use this width, so the focus frame ends where the
    // arrow's area begins.
    return CMenuGlyphs::GlyphSize().cx + ColorButtonScaled(kColorArrowGap, *this);
}

CSize CKTColorButton::SizeToContent(BOOL calculateOnly)
{
    // The base class only measures here; otherwise the window would be resized twice, first
    // without room for the arrow.
    CSize size = CKTButton::SizeToContent(TRUE);
    size.cx += CMenuGlyphs::GlyphSize().cx;
    if (!calculateOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CKTColorButton::RebuildPalette(CPalette* source)
{
    delete m_pPalette;
    // Stays null if the source has no entries; DrawContent then builds one from the system's
    // palette at the next paint.
    m_pPalette = nullptr;
    const int count = source != nullptr ? source->GetEntryCount() : kColorPaletteEntries;
    if (count <= 0)
        return;
    // LOGPALETTE already contains one entry, so there is room for one more than needed: 256
    // entries take 8 + 256 * 4 = 1032 bytes.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(count));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = kColorPaletteVersion;
    logical->palNumEntries = WORD(count);
    if (source != nullptr) {
        source->GetPaletteEntries(0, UINT(count), logical->palPalEntry);
    } else {
        HDC screen = ::GetDC(nullptr);
        ::GetSystemPaletteEntries(screen, 0, UINT(count), logical->palPalEntry);
        ::ReleaseDC(nullptr, screen);
    }
    m_pPalette = new CPalette;
    m_pPalette->CreatePalette(logical);
}

// ---- painting ----

BOOL CKTColorButton::IsColorButtonSystemThemed() const
{
    return CKTButton::IsWinThemeUsed() && CKTVisualManager::Current()->UsesSystemTheme();
}

void CKTColorButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    if (IsColorButtonSystemThemed()) {
        dc->FillRect(rect, &globalData.brWindow);
        return;
    }
    CKTButton::OnFillBackground(dc, rect);
}

// The look's border while the button follows the system theme; else a
// sunken frame: the outer line always, the inner one unless a flat button
// is not highlighted.
void CKTColorButton::OnDrawBorder(CDC* dc, CRect& rect, UINT /*state*/)
{
    // The look may decline by returning FALSE, and the classic frame below is drawn instead.
    if (CKTButton::IsWinThemeUsed() &&
        CKTVisualManager::Current()->DrawColorButtonBorder(dc, rect, !IsWindowEnabled(), m_bHighlighted, m_bPushed)) {
        const int border = ColorButtonScaled(kColorThemedBorder, *this);
        rect.DeflateRect(border, border);
        return;
    }
    dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnHilite);
    // The caller's rectangle shrinks with each line drawn, so what is painted later stays inside:
    // 2 pixels a side for a 3-D or highlighted button, 1 for a flat one at rest.
    rect.DeflateRect(1, 1);
    if (m_nFlatStyle == BUTTONSTYLE_3D || m_bHighlighted) {
        dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnLight);
        rect.DeflateRect(1, 1);
    }
}

void CKTColorButton::OnDrawFocusRect(CDC* dc, const CRect& rect)
{
    CRect focus = rect;
    focus.right -= ArrowAreaWidth();
    CKTButton::OnDrawFocusRect(dc, focus);
}

void CKTColorButton::DrawAutomaticLabel(CDC* dc, const CRect& rect)
{
    CFont* oldFont = SelectFont(dc);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF text = m_bVisualManagerStyle ? globalData.clrBarText : globalData.clrBtnText;
    // The disabled colour overrides both of the choices above.
    if (!IsWindowEnabled())
        text = globalData.clrGrayText;
    const COLORREF oldText = dc->SetTextColor(text);
    CRect area = rect;
    dc->DrawText(m_strAutoColorText, area, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CKTColorButton::DrawColorBox(CDC* dc, CRect rect, COLORREF color, BOOL automatic)
{
    const BOOL enabled = IsWindowEnabled();
    rect.DeflateRect(ColorButtonScaled(kColorBoxInset, *this), ColorButtonScaled(kColorBoxInset, *this));
    // The hook is asked only for an enabled button with a real colour. If it returns TRUE it has
    // drawn everything, as the frame below is skipped too.
    if (enabled && color != kAutomatic && OnDrawColorBox(dc, rect, color, automatic, enabled))
        return;
    COLORREF frame = m_bVisualManagerStyle ? globalData.clrBarDkShadow : globalData.clrBtnDkShadow;
    if (!enabled) {
        frame = m_bVisualManagerStyle ? globalData.clrBarShadow : globalData.clrGrayText;
        // From here on kAutomatic means "do not fill": a disabled button shows an empty frame
        // unless m_bShowColorWhenDisabled is set.
        if (!m_bShowColorWhenDisabled)
            color = kAutomatic;
    }
    if (color != kAutomatic) {
        // On a 256-colour display the index refers to the palette selected into the device
        // context, so DrawContent must select m_pPalette before this runs.
        if (enabled && dc->GetDeviceCaps(BITSPIXEL) == 8 && m_pPalette != nullptr)
            color = PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(color));
        CBrush brush(color);
        dc->FillRect(rect, &brush);
    }
    dc->Draw3dRect(rect, frame, frame);
}

// The look's combo drop button, or the classic raised button with the arrow glyph.
void CKTColorButton::DrawArrow(CDC* dc, CRect rect)
{
    rect.DeflateRect(ColorButtonScaled(kColorBoxInset, *this), ColorButtonScaled(kColorBoxInset, *this));
    const BOOL disabled = !IsWindowEnabled();
    if (m_bVisualManagerStyle) {
        // Keyboard focus lights the drop button just as the pointer does.
        CKTVisualManager::Current()->DrawComboDropButton(dc, rect, disabled, FALSE,
                                                         m_bHighlighted || GetFocus() == this, this);
        return;
    }
    if (IsColorButtonSystemThemed() &&
        CKTVisualManager::Current()->DrawDropArrowButton(dc, rect, disabled, m_bPushed, m_bHighlighted))
        return;
    dc->FillRect(rect, &globalData.brBtnFace);
    CMenuGlyphs::DrawCentered(dc, kColorDropArrowGlyph, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
    // Light at the top left and dark at the bottom right look raised, the reverse of the sunken
    // frame in OnDrawBorder.
    dc->Draw3dRect(rect, globalData.clrBtnLight, globalData.clrBtnDkShadow);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
}

void CKTColorButton::DrawContent(CDC* dc, CRect rect, UINT /*state*/)
{
    // Built at the first paint, and again at any paint that finds none.
    if (m_pPalette == nullptr)
        RebuildPalette();
    CPalette* oldPalette = nullptr;
    if (m_pPalette != nullptr && m_pPalette->GetSafeHandle() != nullptr) {
        oldPalette = dc->SelectPalette(m_pPalette, FALSE);
        dc->RealizePalette();
    }
    CRect colorArea = rect;
    colorArea.right -= ArrowAreaWidth();
    CRect arrowArea = rect;
    arrowArea.left = colorArea.right;

    COLORREF color = m_Color;
    const BOOL automatic = m_Color == kAutomatic;
    if (automatic) {
        color = m_ColorAutomatic;
        if (!m_strAutoColorText.IsEmpty()) {
            CRect label = colorArea;
            // The box becomes a square and the label gets the rest. With a face 100 wide and 20
            // high and an arrow area of 17, the box spans 0 to 20, the label 20 to 83 and the
            // arrow 83 to 100.
            colorArea.right = colorArea.left + rect.Height();
            label.left = colorArea.right;
            DrawAutomaticLabel(dc, label);
        }
    }
    DrawColorBox(dc, colorArea, color, automatic);
    DrawArrow(dc, arrowArea);
    // The former palette goes back because RebuildPalette may delete m_pPalette while the device
    // context lives on.
    if (oldPalette != nullptr)
        dc->SelectPalette(oldPalette, FALSE);
}
