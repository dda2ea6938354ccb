// A visual container's picture: a 32-bit bitmap of the container (or of all
// its content), put on the clipboard or written as PNG or BMP.
#include <algorithm>
#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

// Free space added past the content in a full-extent picture. Content 500 wide gives 510, but a
// container 800 wide keeps its 800.
constexpr double kExtentMargin = 10.0;

// The picture's side, 0 when it is not finite, not positive or too big.
int ExportSide(double length)
{
    // The test comes before the cast because converting a double that does not fit an int is
    // undefined. The fraction is cut, so 640.9 gives 640.
    if (!std::isfinite(length) || length < 1.0 || length > CKTVisualContainer::kMaxExportSide) return 0;
    return static_cast<int>(length);
}

// The objects' scroll offsets follow a container offset that changes
// around a full-extent picture; only connectors keep offsets of their own.
void ShiftConnectorOffsets(CKTVisualContainer& container, const CKTPoint& by)
{
    for (int i = 0; i < container.GetCount(); ++i) {
        CKTBaseVisualObject* object = container.GetAt(i);
        if (object->IsDiagramConnector()) object->SetScrollOffset(object->GetScrollOffset() + by);
    }
}

}  // namespace

// Hosted windows paint themselves and not through the container, so their pictures are captured
// and laid over what OnDraw has painted.
void CKTVisualContainer::DrawHostedWindowPictures(CKTGraphicsManager* gm)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        CWnd* hosted = object->GetHostedWindow();
        if (hosted == nullptr || hosted->GetSafeHwnd() == nullptr) continue;
        // The bitmap lives for one turn of the loop, so it has to be drawn before the turn ends. A
        // window that cannot be captured is left out.
        CBitmap picture;
        if (!globalUtils.CaptureWindowBitmap(picture, hosted->GetSafeHwnd())) continue;
        CKTRect area = object->GetRect();
        area.Offset(-object->GetScrollOffset().x, -object->GetScrollOffset().y);
        gm->DrawImage(CKTImage(static_cast<HBITMAP>(picture.GetSafeHandle()), FALSE, FALSE), area.TopLeft(),
                      m_bIsPrinting ? area.Size() : CKTSize(), 1.0);
    }
}

// Paints the container at the origin of a new bitmap, which the caller then owns. The container's
// own state is changed for the drawing and put back afterwards, so a setting added to the first
// part needs its counterpart in the second.
HBITMAP CKTVisualContainer::CopyToBitmap(CKTGraphicsManager* gm, BOOL fullExtent, const CKTBrush& fill)
{
    if (gm == nullptr) return nullptr;
    double width = m_rect.Width();
    double height = m_rect.Height();
    if (fullExtent) {
        width = std::max(width, m_sizeContentExtent.cx + kExtentMargin);
        height = std::max(height, m_sizeContentExtent.cy + kExtentMargin);
    }
    const int cx = ExportSide(width);
    const int cy = ExportSide(height);
    // These returns come before any state is touched and so have nothing to restore.
    if (cx == 0 || cy == 0) return nullptr;
    void* bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(cx, cy), &bits);
    if (bitmap == nullptr) return nullptr;

    m_bRedrawEnabled = FALSE;
    m_bIsExporting = TRUE;
    const BOOL scrollBars = m_bScrollBarsEnabled;
    const CKTPoint offset = m_ptScrollOffset;
    const CKTRect savedRect = m_rect;
    const BOOL savedCache = m_bImageCache;
    // The full extent is painted unscrolled and without selection, frame or scroll bars.
    if (fullExtent) {
        m_bScrollBarsEnabled = FALSE;
        m_bDrawDecorations = FALSE;
        m_ptScrollOffset = CKTPoint();
        for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
            if (!m_arObjects[i]->IsDiagramConnector()) m_arObjects[i]->SetScrollOffset(m_ptScrollOffset);
    }

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    gm->BindDC(&dc, CRect(0, 0, cx, cy));
    const CKTRect area(0.0, cx, 0.0, cy);
    SetRect(area, TRUE, FALSE);
    // Connectors move by the difference and keep their own part. With a container offset of 120, a
    // connector at 150 is drawn at 30 and returns to 150 when the 120 is added back.
    if (fullExtent && !(offset == CKTPoint())) ShiftConnectorOffsets(*this, CKTPoint() - offset);
    m_bImageCache = FALSE;
    // Without a cached picture OnDraw has to paint afresh for the new rectangle.
    m_ImageCache.Clear();
    if (gm->BeginDraw()) {
        // The caller's fill is used only when the container has none of its own.
        if (m_brFill.IsEmpty() && !fill.IsEmpty()) gm->FillRectangle(area, fill);
        OnDraw(gm, area);
        DrawHostedWindowPictures(gm);
        gm->EndDraw();
    }
    // The bitmap must leave the device context before it is handed out, since a bitmap can be
    // selected into just one at a time.
    dc.SelectObject(old);
    // GDI drawing does not keep the alpha byte meaningful, so it is set to opaque over the whole
    // bitmap.
    CKTDrawManager::SetBitmapAlphaInRect(CRect(0, 0, cx, cy), bitmap, 255);
    gm->BindDC(nullptr, FALSE);

    m_bIsExporting = FALSE;
    m_bScrollBarsEnabled = scrollBars;
    SetRect(savedRect, TRUE, FALSE);
    m_bImageCache = savedCache;
    if (fullExtent) {
        m_bDrawDecorations = TRUE;
        m_ptScrollOffset = offset;
        for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
            if (!m_arObjects[i]->IsDiagramConnector()) m_arObjects[i]->SetScrollOffset(m_ptScrollOffset);
        if (!(offset == CKTPoint())) ShiftConnectorOffsets(*this, offset);
    }
    // Drawing into the bitmap cleared the dirty marks, though the screen and the cached picture
    // have not been renewed.
    SetDirtyAll(TRUE);
    m_bRedrawEnabled = TRUE;
    if (fullExtent) Redraw();
    return bitmap;
}

BOOL CKTVisualContainer::CopyToClipboard(CKTGraphicsManager* gm, BOOL fullExtent, const CKTBrush& fill)
{
    if (gm == nullptr) return FALSE;
    return KTVisualPictureToClipboard(CopyToBitmap(gm, fullExtent, fill));
}

BOOL CKTVisualContainer::ExportToFile(const CString& path, CKTGraphicsManager* gm, BOOL fullExtent,
                                      const CKTBrush& fill)
{
    // The path is checked first, so a refused one costs no drawing and leaves the container
    // untouched.
    if (!KTVisualIsPictureFile(path)) return FALSE;
    return KTVisualPictureToFile(CopyToBitmap(gm, fullExtent, fill), path);
}
