/*
 * Sets up a memory DC that maps logical coordinates like its target, and blends the result back in
 * the destructor. The constructor sizes the buffer in device pixels and sets m_bits only once the
 * buffer exists, so a failed setup leaves the destructor nothing to blend. The target DC must
 * outlive the object, because its handle is used again at the end.
 */
#include "toolkit/core/AlphaDC.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"

namespace {
int OpacityByte(double opacity)
{
    // Clamped first: a byte would turn 1.5 into 126 and -0.1 into 231.
    return int(std::clamp(opacity, 0.0, 1.0) * 255);
}
}  // namespace

CKTAlphaDC::CKTAlphaDC(CDC& target, const CRect& rect, double opacity)
    : m_target(target.GetSafeHdc()), m_rect(rect), m_opacity(OpacityByte(opacity))
{
    if (!CreateCompatibleDC(&target))
        return;
    CRect device = rect;
    target.LPtoDP(&device);
    device.NormalizeRect();
    // CreateDibSection32 refuses an empty size, so at least one pixel is used.
    if (device.IsRectEmpty())
        device = CRect(device.left, device.top, device.left + 1, device.top + 1);
    m_bufferSize = device.Size();
    LPVOID bits = nullptr;
    m_buffer = CKTDrawManager::CreateDibSection32(m_bufferSize, &bits);
    if (!m_buffer || !bits) {
        if (m_buffer)
            ::DeleteObject(m_buffer);
        m_buffer = nullptr;
        return;
    }
    m_bits = static_cast<DWORD*>(bits);
    std::fill_n(m_bits, size_t(m_bufferSize.cx) * size_t(m_bufferSize.cy), 0xFF000000u);
    m_previousBitmap = SelectObject(static_cast<HGDIOBJ>(m_buffer));
    // The mapping mode comes first, since Windows ignores extents set while a fixed mode such as
    // MM_TEXT is active.
    SetMapMode(target.GetMapMode());
    SIZE extent{};
    if (::GetWindowExtEx(m_target, &extent))
        SetWindowExt(extent.cx, extent.cy);
    if (::GetViewportExtEx(m_target, &extent))
        SetViewportExt(extent.cx, extent.cy);
    SetWindowOrg(rect.left, rect.top);
}

CKTAlphaDC::~CKTAlphaDC()
{
    if (m_bits && !m_rect.IsRectEmpty() && m_opacity > 0) {
        const size_t count = size_t(m_bufferSize.cx) * size_t(m_bufferSize.cy);
        for (size_t i = 0; i < count; ++i) {
            const DWORD alpha = m_keepAlpha ? 0xFFu : 0xFFu - (m_bits[i] >> 24);
            m_bits[i] = (m_bits[i] & 0x00FFFFFFu) | (alpha << 24);
        }
        CDC target;
        target.Attach(m_target);
        CKTDrawManager::AlphaBlendBuffer(target, m_rect, *this, m_rect, BYTE(m_opacity));
        // Without Detach the local CDC would delete the target's DC on leaving the block.
        target.Detach();
    }
    if (m_buffer) {
        SelectObject(m_previousBitmap);
        ::DeleteObject(m_buffer);
    }
    DeleteDC();
}
