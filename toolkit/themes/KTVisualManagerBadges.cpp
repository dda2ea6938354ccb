// The base look's badges: a round mark with a counter, from the badge image
// strip (a dot, the counts 1 to 9 cut out of it, "more").
#include <algorithm>
#include <climits>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// Draws count badges in one of two ways, chosen by the room in the rect. Small rects get a
// ready-made picture from the tinted strip; larger ones get the dot stretched over the rect with
// the count drawn on it as text. The strips are loaded on first use and kept in the look's
// m_pImages slots, one for the default colour and one for the latest custom colour. The default
// colour's high byte is not zero, so it equals no value made by RGB().
constexpr COLORREF kBadgeDefaultColor = 0xFF000000;
constexpr UINT kBadgeImageId = 17327;  // a dot, the counts 1 to 9 cut out of it, "more"
constexpr int kBadgeImageSize = 12;
constexpr int kBadgeBorder = 6;
constexpr int kMoreImage = 10;
constexpr int kLargestCountShown = 99;
constexpr int kBadgeList = 0, kOwnColorBadgeList = 1;  // slots among the look's image lists

bool IsBadgeColorVeryLight(COLORREF color) { return GetRValue(color) > 192 && GetGValue(color) > 192 && GetBValue(color) > 192; }

// The caller owns the returned list; null means the strip could not be loaded.
CKTToolBarImages* LoadBadges(COLORREF color)
{
    auto* images = new CKTToolBarImages;
    images->SetImageSize(CSize(kBadgeImageSize, kBadgeImageSize));
    if (!images->LoadById(kBadgeImageId, KTGetResourceModule())) {
        delete images;
        return nullptr;
    }
    images->ReplaceColor(RGB(0, 0, 0), color);
    // If 100 scales to 150, the factor is 1.5; at 1.0 or below the strip keeps its loaded size.
    const double scale = globalUtils.ScaleIntForWindow(100, KTPaintingWindow()) / 100.0;
    if (scale > 1.0) images->ScaleBy(scale);
    if (CKTToolBarImages::IsRightToLeft()) images->MirrorAll();
    return images;
}

// Image 0 over the rect: corners at their size, edges and middle stretched.
void DrawStretched(const CKTToolBarImages& images, HDC dc, const CRect& rect)
{
    const CSize size = images.GetImageSize();
    // For a 12-pixel image cx is 6, so the source splits at 0, 5, 7 and 12: two 5-pixel corners
    // round a 2-pixel middle that stretches.
    const int cx = std::min<int>(kBadgeBorder * size.cx / kBadgeImageSize, size.cx / 2);
    const int cy = std::min<int>(kBadgeBorder * size.cy / kBadgeImageSize, size.cy / 2);
    const int xs[] = {0, cx - 1, cx + 1, size.cx};
    const int ys[] = {0, cy - 1, cy + 1, size.cy};
    const int xd[] = {rect.left, rect.left + cx - 1, rect.right - (size.cx - cx - 1), rect.right};
    const int yd[] = {rect.top, rect.top + cy - 1, rect.bottom - (size.cy - cy - 1), rect.bottom};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const CRect source(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            const CRect target(xd[column], yd[row], xd[column + 1], yd[row + 1]);
            // In a target 8 pixels wide those corners overlap and the middle's width comes out as
            // -2, so it is skipped.
            if (!source.IsRectEmpty() && !target.IsRectEmpty())
                images.DrawInRect(dc, target, 0, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, source);
        }
}

}  // namespace

// COLORREF bytes run 0x00BBGGRR, so this is a red. It is read when the default strip is loaded; a
// later change leaves a cached strip as it is.
COLORREF CKTVisualManager::s_clrBadge = 0x2420ED;

void CKTVisualManager::DrawBadge(CDC* dc, CRect rect, int count, COLORREF color)
{
    if (dc == nullptr || count < 1 || rect.IsRectEmpty()) return;
    CKTToolBarImages*& standard = m_pImages[kBadgeList];
    CKTToolBarImages*& own = m_pImages[kOwnColorBadgeList];
    const CKTToolBarImages* images = nullptr;
    if (color == kBadgeDefaultColor) {
        if (standard == nullptr) standard = LoadBadges(s_clrBadge);
        images = standard;
    } else {
        const COLORREF tint = IsBadgeColorVeryLight(color) ? CKTDrawManager::DarkenColor(color, 0.5, FALSE) : color;
        // One custom colour is cached at a time, so badges alternating between two colours reload
        // the strip at each change. A failed load leaves the slot null and is tried again at the
        // next draw.
        if (own == nullptr || m_nBadgeImageOption != int(tint)) {
            delete own;
            own = LoadBadges(tint);
            m_nBadgeImageOption = int(tint);
        }
        images = own;
    }
    if (images == nullptr) return;
    const HWND window = KTPaintingWindow();
    const CSize large = globalUtils.ScaleSizeForWindow(CSize(s_sizeExpandGlyph), window);
    if (rect.Width() < large.cx || rect.Height() < large.cy) {
        const int pixel = globalUtils.ScaleIntForWindow(1, window);
        rect.DeflateRect(pixel, pixel);
        // INT_MAX asks for the plain dot; 7 picks image 7, and 25 is held to image 10.
        const int index = count == INT_MAX ? 0 : std::min(count, kMoreImage);
        const CSize size = images->GetImageSize();
        const bool fit = rect.Width() < size.cx || rect.Height() < size.cy;
        const int align = fit ? CKTToolBarImages::kStretch : CKTToolBarImages::kCentre;
        CRect target = rect;
        if (fit) {
            // Room of 10 by 14 gives a centred square of side 10, which keeps the mark round.
            const int side = std::min(rect.Width(), rect.Height());
            target = CRect(CPoint(rect.CenterPoint().x - side / 2, rect.CenterPoint().y - side / 2), CSize(side, side));
        }
        images->DrawInRect(dc->GetSafeHdc(), target, index, align, align);
        return;
    }
    DrawStretched(*images, dc->GetSafeHdc(), rect);
    if (count == INT_MAX) return;  // a plain dot
    CString text;
    // 99 is printed as a number, 100 becomes the dots.
    if (count <= kLargestCountShown) text.Format("%d", count);
    else text = "...";
    // Without DPI data the font already in the dc is used, and nothing has to be restored.
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(window);
    CFont* font = data != nullptr ? &data->fontSmall : nullptr;
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const COLORREF textColor =
        color == kBadgeDefaultColor ? RGB(255, 255, 255) : CKTDrawManager::ContrastGray(color, COLORREF(-1), 0.0);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}
