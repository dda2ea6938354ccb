// The image store's SVG sources: images loaded from SVG documents keep
// their source and draw it at any size; the strip holds each drawn at the
// list's image size.
#include <afx.h>

#include <algorithm>
#include <cstring>

#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace {

// 64 MB of pixels: far more than any image list shows.
constexpr int64_t kMaxSvgStripPixels = int64_t(1) << 24;

// Each document drawn at the image size into its cell, so that the strip's
// own pixels (exports, masks, recolouring) show the images; cells whose
// image is null keep their pixels.
template <class ImageAt>
void RenderSvgCells(int count, ImageAt imageAt, const CSize& imageSize, HBITMAP cells)
{
    CKTBitmapBits target;
    if (!target.AttachBitmap(cells) || target.BytesPerPixel() != 4) return;
    const int cellsAcross = imageSize.cx > 0 ? target.Width() / int(imageSize.cx) : 0;
    for (int i = 0; i < std::min(count, cellsAcross); ++i) {
        CKTSVGImage* image = imageAt(i);
        HBITMAP drawn = image != nullptr ? image->ExportToBitmap(imageSize, CKTSVGImage::kAlphaBackground, TRUE, FALSE)
                                         : nullptr;
        if (drawn == nullptr) continue;
        CKTBitmapBits source;
        if (source.AttachBitmap(drawn) && source.BytesPerPixel() == 4) {
            const int width = std::min(source.Width(), int(imageSize.cx));
            const int height = std::min({source.Height(), int(imageSize.cy), target.Height()});
            for (int line = 0; line < height; ++line)
                std::memcpy(target.Row(line) + size_t(i) * size_t(imageSize.cx) * 4, source.Row(line),
                            size_t(width) * 4);
        }
        ::DeleteObject(drawn);
    }
}

}  // namespace

CKTSVGImage* CKTToolBarImages::GetSvgImage(int index) const
{
    return index >= 0 && size_t(index) < m_svg.size() ? m_svg[size_t(index)] : nullptr;
}

BOOL CKTToolBarImages::SetSvgImage(int index, CKTSVGImage* image)
{
    if (index < 0 || size_t(index) >= m_svg.size()) return FALSE;
    CKTSVGImage*& entry = m_svg[size_t(index)];
    if (entry != nullptr) {
        if (!m_shared) delete entry;
        --m_svgCount;
    }
    entry = image;
    if (image != nullptr) ++m_svgCount;
    return TRUE;
}

void CKTToolBarImages::ClearSvgImages()
{
    if (!m_shared)
        for (CKTSVGImage* image : m_svg) delete image;
    m_svg.clear();
    m_svgCount = 0;
}

BOOL CKTToolBarImages::IsAllSvg() const
{
    return m_count > 0 && m_svgCount >= m_count;
}

void CKTToolBarImages::PadSvgEntries()
{
    if (m_svg.size() < size_t(m_count)) m_svg.resize(size_t(m_count), nullptr);
}

BOOL CKTToolBarImages::TakeSvgList(CKTSVGImageList& list, BOOL append, UINT id, HINSTANCE module)
{
    const int count = int(list.GetCount());
    if (count <= 0 || m_imageSize.cx <= 0 || m_imageSize.cy <= 0) return FALSE;
    // Refused before any drawing: every document is drawn at the image size.
    if (int64_t(count) * m_imageSize.cx * m_imageSize.cy > kMaxSvgStripPixels) return FALSE;
    HBITMAP cells = CKTDrawManager::CreateDibSection32(CSize(count * m_imageSize.cx, m_imageSize.cy), nullptr);
    if (cells == nullptr) return FALSE;
    RenderSvgCells(count, [&list](int i) { return list.GetAt(i); }, m_imageSize, cells);
    if (!append) {
        const CSize imageSize = m_imageSize;
        Clear();
        m_imageSize = imageSize;
    }
    PadSvgEntries();
    const int first = m_count;
    if (AppendStrip(cells) < 0) return FALSE;  // the cells are gone with the failure
    m_svg.resize(size_t(first), nullptr);
    // The images move from the document's list into this one.
    for (INT_PTR i = 0; i < list.GetCount(); ++i) {
        CKTSVGImage* image = list.GetAt(i);
        m_svg.push_back(image != nullptr ? new CKTSVGImage(*image) : nullptr);
        if (image != nullptr) ++m_svgCount;
    }
    m_bitsPerPixel = 32;
    RecountImages();
    if (id != 0) {
        m_firstImageOfResource[id] = first;
        m_resourceIds.push_back(id);
        m_resourceModules.push_back(module);
    }
    return TRUE;
}

int CKTToolBarImages::AddSVGList(CKTSVGImageList& list)
{
    const int first = m_count;
    if (!TakeSvgList(list, TRUE, 0, nullptr)) return -1;
    m_modified = TRUE;
    return first;
}

void CKTToolBarImages::RebuildFromSVG()
{
    if (m_svgCount <= 0 || m_strip == nullptr) return;
    RenderSvgCells(int(m_svg.size()), [this](int i) { return m_svg[size_t(i)]; }, m_imageSize, m_strip);
    DeleteDerivedBitmaps();
}

BOOL CKTToolBarImages::DrawSvgSource(HDC dc, const CRect& rect, int index, BOOL disabled, BYTE alpha) const
{
    CKTSVGImage* source = GetSvgImage(index);
    if (source == nullptr || dc == nullptr || rect.IsRectEmpty()) return FALSE;
    source->DrawScaled(dc, rect, disabled, alpha, TRUE, FALSE, FALSE);
    return TRUE;
}
