#include "controls/MemDC2.h"

#include <cstdlib>

CMemDC2::CMemDC2(CDC* target, const CRect* rect) : m_target(target)
{
    m_printing = TargetIsPrinting(target) ? TRUE : FALSE;
    m_memDC = !m_printing;
    if (rect != nullptr)
        m_rect = *rect;
    else
        target->GetClipBox(&m_rect);
    if (m_memDC)
        OpenMemory();
    else
        ShareTarget();
    FillSolidRect(m_rect, m_target->GetBkColor());
}

CMemDC2::~CMemDC2()
{
    if (m_memDC) {
        if (!m_rect.IsRectEmpty())
            m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                             SRCCOPY);
        if (m_oldBitmap != nullptr) SelectObject(m_oldBitmap);
    } else {
        // The handles are the target's: they must not be released twice.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}

bool CMemDC2::TargetIsPrinting(CDC* target)
{
    return target->IsPrinting() || target->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
}

void CMemDC2::OpenMemory()
{
    CreateCompatibleDC(m_target);
    m_target->LPtoDP(&m_rect);
    // A mapping mode with y upwards turns the device rectangle over.
    // An empty rectangle (an empty clip box) gets no bitmap and copies nothing.
    if (m_bitmap.CreateCompatibleBitmap(m_target, std::abs(m_rect.Width()), std::abs(m_rect.Height())))
        m_oldBitmap = SelectObject(&m_bitmap);
    SetMapMode(m_target->GetMapMode());
    SIZE windowExt{}, viewportExt{};
    ::GetWindowExtEx(m_target->m_hDC, &windowExt);
    ::GetViewportExtEx(m_target->m_hDC, &viewportExt);
    ::SetWindowExtEx(m_hDC, windowExt.cx, windowExt.cy, nullptr);
    ::SetViewportExtEx(m_hDC, viewportExt.cx, viewportExt.cy, nullptr);
    m_target->DPtoLP(&m_rect);
    SetWindowOrg(m_rect.left, m_rect.top);
}

void CMemDC2::ShareTarget()
{
    m_hDC = m_target->m_hDC;
    m_hAttribDC = m_target->m_hAttribDC;
}
