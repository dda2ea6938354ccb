// The default frame: client rectangle, hit codes and painting from the
// window's styles, with the classic metrics of the reference system at 96 DPI.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;
constexpr int kPaddedBorder = 4;
constexpr int kCaption = 23;
constexpr int kSmallCaption = 23;
constexpr int kMenuBar = 20;
constexpr int kScrollBar = 17;
constexpr int kCaptionButton = 36;
constexpr int kSmallCaptionButton = 22;

// System colour indexes the frame uses.
constexpr int kColorScrollBar = 0;
constexpr int kColorActiveCaption = 2;
constexpr int kColorInactiveCaption = 3;
constexpr int kColorMenu = 4;
constexpr int kColorActiveBorder = 10;
constexpr int kColorInactiveBorder = 11;
constexpr int kColorBtnFace = 15;
constexpr int kColorBtnShadow = 16;
constexpr int kColorBtnText = 18;
constexpr int kColorBtnHighlight = 20;
constexpr int kColorDarkShadow = 21;
constexpr int kColorLight = 22;
constexpr int kColorCount = 31;

constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// The reference colour scheme.
constexpr COLORREF kSystemColors[kColorCount] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(51, 153, 255),
    Rgb(240, 240, 240)};

int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return kSizeFrame + kPaddedBorder;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return kFixedFrame;
    if (style & WS_BORDER)
        return kBorder;
    return 0;
}

bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

int CaptionHeight(DWORD exStyle)
{
    return (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
}

int EdgeThickness(DWORD exStyle)
{
    return ((exStyle & WS_EX_CLIENTEDGE) ? kEdge : 0) + ((exStyle & WS_EX_STATICEDGE) ? kBorder : 0);
}

struct FrameParts {
    RECT caption{};  // empty when none
    RECT menu{};
    RECT inner{};    // inside frame, caption and menu: edges, scroll bars and client
    int frame = 0;
};

FrameParts Layout(DWORD style, DWORD exStyle, bool hasMenu, int width, int height)
{
    FrameParts parts;
    parts.frame = FrameThickness(style, exStyle);
    RECT r{parts.frame, parts.frame, width - parts.frame, height - parts.frame};
    if (HasCaption(style)) {
        parts.caption = RECT{r.left, r.top, r.right, r.top + CaptionHeight(exStyle)};
        r.top = parts.caption.bottom;
    }
    if (hasMenu && !(style & WS_CHILD)) {
        parts.menu = RECT{r.left, r.top, r.right, r.top + kMenuBar};
        r.top = parts.menu.bottom;
    }
    parts.inner = r;
    return parts;
}

RECT Normalized(RECT r)
{
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LRESULT CaptionHit(DWORD style, DWORD exStyle, const RECT& caption, POINT p)
{
    const int button = (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionButton : kCaptionButton;
    int right = caption.right;
    if (style & WS_SYSMENU) {
        if (p.x >= right - button)
            return HTCLOSE;
        right -= button;
        if (!(exStyle & WS_EX_TOOLWINDOW) && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
            if (p.x >= right - button)
                return HTMAXBUTTON;
            right -= button;
            if (p.x >= right - button)
                return HTMINBUTTON;
        }
        if (!(exStyle & WS_EX_TOOLWINDOW) && p.x < caption.left + (caption.bottom - caption.top))
            return HTSYSMENU;
    }
    return HTCAPTION;
}

LRESULT BorderHit(const RECT& window, int frame, POINT p)
{
    const int corner = kCaption;
    const bool left = p.x < frame, right = p.x >= window.right - frame;
    const bool top = p.y < frame, bottom = p.y >= window.bottom - frame;
    if (top || bottom) {
        if (p.x < corner)
            return top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (p.x >= window.right - corner)
            return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    if (left || right) {
        if (p.y < corner)
            return left ? HTTOPLEFT : HTTOPRIGHT;
        if (p.y >= window.bottom - corner)
            return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : HTRIGHT;
    }
    return HTBORDER;
}

void Fill(HDC dc, const RECT& r, int colorIndex)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH brush = CreateSolidBrush(SystemColor(colorIndex));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A sunken edge: dark outer and inner lines top-left, light bottom-right.
void SunkenEdge(HDC dc, RECT r, int thickness)
{
    const int outer[2] = {kColorBtnShadow, kColorBtnHighlight};
    const int inner[2] = {kColorDarkShadow, kColorLight};
    for (int line = 0; line < thickness && r.right - r.left > 1 && r.bottom - r.top > 1; ++line) {
        const int* colors = line == 0 ? outer : inner;
        Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, colors[0]);
        Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colors[0]);
        Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colors[1]);
        Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colors[1]);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

}  // namespace

COLORREF SystemColor(int index)
{
    return index >= 0 && index < kColorCount ? kSystemColors[index] : 0;
}

RECT DefaultClientRect(DWORD style, DWORD exStyle, bool hasMenu, int width, int height)
{
    FrameParts parts = Layout(style, exStyle, hasMenu, width, height);
    RECT r = parts.inner;
    const int edge = EdgeThickness(exStyle);
    r = RECT{r.left + edge, r.top + edge, r.right - edge, r.bottom - edge};
    if (style & WS_VSCROLL) {
        if (exStyle & WS_EX_LEFTSCROLLBAR)
            r.left += kScrollBar;
        else
            r.right -= kScrollBar;
    }
    if (style & WS_HSCROLL)
        r.bottom -= kScrollBar;
    return Normalized(r);
}

LRESULT DefaultHitTest(const WindowPtr& window, POINT screen)
{
    const POINT origin = WindowScreenOrigin(window);
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    RECT bounds, client;
    bool hasShape, hasMenu;
    DWORD style, exStyle;
    {
        std::lock_guard guard(window->lock);
        bounds = RECT{0, 0, window->windowRect.right - window->windowRect.left,
                      window->windowRect.bottom - window->windowRect.top};
        client = window->clientRect;
        hasShape = window->hasShape && !window->shape.contains(p.x, p.y);
        hasMenu = window->menu != nullptr;
        style = window->style;
        exStyle = window->exStyle;
    }
    if (!Inside(bounds, p) || hasShape)
        return HTNOWHERE;
    if (Inside(client, p))
        return HTCLIENT;
    const FrameParts parts = Layout(style, exStyle, hasMenu, bounds.right, bounds.bottom);
    if (!Inside(parts.inner, p) && !Inside(parts.caption, p) && !Inside(parts.menu, p))
        return (style & WS_THICKFRAME) ? BorderHit(bounds, parts.frame, p) : HTBORDER;
    if (Inside(parts.caption, p))
        return CaptionHit(style, exStyle, parts.caption, p);
    if (Inside(parts.menu, p))
        return HTMENU;
    const bool vertical = (style & WS_VSCROLL) && ((exStyle & WS_EX_LEFTSCROLLBAR) ? p.x < client.left : p.x >= client.right);
    const bool horizontal = (style & WS_HSCROLL) && p.y >= client.bottom;
    if (vertical && horizontal)
        return (style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    if (vertical)
        return HTVSCROLL;
    if (horizontal)
        return HTHSCROLL;
    return HTBORDER;
}

void PaintNonClient(const WindowPtr& window, HDC dc)
{
    RECT bounds, client;
    bool hasMenu, active;
    DWORD style, exStyle;
    std::string text;
    {
        std::lock_guard guard(window->lock);
        bounds = RECT{0, 0, window->windowRect.right - window->windowRect.left,
                      window->windowRect.bottom - window->windowRect.top};
        client = window->clientRect;
        hasMenu = window->menu != nullptr;
        style = window->style;
        exStyle = window->exStyle;
        active = window->ncActive;
        text = window->text;
    }
    const FrameParts parts = Layout(style, exStyle, hasMenu, bounds.right, bounds.bottom);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    if (parts.frame > 0) {
        Fill(dc, bounds, active ? kColorActiveBorder : kColorInactiveBorder);
    }
    if (parts.caption.bottom > parts.caption.top) {
        Fill(dc, parts.caption, active ? kColorActiveCaption : kColorInactiveCaption);
        RECT label = parts.caption;
        label.left += 4;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, SystemColor(kColorBtnText));
        DrawTextA(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    Fill(dc, parts.menu, kColorMenu);
    const int edge = EdgeThickness(exStyle);
    if (edge > 0)
        SunkenEdge(dc, parts.inner, edge);
    const RECT edged{parts.inner.left + edge, parts.inner.top + edge, parts.inner.right - edge,
                     parts.inner.bottom - edge};
    if (style & (WS_VSCROLL | WS_HSCROLL)) {
        // Scroll bars: the track in the scroll-bar colour, the corner in the face colour.
        Fill(dc, RECT{edged.left, edged.top, edged.right, edged.bottom}, kColorScrollBar);
        if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
            Fill(dc, RECT{client.right, client.bottom, edged.right, edged.bottom}, kColorBtnFace);
    }
    RestoreDC(dc, saved);
}

}  // namespace marlevo::user

using namespace marlevo::user;

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    constexpr int kProbe = 10000;
    // Scroll bars are not part of the adjustment, as on the reference system.
    const RECT client = DefaultClientRect(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE, kProbe, kProbe);
    rect->left -= client.left;
    rect->top -= client.top;
    rect->right += kProbe - client.right;
    rect->bottom += kProbe - client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}
