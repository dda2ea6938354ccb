// The themed edit's prompt and overlay texts: when they show, how they are
// painted over the control's own content, the cue-banner messages, and
// what a change of the text does to them.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base/CodePage.h"

#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// One id for both the removal and the adding of the tool, so a repeated registration replaces the
// earlier one.
constexpr UINT_PTR kPromptTool = 1;
// RDW_FRAME takes in the non-client area, and RDW_UPDATENOW makes the repaint happen before
// RedrawWindow returns.
constexpr UINT kFrameRedraw = RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

// Refreshes the cached m_bTextIsEmpty and tells whether it flipped, so that callers can skip a
// redraw when it did not. A control without a window counts as empty.
BOOL CKTEdit::UpdateTextEmpty()
{
    const BOOL empty = GetSafeHwnd() == nullptr || GetWindowTextLength() == 0;
    const BOOL changed = empty != m_bTextIsEmpty;
    m_bTextIsEmpty = empty;
    return changed;
}

// Works before the window exists: the prompt is stored, and only the text check and the redraw
// wait for a handle.
void CKTEdit::SetPromptText(const CString& text, COLORREF color, BOOL redraw, BOOL showWhileFocused)
{
    const bool textChanged = m_strPrompt.CompareNoCase(text) != 0;
    const bool colorChanged = m_clrPrompt != color;
    m_strPrompt = text;
    m_clrPrompt = color;
    m_bShowPromptWhileFocused = showWhileFocused;
    // One flag stands for both texts, so emptying the prompt leaves it set while an overlay
    // remains.
    m_bHasPrompt = !m_strPrompt.IsEmpty() || !m_strOverlay.IsEmpty();
    if (GetSafeHwnd() == nullptr) return;
    // OnTextChanged does not touch the cached flag while there is neither search mode nor a
    // prompt, so it can be stale when a first prompt arrives.
    const BOOL emptyChanged = UpdateTextEmpty();
    if (redraw && (textChanged || colorChanged || emptyChanged)) RedrawWindow(nullptr, nullptr, kFrameRedraw);
}

// The overlay differs from the prompt in showing over a control that has text. Both share
// m_bShowPromptWhileFocused, so the later of two calls decides for both.
void CKTEdit::SetOverlayText(const CString& text, COLORREF color, BOOL redraw, BOOL showWhileFocused)
{
    const bool textChanged = m_strOverlay.CompareNoCase(text) != 0;
    const bool colorChanged = m_clrOverlay != color;
    m_strOverlay = text;
    m_clrOverlay = color;
    m_bShowPromptWhileFocused = showWhileFocused;
    m_bHasPrompt = !m_strPrompt.IsEmpty() || !m_strOverlay.IsEmpty();
    if (GetSafeHwnd() == nullptr) return;
    UpdateTextEmpty();
    if (redraw && (textChanged || colorChanged)) RedrawWindow(nullptr, nullptr, kFrameRedraw);
}

// The prompt needs an empty control, the overlay does not. With the focus in the control, either
// one shows only if m_bShowPromptWhileFocused is set. Search mode without any text to show gives
// FALSE.
BOOL CKTEdit::IsPromptVisible() const
{
    if (!m_bSearchMode && !m_bHasPrompt) return FALSE;
    const bool content = (m_bTextIsEmpty && !m_strPrompt.IsEmpty()) || !m_strOverlay.IsEmpty();
    if (!content) return FALSE;
    return ::GetFocus() != GetSafeHwnd() || m_bShowPromptWhileFocused;
}

void CKTEdit::OnTextChanged()
{
    if (!m_bSearchMode && !m_bHasPrompt) return;
    const BOOL emptyChanged = UpdateTextEmpty();
    // An overlay lasts until the first change of the text. Setting it to empty goes through
    // SetOverlayText, which recomputes m_bHasPrompt and redraws, so no second redraw is needed
    // here.
    if (!m_strOverlay.IsEmpty()) {
        SetOverlayText(CString(), m_clrOverlay, TRUE, m_bShowPromptWhileFocused);
        return;
    }
    if (emptyChanged) RedrawWindow(nullptr, nullptr, kFrameRedraw);
}

// COLORREF(-1) stands for "not set" at each step: first the colour given with the text, then the
// control's own colour table, then the theme. An overlay's colour goes before the prompt's,
// matching the choice of text in DrawContent.
COLORREF CKTEdit::PromptTextColor() const
{
    COLORREF color = !m_strOverlay.IsEmpty() ? m_clrOverlay : m_clrPrompt;
    if (color != COLORREF(-1)) return color;
    if (m_Colors.clrPrompt != COLORREF(-1)) return m_Colors.clrPrompt;
    return m_bVisualManagerStyle ? CKTVisualManager::Current()->GetLightTextColor() : globalData.clrLightText;
}

// Creates the tooltip on first need. The tool is removed and added again so that its rectangle
// follows the latest layout, and its text is asked for by callback when the tip is about to show.
void CKTEdit::RegisterPromptTool(const CRect& rect)
{
    if (m_pToolTip == nullptr && !CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_INFO)) return;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    m_pToolTip->DelTool(this, kPromptTool);
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, rect, kPromptTool);
}

// Paints one of three things: the control's plain content, the prompt or overlay, or the password
// held in view by the preview button.
void CKTEdit::DrawContent(CDC* dc, BOOL drawPrompt)
{
    const bool revealing = m_nBrowseMode == BrowseMode_PasswordPreview && m_bIsButtonPressed &&
                           m_bIsButtonCaptured && !m_bRevealByPasswordChar;
    CRect client;
    GetClientRect(client);
    if (!drawPrompt && !revealing) {
        // m_bPrinting makes OnPrintClientContent hand the message to the base class. Without it
        // the message sent here would lead back into DrawContent.
        m_bPrinting = TRUE;
        SendMessage(WM_PRINTCLIENT, WPARAM(dc->GetSafeHdc()), PRF_CLIENT);
        m_bPrinting = FALSE;
        return;
    }
    // An empty control can paint itself first, as it has no characters to clash with the prompt.
    // Otherwise only the background is filled, or the control's own text would show beneath the
    // new one.
    if (m_bTextIsEmpty && !revealing) {
        m_bPrinting = TRUE;
        if (GetStyle() & ES_MULTILINE) SendMessage(WM_PRINT, WPARAM(dc->GetSafeHdc()), PRF_CLIENT | PRF_ERASEBKGND);
        SendMessage(WM_PRINTCLIENT, WPARAM(dc->GetSafeHdc()), PRF_CLIENT);
        m_bPrinting = FALSE;
    } else {
        FillBackground(dc, client);
    }
    COLORREF color = PromptTextColor();
    CString text = !m_strOverlay.IsEmpty() ? m_strOverlay : m_strPrompt;
    // The revealed text replaces whatever prompt or overlay was chosen above, together with its
    // colour.
    if (revealing) {
        GetWindowText(text);
        color = m_Colors.clrText != COLORREF(-1) ? m_Colors.clrText
                : m_bVisualManagerStyle ? CKTVisualManager::Current()->GetDialogTextColor(GetParent())
                                        : globalData.clrWindowText;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    CFont* old = dc->SelectObject(GetFont());
    CRect rect = client;
    if ((GetExStyle() & WS_EX_CLIENTEDGE) || (GetStyle() & WS_BORDER)) rect.DeflateRect(1, 1);
    // The low word of EM_GETMARGINS is the left margin; the high word holds the right one.
    rect.left += LOWORD(SendMessage(EM_GETMARGINS)) + ScaledForWindow(2);
    const bool multiLine = (GetStyle() & ES_MULTILINE) != 0;
    // The extent is that of a single line in the font just selected, so the measuring must follow
    // SelectObject. A prompt 180 wide in a rectangle of 150 gets a tooltip; a revealed password
    // does not, whatever its width.
    if (!revealing && dc->GetTextExtent(text).cx > rect.Width()) {
        m_bPromptTruncated = TRUE;
        RegisterPromptTool(rect);
    }
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of underlining the next
    // one.
    UINT format = multiLine ? (DT_WORDBREAK | DT_NOPREFIX) : (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if ((GetStyle() & ES_RIGHT) || (GetExStyle() & WS_EX_RIGHT)) format |= DT_RIGHT;
    else if (GetStyle() & ES_CENTER) format |= DT_CENTER;
    if (m_bOnGlass) CKTVisualManager::Current()->DrawTextWithGlow(dc, text, rect, format, 0, color);
    else dc->DrawText(text, &rect, format);
    dc->SelectObject(old);
}

LRESULT CKTEdit::OnPaintContent()
{
    // Cleared at each paint, because DrawContent only ever sets it.
    m_bPromptTruncated = FALSE;
    const BOOL prompt = IsPromptVisible();
    const bool revealing = m_nBrowseMode == BrowseMode_PasswordPreview && m_bIsButtonPressed &&
                           m_bIsButtonCaptured && !m_bRevealByPasswordChar;
    // This has to be decided before the paint DC is made: BeginPaint validates the update region,
    // and the base class would then find nothing left to paint.
    if (!m_bOnGlass && !prompt && !revealing) {
        return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_PAINT, 0, 0);
    }
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(paint, client, m_bOnGlass ? 255 : 0, 1.0);
    DrawContent(&memory.GetDC(), prompt);
    return 0;
}

LRESULT CKTEdit::OnPrintClientContent(WPARAM wParam, LPARAM lParam)
{
    // While m_bPrinting is set the request comes from DrawContent itself and must reach the base
    // class.
    if ((lParam & PRF_CLIENT) && !m_bPrinting && (m_bOnGlass || IsPromptVisible())) {
        DrawContent(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), IsPromptVisible());
        return 0;
    }
    return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_PRINTCLIENT, wParam, lParam);
}

// The message carries UTF-16 while the control keeps its texts as UTF-8. A zero pointer gives an
// empty prompt.
CString CKTEdit::CueBannerText(LPARAM text)
{
    if (text == 0) return CString();
    return CString(Utf16ToUtf8(std::u16string_view(reinterpret_cast<LPCWSTR>(text))).c_str());
}

BOOL CKTEdit::CopyCueBanner(const CString& prompt, WPARAM buffer, LPARAM capacity)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (out == nullptr || capacity <= 0) return FALSE;
    const std::u16string wide = Utf8ToUtf16(std::string_view(prompt.GetString(), size_t(prompt.GetLength())));
    // The capacity counts the terminator: with 4, "Search" is cut to "Sea" and the zero goes to
    // index 3. An empty prompt still writes the terminator but returns FALSE.
    const size_t copied = std::min(wide.size(), size_t(capacity) - 1);
    std::copy_n(wide.data(), copied, out);
    out[copied] = L'\0';
    return copied > 0;
}

LRESULT CKTEdit::OnSetCueBanner(WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam keeps the banner visible with the focus in the control. COLORREF(-1) drops
    // an earlier prompt colour, so PromptTextColor falls back to its defaults.
    SetPromptText(CueBannerText(lParam), COLORREF(-1), TRUE, wParam != 0);
    return TRUE;
}

LRESULT CKTEdit::OnGetCueBanner(WPARAM wParam, LPARAM lParam) { return CopyCueBanner(m_strPrompt, wParam, lParam); }
