/*
 * Each constructor changes the DC and keeps the previous value; the destructor puts back only what
 * was kept. A sentinel in the kept field means nothing was changed. Selectors nested on one DC
 * must end in reverse order, as block scope does, or an older value would be restored too early.
 */
#include "toolkit/core/ScopeSelectors.h"

#include "platform/user/Paint.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {
constexpr COLORREF kNoColor = COLORREF(-1);
constexpr COLORREF kDefaultColor = 0xFF000000;
}  // namespace

CSolidBrushSelector::CSolidBrushSelector(CDC& dc, COLORREF color) : m_dc(dc)
{
    if (m_brush.CreateSolidBrush(color))
        m_previous = m_dc.SelectObject(m_brush.GetSafeHandle());
}

// This body runs before m_brush is destroyed, so the brush is out of the DC by the time its handle
// is deleted.
CSolidBrushSelector::~CSolidBrushSelector()
{
    if (m_previous)
        m_dc.SelectObject(m_previous);
}

CPenSelector::CPenSelector(CDC& dc, CPen* pen) : m_dc(dc)
{
    if (pen && pen->GetSafeHandle())
        m_previous = m_dc.SelectObject(pen->GetSafeHandle());
}

CPenSelector::CPenSelector(CDC& dc, COLORREF color, int width, int penStyle) : m_dc(dc)
{
    if (m_pen.CreatePen(penStyle, width, color))
        m_previous = m_dc.SelectObject(m_pen.GetSafeHandle());
}

CPenSelector CPenSelector::CPenSelectorFromPen(CDC& dc, CPen* pen)
{
    // Copying is deleted, so this works by constructing the result directly in the caller's
    // object; the pen is restored once, when that object ends.
    return CPenSelector(dc, pen);
}

CPenSelector::~CPenSelector()
{
    if (m_previous)
        m_dc.SelectObject(m_previous);
}

CFontSelector::CFontSelector(CDC& dc, CFont* font, COLORREF textColor, BOOL transparent) : m_dc(dc)
{
    if (!font)
        font = &globalUtils.GetRegularFont(::WindowFromDC(dc.GetSafeHdc()));
    if (font && font->GetSafeHandle())
        m_previousFont = m_dc.SelectObject(font->GetSafeHandle());
    if (textColor != kNoColor)
        m_previousTextColor = m_dc.SetTextColor(textColor);
    if (transparent)
        m_previousBkMode = m_dc.SetBkMode(TRANSPARENT);
}

CFontSelector::~CFontSelector()
{
    if (m_previousFont)
        m_dc.SelectObject(m_previousFont);
    if (m_previousTextColor != kNoColor)
        m_dc.SetTextColor(m_previousTextColor);
    if (m_previousBkMode != -1)
        m_dc.SetBkMode(m_previousBkMode);
}

CTextColorSelector::CTextColorSelector(CDC& dc, COLORREF color) : m_dc(dc)
{
    if (color != kNoColor && color != kDefaultColor)
        m_previous = m_dc.SetTextColor(color);
}

CTextColorSelector::~CTextColorSelector()
{
    // SetTextColor also reports failure as -1 (CLR_INVALID), so a failed change is not undone
    // either.
    if (m_previous != kNoColor)
        m_dc.SetTextColor(m_previous);
}
