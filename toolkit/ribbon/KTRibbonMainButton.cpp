#include "toolkit/ribbon/KTRibbonMainButton.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"

IMPLEMENT_DYNCREATE(CKTRibbonMainButton, CKTRibbonButton)

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

BOOL CKTRibbonMainButton::SetImage(UINT resourceId, BOOL)
{
    m_Image.Clear();
    if (!m_Image.LoadById(resourceId)) return FALSE;
    m_Image.UseWholeBitmapAsOneImage();
    m_Image.ConvertTo32Bit(kTransparent);
    return TRUE;
}

BOOL CKTRibbonMainButton::TakeBitmap(CKTToolBarImages& images, HBITMAP bitmap)
{
    if (bitmap == nullptr) return FALSE;
    if (images.GetCount() > 0) images.Clear();
    BITMAP info{};
    if (::GetObject(bitmap, sizeof(info), &info) == 0) return FALSE;
    images.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    if (images.AddImage(bitmap) < 0) return FALSE;
    images.UseWholeBitmapAsOneImage();
    images.ConvertTo32Bit(kTransparent);
    return TRUE;
}

BOOL CKTRibbonMainButton::SetImageFromBitmap(HBITMAP bitmap) { return TakeBitmap(m_Image, bitmap); }
BOOL CKTRibbonMainButton::SetScenicImageFromBitmap(HBITMAP bitmap) { return TakeBitmap(m_ScenicImage, bitmap); }

CSize CKTRibbonMainButton::GetImageSize(BOOL) const { return m_Image.GetImageSize(); }

CSize CKTRibbonMainButton::GetRegularSize(CDC*) { return m_Image.GetCount() > 0 ? m_Image.GetImageSize() : CSize(0, 0); }

// Only the scenic look shows a text beside the image.
void CKTRibbonMainButton::OnCalcTextSize(CDC* dc)
{
    m_szTextSize = CSize(0, 0);
    auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd());
    if (dc == nullptr || bar == nullptr || !bar->IsScenicLook() || m_strScenicText.IsEmpty()) return;
    m_szTextSize.cx = dc->GetTextExtent(m_strScenicText).cx;
}

void CKTRibbonMainButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty() || m_Image.GetCount() == 0) return;
    const BYTE alpha = IsDisabled() ? 100 : 255;
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    const int alignment = scale == 1.0 ? CKTToolBarImages::kCentre : CKTToolBarImages::kStretch;
    CRect target = m_rect;
    if (alignment == CKTToolBarImages::kStretch) {
        // The image keeps its proportions: a square of the scaled size, centred.
        const CSize size = globalUtils.ScaleSizeForWindow(m_Image.GetImageSize(), GetHostHwnd());
        target = CRect(CPoint(m_rect.CenterPoint().x - size.cx / 2, m_rect.CenterPoint().y - size.cy / 2), size);
    }
    m_Image.DrawInRect(dc->GetSafeHdc(), target, 0, alignment, alignment, CRect(), alpha);
}
