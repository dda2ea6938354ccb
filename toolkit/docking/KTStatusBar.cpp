/*
 * A status bar with one flexible message pane at the left and fixed-width panes at the right, plus
 * a text that can cover the whole bar. SetIndicators and SetPaneText change the stored panes and
 * invalidate; DoPaint later draws them, with GetPaneRect supplying the layout both for painting
 * and for invalidation. While the whole-bar text is not empty it replaces every pane on screen,
 * though the pane texts are kept. WindowProc maps the window text messages onto pane 0.
 */
#include "toolkit/docking/KTStatusBar.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTStatusBar, CKTControlBar)

namespace {

constexpr int kStatusPaneWidth = 80;  // every pane after the first
constexpr int kStatusPaneGap = 2;
constexpr int kStatusTextMargin = 4;
// Reported along the bar's length in place of a measured size.
constexpr int kStatusStretched = 32767;

CFont* StatusFontFor(HWND window)
{
    // Prefers the font made for the window's DPI and falls back to the global one. The cast is
    // there because SelectObject takes a non-const font; the shared font is not to be altered.
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(window);
    return const_cast<CFont*>(dpi != nullptr ? &dpi->fontRegular : &globalData.fontRegular);
}

}  // namespace

CKTStatusBar::CKTStatusBar()
{
    m_panes.resize(1);  // the message pane until indicators are set
}

CKTStatusBar::~CKTStatusBar() = default;

BOOL CKTStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
    return CreateBarEx(0, nullptr, style, CRect(0, 0, 0, 0), parent, id, 0);
}

BOOL CKTStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (ids == nullptr || count <= 0) return FALSE;
    // New panes replace the old ones, so earlier pane texts are lost; the whole-bar text is not
    // touched.
    m_panes.assign(static_cast<size_t>(count), Pane{});
    for (int i = 0; i < count; ++i) m_panes[static_cast<size_t>(i)].id = ids[i];
    if (GetSafeHwnd() != nullptr) Invalidate();
    return TRUE;
}

BOOL CKTStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    CString* target = nullptr;
    if (index == kWholeBarPane)
        target = &m_wholeBarText;
    else if (index >= 0 && index < GetCount())
        target = &m_panes[static_cast<size_t>(index)].text;
    if (target == nullptr) return FALSE;
    const CString value(text != nullptr ? text : "");
    // An unchanged text counts as success but causes no repaint, which avoids flicker when a
    // caller sets it repeatedly.
    if (*target == value) return TRUE;
    *target = value;
    if (GetSafeHwnd() != nullptr) {
        // With a whole-bar text involved, a single pane's rectangle would not cover what is on
        // screen, so the entire bar is invalidated.
        if (index == kWholeBarPane || !m_wholeBarText.IsEmpty()) {
            Invalidate();
        } else {
            const CRect pane = GetPaneRect(index);
            InvalidateRect(pane, TRUE);
        }
        if (update) UpdateWindow();
    }
    return TRUE;
}

CString CKTStatusBar::GetPaneText(int index) const
{
    if (index == kWholeBarPane) return m_wholeBarText;
    if (index < 0 || index >= GetCount()) return CString();
    return m_panes[static_cast<size_t>(index)].text;
}

CRect CKTStatusBar::GetPaneRect(int index) const
{
    CRect client;
    if (GetSafeHwnd() != nullptr) GetClientRect(client);
    if (index == kWholeBarPane || index < 0 || index >= GetCount()) return client;
    // The panes after the first stand at the right, the first takes what is left.
    const int fixed = (GetCount() - 1) * (kStatusPaneWidth + kStatusPaneGap);
    CRect rect = client;
    rect.DeflateRect(kStatusPaneGap, kStatusPaneGap);
    if (index == 0) {
        // On a narrow bar the first pane shrinks to zero width instead of turning inside out.
        rect.right = std::max(rect.left, client.right - fixed - kStatusPaneGap);
        return rect;
    }
    rect.left = client.right - fixed + (index - 1) * (kStatusPaneWidth + kStatusPaneGap);
    rect.right = rect.left + kStatusPaneWidth;
    return rect;
}

int CKTStatusBar::Height() const
{
    // A screen DC, so the height can be measured before the bar has a window.
    CWindowDC dc(nullptr);
    CFont* old = dc.SelectObject(StatusFontFor(GetSafeHwnd()));
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // Text counts for at least 16 pixels, with 4 added above and below: a font height of 13 gives
    // 24, and 20 gives 28.
    return std::max(16, static_cast<int>(metrics.tmHeight)) + 2 * (kStatusPaneGap + 2);
}

CSize CKTStatusBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    return horizontal ? CSize(kStatusStretched, Height()) : CSize(Height(), kStatusStretched);
}

void CKTStatusBar::DrawPaneText(CDC* dc, CRect rect, const CString& text) const
{
    // The rectangle is a copy, so the margin does not reach the caller. Font and background mode
    // must already be set in the DC, as DoPaint does.
    rect.DeflateRect(kStatusTextMargin, 0);
    dc->SetTextColor(CKTVisualManager::Current()->GetStatusBarPaneTextColor(0, ktlook::kNoColor, ktlook::kNoColor));
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CKTStatusBar::DoPaint(CDC* dc)
{
    CKTControlBar::DoPaint(dc);
    CKTVisualManager* look = CKTVisualManager::Current();
    CFont* old = dc->SelectObject(StatusFontFor(GetSafeHwnd()));
    dc->SetBkMode(TRANSPARENT);
    // The whole-bar text suppresses the pane borders as well as their texts.
    if (!m_wholeBarText.IsEmpty()) {
        CRect rect = GetPaneRect(kWholeBarPane);
        rect.DeflateRect(kStatusPaneGap, kStatusPaneGap);
        DrawPaneText(dc, rect, m_wholeBarText);
    } else {
        for (int i = 0; i < GetCount(); ++i) {
            const CRect rect = GetPaneRect(i);
            look->DrawStatusBarPaneBorder(dc, this, rect, m_panes[static_cast<size_t>(i)].id, 0);
            DrawPaneText(dc, rect, m_panes[static_cast<size_t>(i)].text);
        }
    }
    // The font belongs to the global data, so it must not stay selected in the caller's DC.
    dc->SelectObject(old);
}

LRESULT CKTStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window text is the message pane's text.
    switch (message) {
    case WM_SETTEXT:
        SetPaneText(0, reinterpret_cast<LPCSTR>(lParam), FALSE);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return GetPaneText(0).GetLength();
    case WM_GETTEXT: {
        // Also keeps wParam - 1 below from wrapping round when the buffer size is 0.
        if (wParam == 0 || lParam == 0) return 0;
        const CString text = GetPaneText(0);
        // One place is reserved for the terminator: "Ready" into a buffer of 4 copies "Rea" and
        // returns 3.
        const size_t copied = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(wParam) - 1);
        auto* out = reinterpret_cast<char*>(lParam);
        std::copy_n(text.GetString(), copied, out);
        out[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    default:
        return CKTControlBar::WindowProc(message, wParam, lParam);
    }
}
