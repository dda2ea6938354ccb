/*
 * Composes a strip of clock images and draws single ones from the image list made of it. Drawing
 * and size requests first go through Initialize, which runs Compose until it has succeeded once.
 * Compose paints the strip at the size of the resource and then fills m_ImageList from it, scaled
 * or as it is. Reset clears the flag and the list together, so that the next request starts over.
 */
#include "toolkit/planner/KTPlannerClockIcons.h"

#include "platform/afxgdi/Dc.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/graphics/KTToolBarImages.h"

IMPLEMENT_DYNCREATE(CKTPlannerClockIcons, CObject)

namespace {

constexpr COLORREF kClockTransparent = RGB(255, 255, 255);
constexpr int kStepsPerHour = 12;
constexpr int kHalfPastStep = 5;  // the hour hand moves half-way from 25 minutes on

BOOL LoadToolkitBitmap(CBitmap& bitmap, UINT id)
{
    CKTLocalResource local;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
    const HBITMAP loaded = module != nullptr ? LoadBitmapA(module, MAKEINTRESOURCE(id)) : nullptr;
    return loaded != nullptr && bitmap.Attach(loaded);
}

// A plain-colour list of count images of the bitmap.
BOOL MakeList(CImageList& list, CBitmap& bitmap, CSize size, int count)
{
    return list.Create(size.cx, size.cy, ILC_COLOR24, count, 0) && list.Add(&bitmap, static_cast<CBitmap*>(nullptr)) >= 0;
}

// Face d (or half past d), then the minute hand of step j over it: ANDed in
// the morning, ORed in the afternoon.
void ComposeImage(CDC& dc, CImageList& faces, CImageList& hands, CSize size, int hour, int step)
{
    // For 13:40 the hour is 13 and the step 8: the image lands in cell 13 * 12 + 8 = 164, over
    // face 2 * 13 + 1 = 27, with hand 12 + 8 = 20 from the afternoon half of the list.
    const int x = (hour * kStepsPerHour + step) * size.cx;
    faces.Draw(&dc, 2 * hour + (step < kHalfPastStep ? 0 : 1), CPoint(x, 0), ILD_IMAGE);
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = hands.GetSafeHandle();
    params.i = hour < 12 ? step : kStepsPerHour + step;
    params.hdcDst = dc.GetSafeHdc();
    params.x = x;
    params.cx = size.cx;
    params.cy = size.cy;
    params.rgbBk = CLR_DEFAULT;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_IMAGE | ILD_ROP;
    // AND leaves the face unchanged where the hand image is white, OR where it is black, so the
    // two halves of the hands list cannot be exchanged.
    params.dwRop = hour < 12 ? SRCAND : SRCPAINT;
    ImageList_DrawIndirect(&params);
}

}  // namespace

BOOL CKTPlannerClockIcons::Initialize()
{
    if (m_bInitialized) return TRUE;
    return Compose();
}

BOOL CKTPlannerClockIcons::Compose()
{
    CBitmap facesBitmap;
    if (!LoadToolkitBitmap(facesBitmap, kFacesResource)) return FALSE;
    BITMAP info{};
    facesBitmap.GetBitmap(&info);
    // The faces bitmap alone decides the cell size; the hands bitmap is cut with the same size and
    // has to match it.
    const CSize size(info.bmWidth / kFaces, info.bmHeight);
    CImageList faces;
    if (size.cx <= 0 || size.cy <= 0 || !MakeList(faces, facesBitmap, size, kFaces)) return FALSE;
    CBitmap handsBitmap;
    CImageList hands;
    if (!LoadToolkitBitmap(handsBitmap, kHandsResource) || !MakeList(hands, handsBitmap, size, kHands)) return FALSE;

    CDC screen;
    // This is a shared screen context, so it is detached and released below; left attached, the
    // CDC destructor would delete it instead.
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    CBitmap strip;
    // The strip is made compatible with the screen, not with dc: a new memory context holds a
    // monochrome bitmap and would yield a monochrome strip.
    const BOOL made = dc.CreateCompatibleDC(&screen) && strip.CreateCompatibleBitmap(&screen, size.cx * kImages, size.cy);
    ::ReleaseDC(nullptr, screen.Detach());
    if (!made) return FALSE;
    CBitmap* old = dc.SelectObject(&strip);
    for (int hour = 0; hour < 24; ++hour) {
        for (int step = 0; step < kStepsPerHour; ++step) ComposeImage(dc, faces, hands, size, hour, step);
    }
    // The strip must leave dc before the image lists read it, since a bitmap can be selected into
    // only one device context at a time.
    dc.SelectObject(old);

    // A size of (0, 0) marks that no scaled list has been made; if it is still there after the
    // scaling attempt, the unscaled size applies.
    m_szImage = CSize(0, 0);
    const double scale = globalData.GetDpiScale(KTPaintingWindow());
    if (m_bAutoScale && scale != 1.0) {
        CKTToolBarImages scaled;
        scaled.SetImageSize(size);
        scaled.SetTransparentColor(kClockTransparent);
        if (scaled.AddImage(strip) >= 0) {
            if (scaled.GetBitsPerPixel() < 32) scaled.ConvertTo32Bit();
            if (scaled.ScaleBy(scale) && scaled.ExportToImageList(m_ImageList)) m_szImage = scaled.GetImageSize();
        }
    }
    if (m_szImage == CSize(0, 0)) m_szImage = size;
    // Reached without a list when the scale is 1, scaling is switched off or scaling failed; the
    // strip is then added unscaled, with white masked out.
    if (m_ImageList.GetSafeHandle() == nullptr) {
        if (!m_ImageList.Create(m_szImage.cx, m_szImage.cy, ILC_MASK | ILC_COLOR24, kImages, 0)) return FALSE;
        m_ImageList.Add(&strip, kClockTransparent);
    }
    m_bInitialized = TRUE;
    return TRUE;
}

void CKTPlannerClockIcons::DrawIcon(CDC* dc, CPoint pt, int hour, int minute)
{
    Initialize();
    // 9:47 gives 47 / 5 + 9 * 12 = 117, the image of 9:45.
    const int index = minute / 5 + hour * kStepsPerHour;
    if (index < 0 || index >= m_ImageList.GetImageCount()) return;
    ImageList_Draw(m_ImageList.GetSafeHandle(), index, dc != nullptr ? dc->GetSafeHdc() : nullptr, pt.x, pt.y,
                   ILD_NORMAL);
}

void CKTPlannerClockIcons::DrawIcon(CDC* dc, CPoint pt, const COleDateTime& time)
{
    Initialize();
    if (m_ImageList.GetSafeHandle() == nullptr || dc == nullptr) return;
    // An invalid time yields -1 for hour and minute, which makes the index 0 - 12 = -12, and the
    // other overload draws nothing.
    DrawIcon(dc, pt, time.GetHour(), time.GetMinute());
}

CSize CKTPlannerClockIcons::GetImageSize()
{
    Initialize();
    return m_szImage;
}

void CKTPlannerClockIcons::Reset()
{
    if (m_bInitialized) {
        m_bInitialized = FALSE;
        m_ImageList.DeleteImageList();
    }
}
