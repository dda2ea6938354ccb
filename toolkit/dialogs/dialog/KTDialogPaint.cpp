// The toolkit dialog's background: the solid brush, the look's dialog fill,
// backstage pages, the background image, the footer band and its lines.
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr double kDialogFooterLineRatio = 0.1;

bool DialogHighContrastOn() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }

}  // namespace

// Draws an etched edge: with a footer top of 200, the dark line takes row 200 and the light one
// row 201. LineTo leaves out its end point, so the lines stop at the footer's last column.
void CKTDialog::DrawFooterLines(CDC* dc, const CRect& footer)
{
    CPen dark(PS_SOLID, 1, CKTDrawManager::DarkenColor(globalData.clrBtnFace, kDialogFooterLineRatio, FALSE));
    CPen light(PS_SOLID, 1, CKTDrawManager::LightenColor(globalData.clrBtnFace, kDialogFooterLineRatio, FALSE));
    CPen* old = dc->SelectObject(&dark);
    dc->MoveTo(footer.left, footer.top);
    dc->LineTo(footer.right, footer.top);
    dc->SelectObject(&light);
    dc->MoveTo(footer.left, footer.top + 1);
    dc->LineTo(footer.right, footer.top + 1);
    // The old pen returns before the two local pens are destroyed, because GDI does not delete a
    // pen that is still selected.
    dc->SelectObject(old);
}

void CKTDialog::EraseBackstage(CDC* dc, const CRect& client)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    // Every child asks for the page under it: buffer only what the DC can show,
    // not the whole page each time (the drawing below still lays out by client).
    CRect visible;
    const int kind = dc->GetClipBox(visible);
    if (kind == ERROR) visible = client;
    // The intersection also trims the buffer to the client area: a clip box of (-5,10,50,60) on a
    // 400 by 300 client becomes (0,10,50,60). No overlap means nothing to paint.
    if (kind == NULLREGION || !visible.IntersectRect(visible, client)) return;
    CKTMemDC memory(*dc, visible);
    CDC& target = memory.GetDC();
    look->FillBackstagePageBackground(&target, this, client);
    // Later layers cover earlier ones: page, parent image, band, and last the page's own image,
    // which high contrast leaves out.
    if (m_bDrawBackstageParentImage) DrawBackstageParentImage(&target, client);
    const int band = GetBackstageBandHeight();
    if (band > 0) look->FillRibbonBackstageArea(&target, CRect(client.left, client.top, client.right, client.top + band));
    if (!m_rectBackstageImage.IsRectEmpty() && !DialogHighContrastOn()) {
        if (m_pBackstageImage != nullptr)
            m_pBackstageImage->DrawInRect(target.GetSafeHdc(), m_rectBackstageImage, 0, 0, 0, CRect(), 255);
        else
            DrawBackstageImage(&target, m_rectBackstageImage);
    }
}

// Two ways to paint: with a brush, an image or the themed look the dialog fills itself and answers
// TRUE; otherwise the system erases and its answer is returned.
BOOL CKTDialog::OnEraseBackground(CDC* dc)
{
    CKTWindowDpiState painting(GetSafeHwnd());
    CRect client;
    GetClientRect(client);
    const CRect footer = GetFooterRect();
    CKTVisualManager* look = CKTVisualManager::Current();
    const bool hasBrush = m_brBackground.GetSafeHandle() != nullptr;
    const bool hasImage = m_impl.m_imgBackground.GetCount() > 0;
    BOOL result = FALSE;

    if (hasBrush || hasImage || m_impl.m_bThemedControls) {
        // A tiled image is laid over the client area further down, so the fill under it is
        // skipped; an image in a corner leaves the rest bare and needs it.
        if (!hasImage || m_impl.m_nBackgroundLocation != CKTDlgImpl::BACKGR_TILE) {
            // The first match wins: a themed backstage dialog that also has a brush is filled with
            // the brush, and EraseBackstage does not run.
            if (hasBrush) {
                dc->FillRect(client, &m_brBackground);
            } else if (!m_impl.m_bThemedControls) {
                CDialog::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
            } else if (m_impl.m_bBackstageMode) {
                EraseBackstage(dc, client);
            } else if (m_impl.IsLightBackstagePage()) {
                ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            } else if (!look->FillDialogBackground(dc, this, client)) {
                CDialog::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
            }
        }
        // The band goes down before the image, so an image in a bottom corner stays visible over
        // the footer.
        if (!footer.IsRectEmpty()) look->FillDialogBottomArea(dc, this, footer);
        m_impl.DrawBackgroundImage(dc, client);
        result = TRUE;
    } else {
        result = BOOL(CDialog::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0));
        if (!footer.IsRectEmpty() && !DialogHighContrastOn()) DrawFooterLines(dc, footer);
    }
    // These extras belong on top of the background, so they follow both branches. The glass
    // margins come after the grip and cover it where they meet.
    m_impl.DrawSizeGrip(dc);
    m_impl.DrawAeroMargins(dc);
    m_impl.DrawGroupBoxesOnBackground(dc);
    m_impl.DrawControlInfoTips(dc);
    return result;
}
