/*
 * Shows a small bitmap as enlarged cells and turns mouse input into edits of it. WindowProc passes
 * press, move and release to OnButtonDown, OnMove and OnButtonUp; the press takes the mouse
 * capture, and the other two do nothing without it. The pencil writes at each step, while shapes
 * are tracked in m_rectDraw as an inverted outline and reach the bitmap on release, which is also
 * when fill and colour picking act. Client points and image pixels are joined by m_sizeCell, which
 * must be recomputed when the image or the window changes size.
 */
#include "toolkit/controls/customize/ImagePaintArea.h"

#include <algorithm>
#include <vector>

#include "platform/afxwin/WindowDc.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"

IMPLEMENT_DYNAMIC(CImagePaintArea, CButton)

namespace {

constexpr COLORREF kGridColor = RGB(128, 128, 128);
// The cursor resource of each mode, in mode order.
constexpr UINT kModeCursors[6] = {16144, 16142, 16143, 16140, 16141, 16145};

}  // namespace

CImagePaintArea::CImagePaintArea(CKTImageEditDlg* owner) : m_pOwner(owner)
{
    m_memDC.CreateCompatibleDC(nullptr);
    m_pen.CreatePen(PS_SOLID, 1, m_rgbColor);
}

CImagePaintArea::~CImagePaintArea()
{
    for (HCURSOR& cursor : m_cursors)
        if (cursor != nullptr) ::DestroyCursor(cursor);
}

// Slots already filled are skipped, so a second call loads just what is missing. A cursor that
// fails to load stays null, and WM_SETCURSOR then falls back to the button's own handling.
void CImagePaintArea::LoadCursors()
{
    CKTLocalResource scope;
    for (int mode = 0; mode < 6; ++mode)
        if (m_cursors[mode] == nullptr)
            m_cursors[mode] = ::LoadCursor(KTGetResourceModule(), MAKEINTRESOURCE(kModeCursors[mode]));
}

HCURSOR CImagePaintArea::ModeCursor(int mode) const { return mode >= 0 && mode < 6 ? m_cursors[mode] : nullptr; }

void CImagePaintArea::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    LoadCursors();
}

// Two pixels are kept back for the frame, one on each side, and the rest is divided in whole
// steps: a client 100 wide with an image 16 wide gives 98 / 16 = 6, so the cells span 96. Without
// an image or a window the cell size is zero, which PixelFromPoint tests before dividing.
void CImagePaintArea::UpdateCellSize()
{
    if (m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0 || GetSafeHwnd() == nullptr) {
        m_sizeCell = CSize(0, 0);
        return;
    }
    CRect client;
    GetClientRect(client);
    // At least one screen pixel a cell, whatever the image's size.
    m_sizeCell = CSize(std::max(1, (client.Width() - 2) / m_sizeImage.cx),
                       std::max(1, (client.Height() - 2) / m_sizeImage.cy));
    // The old pen has to be deleted first, because CreatePen needs an object that holds no handle.
    // Taking the smaller cell side as width makes the tracking outline about one cell thick.
    m_penTrack.DeleteObject();
    m_penTrack.CreatePen(PS_SOLID, std::min(m_sizeCell.cx, m_sizeCell.cy), ::GetSysColor(COLOR_BTNTEXT));
}

// The bitmap is kept by pointer and selected again for each operation, so it must stay alive until
// another one, or null, is set.
BOOL CImagePaintArea::SetBitmap(CBitmap* bitmap)
{
    m_pBitmap = bitmap;
    if (bitmap == nullptr) {
        m_sizeImage = CSize(0, 0);
        m_sizeCell = CSize(0, 0);
        return FALSE;
    }
    BITMAP info = {};
    bitmap->GetBitmap(&info);
    m_sizeImage = CSize(info.bmWidth, info.bmHeight);
    UpdateCellSize();
    if (GetSafeHwnd() != nullptr) Invalidate();
    return TRUE;
}

void CImagePaintArea::SetColor(COLORREF color)
{
    m_rgbColor = color;
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, 1, color);
}

CRect CImagePaintArea::DrawingArea() const
{
    CRect area;
    GetClientRect(area);
    area.DeflateRect(1, 1);
    area.right = area.left + m_sizeImage.cx * m_sizeCell.cx;
    area.bottom = area.top + m_sizeImage.cy * m_sizeCell.cy;
    return area;
}

// Takes off the one-pixel frame and divides by the cell size: with cells of 6, x = 14 gives 13 / 6
// = 2. Clamping puts a point beyond the cells on the nearest edge pixel, so the result can be used
// on the bitmap directly.
CPoint CImagePaintArea::PixelFromPoint(CPoint point) const
{
    if (m_sizeCell.cx <= 0 || m_sizeCell.cy <= 0) return CPoint(0, 0);
    return CPoint(std::clamp(int((point.x - 1) / m_sizeCell.cx), 0, std::max(0, int(m_sizeImage.cx - 1))),
                  std::clamp(int((point.y - 1) / m_sizeCell.cy), 0, std::max(0, int(m_sizeImage.cy - 1))));
}

// Shrinking the cell by one pixel on each side leaves the grid lines visible: a cell of 6 is
// filled as a 4 by 4 square.
CRect CImagePaintArea::CellRect(CPoint pixel) const
{
    const CRect area = DrawingArea();
    CRect cell(CPoint(area.left + pixel.x * m_sizeCell.cx, area.top + pixel.y * m_sizeCell.cy), m_sizeCell);
    cell.DeflateRect(1, 1);
    return cell;
}

void CImagePaintArea::Paint(CDC& dc)
{
    KTGetGlobalData().DrawParentBackground(GetSafeHwnd(), &dc);
    const CRect area = DrawingArea();
    dc.Draw3dRect(area, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    CPen grid(PS_SOLID, 1, kGridColor);
    CPen* previousPen = dc.SelectObject(&grid);
    if (m_sizeCell.cx > 0)
        for (int x = area.left + m_sizeCell.cx; x <= area.right - m_sizeCell.cx; x += m_sizeCell.cx) {
            dc.MoveTo(x, area.top + 1);
            dc.LineTo(x, area.bottom - 1);
        }
    if (m_sizeCell.cy > 0)
        for (int y = area.top + m_sizeCell.cy; y <= area.bottom - m_sizeCell.cy; y += m_sizeCell.cy) {
            dc.MoveTo(area.left + 1, y);
            dc.LineTo(area.right - 1, y);
        }
    dc.SelectObject(previousPen);
    if (m_pBitmap == nullptr) return;
    // GDI lets a bitmap be selected into one DC at a time, so it is held just for this loop and
    // the previous one put back; otherwise its owner could not select it elsewhere.
    CBitmap* previous = m_memDC.SelectObject(m_pBitmap);
    for (int x = 0; x < m_sizeImage.cx; ++x)
        for (int y = 0; y < m_sizeImage.cy; ++y) {
            const COLORREF color = m_memDC.GetPixel(x, y);
            if (color == CLR_INVALID) continue;
            dc.FillSolidRect(CellRect(CPoint(x, y)), MapSysColorToStandard(color));
        }
    m_memDC.SelectObject(previous);
}

// The pencil passes FALSE, as SetPixelAt has already painted its cell. Fills and shapes can touch
// many cells and repaint the canvas, which also wipes the tracking outline. The parent's preview
// is refreshed either way.
void CImagePaintArea::Changed(BOOL redrawCanvas)
{
    if (redrawCanvas) {
        Invalidate();
        UpdateWindow();
    }
    if (CWnd* parent = GetParent())
        parent->RedrawWindow(m_rectParentPreviewArea, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CImagePaintArea::SetPixelAt(CPoint point)
{
    const CPoint pixel = PixelFromPoint(point);
    {
        CClientDC screen(this);
        screen.FillSolidRect(CellRect(pixel), m_rgbColor);
    }
    // The bitmap may receive the mapped colour while the screen cell shows the plain one; Paint
    // maps stored colours back when it draws them.
    const COLORREF stored = m_bMapColors ? MapStandardToSysColor(m_rgbColor) : m_rgbColor;
    CBitmap* previous = m_memDC.SelectObject(m_pBitmap);
    m_memDC.SetPixel(pixel, stored);
    m_memDC.SelectObject(previous);
    Changed(FALSE);
}

void CImagePaintArea::FloodFillAt(CPoint start)
{
    CBitmap* previous = m_memDC.SelectObject(m_pBitmap);
    const COLORREF target = m_memDC.GetPixel(start);
    // If the start pixel already had the drawing colour, painted pixels would still match the
    // target and the loop below would never run dry.
    if (target != m_rgbColor && target != CLR_INVALID) {
        // The region of the start pixel's colour, joined through its four neighbours.
        std::vector<CPoint> pending{start};
        m_memDC.SetPixel(start, m_rgbColor);
        while (!pending.empty()) {
            const CPoint at = pending.back();
            pending.pop_back();
            for (const CPoint step : {CPoint(1, 0), CPoint(-1, 0), CPoint(0, 1), CPoint(0, -1)}) {
                const CPoint next = at + step;
                if (next.x < 0 || next.y < 0 || next.x >= m_sizeImage.cx || next.y >= m_sizeImage.cy) continue;
                if (m_memDC.GetPixel(next) != target) continue;
                // Painting a pixel before it is queued stops its other neighbours from queuing it
                // again, as it no longer matches the target.
                m_memDC.SetPixel(next, m_rgbColor);
                pending.push_back(next);
            }
        }
    }
    m_memDC.SelectObject(previous);
    Changed(TRUE);
}

void CImagePaintArea::DrawShapeIntoBitmap()
{
    CBitmap* previous = m_memDC.SelectObject(m_pBitmap);
    CPen* previousPen = m_memDC.SelectObject(&m_pen);
    // The null brush keeps Rectangle and Ellipse from filling their inside, so the pixels within
    // the outline survive.
    const HGDIOBJ previousBrush = ::SelectObject(m_memDC.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    CRect shape = m_rectDraw;
    // A line keeps its direction: normalizing (2, 5)-(6, 1) would turn it into (2, 1)-(6, 5), the
    // other diagonal. LineTo also leaves out its end pixel, which OnButtonUp paints separately.
    if (m_Mode == kLine) {
        m_memDC.MoveTo(shape.TopLeft());
        m_memDC.LineTo(shape.BottomRight());
    } else {
        shape.NormalizeRect();
        if (m_Mode == kRectangle)
            m_memDC.Rectangle(shape);
        else
            m_memDC.Ellipse(shape);
    }
    ::SelectObject(m_memDC.GetSafeHdc(), previousBrush);
    m_memDC.SelectObject(previousPen);
    m_memDC.SelectObject(previous);
}

// R2_NOT inverts what lies under the outline, so drawing the same shape twice restores the screen.
// OnMove relies on this to erase the old outline before it stores the new end pixel. Equal corners
// draw nothing, so the first move has nothing to erase.
void CImagePaintArea::InvertShape()
{
    if (m_rectDraw.TopLeft() == m_rectDraw.BottomRight()) return;
    const auto toScreen = [this](CPoint pixel) {
        // Gives the middle of the pixel's cell: pixel 2 with cells of 6 lies at 2 * 6 + 1 + 3 =
        // 16.
        return CPoint(pixel.x * m_sizeCell.cx + 1 + m_sizeCell.cx / 2, pixel.y * m_sizeCell.cy + 1 + m_sizeCell.cy / 2);
    };
    CClientDC screen(this);
    screen.IntersectClipRect(DrawingArea());
    const int rop = screen.SetROP2(R2_NOT);
    CPen* previousPen = screen.SelectObject(&m_penTrack);
    const HGDIOBJ previousBrush = ::SelectObject(screen.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    const CPoint from = toScreen(m_rectDraw.TopLeft()), to = toScreen(m_rectDraw.BottomRight());
    if (m_Mode == kLine) {
        screen.MoveTo(from);
        screen.LineTo(to);
    } else {
        CRect outline(from, to);
        outline.NormalizeRect();
        if (m_Mode == kRectangle)
            screen.Rectangle(outline);
        else
            screen.Ellipse(outline);
    }
    ::SelectObject(screen.GetSafeHdc(), previousBrush);
    screen.SelectObject(previousPen);
    screen.SetROP2(rop);
}

void CImagePaintArea::OnButtonDown(CPoint point)
{
    if (m_pBitmap == nullptr || !DrawingArea().PtInRect(point)) return;
    if (m_Mode == kPencil) SetPixelAt(point);
    if (m_Mode == kLine || m_Mode == kRectangle || m_Mode == kEllipse) {
        const CPoint pixel = PixelFromPoint(point);
        m_rectDraw = CRect(pixel, pixel);
        m_bShape = TRUE;
    }
    // Taken in each mode, including fill and colour picking, because OnButtonUp acts only while
    // the capture is held. A press outside the cells returns before this.
    SetCapture();
}

void CImagePaintArea::OnMove(CPoint point)
{
    if (m_pBitmap == nullptr || GetCapture() != this) return;
    CRect client;
    GetClientRect(client);
    // Under the capture the mouse can leave the window, even to negative coordinates, so the point
    // is first pulled back into the client area.
    point.x = std::clamp(int(point.x), int(client.left), int(client.right - 1));
    point.y = std::clamp(int(point.y), int(client.top), int(client.bottom - 1));
    if (m_Mode == kPencil) {
        SetPixelAt(point);
    } else if (m_bShape) {
        InvertShape();
        const CPoint pixel = PixelFromPoint(point);
        m_rectDraw.right = pixel.x;
        m_rectDraw.bottom = pixel.y;
        InvertShape();
    }
}

void CImagePaintArea::OnButtonUp(CPoint point)
{
    if (GetCapture() != this) return;
    ReleaseCapture();
    if (m_pBitmap == nullptr) return;
    // Rectangle and Ellipse leave out their right and bottom edges, so the larger coordinate grows
    // by one whichever way the drag went. Pixels 2 to 5 become 2 to 6, and 5 to 2 becomes 6 to 2;
    // once normalized, both cover 2 to 5.
    if (m_Mode == kRectangle || m_Mode == kEllipse) {
        // The far edges count: the shape covers its end pixels.
        if (m_rectDraw.bottom != m_rectDraw.top) (m_rectDraw.bottom > m_rectDraw.top ? m_rectDraw.bottom : m_rectDraw.top)++;
        if (m_rectDraw.right != m_rectDraw.left) (m_rectDraw.right > m_rectDraw.left ? m_rectDraw.right : m_rectDraw.left)++;
    }
    const BOOL singlePoint = m_rectDraw.TopLeft() == m_rectDraw.BottomRight();
    switch (m_Mode) {
    case kFill: FloodFillAt(PixelFromPoint(point)); break;
    case kPencil: SetPixelAt(point); break;
    case kLine:
    case kRectangle:
    case kEllipse:
        // m_bShape is set at the press, so switching to a shape tool in the middle of a drag draws
        // nothing on release.
        if (!m_bShape) break;
        if (singlePoint) {
            SetPixelAt(point);
        } else {
            DrawShapeIntoBitmap();
            if (m_Mode == kLine) SetPixelAt(point);
            Changed(TRUE);
        }
        break;
    case kPickColor: {
        CBitmap* previous = m_memDC.SelectObject(m_pBitmap);
        const COLORREF color = m_memDC.GetPixel(PixelFromPoint(point));
        m_memDC.SelectObject(previous);
        // With an owner the colour is handed over and nothing is set here. Without one the canvas
        // takes the colour itself and returns to the pencil.
        if (m_pOwner != nullptr) {
            m_pOwner->PickColor(color);
        } else {
            SetColor(color);
            m_Mode = kPencil;
        }
        break;
    }
    default: break;
    }
    m_rectDraw.SetRectEmpty();
    m_bShape = FALSE;
}

LRESULT CImagePaintArea::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    // Paint lays down the background itself, so a separate erase would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        Paint(paint);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(*CDC::FromHandle(HDC(wParam))); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(point); return 0;
    case WM_MOUSEMOVE:
        OnMove(point);  // only while the capture, taken at the press, is held
        return 0;
    case WM_LBUTTONUP: OnButtonUp(point); return 0;
    case WM_CANCELMODE:
        if (GetCapture() == this) ReleaseCapture();
        return CButton::WindowProc(message, wParam, lParam);
    case WM_SETCURSOR: {
        // This message carries no mouse position, so it is asked from the system. Returning TRUE
        // ends the handling, which keeps another cursor from replacing the mode's.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (DrawingArea().PtInRect(cursor) && ModeCursor(m_Mode) != nullptr) {
            ::SetCursor(ModeCursor(m_Mode));
            return TRUE;
        }
        return CButton::WindowProc(message, wParam, lParam);
    }
    case WM_SIZE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (m_sizeImage.cx > 0 && m_sizeImage.cy > 0) {
            // Paint places the cells by m_sizeCell, so the new size has to be known before the
            // redraw.
            UpdateCellSize();
            RedrawWindow();
        }
        return result;
    }
    default: return CButton::WindowProc(message, wParam, lParam);
    }
}
