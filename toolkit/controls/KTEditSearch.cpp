// The themed edit's search-box look: a magnifier on its button while it is
// empty, a clear button once it has text, and the clear action.
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The toolkit's pictures: the magnifier (4-bit and with alpha) and the clear cross (9 and 12 pixels).
constexpr UINT kSearchBitmap = 17136;
constexpr UINT kSearchPng = 17137;
constexpr UINT kClearBitmap = 17138;
constexpr UINT kClearPng = 17139;
// The colour handed to RecolorImages as the one to replace when the cross is tinted.
constexpr COLORREF kClearGlyphColor = RGB(0x52, 0x6F, 0x99);
constexpr UINT kSearchFrameRedraw = RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// Loads one picture of the toolkit's resources at the window's DPI.
void LoadSearchPicture(CKTToolBarImages& images, UINT id, CSize size, LPCSTR type, HWND window)
{
    // Emptying the list first makes a repeated load replace the picture instead of adding to it.
    images.Clear();
    images.SetImageSize(size);
    images.LoadById(id, KTGetResourceModule(), FALSE, type);
    // Sizes are passed in unscaled pixels: at a scale of 1.5 a 12 by 12 picture becomes 18 by 18.
    // Without a window the scale stays 1.
    const double scale = window != nullptr ? globalUtils.GetDpiScaleForWindow(window) : 1.0;
    if (scale != 1.0) images.ScaleBy(scale);
}

}  // namespace

// Enabling stores the prompt directly rather than through SetPromptText, so the control is redrawn
// once, at the end, when the pictures and the button are in place. Disabling ignores the prompt
// arguments and leaves the stored prompt as it is.
void CKTEdit::EnableSearchMode(BOOL enable, const CString& prompt, COLORREF color, BOOL redraw, BOOL showWhileFocused)
{
    m_bSearchMode = enable;
    if (enable) {
        m_strPrompt = prompt;
        m_clrPrompt = color;
        m_bShowPromptWhileFocused = showWhileFocused;
        m_bHasPrompt = !m_strPrompt.IsEmpty() || !m_strOverlay.IsEmpty();
        // Forced, so that pictures kept from an earlier load are made anew for the current window
        // and colours.
        LoadClearGlyphs(TRUE);
    } else {
        m_ImageClear.Clear();
        m_ImageClearRecolored.Clear();
        m_ImageClearRecoloredHot.Clear();
    }
    UpdateTextEmpty();
    EnableBrowseButton(enable, "...");
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kSearchFrameRedraw);
}

// Loads the cross and derives its normal and hot variants. Unless forced, a cross that is already
// loaded is kept, which lets DrawSearchGlyph call this at each paint.
void CKTEdit::LoadClearGlyphs(BOOL force)
{
    if (!force && m_ImageClear.GetCount() > 0) return;
    const bool highColor = globalData.nBitsPerPixel > 15;
    const HWND window = GetSafeHwnd();
    if (highColor) LoadSearchPicture(m_ImageClear, kClearPng, CSize(12, 12), "PNG", window);
    else LoadSearchPicture(m_ImageClear, kClearBitmap, CSize(9, 9), nullptr, window);
    if (m_bVisualManagerStyle && CKTDrawManager::IsDarkColor(globalData.clrBarFace)) {
        m_ImageClear.RecolorImages(kClearGlyphColor, CKTVisualManager::Current()->GetLightTextColor());
    }
    COLORREF normal = 0, hot = 0;
    GetBrowseImageColors(normal, hot);
    // The tinted lists are copies of the loaded cross, so they take over its size after scaling.
    // If the load gave no picture, they stay empty too.
    for (auto [list, tint] : {std::pair{&m_ImageClearRecolored, normal}, std::pair{&m_ImageClearRecoloredHot, hot}}) {
        list->Clear();
        list->SetImageSize(m_ImageClear.GetImageSize());
        if (m_ImageClear.GetCount() > 0) list->AddImageFrom(m_ImageClear, 0);
        list->RecolorImages(kClearGlyphColor, tint);
    }
}

void CKTEdit::DrawSearchGlyph(CDC* dc, CRect rect, BOOL pressed, BOOL hot)
{
    FillButtonBackground(dc, rect);
    // The choice between magnifier and cross rests on the cached flag, so UpdateTextEmpty has to
    // run before a redraw that follows a text change.
    if (m_bTextIsEmpty) {
        if (m_ImageSearch.GetCount() == 0) {
            const bool highColor = globalData.nBitsPerPixel > 15;
            LoadSearchPicture(m_ImageSearch, highColor ? kSearchPng : kSearchBitmap, CSize(16, 16),
                       highColor ? "PNG" : nullptr, GetSafeHwnd());
        }
        // The grey magnifier of an inactive control is the same glyph at half strength.
        m_ImageSearch.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre,
                                 CRect(), IsActive() ? 255 : CKTToolBarImages::kDisabledAlpha);
        return;
    }
    // Only the glyph moves: the background has already been filled with the unshifted rectangle,
    // and rect is a copy of the caller's.
    if (pressed && CKTVisualManager::Current()->IsOffsetPressedButton()) rect.OffsetRect(1, 1);
    LoadClearGlyphs(FALSE);
    const CKTToolBarImages& glyphs = !m_bRecolorImages ? m_ImageClear : hot ? m_ImageClearRecoloredHot : m_ImageClearRecolored;
    glyphs.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
}

// Returns FALSE without touching anything when search mode is off, there is no window or the text
// is already empty.
BOOL CKTEdit::ClearSearchText()
{
    if (!m_bSearchMode || GetSafeHwnd() == nullptr || GetWindowTextLength() == 0) return FALSE;
    SetWindowText("");
    m_bIsButtonHighlighted = FALSE;
    // Brings the flag up to date before the redraw, so that the button shows the magnifier again.
    // If the text change has already done so, this call alters nothing.
    UpdateTextEmpty();
    RedrawWindow(nullptr, nullptr, kSearchFrameRedraw);
    return TRUE;
}
