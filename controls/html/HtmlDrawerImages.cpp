// Images (bitmaps, icons, strips and image-list images) laid out in the line
// flow with their effects, masks and shadows; hot areas, the hot link and
// following links.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "controls/html/HtmlDibSection.h"
#include "controls/html/HtmlDrawer.h"
#include "controls/html/HtmlLinkShell.h"
#include "controls/html/HtmlSyntax.h"
#include "platform/base/Path.h"
#include "platform/shell/SystemFolders.h"

namespace {

// The help viewer's hand among its cursors.
constexpr WORD kHelpViewerHandCursor = 106;

// An image drawn larger than this in either direction takes no room and draws nothing.
constexpr int kMaxImageSide = 4096;
// Serves as the fill of the bitmap mask and as the transparent colour of icon masks, where white
// marks the pixels outside the shape.
constexpr COLORREF kWhite = 0x00FFFFFF;

// Is false for an empty path, a missing file, a folder or a device, so LoadImageBox hands only
// ordinary files to LoadImageA.
bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(HostPath(path.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// With percent set, value scales the natural size: 32 at 50 gives 16. Otherwise value is the size
// in pixels and natural is ignored. The product is formed in 64 bits before it is clamped.
int Scaled(int natural, int value, int percent)
{
    return percent ? html::ClampExtent(int64_t(natural) * value / 100) : value;
}

// Checks the upper limit only. Zero and negative sizes pass, so callers that cannot use them test
// for them separately.
bool WithinCap(int width, int height)
{
    return width <= kMaxImageSide && height <= kMaxImageSide;
}

}  // namespace

// What an image tag loaded and how large it is drawn.
struct CHtmlDrawer::ImageBox {
    HBITMAP bitmap = nullptr;  // "bmp" and strips
    // Set for a bitmap loaded from a resource, file or module, and clear for a handle given in the
    // markup, which must survive the drawing.
    bool ownsBitmap = false;
    HICON icon = nullptr;  // "icon" and image-list images
    bool ownsIcon = false;
    // Used for bitmaps only; PaintBitmap stretches this part to the drawn size.
    RECT source{};  // the frame of a strip, or the whole bitmap
    bool strip = false;  // an "ilst" image: its shadow counts in the line's height
    int width = 0;  // drawn size
    int height = 0;

    ImageBox() = default;
    // Copying is barred because two boxes would each release the same handle.
    ImageBox(const ImageBox&) = delete;
    ImageBox& operator=(const ImageBox&) = delete;
    // Releases what was loaded on every way out, including the early failures of LoadImageBox
    // after a handle has been stored.
    ~ImageBox()
    {
        if (bitmap && ownsBitmap)
            DeleteObject(bitmap);
        if (icon && ownsIcon)
            DestroyIcon(icon);
    }
};

// Fills image from the tag's attributes; names it does not know are ignored. Order matters for the
// effects: "style" sets both the normal and the hot effects, so a different "hotstyle" has to come
// after it.
void CHtmlDrawer::ParseImageAttributes(const std::string& attributes, CHtmlImage& image) const
{
    // Each letter adds a flag, so they combine: "gs" with gradient shadows on gives 0x0001 |
    // 0x0200 = 0x0201. The shadow letter has no effect when both offsets are 0, and unknown
    // letters are skipped.
    auto effects = [this](const std::string& letters) {
        int flags = 0;
        for (char c : letters) {
            if (c == 'g')
                flags |= kRecolorGrey;
            else if (c == 'd')
                flags |= kRecolorDarker;
            else if (c == 'l')
                flags |= kRecolorLighter;
            else if (c == 's' && (m_shadowOffsetX || m_shadowOffsetY))
                flags |= m_shadowGradient ? kRecolorShadowGradient : kRecolorShadow;
        }
        return flags;
    };
    ForEachAttribute(attributes, [&](const std::string& name, const std::string& value) {
        if (name == "index")
            image.index = ParseLength(value, image.index, 0);
        else if (name == "idres")
            image.resourceId = ParseLength(value, image.resourceId, 0);
        else if (name == "iddll")
            image.moduleResourceId = ParseLength(value, image.moduleResourceId, 0);
        else if (name == "handle")
            image.handle = UINT_PTR(std::strtoull(value.c_str(), nullptr, 0));  // a handle value, checked when used
        else if (name == "cx")
            image.frameWidth = ParseLength(value, image.frameWidth, 0);
        else if (name == "cy")
            image.frameHeight = ParseLength(value, image.frameHeight, 0);
        else if (name == "width") {
            // A percentage is resolved against 100, so "50%" yields 50, and the flag on the next
            // line makes Scaled apply it to the natural width. "50" without the sign means 50
            // pixels.
            image.width = ParseLength(value, 100, 0);
            image.widthPercent = !value.empty() && value.back() == '%';
        } else if (name == "height") {
            image.height = ParseLength(value, 100, 0);
            image.heightPercent = !value.empty() && value.back() == '%';
        } else if (name == "speed")
            image.speed = ParseLength(value, image.speed, 0);
        else if (name == "style")
            image.style = image.hotStyle = effects(value);
        else if (name == "hotstyle")
            image.hotStyle = effects(value);
        else if (name == "mask") {
            // The mask is switched on even if the colour cannot be read; in that case the previous
            // mask colour stays in use.
            image.maskFlag = 1;
            image.maskColor = ParseColor(value, image.maskColor);
        } else if (name == "file")
            image.file = value;
        else if (name == "srcdll")
            image.module = value;
    });
}

// Finds the image, its drawn size and, for strips, the frame. On false DrawImage skips placement,
// so the tag takes no room in the line; whatever was already loaded is released by the box.
bool CHtmlDrawer::LoadImageBox(int code, const CHtmlImage& image, ImageBox& box)
{
    // "srcdll" names a module already in the process; nothing is ever loaded for it.
    HINSTANCE module = image.module.empty() ? m_resourceModule : GetModuleHandleA(image.module.c_str());
    // The first source given decides, in the order resource, file, module resource, handle. If
    // that one fails to load, the later ones are not tried.
    auto sourceBitmap = [&]() -> HBITMAP {
        box.ownsBitmap = true;
        if (image.resourceId)
            return HBITMAP(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(image.resourceId), IMAGE_BITMAP, 0, 0, 0));
        if (!image.file.empty())
            return IsRegularFile(image.file) ? HBITMAP(LoadImageA(nullptr, image.file.c_str(), IMAGE_BITMAP, 0, 0,
                                                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION))
                                             : nullptr;
        if (image.moduleResourceId)
            return module ? HBITMAP(LoadImageA(module, MAKEINTRESOURCE(image.moduleResourceId), IMAGE_BITMAP, 0, 0,
                                               LR_CREATEDIBSECTION))
                          : nullptr;
        // A handle from the markup belongs to someone else, so the box must not delete it. It is
        // used only if GDI says it is a bitmap.
        box.ownsBitmap = false;
        HBITMAP handle = reinterpret_cast<HBITMAP>(image.handle);
        return image.handle && GetObjectType(handle) == OBJ_BITMAP ? handle : nullptr;
    };
    // An icon's hotspot lies at its centre, so twice the hotspot is its size: 16 gives 32.
    auto iconSize = [](HICON icon, int& width, int& height) {
        ICONINFO info{};
        if (!GetIconInfo(icon, &info))
            return false;
        width = int(2 * info.xHotspot);
        height = int(2 * info.yHotspot);
        // GetIconInfo creates both bitmaps for the caller. Without this clean-up each measured
        // icon would leak GDI objects. A monochrome icon has no colour bitmap, hence the null
        // check.
        for (HBITMAP bitmap : {info.hbmColor, info.hbmMask})
            if (bitmap)
                DeleteObject(bitmap);
        return true;
    };

    if (code == 18) {
        // Percentages for icons refer to the system icon size: where that is 32, "200%" asks for
        // 64. Unlike bitmaps, icons are loaded at the wanted size, so it must be known and checked
        // before loading.
        const int wantedWidth = Scaled(GetSystemMetrics(SM_CXICON), image.width, image.widthPercent);
        const int wantedHeight = Scaled(GetSystemMetrics(SM_CYICON), image.height, image.heightPercent);
        if (wantedWidth <= 0 || wantedHeight <= 0 || !WithinCap(wantedWidth, wantedHeight))
            return false;
        box.ownsIcon = true;
        if (image.resourceId)
            box.icon = HICON(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(image.resourceId), IMAGE_ICON,
                                        wantedWidth, wantedHeight, 0));
        else if (!image.file.empty())
            box.icon = IsRegularFile(image.file) ? HICON(LoadImageA(nullptr, image.file.c_str(), IMAGE_ICON,
                                                                    wantedWidth, wantedHeight, LR_LOADFROMFILE))
                                                 : nullptr;
        else if (image.moduleResourceId)
            box.icon = module ? HICON(LoadImageA(module, MAKEINTRESOURCE(image.moduleResourceId), IMAGE_ICON,
                                                 wantedWidth, wantedHeight, 0))
                              : nullptr;
        else if (image.handle) {
            // An icon passed by handle is borrowed, so the box must leave it alone.
            box.ownsIcon = false;
            box.icon = reinterpret_cast<HICON>(image.handle);
        }
        // The drawn size comes from the icon itself, because a borrowed one need not have the
        // wanted size. For the same reason the cap is checked again. An invalid handle fails in
        // iconSize.
        return box.icon && iconSize(box.icon, box.width, box.height) && WithinCap(box.width, box.height);
    }

    box.bitmap = sourceBitmap();
    // A zero or negative size is not refused here; PlaceImage treats such a bitmap as invisible.
    if (code == 17) {
        BITMAP bm{};
        if (!box.bitmap || !GetObject(box.bitmap, sizeof(bm), &bm))
            return false;
        box.source = RECT{0, 0, bm.bmWidth, bm.bmHeight};
        box.width = Scaled(bm.bmWidth, image.width, image.widthPercent);
        box.height = Scaled(bm.bmHeight, image.height, image.heightPercent);
        return WithinCap(box.width, box.height);
    }

    // "ilst": a strip of frames, or without a source an image of the drawer's image list.
    box.strip = true;
    const bool animated = image.speed != 0;
    int frame = image.index;
    if (box.bitmap) {
        BITMAP bm{};
        if (!GetObject(box.bitmap, sizeof(bm), &bm))
            return false;
        int frameWidth = image.frameWidth, frameHeight = image.frameHeight;
        // Without frame sizes the frames are squares of the shorter side: a 128 x 16 strip gives
        // eight frames of 16 x 16. With only one of the two sizes given, the frame is a square of
        // that size.
        if (frameWidth <= 0 && frameHeight <= 0)
            frameWidth = frameHeight = std::min<int>(bm.bmWidth, bm.bmHeight);
        else if (frameWidth <= 0)
            frameWidth = frameHeight;
        else if (frameHeight <= 0)
            frameHeight = frameWidth;
        // Incomplete frames at the right or bottom edge are not counted. A side that is still not
        // positive gives 0 here and avoids a division by zero.
        const int columns = frameWidth > 0 ? bm.bmWidth / frameWidth : 0;
        const int rows = frameHeight > 0 ? bm.bmHeight / frameHeight : 0;
        const int frames = std::min<int64_t>(int64_t(columns) * rows, INT32_MAX);
        if (animated) {
            // The counter numbers the animated strips in the order they are met. Measuring adds a
            // record and drawing finds it again by that number, so both passes must meet the
            // strips in the same order. Counting before the frame check below keeps the numbers in
            // step even for a strip that is then rejected.
            ++m_animationCounter;
            if (m_measuring)
                m_animations.push_back(CHtmlAnimation{image.index, frames, 0, image.speed});
            // The record replaces the index from the markup, so AdvanceAnimations can change the
            // picture without another measurement.
            if (m_animationCounter >= 0 && size_t(m_animationCounter) < m_animations.size())
                frame = m_animations[size_t(m_animationCounter)].frame;
        }
        if (columns <= 0 || rows <= 0 || frame < 0 || frame >= frames)
            return false;
        // Frames run from left to right, then down: with four columns of 16 x 16, frame 6 starts
        // at left 32, top 16.
        const int left = (frame % columns) * frameWidth, top = (frame / columns) * frameHeight;
        box.source = RECT{left, top, left + frameWidth, top + frameHeight};
        box.width = Scaled(frameWidth, image.width, image.widthPercent);
        box.height = Scaled(frameHeight, image.height, image.heightPercent);
        return WithinCap(box.width, box.height);
    }
    if (!m_imageList || image.index < 0 || image.index >= ImageList_GetImageCount(m_imageList))
        return false;
    int listWidth = m_imageListWidth, listHeight = m_imageListHeight;
    // The owner's sizes apply only when both are set; otherwise the image list supplies its own.
    if (listWidth <= 0 || listHeight <= 0)
        ImageList_GetIconSize(m_imageList, &listWidth, &listHeight);
    box.width = Scaled(listWidth, image.width, image.widthPercent);
    box.height = Scaled(listHeight, image.height, image.heightPercent);
    if (box.width <= 0 || box.height <= 0 || !WithinCap(box.width, box.height))
        return false;
    // ImageList_GetIcon creates a new icon, so this one belongs to the box.
    box.icon = ImageList_GetIcon(m_imageList, image.index, ILD_NORMAL);
    box.ownsIcon = true;
    int ownWidth = 0, ownHeight = 0;
    if (!box.icon || !iconSize(box.icon, ownWidth, ownHeight))
        return false;
    // The list delivers its own image size. The old icon is destroyed and replaced in the box at
    // once, also by null when resizing fails, so the destructor cannot release it twice.
    if (ownWidth != box.width || ownHeight != box.height) {
        HICON resized = m_drawManager.ResizeIcon(box.icon, box.width, box.height);
        DestroyIcon(box.icon);
        box.icon = resized;
    }
    return box.icon != nullptr;
}

// The box lives only for this call, so the image is loaded anew in each pass and released once it
// has been placed.
void CHtmlDrawer::DrawImage(Flow& flow, int code, const std::string& attributes, size_t tagStart)
{
    CHtmlImage image;
    ParseImageAttributes(attributes, image);
    ImageBox box;
    if (LoadImageBox(code, image, box))
        PlaceImage(flow, box, image, tagStart);
}

// Both passes run through here, so that lines break and the pen moves alike. Measuring decides the
// wrap and records the line's height; drawing repeats the recorded wrap and paints.
void CHtmlDrawer::PlaceImage(Flow& flow, ImageBox& box, const CHtmlImage& image, size_t tagStart)
{
    const bool visible = box.width > 0 && box.height > 0;
    // Room for a shadow is reserved if either the normal or the hot effects have one, so nothing
    // around the image moves when its link becomes hot. A 32 x 32 image with offsets of 4 takes 36
    // x 36.
    const bool shadowStyle = ((image.style | image.hotStyle) & (kRecolorShadow | kRecolorShadowGradient)) != 0;
    int footprintWidth = box.width, footprintHeight = box.height;
    if (shadowStyle && visible) {
        footprintWidth += m_shadowOffsetX;
        footprintHeight += m_shadowOffsetY;
    }
    // The room left on the line: left 0, line width 200 and pen at 180 leave 20 pixels.
    const int available = html::ClampExtent(int64_t(flow.rect.left) + flow.lineWidth - flow.x);
    // An image that starts a line never wraps, however wide it is, since a new line would offer no
    // more room. When drawing, the recorded line must end exactly at this tag; the width is not
    // judged again.
    const bool wrap = m_measuring ? m_maxWidth && flow.lineWidth != 0 && footprintWidth > available &&
                                        flow.x != flow.lineStartX
                                  : m_line.wrapped && m_line.end == int(std::min<size_t>(tagStart, INT32_MAX));
    if (wrap) {
        CloseLine(flow, 1, int(std::min<size_t>(tagStart, INT32_MAX)));
        flow.x = BeginLine(flow, flow.rect.left);
    }
    // Spaces before an image no longer end the line, so they must not count as trailing any more.
    flow.trailingWidth = flow.trailingSpaces = 0;
    // Only strips let the shadow add to the line height. For other images it widens the footprint
    // but hangs below the line's box.
    const int imageHeight = box.strip ? footprintHeight : box.height;
    if (m_measuring) {
        m_line.align = m_style.hAlign;
        m_line.height = std::max(m_line.height, imageHeight);
    } else if (visible) {
        const int top = AlignBoxVertically(flow.y, imageHeight, imageHeight);
        // The area covers the shadow's room as well, so it stays the same whether or not the link
        // is hot.
        AddHotArea(flow.x, top, flow.x + footprintWidth, top + footprintHeight);
        // The hot effects apply only inside a link, and only while that link is the hot one.
        int flags = m_style.linkKind != 0 && m_linkCounter == m_hotLink ? image.hotStyle : image.style;
        // A disabled image becomes a flat shape: the grey, darker and lighter bits are dropped,
        // while the shadow bits in the upper byte stay.
        if (!m_enabled)
            flags = (flags & 0xFF00) | kRecolorFill;
        int x = flow.x, y = top;
        if (shadowStyle && !(flags & (kRecolorShadow | kRecolorShadowGradient))) {
            x += m_shadowOffsetX;  // rests in its shadow's place until its link is hot
            y += m_shadowOffsetY;
        }
        if (box.icon)
            PaintIcon(box, x, y, flags);
        else
            PaintBitmap(box, image, x, y, flags);
    }
    // The pen moves by the footprint in both passes, even if nothing was painted, which keeps the
    // following text where it was measured.
    flow.x = html::ClampExtent(int64_t(flow.x) + footprintWidth);
}

// Does nothing unless flags ask for a shadow. It has to run before the picture is painted, because
// the shadow overlaps the picture's place.
void CHtmlDrawer::PaintShadow(HBITMAP source, int width, int height, BOOL useMask, COLORREF maskColor, int x, int top,
                              int flags)
{
    if (!(flags & (kRecolorShadow | kRecolorShadowGradient)))
        return;
    const COLORREF shadow = m_enabled ? m_shadowColor : m_disabledColor;
    // A one-colour copy of the shape serves as the mask. The fill is the complement of the shadow
    // colour, for example 0x7F7F7F for a shadow of 0x808080, and is passed together with the
    // invert flag.
    HBITMAP mask = m_drawManager.RecolorBitmap(source, width, height, kRecolorInvert | kRecolorFill, useMask,
                                               maskColor, shadow ^ 0x00FFFFFF);
    if (!mask)
        return;
    m_drawManager.DrawMaskShadow(m_dc, x + m_shadowOffsetX, top + m_shadowOffsetY, width, height, mask,
                                 flags & kRecolorShadowGradient ? 512 : 0, m_shadowDepthX, m_shadowDepthY);
    DeleteObject(mask);
}

// Paints via a copy at the drawn size, from which mask, picture and shadow are all made, so the
// three match pixel for pixel. If any section cannot be made, nothing is painted, not even the
// shadow.
void CHtmlDrawer::PaintBitmap(ImageBox& box, const CHtmlImage& image, int x, int top, int flags)
{
    const int width = box.width, height = box.height;
    HtmlDibSection source(m_dc, box.bitmap, false);
    HtmlDibSection copy(m_dc, width, height);
    if (!source.ok() || !copy.ok())
        return;
    const RECT& frame = box.source;
    StretchBlt(copy.dc(), 0, 0, width, height, source.dc(), frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SRCCOPY);
    copy.deselect();  // the copy is read as a bitmap from here on
    const COLORREF fill = m_enabled ? m_shadowColor : m_disabledColor;
    // The flag lives in the draw manager and would otherwise still tell of an earlier image. It
    // must be cleared before the recolouring calls whose result is read below.
    m_drawManager.clearAlphaSeen();
    HtmlDibSection mask(m_dc,
                      m_drawManager.RecolorBitmap(copy.bitmap(), width, height, kRecolorInvert | kRecolorFill,
                                                  image.maskFlag, image.maskColor, kWhite),
                      true);
    HtmlDibSection picture(
        m_dc, m_drawManager.RecolorBitmap(copy.bitmap(), width, height, flags, image.maskFlag, image.maskColor, fill),
        true);
    if (!mask.ok() || !picture.ok())
        return;
    PaintShadow(copy.bitmap(), width, height, image.maskFlag, image.maskColor, x, top, flags);
    if (m_drawManager.alphaSeen()) {
        m_drawManager.BlendBySourceAlpha(m_dc, x, top, width, height, picture.dc());
    } else {
        // The AND keeps the background where the mask is white and blackens it where the mask is
        // black; the OR then adds the picture. The order matters, since the OR needs black under
        // the picture.
        BitBlt(m_dc, x, top, width, height, mask.dc(), 0, 0, SRCAND);
        BitBlt(m_dc, x, top, width, height, picture.dc(), 0, 0, SRCPAINT);
    }
}

// The icon is painted from the two bitmaps that GetIconInfo creates, which are deleted at the end
// whichever way the painting went.
void CHtmlDrawer::PaintIcon(ImageBox& box, int x, int top, int flags)
{
    const int width = box.width, height = box.height;
    ICONINFO info{};
    if (!GetIconInfo(box.icon, &info))
        return;
    const COLORREF fill = m_enabled ? m_shadowColor : m_disabledColor;
    const bool shape = (flags & kRecolorFill) != 0;
    m_drawManager.clearAlphaSeen();
    // A flat shape is made from the icon's mask, with white as the part outside it; otherwise the
    // colour bitmap is recoloured, with black as transparent.
    HBITMAP made = shape ? m_drawManager.RecolorBitmap(info.hbmMask, width, height, flags, TRUE, kWhite, fill)
                         : m_drawManager.RecolorBitmap(info.hbmColor, width, height, flags, TRUE, 0, fill);
    // Read before PaintShadow, which recolours another bitmap with the same draw manager and could
    // change the flag.
    const bool alpha = m_drawManager.alphaSeen() != 0;
    if (made) {
        PaintShadow(info.hbmMask, width, height, TRUE, kWhite, x, top, flags);
        HtmlDibSection picture(m_dc, made, true);
        if (alpha) {
            m_drawManager.BlendBySourceAlpha(m_dc, x, top, width, height, picture.dc());
        } else {
            HtmlDibSection mask(m_dc, info.hbmMask, false);
            // When a monochrome bitmap is copied to a colour DC, GDI draws its 0 bits in the text
            // colour and its 1 bits in the background colour. Black and white make the mask work
            // with the AND; the previous colours are put back afterwards for the text that
            // follows.
            const COLORREF oldText = SetTextColor(m_dc, 0);
            const COLORREF oldBack = SetBkColor(m_dc, kWhite);
            BitBlt(m_dc, x, top, width, height, mask.dc(), 0, 0, SRCAND);
            BitBlt(m_dc, x, top, width, height, picture.dc(), 0, 0, SRCPAINT);
            SetTextColor(m_dc, oldText);
            SetBkColor(m_dc, oldBack);
        }
    }
    for (HBITMAP bitmap : {info.hbmColor, info.hbmMask})
        if (bitmap)
            DeleteObject(bitmap);
}

// Records nothing outside a link. A link may own several areas, all carrying the same link number,
// so they become hot together.
void CHtmlDrawer::AddHotArea(int left, int top, int right, int bottom)
{
    if (m_style.linkKind == 0)
        return;
    m_hotAreas.push_back(CHtmlHotArea{RECT{left, top, right, bottom}, m_style.linkKind, m_linkCounter,
                                      m_style.linkTarget});
}

// Returns a position in the list of areas, not a link number, or -1. The right and bottom edges
// count as inside, and where areas touch or overlap the one recorded first wins.
int CHtmlDrawer::GetHotAreaAt(POINT point) const
{
    for (size_t i = 0; i < m_hotAreas.size(); ++i) {
        const RECT& r = m_hotAreas[i].rect;
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom)
            return int(i);
    }
    return -1;
}

void CHtmlDrawer::NotifyHotLink(int index)
{
    // Stored before the message goes out: SendMessageA waits for the receiver, and a repaint from
    // there must already see the new hot link.
    m_hotLink = index;
    if (m_hotLinkTarget.hWnd && m_hotLinkTarget.message)
        SendMessageA(m_hotLinkTarget.hWnd, m_hotLinkTarget.message, WPARAM(INT_PTR(index)), m_hotLinkTarget.lParam);
}

// Notifies the owner only when the hot link changes, with -2 for none, so moving within a link
// sends nothing. TRUE means the hand was set and the caller should leave the cursor alone.
BOOL CHtmlDrawer::OnSetCursor(POINT point)
{
    const int at = GetHotAreaAt(point);
    if (at < 0) {
        if (m_hotLink != -2)
            NotifyHotLink(-2);
        return FALSE;
    }
    const CHtmlHotArea& area = m_hotAreas[size_t(at)];
    if (area.linkIndex != m_hotLink)
        NotifyHotLink(area.linkIndex);
    if (area.target.empty() || !m_handCursor)
        return FALSE;
    SetCursor(m_handCursor);
    return TRUE;
}

// Takes a position as returned by GetHotAreaAt; -1 or one beyond the list is ignored. Kind 1 opens
// the target, kind 2 sends it to the owner's window.
void CHtmlDrawer::ActivateLink(int position)
{
    if (position < 0 || size_t(position) >= m_hotAreas.size())
        return;
    // A copy, because the message below may lead the receiver to measure or draw again, which can
    // change the list.
    const CHtmlHotArea area = m_hotAreas[size_t(position)];
    if (area.target.empty())
        return;
    if (area.linkKind == 1) {
        if (m_handCursor) {
            DestroyCursor(m_handCursor);
            m_handCursor = nullptr;
        }
        LoadHandCursor();
        // Only the shell opens a target, passed whole: nothing builds a command line from it.
        OpenHtmlLinkTarget(area.target);
    } else if (area.linkKind == 2 && m_linkMessageTarget.hWnd && m_linkMessageTarget.message) {
        // The receiver gets a pointer to the target text that is valid only while the message is
        // handled, so it must copy what it wants to keep.
        SendMessageA(m_linkMessageTarget.hWnd, m_linkMessageTarget.message,
                     reinterpret_cast<WPARAM>(area.target.c_str()), m_linkMessageTarget.lParam);
    }
}

void CHtmlDrawer::LoadHandCursor()
{
    // Repeated calls keep the cursor already loaded; to load a new one the old handle has to be
    // cleared first.
    if (m_handCursor)
        return;
    m_handCursor = LoadCursorA(nullptr, IDC_HAND);
    if (m_handCursor)
        return;
    // Without the system's hand, the help viewer's: a copy of its cursor, the module let go again.
    char folder[MAX_PATH] = {};
    if (GetWindowsDirectoryA(folder, MAX_PATH) == 0)
        return;
    // The full path keeps LoadLibraryA from searching other folders for the viewer.
    const std::string viewerPath = std::string(folder) + "\\winhlp32.exe";
    HMODULE viewer = LoadLibraryA(viewerPath.c_str());
    if (!viewer)
        return;
    // Loaded on its own (not shared with the module's life), copied, and the loaded one let go.
    if (HANDLE hand = LoadImageA(viewer, MAKEINTRESOURCEA(kHelpViewerHandCursor), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)) {
        m_handCursor = CopyCursor(static_cast<HCURSOR>(hand));
        DestroyCursor(static_cast<HCURSOR>(hand));
    }
    FreeLibrary(viewer);
}

// Each strip counts its own ticks, so strips of different speed run side by side: speed 3 moves on
// with every third call. The frame returns to 0 after the last one.
bool CHtmlDrawer::AdvanceAnimations()
{
    bool changed = false;
    for (CHtmlAnimation& animation : m_animations) {
        // A strip without a complete frame has a count of 0 and must be left out, as the remainder
        // below would divide by zero.
        if (animation.frameCount <= 0)
            continue;
        if (++animation.ticks >= animation.speed) {
            animation.ticks = 0;
            animation.frame = (animation.frame + 1) % animation.frameCount;
            changed = true;
        }
    }
    return changed;
}
