// What the colour picker draws: the preview, the luminance bar, the
// spectrum, the hexagon cells and their construction, and the cursors.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

// Converts the radians of atan2 to degrees in BuildColorHexagon.
constexpr double kPickerPi = 3.14159265358979323846;
// One over the square root of three: the side of a regular hexagon divided by its width across the
// flats.
constexpr double kPickerHexSideRatio = 0.57735026;
constexpr int kPickerHexSnap = 16;
constexpr int kPickerGreySnap = 7;
// With steps of 15 starting at 240 these run down to 240 - 14 * 15 = 30. White and black are added
// as separate, larger cells.
constexpr int kPickerGreyLevels = 15;

}  // namespace

// Paints the whole picture into a memory bitmap and copies it over in one step, so the stages are
// not seen on screen. The palette is selected and realized in both contexts, because the colours
// have to map the same way in each.
void CKTColorPickerCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem == nullptr || m_pPalette == nullptr || m_pPalette->GetSafeHandle() == nullptr) return;
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect rect(drawItem->rcItem);
    CPalette* oldPalette = dc->SelectPalette(m_pPalette, FALSE);
    dc->RealizePalette();

    CDC memory;
    CBitmap picture;
    // Without a memory context or bitmap the picture is drawn straight to the button, which may
    // flicker but still shows it.
    if (!memory.CreateCompatibleDC(dc) || !picture.CreateCompatibleBitmap(dc, rect.Width(), rect.Height())) {
        DrawPicture(dc, rect);
    } else {
        CBitmap* oldBitmap = memory.SelectObject(&picture);
        CPalette* oldMemoryPalette = memory.SelectPalette(m_pPalette, FALSE);
        memory.RealizePalette();
        // The hexagons and the luminance bar do not cover the whole rectangle, and a new bitmap
        // has no defined content, so the parent's background goes in first.
        globalData.DrawParentBackground(GetSafeHwnd(), &memory, rect);
        DrawPicture(&memory, rect);
        CRect clip;
        dc->GetClipBox(clip);
        // Only the part that needs painting is copied.
        clip &= rect;
        dc->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
        // Both old objects go back before the locals are destroyed: picture is destroyed before
        // memory, and GDI does not delete a bitmap that is still selected.
        memory.SelectPalette(oldMemoryPalette, FALSE);
        memory.SelectObject(oldBitmap);
    }
    dc->SelectPalette(oldPalette, FALSE);
}

void CKTColorPickerCtrl::DrawPicture(CDC* dc, const CRect& rect)
{
    switch (m_nType) {
    case kPreview: DrawPreview(dc, rect); break;
    case kLuminanceBar: DrawLuminanceBar(dc); break;
    case kSpectrum:
    case kHueBar: DrawSpectrum(dc, rect); break;
    case kColorHexagon:
    case kGreyHexagons: DrawHexagons(dc); break;
    default: break;
    }
}

void CKTColorPickerCtrl::DrawPreview(CDC* dc, const CRect& rect)
{
    // An odd height leaves one row unfilled at the bottom, and the frame covers it. A height of 25
    // gives rows 0 to 11 to the new colour, 12 to 23 to the old one and row 24 to the frame.
    const int half = rect.Height() / 2;
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), half, m_Color);
    dc->FillSolidRect(rect.left, rect.top + half, rect.Width(), half, m_OldColor);
    const COLORREF frame = m_bVisualManagerStyle ? globalData.clrBarDkShadow : globalData.clrBtnDkShadow;
    dc->Draw3dRect(rect, frame, frame);
}

void CKTColorPickerCtrl::DrawLuminanceBar(CDC* dc)
{
    const CRect bar = LuminanceBarRect();
    const int height = bar.Height();
    for (int y = bar.top; y < bar.bottom && height > 0; ++y) {
        // The top row is 1.0 and the last row 1 / height, so a bar 100 pixels high ends at 0.01
        // and not at pure black.
        const double luminance = double(bar.bottom - y) / height;
        dc->FillSolidRect(bar.left, y, bar.Width(), 1, CKTDrawManager::HlsToRgb(m_dblHue, luminance, m_dblSat));
    }
    DrawCursor(dc, GetCursorRect());
}

// Makes the hue/saturation picture once and keeps it in m_bmpSpectrum. DrawSpectrum calls this on
// every paint, so the work is repeated only when the client size changes or the bitmap has been
// dropped.
void CKTColorPickerCtrl::BuildSpectrum(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    const CSize size = client.Size();
    if (m_bmpSpectrum.GetSafeHandle() != nullptr && m_sizeSpectrum == size) return;
    m_bmpSpectrum.DeleteObject();
    // The size stays zero until the picture is finished. After a failure the next paint therefore
    // tries again instead of taking a half-made bitmap as current.
    m_sizeSpectrum = CSize(0, 0);
    if (size.cx <= 0 || size.cy <= 0) return;
    // At 8 bits per pixel or less the picture is made of 4 by 4 blocks, otherwise pixel by pixel.
    const int step = dc->GetDeviceCaps(BITSPIXEL) <= 8 ? 4 : 1;
    if (step == 1) {
        // One conversion per pixel straight into a bottom-up buffer: memory
        // row k is saturation k / height.
        void* bits = nullptr;
        HBITMAP bitmap = CKTDrawManager::CreateDibSection32(size, &bits);
        if (bitmap == nullptr || bits == nullptr) return;
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int k = 0; k < size.cy; ++k) {
            const double saturation = double(k) / size.cy;
            for (int x = 0; x < size.cx; ++x) {
                const COLORREF color = CKTDrawManager::HlsToRgb(double(x) / size.cx, 0.5, saturation);
                // A COLORREF keeps red in its lowest byte while the bitmap wants blue there, so
                // the channels are put together again. RGB(255, 0, 0) is 0x000000FF as a COLORREF
                // and is stored as 0xFFFF0000, with the top byte opaque.
                pixels[static_cast<size_t>(k) * size.cx + x] =
                    0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
            }
        }
        m_bmpSpectrum.Attach(bitmap);
    } else {
        // Low-colour displays: blocks of the palette's nearest colours.
        CDC memory;
        if (!memory.CreateCompatibleDC(dc) || !m_bmpSpectrum.CreateCompatibleBitmap(dc, size.cx, size.cy)) return;
        CBitmap* old = memory.SelectObject(&m_bmpSpectrum);
        CPalette* oldPalette = m_pPalette != nullptr ? memory.SelectPalette(m_pPalette, FALSE) : nullptr;
        memory.RealizePalette();
        for (int k = 0; k < size.cy; k += step) {
            // Saturation grows upwards, so the first blocks go to the bottom. At a height of 102,
            // k = 0 fills rows 98 to 101, and k = 100 starts at row -2, of which the bitmap takes
            // only rows 0 and 1.
            const int y = size.cy - step - k;
            for (int x = 0; x < size.cx; x += step) {
                const COLORREF color = CKTDrawManager::HlsToRgb(double(x) / size.cx, 0.5, double(k) / size.cy);
                CBrush brush(color);
                ::FillRect(memory.GetSafeHdc(), CRect(x, y, x + step, y + step), brush);
            }
        }
        if (oldPalette != nullptr) memory.SelectPalette(oldPalette, FALSE);
        memory.SelectObject(old);
    }
    m_sizeSpectrum = size;
}

// Serves the spectrum and the hue bar alike; they differ only in the cursor. The frame comes last,
// so it stays whole where the cursor reaches the edge.
void CKTColorPickerCtrl::DrawSpectrum(CDC* dc, const CRect& rect)
{
    BuildSpectrum(dc);
    if (m_bmpSpectrum.GetSafeHandle() != nullptr) {
        CDC source;
        if (source.CreateCompatibleDC(dc)) {
            CBitmap* old = source.SelectObject(&m_bmpSpectrum);
            dc->BitBlt(rect.left, rect.top, m_sizeSpectrum.cx, m_sizeSpectrum.cy, &source, 0, 0, SRCCOPY);
            source.SelectObject(old);
        }
    }
    DrawCursor(dc, GetCursorRect());
    if (m_bVisualManagerStyle) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    else dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnLight);
}

void CKTColorPickerCtrl::DrawHexagons(CDC* dc)
{
    if (m_cells.empty()) BuildCells();
    // All cells are drawn before the mark, so no neighbouring cell can paint over it.
    for (const auto& cell : m_cells) cell->Draw(dc);
    const CKTCellObj* current = GetCell(GetCurrentCell());
    if (current != nullptr) current->DrawMark(dc, GetFocus() == this);
}

// The look follows the focus, which means the control has to be redrawn when it gains or loses it.
void CKTColorPickerCtrl::DrawCursor(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty()) return;
    const BOOL focused = GetFocus() == this;
    const int half = rect.Width() / 2;
    if (m_nType == kSpectrum) {
        const COLORREF color = focused ? RGB(0, 0, 0) : RGB(255, 255, 255);
        // Four short arms, 3 pixels thick and 5 long, point inwards and leave the middle open, so
        // the chosen colour stays visible.
        dc->FillSolidRect(rect.left + half - 1, rect.top, 3, 5, color);
        dc->FillSolidRect(rect.left + half - 1, rect.bottom - 5, 3, 5, color);
        const int middle = rect.Height() / 2;
        dc->FillSolidRect(rect.left, rect.top + middle - 1, 5, 3, color);
        dc->FillSolidRect(rect.right - 5, rect.top + middle - 1, 5, 3, color);
        return;
    }
    POINT corners[3];
    COLORREF line = 0, fill = 0;
    if (m_nType == kLuminanceBar) {
        // A triangle with its tip at the left edge. One is taken off right and bottom because a
        // CRect excludes those edges, while Polygon draws its corner points.
        corners[0] = {rect.left, rect.top + rect.Height() / 2};
        corners[1] = {rect.right - 1, rect.top};
        corners[2] = {rect.right - 1, rect.bottom - 1};
        line = m_bVisualManagerStyle ? globalData.clrBarText : globalData.clrBtnText;
        fill = focused ? line : (m_bVisualManagerStyle ? globalData.clrBarShadow : globalData.clrBtnShadow);
    } else if (m_nType == kHueBar) {
        // The triangle takes the middle third of the height and points down. With a height of 30
        // its base is at top + 10 and its tip at top + 20.
        const int third = rect.Height() / 3;
        const int top = rect.top + third;
        const int centre = rect.left + half;
        // The base stays inside the cursor rectangle, which is what is redrawn.
        const int reach = std::min(third, half);
        corners[0] = {centre - reach, top};
        corners[1] = {centre + reach, top};
        corners[2] = {centre, top + third};
        line = focused ? RGB(255, 255, 255) : RGB(0, 0, 0);
        fill = focused ? RGB(0, 0, 0) : RGB(255, 255, 255);
    } else {
        // No corners are set for the other types, so nothing may be drawn for them.
        return;
    }
    CPen pen(PS_SOLID, 1, line);
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(corners, 3);
    // Pen and brush are deselected before their destructors delete them at the end of the method.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// On a display of 8 bits or less the cell is drawn with an index into the palette instead of an
// RGB value. That index means something only while the same palette is selected, as DrawItem does.
void CKTColorPickerCtrl::AddCell(int x, int y, int size, COLORREF color)
{
    auto cell = std::make_unique<CKTCellObj>(x, y, size, color);
    if (m_pPalette != nullptr && m_pPalette->GetSafeHandle() != nullptr && GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        if (dc.GetDeviceCaps(BITSPIXEL) <= 8) cell->m_DrawColor = PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(color));
    }
    m_cells.push_back(std::move(cell));
}

void CKTColorPickerCtrl::BuildCells()
{
    // Starts from an empty list, so a repeated call does not double the cells. Other picker types
    // end up with none.
    m_cells.clear();
    CRect client;
    GetClientRect(client);
    if (m_nType == kColorHexagon) BuildColorHexagon(client);
    else if (m_nType == kGreyHexagons) BuildGreyHexagons(client);
}

void CKTColorPickerCtrl::BuildColorHexagon(const CRect& client)
{
    CRect square = client;
    const int excess = square.Width() - square.Height();
    // Cuts the longer side down to a centred square. An odd excess is split unevenly: 205 by 200
    // loses 2 on the left and 3 on the right.
    if (excess > 0) square.DeflateRect(excess / 2, 0, excess - excess / 2, 0);
    else square.DeflateRect(0, -excess / 2, 0, -excess - (-excess / 2));
    // The middle row holds the centre cell and six on either side, 13 in all. A square of 200
    // gives 200 / 13 + 1 = 16.
    const int e = square.Width() / 13 + 1;
    const int cx = square.CenterPoint().x;
    const int cy = square.CenterPoint().y;
    AddCell(cx, cy, e, RGB(255, 255, 255));
    // One step for each side of a ring, starting at its rightmost cell and going round by the
    // bottom. For e = 16 they are (-8, 13), (-16, 0), (-8, -13), (8, -13), (16, 0) and (8, 13),
    // which add up to zero, so each ring closes.
    const int steps[6][2] = {
        {static_cast<int>(e * -0.5), static_cast<int>(e * 0.866)},  {-e, 0},
        {static_cast<int>(e * -0.5), static_cast<int>(e * -0.866)}, {static_cast<int>(e * 0.5), static_cast<int>(e * -0.866)},
        {e, 0},                                                      {static_cast<int>(e * 0.5), static_cast<int>(e * 0.866)},
    };
    for (int ring = 1; ring <= 6; ++ring) {
        int x = cx + ring * e;
        int y = cy;
        // Falls from about 0.96 in the first ring to about 0.24 in the sixth.
        const double luminance = (7 - ring) / 7.0 + 0.1;
        for (const auto& step : steps) {
            for (int i = 0; i < ring; ++i) {
                // The hue is the cell's angle around the centre, cut to whole degrees. Cells above
                // the centre have a smaller y and so get negative degrees.
                const int hue = static_cast<int>(std::atan2(double(y - cy), double(x - cx)) * 180.0 / kPickerPi);
                const COLORREF color = CKTDrawManager::HlsDegreesToRgb(hue, luminance, 1.0);
                AddCell(x, y, e, CKTCellObj::SnapColor(color, kPickerHexSnap));
                x += step[0];
                y += step[1];
            }
        }
    }
}

void CKTColorPickerCtrl::BuildGreyHexagons(const CRect& client)
{
    // Traced for a client of 300 by 40: e = min(18, 23) = 18, f = 36, end = 189 and left = 33.
    // White is centred at x = 51, the greys run from 87 to 213 and black sits at 248, which leaves
    // 33 pixels free on the left and 34 on the right.
    int e = std::min(client.Height() / 2 - 2, client.Width() / 13);
    // An even size makes half exact, so the two rows of greys interlock without drifting. A client
    // too small for any cell leaves the list empty.
    if (e % 2 != 0) ++e;
    if (e <= 0) return;
    const int f = 2 * e;
    const int cy = client.CenterPoint().y;
    const int x5 = static_cast<int>(e * kPickerHexSideRatio);
    // Rows of upright hexagons lie one and a half sides apart. For e = 18 the side is 10 and h is
    // 15, so the rows are at cy - 7 and cy + 8.
    const int h = static_cast<int>(x5 * 1.5);
    const int rows[2] = {cy - h / 2, cy + h - h / 2};
    const int half = e / 2;
    const int end = client.left + f + e + kPickerGreyLevels * half;
    const int left = client.left + (client.right - half - end - f) / 2;
    AddCell(left + f / 2, cy, f, RGB(255, 255, 255));
    int x = left + f + e;
    for (int level = 0; level < kPickerGreyLevels; ++level) {
        const int grey = CKTCellObj::SnapColorComponent(240 - 15 * level, kPickerGreySnap);
        // Even levels go to the upper row and odd ones to the lower, each half a cell further
        // right.
        AddCell(x, rows[level % 2], e, RGB(grey, grey, grey));
        x += half;
    }
    AddCell(x + e + half - 1, cy, f, RGB(0, 0, 0));
}
