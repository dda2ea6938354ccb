// A visual control window's non-client frame (its margins, hit test and
// drawing, also into WM_PRINT) and its repaint as a layered window.
#include <cstdint>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

namespace {

bool BindsWithoutRect(const CKTGraphicsManager& gm)
{
    return gm.GetBackEndType() == CKTGraphicsManager::kGdi || gm.GetBackEndType() == CKTGraphicsManager::kGdiPlus;
}

// The GDI kind draws colour only: every pixel it writes on a 32-bit surface
// gets alpha 0, which a layered window would show as nothing. The layered
// picture starts as this mark (alpha 1, no colour) instead of all zeros, so
// what was drawn can be told from what was not.
constexpr uint32_t kUndrawnLayeredPixel = 0x01000000u;

bool DrawsNoAlpha(const CKTGraphicsManager& gm)
{
    return gm.GetBackEndType() == CKTGraphicsManager::kGdi;
}

void MarkLayeredPixelsUndrawn(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) pixels[i] = kUndrawnLayeredPixel;
}

// After the GDI kind drew: its pixels (alpha 0) become opaque, pixels left
// untouched transparent; blended pixels keep the alpha the blend gave.
void OpaqueWhereDrawn(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] == kUndrawnLayeredPixel)
            pixels[i] = 0;
        else if ((pixels[i] >> 24) == 0)
            pixels[i] |= 0xFF000000u;
    }
}

}  // namespace

void CKTBaseVisualCtrl::OnNcCalcSize(LPARAM lParam)
{
    CKTRect margins;
    GetNcMargins(margins);
    RECT* proposed = reinterpret_cast<RECT*>(lParam);
    proposed->left += static_cast<LONG>(margins.left);
    proposed->top += static_cast<LONG>(margins.top);
    proposed->right -= static_cast<LONG>(margins.right);
    proposed->bottom -= static_cast<LONG>(margins.bottom);
}

LRESULT CKTBaseVisualCtrl::OnNcHitTest(LPARAM lParam)
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    return client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) ? HTCLIENT : HTBORDER;
}

// The frame in window coordinates, the client area left out of the clip.
void CKTBaseVisualCtrl::DrawNonClientInto(CDC& dc, BOOL bindWithRect)
{
    CKTGraphicsManager* gm = GetGraphicsManager();
    if (gm == nullptr) return;
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    dc.ExcludeClipRect(&client);
    if (bindWithRect || !BindsWithoutRect(*gm))
        gm->BindDC(&dc, window);
    else
        gm->BindDC(&dc, FALSE);
    if (!gm->BeginDraw()) return;
    OnDrawNonClient(gm, CKTRect(window.left, window.right, window.top, window.bottom));
    gm->EndDraw();
}

void CKTBaseVisualCtrl::OnNcPaintMessage()
{
    if (GetGraphicsManager() == nullptr) return;
    CKTWindowDC dc(this);
    DrawNonClientInto(dc, FALSE);
}

LRESULT CKTBaseVisualCtrl::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_NONCLIENT) != 0 && GetGraphicsManager() != nullptr) {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        const int saved = dc->SaveDC();
        DrawNonClientInto(*dc, TRUE);
        dc->RestoreDC(saved);
        ::SelectClipRgn(dc->GetSafeHdc(), nullptr);
    }
    return Default();
}

void CKTBaseVisualCtrl::RedrawLayered()
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    void* bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(client.Size(), &bits);
    if (bitmap == nullptr) return;
    const size_t pixelCount = static_cast<size_t>(client.Width()) * static_cast<size_t>(client.Height());
    CKTClientDC clientDc(this);
    CDC memory;
    memory.CreateCompatibleDC(&clientDc);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    CKTGraphicsManagerParams params;
    params.premultipliedAlpha = 1;
    if (m_pGM == nullptr) RecreateGraphicsManager(CKTGraphicsManager::kDefaultBackEnd, &params);
    if (m_pGM != nullptr) {
        const CKTRect area(client.left, client.right, client.top, client.bottom);
        SetRect(area, FALSE);
        const bool opaqueWhereDrawn = bits != nullptr && DrawsNoAlpha(*m_pGM);
        if (opaqueWhereDrawn) MarkLayeredPixelsUndrawn(static_cast<uint32_t*>(bits), pixelCount);
        m_pGM->BindDC(&memory, client);
        if (m_pGM->BeginDraw()) {
            OnDraw(m_pGM, area);
            SetDirty(FALSE);
            m_pGM->EndDraw();
            m_pGM->BindDC(nullptr, TRUE);
            ::GdiFlush();
            if (opaqueWhereDrawn) OpaqueWhereDrawn(static_cast<uint32_t*>(bits), pixelCount);
            SIZE size{client.Width(), client.Height()};
            POINT source{0, 0};
            BLENDFUNCTION blend{AC_SRC_OVER, 0, m_nAlphaOverride != 255 ? m_nAlphaOverride : m_nAlpha, AC_SRC_ALPHA};
            globalData.UpdateLayeredWindow(GetSafeHwnd(), nullptr, nullptr, &size, memory.GetSafeHdc(), &source, 0,
                                           &blend, ULW_ALPHA);
        }
    }
    ::SelectObject(memory.GetSafeHdc(), previous);
    ::DeleteObject(bitmap);
}
