// Frame, native objects of resources and clipping of the GDI back end.
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "platform/afxwin/CWnd.h"
#include "platform/res/Resource.h"
#include "platform/user/ScrollBar.h"
#include "platform/user/Paint.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTShapeGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdi/GdiSupport.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

// MadeByOtherKind relies on the runtime class set up here to tell this back end's managers from
// others. Dynamic creation needs a constructor callable without arguments, which the defaulted
// parameters of the DC constructor provide, so those defaults must stay.
IMPLEMENT_DYNCREATE(CKTGraphicsManagerGDI, CKTGraphicsManager)

namespace {

constexpr int kWhite = 0xFFFFFF;

HRGN RegionOf(LPVOID native) { return static_cast<HRGN>(native); }

// The image list a native image is, or null.
CKTToolBarImages* ListOf(const CKTImage& image)
{
    // The cast is unchecked, so the image must be without a native object or hold one that this
    // back end made.
    return static_cast<CKTToolBarImages*>(image.GetNativeObject());
}

// An "SVG" resource rendered at the scale as the list's one image with
// alpha; FALSE when there is none or it does not load.
BOOL LoadSvgResourceImage(CKTToolBarImages& list, HINSTANCE module, LPCSTR name, double scale)
{
    // The resource is looked up first, so that an id without a drawing fails here and the caller
    // can go on to the other types.
    if (FindResource(module, name, "SVG") == nullptr) return FALSE;
    CKTSVGImageList drawings;
    if (!drawings.LoadFromResource(name, module)) return FALSE;
    HBITMAP bitmap = drawings.ExportToBitmap(scale, CKTSVGImage::kAlphaBackground);
    if (bitmap == nullptr) return FALSE;
    list.AddImage(bitmap);
    DeleteObject(bitmap);
    return TRUE;
}

// Loads an image's resource into the list: its own type, else "SVG" (drawn
// at the scale, which is then used up), "PNG" and a bitmap of the same id.
void LoadResourceImage(CKTToolBarImages& list, const CKTImage& image, double& scale)
{
    // The id is cut to 16 bits because MAKEINTRESOURCE carries no more than a word.
    HINSTANCE module = AfxGetResourceHandle();
    LPCSTR name = MAKEINTRESOURCE(image.GetResourceId() & 0xFFFFu);
    LPCSTR type = image.GetResourceType();
    if (type == nullptr && LoadSvgResourceImage(list, module, name, scale)) {
        // The drawing has already been rendered at the scale. Left at 1.5, a 16-pixel image
        // rendered at 24 would be stretched again to 36 by ResizeImageListToSize.
        scale = 1.0;
        return;
    }
    // With no type given and neither a PNG nor a bitmap under the id, the list stays empty and the
    // scale is untouched.
    if (type == nullptr && FindResource(module, name, "PNG") == nullptr &&
        FindResource(module, name, RT_BITMAP) == nullptr)
        return;
    list.LoadResource(name, module);
}

// The list's image redrawn at the target size (halftone) as its only image.
void ResizeImageListToSize(CKTToolBarImages& list, const CKTSize& requested, double scale)
{
    // A requested size counts only when both sides are positive, and it then replaces the scale.
    // Otherwise the present size is multiplied: 16 x 16 at 1.25 gives int(20.5) = 20, while a
    // requested 24.4 gives int(24.9) = 24.
    const bool sized = requested.cx > 0.0 && requested.cy > 0.0;
    if (!sized && scale == 1.0) return;
    const CSize current = list.GetImageSize();
    const CSize target = sized ? CSize(int(requested.cx + 0.5), int(requested.cy + 0.5))
                               : CSize(int(current.cx * scale + 0.5), int(current.cy * scale + 0.5));
    // An empty target or one equal to the present size leaves the list as it is, which spares a
    // needless resampling.
    if (target.cx <= 0 || target.cy <= 0 || (target.cx == current.cx && target.cy == current.cy)) return;
    HBITMAP resized = CKTDrawManager::CreateDibSection32(target, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // When either object fails, the other one is freed and the image keeps its old size.
    if (resized == nullptr || dc == nullptr) {
        if (resized != nullptr) DeleteObject(resized);
        if (dc != nullptr) DeleteDC(dc);
        return;
    }
    HGDIOBJ previous = SelectObject(dc, resized);
    const int mode = SetStretchBltMode(dc, HALFTONE);
    list.DrawInRect(dc, CRect(0, 0, target.cx, target.cy), 0, CKTToolBarImages::kStretch,
                    CKTToolBarImages::kStretch);
    SetStretchBltMode(dc, mode);
    // The bitmap has to leave the DC before it is handed to the list and deleted, since GDI does
    // not delete a bitmap that is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The old picture is the source of the stretch above, so it can be cleared only now. The new
    // image size is set before the bitmap is added.
    list.Clear();
    list.SetImageSize(target);
    list.AddImage(resized);
    list.UseWholeBitmapAsOneImage();
    DeleteObject(resized);
}

}  // namespace

// Given a DC, the constructor opens the frame itself, so a BeginDraw by the caller then returns
// FALSE. The destructor closes the frame if the caller has not.
CKTGraphicsManagerGDI::CKTGraphicsManagerGDI(CDC* dc, BOOL doubleBuffering)
{
    SetBackEndType(kGdi);
    SetBitmapGradients(FALSE);
    BindDC(dc, doubleBuffering);
    if (m_targetDc != nullptr) BeginDraw();
}

// No frame is opened here: OpenOffscreenFrame copies pixels from the parent, and
// CreateOffscreenManager sets the parent only after construction.
CKTGraphicsManagerGDI::CKTGraphicsManagerGDI(const CKTRect& rect, CKTImage* image) : CKTGraphicsManager(rect, image)
{
    SetBackEndType(kGdi);
    SetBitmapGradients(FALSE);
}

// EndDraw comes first because it delivers an off-screen picture and takes the bitmap out of its
// DC; what is left can then be deleted. Resources are released here and not left to the base
// destructor, where virtual calls no longer reach this class's overrides. The parent's count drops
// last, and its own destructor asserts that it is zero.
CKTGraphicsManagerGDI::~CKTGraphicsManagerGDI()
{
    assert(m_liveOffscreenManagers == 0 && "an off-screen manager outlived its parent");
    EndDraw();
    ReleaseResources(FALSE);
    if (m_offscreenDc != nullptr) DeleteDC(m_offscreenDc);
    if (m_offscreenBitmap != nullptr) DeleteObject(m_offscreenBitmap);
    if (m_offscreenParent != nullptr) --m_offscreenParent->m_liveOffscreenManagers;
}

// Native objects are attached to the manager returned here, while CreateBrush reaches the same end
// by handing the whole call to the parent.
CKTGraphicsManager& CKTGraphicsManagerGDI::Owner()
{
    return GetParentManager() != nullptr ? *GetParentManager() : *this;
}

// A resource without a native object or without a manager does not count as foreign. Managers
// derived from this class count as GDI ones, because IsKindOf accepts derived classes.
bool CKTGraphicsManagerGDI::MadeByOtherKind(const CKTGraphicsResource& resource)
{
    return resource.GetNativeObject() != nullptr && resource.GetManager() != nullptr &&
           !resource.GetManager()->IsKindOf(RUNTIME_CLASS(CKTGraphicsManagerGDI));
}

// ---- frame ----

CKTGraphicsManager* CKTGraphicsManagerGDI::CreateOffscreenManager(const CKTRect& rect, CKTImage* image)
{
    // An off-screen manager is made only from a manager that has a DC. A side that truncates to 0,
    // such as a width of 0.8, is refused because no bitmap could be made for it.
    if (m_targetDc == nullptr && GetDrawingDC() == nullptr) return nullptr;
    if (Truncate(rect.Width()) == 0 || Truncate(rect.Height()) == 0) return nullptr;
    auto* offscreen = new CKTGraphicsManagerGDI(rect, image);
    // The settings and the parent must be in place before BeginDraw, which starts the picture from
    // the parent's pixels. Nothing here keeps the pointer: the caller has to delete the new
    // manager before this one is destroyed, and only that deletion lowers the count.
    offscreen->InheritFrom(*this);
    offscreen->m_offscreenParent = this;
    ++m_liveOffscreenManagers;
    offscreen->BeginDraw();
    return offscreen;
}

// The target rectangle plays no part in this back end; the call is the same as binding with
// buffering asked for.
void CKTGraphicsManagerGDI::BindDC(CDC* dc, const CRect&)
{
    BindDC(dc, TRUE);
}

void CKTGraphicsManagerGDI::BindDC(CDC* dc, BOOL doubleBuffering)
{
    // An off-screen manager draws into its own bitmap, so binding a DC to it has no effect.
    if (GetOffscreenImage() != nullptr) return;
    m_targetDc = dc;
    // The DC of a window the class library keeps an object for is buffered;
    // a printer, a memory DC or a window without such an object is drawn on directly.
    HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    // WindowFromDC gives null for a memory or printer DC, which by itself rules out buffering. The
    // remaining tests matter only for a DC that does belong to a window.
    HWND window = hdc != nullptr ? WindowFromDC(hdc) : nullptr;
    m_doubleBuffer = hdc != nullptr && doubleBuffering && window != nullptr && IsWindow(window) &&
                     CWnd::FromHandlePermanent(window) != nullptr && !dc->IsPrinting() &&
                     GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASPRINTER;
}

// Runs once the drawing DC is attached, so with double buffering it is the buffer's clip that is
// saved. GetClipRgn copies into an existing region, hence the empty one made first, and returns 1
// only when the DC has a clip. In the other cases the field goes back to null, which
// ReleaseClipArea passes on as "no clip".
void CKTGraphicsManagerGDI::SaveCallersClip()
{
    if (m_callersClip != nullptr) DeleteObject(m_callersClip);
    m_callersClip = CreateRectRgn(0, 0, 0, 0);
    if (m_callersClip != nullptr && GetClipRgn(GetDrawingDC(), m_callersClip) != 1) {
        DeleteObject(m_callersClip);
        m_callersClip = nullptr;
    }
}

// On any failure m_drawingDc stays unattached, and BeginDraw sees that and returns FALSE. The DC
// is reused when it exists, while the bitmap is made anew for each frame. The bitmap it replaces
// in the DC is remembered, because EndDraw must select it back before the picture can be handed
// over.
void CKTGraphicsManagerGDI::OpenOffscreenFrame()
{
    const CKTRect& area = GetOffscreenRect();
    const int width = Truncate(area.right - area.left);
    const int height = Truncate(area.bottom - area.top);
    if (width <= 0 || height <= 0) return;
    if (m_offscreenDc == nullptr) m_offscreenDc = CreateCompatibleDC(nullptr);
    if (m_offscreenDc == nullptr) return;
    if (m_offscreenBitmap != nullptr) DeleteObject(m_offscreenBitmap);
    m_offscreenBitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    if (m_offscreenBitmap == nullptr) return;
    m_offscreenPrevious = SelectObject(m_offscreenDc, m_offscreenBitmap);
    const CRect all(0, 0, width, height);
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(m_offscreenDc, &all, white);
    DeleteObject(white);
    // Drawing starts from what lies underneath.
    auto* parent = dynamic_cast<CKTGraphicsManagerGDI*>(m_offscreenParent);
    // The parent's pixels are read at the rectangle's left and top and land at 0, 0. With a
    // rectangle starting at 40, 20, the parent's pixel 45, 22 becomes 5, 2 here. When the parent
    // has no open frame, the white ground stays.
    if (parent != nullptr && parent->GetDrawingDC() != nullptr)
        BitBlt(m_offscreenDc, 0, 0, width, height, parent->GetDrawingDC(), int(area.left), int(area.top), SRCCOPY);
    m_drawingDc.Attach(m_offscreenDc);
}

// TRUE means that this call opened a frame. FALSE covers both a frame that is already open, which
// goes on undisturbed, and the lack of a DC to draw on.
BOOL CKTGraphicsManagerGDI::BeginDraw()
{
    m_exactLines = TRUE;
    if (m_drawManager) return FALSE;
    if (GetOffscreenImage() != nullptr) {
        OpenOffscreenFrame();
    } else if (m_targetDc != nullptr && m_targetDc->GetSafeHdc() != nullptr) {
        HDC drawing = m_targetDc->GetSafeHdc();
        if (m_doubleBuffer) {
            m_buffer = std::make_unique<CKTMemDC>(*m_targetDc, WindowFromDC(drawing), BYTE(0), GetDpiScale());
            drawing = m_buffer->GetDC().GetSafeHdc();
        }
        m_drawingDc.Attach(drawing);
    }
    if (GetDrawingDC() == nullptr) return FALSE;
    // The clip is saved before the draw manager exists and before anything can narrow it. The draw
    // manager comes last, since its presence is what marks the frame as open.
    SaveCallersClip();
    m_drawManager = std::make_unique<CKTDrawManager>(m_drawingDc);
    return TRUE;
}

// The frame started from an opaque copy of what lies underneath, so the
// whole picture is opaque; plain GDI drawing leaves the alpha bytes it
// touched at 0, which would otherwise let those pixels vanish when the
// picture is blended back.
void CKTGraphicsManagerGDI::DeliverOffscreenPicture()
{
    CKTImage* image = GetOffscreenImage();
    if (image == nullptr || m_offscreenBitmap == nullptr) return;
    // GetObject fills a whole DIBSECTION only for a DIB section, so the size check shows that the
    // pixel pointer can be used.
    DIBSECTION section{};
    if (::GetObject(m_offscreenBitmap, sizeof section, &section) == int(sizeof section) &&
        section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits != nullptr) {
        auto* pixels = static_cast<BYTE*>(section.dsBm.bmBits);
        // At 32 bits a row needs no padding, so the pixels can be walked as one run: a 100 x 50
        // picture has 5000 of them, with alpha bytes at 3, 7, 11 and so on. The absolute value
        // covers a negative height.
        const size_t count = size_t(section.dsBm.bmWidth) * size_t(std::abs(section.dsBm.bmHeight));
        for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = 0xFF;
    }
    auto* list = static_cast<CKTToolBarImages*>(CreateImage(*image));
    if (list == nullptr) {
        list = new CKTToolBarImages;
        image->AttachToManager(&Owner(), list);
    }
    // The picture replaces whatever the target image held before. The null handle afterwards keeps
    // a second EndDraw or the destructor from delivering or deleting the bitmap again.
    list->Clear();
    list->AddImage(m_offscreenBitmap);
    list->UseWholeBitmapAsOneImage();
    DeleteObject(m_offscreenBitmap);
    m_offscreenBitmap = nullptr;
}

// The steps undo BeginDraw in reverse. The clip goes back while the DC is still attached, and the
// draw manager goes before the DC object it was built on. Calling this without an open frame does
// no harm, because each step tests for its object or has nothing to undo.
void CKTGraphicsManagerGDI::EndDraw()
{
    if (GetDrawingDC() != nullptr) ReleaseClipArea();
    m_drawManager.reset();
    if (m_callersClip != nullptr) DeleteObject(m_callersClip);
    m_callersClip = nullptr;
    // Detached and not deleted: a CDC deletes the DC it still holds when it is destroyed, and this
    // one belongs to the caller, the buffer or m_offscreenDc.
    m_drawingDc.Detach();
    m_buffer.reset();  // copies the buffer to the target
    // A bitmap can be selected into only one DC at a time and cannot be deleted while selected, so
    // it is taken out before the picture is delivered.
    if (m_offscreenDc != nullptr && m_offscreenPrevious != nullptr) {
        SelectObject(m_offscreenDc, m_offscreenPrevious);
        m_offscreenPrevious = nullptr;
    }
    if (GetOffscreenImage() != nullptr && m_offscreenBitmap != nullptr) {
        DeleteDC(m_offscreenDc);
        m_offscreenDc = nullptr;
        DeliverOffscreenPicture();
    }
}

// Works only inside a frame and takes no account of the world transform. The area is the visible
// client area of a window, the whole bitmap of an off-screen manager, or else the clip box of the
// DC.
void CKTGraphicsManagerGDI::Clear(const CKTColor& color)
{
    if (!m_drawManager) return;
    CRect area;
    HWND window = TargetWindow();
    if (window != nullptr && GetOffscreenImage() == nullptr) {
        // A scrolled window draws its content from the origin: what shows
        // lies past the scroll positions.
        GetClientRect(window, &area);
        // A client area of 300 x 200 scrolled down by 50 becomes 0, 50 to 300, 250.
        area.OffsetRect(GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT));
    } else {
        // The off-screen rectangle is given in the parent's coordinates while the bitmap starts at
        // 0, 0, so only its width and height are used. CKTRect takes left, right, top, bottom,
        // unlike CRect.
        const CKTRect& rect = GetOffscreenImage() != nullptr
                                  ? CKTRect(0, GetOffscreenRect().Width(), 0, GetOffscreenRect().Height())
                                  : GetOffscreenRect();
        area = CRect(int(rect.left), int(rect.top), int(rect.right), int(rect.bottom));
        if (area.Width() == 0 || area.Height() == 0) {
            // A DC without a window: its own clip box.
            GetClipBox(GetDrawingDC(), &area);
        }
    }
    if (area.IsRectEmpty()) return;
    m_drawManager->PaintFrameRect(area, ResolveClearColor(color).ToColorRef(), COLORREF(-1));
}

// ---- clipping ----

void CKTGraphicsManagerGDI::SetClipArea(const CKTGeometry& geometry, int combineMode)
{
    if (GetDrawingDC() == nullptr) return;
    // Under a transform the method maps a copy of the geometry and calls itself with it. The scope
    // makes IsMapping false for that inner call, which both ends the recursion and keeps the
    // matrix from being applied twice. If no copy can be made, the clip stays as it was.
    if (IsMapping()) {
        const KTGdiTransformedGeometry mapped(geometry, m_transform);
        const MappedScope scope(*this);
        if (mapped.Get() != nullptr) SetClipArea(*mapped.Get(), combineMode);
        return;
    }
    HRGN region = RegionOf(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    if (region == nullptr) return;
    // GDI works with a copy of the region, so the handle stays cached in the geometry. The combine
    // mode goes to GDI unchanged and must therefore be one of its RGN_ values.
    ExtSelectClipRgn(GetDrawingDC(), region, combineMode);
}

void CKTGraphicsManagerGDI::ReleaseClipArea()
{
    // Selecting a null region removes the clip altogether, which is the right state for a DC that
    // had none when the frame began.
    if (GetDrawingDC() != nullptr) SelectClipRgn(GetDrawingDC(), m_callersClip);
}

// ---- geometries ----

LPVOID CKTGraphicsManagerGDI::CreateGeometry(CKTGeometry& geometry)
{
    // The region is built once and then reused for as long as the geometry holds it.
    if (geometry.GetNativeObject() != nullptr) return MadeByOtherKind(geometry) ? nullptr : geometry.GetNativeObject();
    // The shape has to be built before the outline is read further down.
    if (auto* shape = dynamic_cast<CKTShapeGeometry*>(&geometry)) shape->BuildShape();
    HRGN region = nullptr;
    if (auto* rect = dynamic_cast<CKTRectangleGeometry*>(&geometry)) {
        const CKTRect& r = rect->GetRect();
        const RECT rounded{RoundHalfAway(r.left), RoundHalfAway(r.top), RoundHalfAway(r.right), RoundHalfAway(r.bottom)};
        region = CreateRectRgnIndirect(&rounded);
    } else if (auto* ellipse = dynamic_cast<CKTEllipseGeometry*>(&geometry)) {
        const RECT box = EllipseBox(ellipse->GetEllipse());
        region = CreateEllipticRgnIndirect(&box);
    } else if (auto* rounded = dynamic_cast<CKTRoundedRectangleGeometry*>(&geometry)) {
        const CKTRoundedRect& r = rounded->GetRoundedRect();
        // GDI wants the full width and height of the corner ellipse, not its radii: a radius of 4
        // is passed as 8. Doubling before rounding keeps half units, so 2.5 becomes 5.
        region = CreateRoundRectRgn(RoundHalfAway(r.rect.left), RoundHalfAway(r.rect.top), RoundHalfAway(r.rect.right),
                                    RoundHalfAway(r.rect.bottom), RoundHalfAway(2.0 * r.radiusX),
                                    RoundHalfAway(2.0 * r.radiusY));
    } else if (dynamic_cast<CKTPolygonGeometry*>(&geometry) != nullptr ||
               dynamic_cast<CKTSplineGeometry*>(&geometry) != nullptr ||
               dynamic_cast<CKTComplexGeometry*>(&geometry) != nullptr ||
               dynamic_cast<CKTGeometryGroup*>(&geometry) != nullptr) {
        KTFlattenedOutline outline;
        // An outline with several figures becomes one region, in which the fill mode decides
        // whether overlaps and inner figures are filled or left as holes. Without points there is
        // no region, and the result is null.
        if (geometry.GetFlattenedPoints(outline) && !outline.points.empty()) {
            const int mode = geometry.IsWindingFill() ? WINDING : ALTERNATE;
            region = outline.counts.size() > 1
                         ? CreatePolyPolygonRgn(outline.points.data(), outline.counts.data(), int(outline.counts.size()), mode)
                         : CreatePolygonRgn(outline.points.data(), int(outline.points.size()), mode);
        }
    }
    if (region != nullptr) geometry.AttachToManager(&Owner(), region);
    return region;
}

void CKTGraphicsManagerGDI::DestroyGeometry(CKTGeometry& geometry)
{
    if (geometry.GetNativeObject() != nullptr) DeleteObject(RegionOf(geometry.GetNativeObject()));
    geometry.AttachToManager(nullptr, nullptr);
}

// The combined region is made before the old region of the result is destroyed, so the result may
// be the same object as either operand. If an operand has no region, or the combination is empty,
// the result ends up without a native object.
void CKTGraphicsManagerGDI::CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                                            int combineMode)
{
    HRGN a = RegionOf(CreateGeometry(const_cast<CKTGeometry&>(first)));
    HRGN b = RegionOf(CreateGeometry(const_cast<CKTGeometry&>(second)));
    HRGN combined = nullptr;
    if (a != nullptr && b != nullptr) {
        combined = CreateRectRgn(0, 0, 0, 0);
        const int kind = CombineRgn(combined, a, b, combineMode);
        if (kind == ERROR || kind == NULLREGION) {
            DeleteObject(combined);
            combined = nullptr;
        }
    }
    if (result.GetNativeObject() != nullptr && result.GetManager() != nullptr) result.GetManager()->DestroyGeometry(result);
    if (combined != nullptr) result.AttachToManager(&Owner(), combined);
}

// The bounds are those of the region, in whole units, and so already rounded. They stay at the
// default rectangle when no region can be made.
void CKTGraphicsManagerGDI::GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds)
{
    bounds = CKTRect();
    HRGN region = RegionOf(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    RECT box{};
    if (region != nullptr && GetRgnBox(region, &box) != ERROR) bounds = CKTRect(box.left, box.right, box.top, box.bottom);
}

// ---- text formats ----

LPVOID CKTGraphicsManagerGDI::CreateTextFormat(CKTTextFormat& format)
{
    if (format.GetNativeObject() != nullptr) {
        if (MadeByOtherKind(format)) return nullptr;
        if (!format.IsRebuildPending()) return format.GetNativeObject();
        // The old font is deleted here, so a handle fetched before the format changed is no longer
        // valid.
        DestroyTextFormat(format);
        format.SetRebuildPending(FALSE);
    }
    LOGFONT logFont{};
    // A format with neither size nor family stands for the regular interface font of the target
    // window. If just one of them is set, the format describes the font itself.
    if (format.GetSize() == 0.0f && format.GetFamily().IsEmpty())
        globalUtils.GetRegularFont(TargetWindow()).GetLogFont(&logFont);
    else
        format.ToLogFont(logFont);
    HFONT font = CreateFontIndirect(&logFont);
    if (font != nullptr) format.AttachToManager(&Owner(), font);
    return font;
}

void CKTGraphicsManagerGDI::DestroyTextFormat(CKTTextFormat& format)
{
    if (format.GetNativeObject() != nullptr) DeleteObject(static_cast<HFONT>(format.GetNativeObject()));
    format.AttachToManager(nullptr, nullptr);
}

// ---- brushes and pens ----

LPVOID CKTGraphicsManagerGDI::CreateBrush(CKTBrush& brush)
{
    // An off-screen manager lets its parent make the brush, so "this" in the attachment below is
    // the manager that keeps it.
    if (GetParentManager() != nullptr && GetParentManager() != this) return GetParentManager()->CreateBrush(brush);
    if (brush.GetNativeObject() != nullptr) {
        if (MadeByOtherKind(brush)) return nullptr;
        // The pen width tells what the native handle is: below 1 a solid brush, from 1 up a pen. A
        // brush object holds one or the other, so asking for the solid brush deletes a pen that
        // PenFromBrush returned earlier.
        if (brush.GetPenWidth() < 1) return brush.GetNativeObject();
        DestroyBrush(brush);  // it holds a pen
    }
    HBRUSH solid = CreateSolidBrush(brush.GetColor().ToColorRef());
    if (solid != nullptr) brush.AttachToManager(this, solid);
    return solid;
}

// The const is cast away because the GDI handle is cached in the brush object. The result is null
// for a brush made by another kind of manager.
HBRUSH CKTGraphicsManagerGDI::SolidBrushOf(const CKTBrush& brush)
{
    return static_cast<HBRUSH>(CreateBrush(const_cast<CKTBrush&>(brush)));
}

int CKTGraphicsManagerGDI::PenStyleFromStrokeStyle(const CKTStrokeStyle* style)
{
    if (style == nullptr) return PS_SOLID;
    const int dash = style->GetDashStyle();
    // The dash value is returned unchanged as a GDI pen style, so the constants from kDash to
    // kDashDotDot must keep the same numbers as the PS_ styles.
    return (dash >= CKTStrokeStyle::kDash && dash <= CKTStrokeStyle::kDashDotDot) ? dash : PS_SOLID;
}

HPEN CKTGraphicsManagerGDI::PenFromBrush(CKTBrush& brush, const CKTStrokeStyle* style, double width)
{
    const int penWidth = RoundHalfAway(width);
    const int penStyle = PenStyleFromStrokeStyle(style);
    // The width is compared as at least 1, the way it is stored below. A width of 0.4 rounds to 0,
    // makes a one-pixel pen and is stored as 1, so the next call finds it again. A solid brush,
    // stored with width 0, can't be mistaken for a pen.
    if (brush.GetNativeObject() != nullptr && !MadeByOtherKind(brush) && brush.GetPenWidth() == std::max(penWidth, 1) &&
        brush.GetPenStyle() == penStyle)
        return static_cast<HPEN>(brush.GetNativeObject());
    if (brush.GetNativeObject() != nullptr && brush.GetManager() != nullptr) brush.GetManager()->DestroyBrush(brush);
    const COLORREF color = brush.GetColor().ToColorRef();
    HPEN pen = nullptr;
    // CreatePen draws dashes only for pens up to one pixel wide; a wider dashed line needs a
    // geometric pen.
    if (penWidth > 1 && penStyle != PS_SOLID) {
        const LOGBRUSH solid{BS_SOLID, color, 0};
        pen = ExtCreatePen(PS_GEOMETRIC | DWORD(penStyle), DWORD(penWidth), &solid, 0, nullptr);
    } else {
        pen = CreatePen(penStyle, penWidth, color);
    }
    if (pen == nullptr) return nullptr;
    brush.AttachToManager(&Owner(), pen);
    // A width of at least 1 marks the native object as a pen.
    brush.SetGradientParams(std::max(penWidth, 1), penStyle);
    return pen;
}

// Resetting the pen width to 0 belongs to the release, as it stops the next native object from
// being taken for a pen. The gradient image list goes too.
void CKTGraphicsManagerGDI::DestroyBrush(CKTBrush& brush)
{
    if (brush.GetNativeObject() != nullptr) DeleteObject(static_cast<HGDIOBJ>(brush.GetNativeObject()));
    if (brush.GetSecondNativeObject() != nullptr) DeleteObject(static_cast<HGDIOBJ>(brush.GetSecondNativeObject()));
    if (brush.GetThirdNativeObject() != nullptr) DeleteObject(static_cast<HGDIOBJ>(brush.GetThirdNativeObject()));
    brush.DeleteImageList();
    brush.SetGradientParams(0, 0);
    brush.AttachToManager(nullptr, nullptr);
}

void CKTGraphicsManagerGDI::DestroyStrokeStyle(CKTStrokeStyle& style)
{
    // CreateStrokeStyle makes no native object here, so only the link to the manager is cleared.
    style.AttachToManager(nullptr, nullptr);
}

// ---- images ----

LPVOID CKTGraphicsManagerGDI::CreateImage(CKTImage& image)
{
    if (image.GetNativeObject() != nullptr) return MadeByOtherKind(image) ? nullptr : image.GetNativeObject();
    auto list = std::make_unique<CKTToolBarImages>();
    list->SetMapTo3DColors(image.GetImageListOption() != 0);
    // The scale is handed by reference to the resource loader, which sets it to 1 when it has used
    // it up. What remains is applied by the resize below.
    double scale = image.IsScaledWithDpi() ? globalUtils.GetDpiScaleForWindow(TargetWindow()) : 1.0;
    // The first source that is set wins: resource, icon, bitmap, then file. An image with no
    // source still gets a list, but an empty one, which is why GetImageSize and CopyImage also
    // test the image well.
    if (image.GetResourceId() != 0) {
        LoadResourceImage(*list, image, scale);
    } else if (image.GetIcon() != nullptr) {
        list->AddIcon(image.GetIcon(), image.HasIconAlpha());
    } else if (image.GetBitmap() != nullptr) {
        list->AddImage(image.GetBitmap());
    } else if (!image.GetPath().IsEmpty()) {
        list->LoadFromFile(image.GetPath());
    }
    list->UseWholeBitmapAsOneImage();
    // Effects and the colour theme are applied to the picture at its loaded size, before any
    // stretching.
    if (image.GetEffectValue() != CKTImage::kNeutralEffect || !image.GetColorTheme().IsEmpty())
        ImageFromBitmap(image, list->GetImageWell());
    ResizeImageListToSize(*list, image.GetRequestedSize(), scale);
    CKTToolBarImages* made = list.release();
    image.AttachToManager(&Owner(), made);
    return made;
}

void CKTGraphicsManagerGDI::DestroyImage(CKTImage& image)
{
    delete ListOf(image);
    image.AttachToManager(nullptr, nullptr);
}

// Loads the image if that has not been done yet. The size is that of the finished list, with DPI
// scaling and a requested size already included.
CKTSize CKTGraphicsManagerGDI::GetImageSize(const CKTImage& image)
{
    auto* list = static_cast<CKTToolBarImages*>(CreateImage(const_cast<CKTImage&>(image)));
    if (list == nullptr || list->GetImageWell() == nullptr) return CKTSize();
    return CKTSize(list->GetImageSize().cx, list->GetImageSize().cy);
}

BOOL CKTGraphicsManagerGDI::CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& sourceRect)
{
    auto* from = static_cast<CKTToolBarImages*>(CreateImage(const_cast<CKTImage&>(source)));
    if (from == nullptr || from->GetImageWell() == nullptr) return FALSE;
    if (destination.GetNativeObject() != nullptr && destination.GetManager() != nullptr)
        destination.GetManager()->DestroyImage(destination);
    auto copy = std::make_unique<CKTToolBarImages>();
    const int width = int(sourceRect.Width());
    const int height = int(sourceRect.Height());
    // A source rectangle without width or height means the whole image. Otherwise it is cut to the
    // image: from a 32 x 32 picture, 16, 0 to 48, 16 yields the 16 x 16 part at 16, 0. By now the
    // destination's former image has been released, so it stays empty when FALSE is returned.
    if (width != 0 && height != 0) {
        CRect part(int(sourceRect.left), int(sourceRect.top), int(sourceRect.right), int(sourceRect.bottom));
        const CRect bounds(0, 0, from->GetImageSize().cx, from->GetImageSize().cy);
        part.IntersectRect(&part, &bounds);
        if (part.IsRectEmpty()) return FALSE;
        HBITMAP bitmap = CKTDrawManager::CreateDibSection32(part.Size(), nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        if (bitmap == nullptr || dc == nullptr) {
            if (bitmap != nullptr) DeleteObject(bitmap);
            if (dc != nullptr) DeleteDC(dc);
            return FALSE;
        }
        HGDIOBJ previous = SelectObject(dc, bitmap);
        from->DrawInRect(dc, CRect(0, 0, part.Width(), part.Height()), 0, CKTToolBarImages::kStretch,
                         CKTToolBarImages::kStretch, part);
        SelectObject(dc, previous);
        DeleteDC(dc);
        copy->AddImage(bitmap);
        copy->UseWholeBitmapAsOneImage();
        DeleteObject(bitmap);
    } else if (!from->CopyTo(*copy)) {
        return FALSE;
    }
    // Until this point the new list is freed by itself on every early return; from here on the
    // destination holds it.
    destination.AttachToManager(&Owner(), copy.release());
    return TRUE;
}

HWND CKTGraphicsManagerGDI::TargetWindow() const
{
    return m_targetDc != nullptr && m_targetDc->GetSafeHdc() != nullptr ? WindowFromDC(m_targetDc->GetSafeHdc()) : nullptr;
}

// Lets text be measured outside a frame, on the target DC. The result is null when there is
// neither a frame nor a bound DC.
HDC CKTGraphicsManagerGDI::MeasuringDC() const
{
    if (GetDrawingDC() != nullptr) return GetDrawingDC();
    return m_targetDc != nullptr ? m_targetDc->GetSafeHdc() : nullptr;
}
