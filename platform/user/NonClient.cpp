// The default frame: client rectangle, hit codes and painting from the
// window's styles, with the classic metrics of the reference system at 96 DPI.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/user/MenuInternal.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowPos.h"

namespace marlevo::user {
namespace {

// The DPI frame measures are taken at; 0 means the system's.
thread_local UINT t_metricDpi = 0;

// Frame measures, from the system metrics (so they follow the DPI).
int Metric(int index)
{
    // The override is thread-local and set by AdjustWindowRectExForDpi for the length of one call,
    // so other threads go on measuring with GetSystemMetrics meanwhile.
    return t_metricDpi ? MetricForDpi(index, t_metricDpi) : GetSystemMetrics(index);
}

// The caption's font: the system font grown as the caption grows with the
// DPI the frame is measured at, so the title keeps its place in it.
HFONT CreateCaptionFont()
{
    // Starts from the stock system font and scales its height by current caption height over
    // caption height at the default DPI: a caption twice as high doubles lfHeight. If the unscaled
    // height is not positive the division is skipped and the stock height stays. The caller owns
    // the new font and must delete it.
    LOGFONTA font{};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    const int unscaled = MetricForDpi(SM_CYCAPTION, USER_DEFAULT_SCREEN_DPI);
    if (unscaled > 0) font.lfHeight = MulDiv(font.lfHeight, Metric(SM_CYCAPTION), unscaled);
    return CreateFontIndirectA(&font);
}

// System colour indexes the frame uses.
constexpr int kColorActiveCaption = COLOR_ACTIVECAPTION;
constexpr int kColorInactiveCaption = COLOR_INACTIVECAPTION;
constexpr int kColorMenu = COLOR_MENU;
constexpr int kColorActiveBorder = COLOR_ACTIVEBORDER;
constexpr int kColorInactiveBorder = COLOR_INACTIVEBORDER;
constexpr int kColorBtnFace = COLOR_BTNFACE;
constexpr int kColorBtnShadow = COLOR_BTNSHADOW;
constexpr int kColorBtnText = COLOR_BTNTEXT;
constexpr int kColorBtnHighlight = COLOR_BTNHIGHLIGHT;
constexpr int kColorDarkShadow = COLOR_3DDKSHADOW;
constexpr int kColorLight = COLOR_3DLIGHT;
constexpr int kMenuBarMargin = 7;  // on each side of a menu-bar label

// One thickness serves all four sides, and the first matching style wins. WS_DLGFRAME has to be
// tested before WS_BORDER because WS_CAPTION contains both bits: a captioned window without a
// sizing frame gets the fixed frame, not the single line.
int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return Metric(SM_CXSIZEFRAME) + Metric(SM_CXPADDEDBORDER);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return Metric(SM_CXFIXEDFRAME);
    if (style & WS_BORDER)
        return Metric(SM_CXBORDER);
    return 0;
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; a plain non-zero
// test would give a merely bordered window a caption.
bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

int CaptionHeight(DWORD exStyle)
{
    return Metric((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The two edge styles add up when both are set. DefaultClientRect insets by this amount and
// PaintNonClient draws the sunken edge this thick, so both must keep using the same value.
int EdgeThickness(DWORD exStyle)
{
    return ((exStyle & WS_EX_CLIENTEDGE) ? Metric(SM_CXEDGE) : 0) + ((exStyle & WS_EX_STATICEDGE) ? Metric(SM_CXBORDER) : 0);
}

// All rectangles are in window coordinates, with (0, 0) at the window's top-left corner, frame
// included.
struct FrameParts {
    RECT caption{};  // empty when none
    RECT menu{};
    RECT inner{};    // inside frame, caption and menu: edges, scroll bars and client
    int frame = 0;
};

// `menuRows`: the lines of the menu bar (0 without one).
FrameParts Layout(DWORD style, DWORD exStyle, int menuRows, int width, int height)
{
    // Stacks the parts from the top down, each taking its height off what remains. With a frame of
    // 4, a caption of 20 and one menu line of 19, a 200 by 100 window gives caption
    // (4,4)-(196,24), menu (4,24)-(196,43) and inner (4,43)-(196,96).
    FrameParts parts;
    parts.frame = FrameThickness(style, exStyle);
    RECT r{parts.frame, parts.frame, width - parts.frame, height - parts.frame};
    if (HasCaption(style)) {
        parts.caption = RECT{r.left, r.top, r.right, r.top + CaptionHeight(exStyle)};
        r.top = parts.caption.bottom;
    }
    // A child window gets no menu bar, whatever row count is passed in.
    if (menuRows > 0 && !(style & WS_CHILD)) {
        parts.menu = RECT{r.left, r.top, r.right, r.top + menuRows * Metric(SM_CYMENU)};
        r.top = parts.menu.bottom;
    }
    // Not clamped: a window smaller than its own frame leaves right below left here. Inside and
    // Fill treat such a rectangle as empty, and DefaultClientRect normalizes its result.
    parts.inner = r;
    return parts;
}

// Collapses an inverted rectangle to zero size at its left or top edge, so a client area has no
// negative width or height.
RECT Normalized(RECT r)
{
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// Right and bottom are exclusive, so a pixel shared by two adjoining parts belongs to one of them,
// and an empty rectangle contains no point. CaptionHit relies on this for absent buttons.
bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Where the caption's buttons sit (empty rectangles for absent ones).
struct CaptionButtons {
    RECT close{}, maximize{}, minimize{}, systemMenu{};
};

// Cells run leftwards from the caption's right end. With the right end at 196 and cells 18 wide,
// close is 178-196, maximize 160-178 and minimize 142-160. Painting, hit testing and title bar
// information share this function so that they agree on where a button is.
CaptionButtons CaptionButtonRects(DWORD style, DWORD exStyle, const RECT& caption)
{
    CaptionButtons buttons;
    // Without WS_SYSMENU there are no buttons at all, even if the maximize or minimize box styles
    // are set.
    if (!(style & WS_SYSMENU))
        return buttons;
    const int width = Metric((exStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
    int right = caption.right;
    buttons.close = RECT{right - width, caption.top, right, caption.bottom};
    right -= width;
    if (!(exStyle & WS_EX_TOOLWINDOW)) {
        // Either style reserves both cells; PaintCaptionButtons draws the one whose style is
        // missing as inactive.
        if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            buttons.maximize = RECT{right - width, caption.top, right, caption.bottom};
            buttons.minimize = RECT{right - 2 * width, caption.top, right - width, caption.bottom};
        }
        // The system menu's cell is a square as wide as the caption is high.
        buttons.systemMenu = RECT{caption.left, caption.top, caption.left + (caption.bottom - caption.top), caption.bottom};
    }
    return buttons;
}

// In a caption too narrow for its buttons the cells overlap, and the order of these tests then
// decides: close wins over the others, and the system menu comes last.
LRESULT CaptionHit(DWORD style, DWORD exStyle, const RECT& caption, POINT p)
{
    const CaptionButtons buttons = CaptionButtonRects(style, exStyle, caption);
    if (Inside(buttons.close, p))
        return HTCLOSE;
    if (Inside(buttons.maximize, p))
        return HTMAXBUTTON;
    if (Inside(buttons.minimize, p))
        return HTMINBUTTON;
    if (Inside(buttons.systemMenu, p))
        return HTSYSMENU;
    return HTCAPTION;
}

// The caption buttons, drawn inset in their cells; one may be pushed while tracked.
void PaintCaptionButtons(HDC dc, DWORD style, DWORD exStyle, const RECT& caption, LRESULT pressed, bool canClose)
{
    const CaptionButtons buttons = CaptionButtonRects(style, exStyle, caption);
    // Ties a cell to the hit code that CaptionHit returns for it, so `pressed` can be compared
    // directly with that code.
    struct Button {
        RECT cell;
        LRESULT hit;
        UINT kind;
        bool enabled;
    };
    // A maximized or minimized window shows the restore glyph in the place of the button that
    // brought it to that state.
    const Button all[] = {
        {buttons.close, HTCLOSE, DFCS_CAPTIONCLOSE, canClose},
        {buttons.maximize, HTMAXBUTTON, UINT((style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX),
         (style & WS_MAXIMIZEBOX) != 0},
        {buttons.minimize, HTMINBUTTON, UINT((style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN),
         (style & WS_MINIMIZEBOX) != 0},
    };
    for (const Button& button : all) {
        // Absent buttons have empty cells; the inset below would turn them inside out.
        if (button.cell.right <= button.cell.left)
            continue;
        RECT face{button.cell.left + 2, button.cell.top + 2, button.cell.right - 2, button.cell.bottom - 2};
        DrawFrameControl(dc, &face, DFC_CAPTION,
                         button.kind | (pressed == button.hit ? DFCS_PUSHED : 0) | (button.enabled ? 0 : DFCS_INACTIVE));
    }
}

// `p` is in window coordinates and already known to lie outside the inner area, caption and menu.
// The corner zones reach a caption height along each side, far beyond the frame's thickness, which
// makes them easier to grab: with a frame of 4 and a corner of 20, (15,2) and (2,15) are both
// HTTOPLEFT, while (50,2) in a 200 wide window is HTTOP.
LRESULT BorderHit(const RECT& window, int frame, POINT p)
{
    const int corner = Metric(SM_CYCAPTION);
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
    // Empty rectangles are skipped, so callers can pass parts the window does not have.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH brush = CreateSolidBrush(SystemColor(colorIndex));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A sunken edge: dark outer and inner lines top-left, light bottom-right.
void SunkenEdge(HDC dc, RECT r, int thickness)
{
    // In both pairs, index 0 colours the top and left lines and index 1 the bottom and right ones.
    const int outer[2] = {kColorBtnShadow, kColorBtnHighlight};
    const int inner[2] = {kColorDarkShadow, kColorLight};
    // The first ring uses the outer pair and further rings the inner pair. The loop also ends once
    // the rectangle is down to one pixel in either direction.
    for (int line = 0; line < thickness && r.right - r.left > 1 && r.bottom - r.top > 1; ++line) {
        const int* colors = line == 0 ? outer : inner;
        Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, colors[0]);
        Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colors[0]);
        // Drawn after the dark lines, so the light colour takes the bottom-left and top-right
        // corner pixels where the lines meet.
        Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colors[1]);
        Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colors[1]);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

// Menu-bar items side by side, each the label's width and a margin on each
// side; an item that does not fit starts the next line (one that fits on no
// line is cut off).
std::vector<RECT> LayoutMenuBar(HMENU menu, const RECT& bar)
{
    // Returns one rectangle per item in menu order, so that indexes match the snapshot's, in the
    // coordinates of `bar`. Just the bar's left, right and top matter: lines may run on below its
    // bottom, which is how MenuRows counts them. A menu that cannot be read gives an empty list.
    std::vector<MenuItem> items;
    std::vector<RECT> rects;
    if (!SnapshotMenu(menu, items))
        return rects;
    // Measuring also happens outside painting, so the text is sized on a screen DC with the same
    // menu font that PaintMenuBar draws with.
    HDC screen = GetDC(nullptr);
    HFONT font = CreateMenuFont();
    HGDIOBJ previous = SelectObject(screen, font);
    const int lineHeight = Metric(SM_CYMENU);
    int x = bar.left, y = bar.top;
    for (const MenuItem& item : items) {
        // A separator keeps this empty box and so takes up the two margins alone, 14 pixels.
        RECT box{0, 0, 0, 0};
        if (!(item.type & MFT_SEPARATOR))
            DrawTextA(screen, item.text.c_str(), int(item.text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
        const int width = box.right + 2 * kMenuBarMargin;
        // The first item on a line stays there even if it is too wide; without the first condition
        // it would leave an empty line behind. In a bar from 0 to 100, items 60 and 50 wide go on
        // two lines, since 60 + 50 exceeds 100.
        if (x > bar.left && x + width > bar.right) {
            x = bar.left;
            y += lineHeight;
        }
        rects.push_back(RECT{x, y, x + width, y + lineHeight});
        x += width;
    }
    // The font must be out of the DC before it is deleted.
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return rects;
}

void PaintMenuBar(const WindowPtr& window, HDC dc, const RECT& line)
{
    HMENU menu;
    {
        // The lock covers just the read of the handle; the menu is copied and drawn after it is
        // released.
        std::lock_guard guard(window->lock);
        menu = window->menu;
    }
    std::vector<MenuItem> items;
    if (!SnapshotMenu(menu, items))
        return;
    // Wraps the items again within the line's left and right, which Layout derives from the frame
    // just as MenuRows does. If the two spans differed, the items could need more lines than were
    // reserved.
    const std::vector<RECT> rects = LayoutMenuBar(menu, line);
    HFONT font = CreateMenuFont();
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // LayoutMenuBar takes its own snapshot, so if the menu changes in between the two lists can
    // differ in length; the shorter one sets the end.
    for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.type & MFT_SEPARATOR)
            continue;
        RECT r = rects[i];
        const bool hilite = (item.state & MFS_HILITE) != 0;
        if (hilite)
            Fill(dc, r, COLOR_HIGHLIGHT);
        // Grey wins over the highlight colour for the text, though a greyed item that is
        // highlighted still gets the highlight background.
        SetTextColor(dc, SystemColor((item.state & MFS_GRAYED) ? COLOR_GRAYTEXT
                                     : hilite                  ? COLOR_HIGHLIGHTTEXT
                                                               : COLOR_MENUTEXT));
        DrawTextA(dc, item.text.c_str(), int(item.text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
}

// How many lines a window `width` wide needs for its menu bar (0 without one).
int MenuRows(HMENU menu, DWORD style, DWORD exStyle, int width)
{
    if (!menu || (style & WS_CHILD))
        return 0;
    // Lays the items out in the span a window of this width leaves between its frames, with the
    // bar's top at 0.
    const int frame = FrameThickness(style, exStyle);
    const int lineHeight = Metric(SM_CYMENU);
    const std::vector<RECT> rects = LayoutMenuBar(menu, RECT{frame, 0, width - frame, lineHeight});
    // As the bar starts at 0, the last item's bottom gives the count: 38 with lines of 19 means
    // two rows. A menu with no items, or one that cannot be read, still takes one row.
    return rects.empty() ? 1 : int(rects.back().bottom / lineHeight);
}

}  // namespace

// Item rectangles in window coordinates. It uses the row count MenuBarRows last stored, so the
// list stays empty while that count is zero, as it does for a child window or one without a menu.
std::vector<RECT> MenuBarItemRects(const WindowPtr& window)
{
    RECT bounds;
    HMENU menu;
    DWORD style, exStyle;
    int rows;
    {
        std::lock_guard guard(window->lock);
        bounds = RECT{0, 0, window->windowRect.right - window->windowRect.left,
                      window->windowRect.bottom - window->windowRect.top};
        menu = (window->style & WS_CHILD) ? nullptr : window->menu;
        style = window->style;
        exStyle = window->exStyle;
        rows = window->menuRows;
    }
    if (!menu || rows <= 0)
        return {};
    const FrameParts parts = Layout(style, exStyle, rows, bounds.right, bounds.bottom);
    return LayoutMenuBar(menu, parts.menu);
}

// Counts the rows for `width` and stores them in the window, where the layout, painting and item
// rectangles pick them up. The count holds for that width and menu, so a change of either needs a
// new call.
int MenuBarRows(const WindowPtr& window, int width)
{
    HMENU menu;
    DWORD style, exStyle;
    {
        std::lock_guard guard(window->lock);
        menu = window->menu;
        style = window->style;
        exStyle = window->exStyle;
    }
    // Measuring text and reading the menu happen between the two locked sections, on copies of the
    // window's fields.
    const int rows = MenuRows(menu, style, exStyle, width);
    std::lock_guard guard(window->lock);
    window->menuRows = rows;
    return rows;
}

// Works outwards from the client rectangle, undoing what DefaultClientRect took off for the bars.
// Each bar is as long as the client area's side, which leaves the corner between them free for
// PaintNonClient to fill.
FrameScrollBars FrameScrollBarRects(DWORD style, DWORD exStyle, const RECT& client)
{
    FrameScrollBars bars;
    const int barWidth = Metric(SM_CXVSCROLL), barHeight = Metric(SM_CYHSCROLL);
    if (style & WS_VSCROLL)
        bars.vertical = (exStyle & WS_EX_LEFTSCROLLBAR)
                            ? RECT{client.left - barWidth, client.top, client.left, client.bottom}
                            : RECT{client.right, client.top, client.right + barWidth, client.bottom};
    if (style & WS_HSCROLL)
        bars.horizontal = RECT{client.left, client.bottom, client.right, client.bottom + barHeight};
    return bars;
}

// Takes the frame, caption and menu off first, then the edges, then the scroll bars, so the bars
// end up inside the edges. An inner area of (4,43)-(196,96) with an edge of 2 becomes
// (6,45)-(194,94); a vertical bar of 17 on the right then moves the right side to 177.
RECT DefaultClientRect(DWORD style, DWORD exStyle, int menuRows, int width, int height)
{
    FrameParts parts = Layout(style, exStyle, menuRows, width, height);
    RECT r = parts.inner;
    const int edge = EdgeThickness(exStyle);
    r = RECT{r.left + edge, r.top + edge, r.right - edge, r.bottom - edge};
    if (style & WS_VSCROLL) {
        if (exStyle & WS_EX_LEFTSCROLLBAR)
            r.left += Metric(SM_CXVSCROLL);
        else
            r.right -= Metric(SM_CXVSCROLL);
    }
    if (style & WS_HSCROLL)
        r.bottom -= Metric(SM_CYHSCROLL);
    return Normalized(r);
}

// The frame's parts as the window's styles, menu and size lay them out now.
static FrameParts CurrentLayout(const WindowPtr& window)
{
    // Takes the window's lock itself; the callers here release theirs first.
    std::lock_guard guard(window->lock);
    const int width = window->windowRect.right - window->windowRect.left;
    const int height = window->windowRect.bottom - window->windowRect.top;
    // A row count left over from a menu since removed does not count.
    return Layout(window->style, window->exStyle, window->menu ? window->menuRows : 0, width, height);
}

// Goes from the outside in: bounds and shape, client area, frame, caption, menu, and last the
// scroll bars and edges. TrackMouseEvent also uses the result to tell the client area from the
// rest.
LRESULT DefaultHitTest(const WindowPtr& window, POINT screen)
{
    const POINT origin = WindowScreenOrigin(window);
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    RECT bounds, client;
    bool hasShape;
    DWORD style, exStyle;
    {
        std::lock_guard guard(window->lock);
        bounds = RECT{0, 0, window->windowRect.right - window->windowRect.left,
                      window->windowRect.bottom - window->windowRect.top};
        client = window->clientRect;
        // Despite its name, true here means that the window has a shape and the point lies outside
        // it.
        hasShape = window->hasShape && !window->shape.contains(p.x, p.y);
        style = window->style;
        exStyle = window->exStyle;
    }
    if (!Inside(bounds, p) || hasShape)
        return HTNOWHERE;
    // Tests the stored client rectangle, not the default one, so wherever the client area covers a
    // frame part the client area wins.
    if (Inside(client, p))
        return HTCLIENT;
    const FrameParts parts = CurrentLayout(window);
    if (!Inside(parts.inner, p) && !Inside(parts.caption, p) && !Inside(parts.menu, p))
        return (style & WS_THICKFRAME) ? BorderHit(bounds, parts.frame, p) : HTBORDER;
    if (Inside(parts.caption, p))
        return CaptionHit(style, exStyle, parts.caption, p);
    if (Inside(parts.menu, p))
        return HTMENU;
    // The bars lie between the edges and the client area; the edges themselves are border.
    const int barWidth = Metric(SM_CXVSCROLL), barHeight = Metric(SM_CYHSCROLL);
    // Checks the horizontal position alone, as barRow checks the vertical one, so that both being
    // true marks the corner between the bars. The remaining limits are applied below.
    const bool barColumn = (style & WS_VSCROLL) && ((exStyle & WS_EX_LEFTSCROLLBAR)
                                                        ? p.x < client.left && p.x >= client.left - barWidth
                                                        : p.x >= client.right && p.x < client.right + barWidth);
    const bool barRow = (style & WS_HSCROLL) && p.y >= client.bottom && p.y < client.bottom + barHeight;
    // The corner works as a size grip if the window has a sizing frame.
    if (barColumn && barRow)
        return (style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    if (barColumn && p.y >= client.top && p.y < client.bottom)
        return HTVSCROLL;
    if (barRow && p.x >= client.left && p.x < client.right)
        return HTHSCROLL;
    return HTBORDER;
}

// Fills in the title bar's parts in screen coordinates. A null pointer or a cbSize below the
// structure's size is refused with FALSE and nothing is written.
LRESULT DefaultTitleBarInfo(const WindowPtr& window, TITLEBARINFOEX* info)
{
    constexpr DWORD kInvisible = 0x8000;  // STATE_SYSTEM_INVISIBLE
    constexpr int kMinimizeElement = 2, kMaximizeElement = 3, kHelpElement = 4, kCloseElement = 5;
    if (info == nullptr || info->cbSize < sizeof(TITLEBARINFOEX))
        return FALSE;
    DWORD style, exStyle;
    {
        std::lock_guard guard(window->lock);
        style = window->style;
        exStyle = window->exStyle;
    }
    const FrameParts parts = CurrentLayout(window);
    const CaptionButtons buttons = CaptionButtonRects(style, exStyle, parts.caption);
    const POINT origin = WindowScreenOrigin(window);
    // An absent part stays all zero and is not moved to the window's origin.
    const auto onScreen = [origin](RECT r) {
        if (r.right <= r.left || r.bottom <= r.top)
            return RECT{};
        return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    };
    // Kept aside because clearing the structure wipes the size the caller set.
    const DWORD size = info->cbSize;
    *info = TITLEBARINFOEX{};
    info->cbSize = size;
    info->rcTitleBar = onScreen(parts.caption);
    info->rgrect[0] = info->rcTitleBar;
    info->rgrect[kMinimizeElement] = onScreen(buttons.minimize);
    info->rgrect[kMaximizeElement] = onScreen(buttons.maximize);
    info->rgrect[kCloseElement] = onScreen(buttons.close);
    // Element 0 is the title bar itself. Element 1 and the help button are reported invisible
    // regardless of style, the others when their rectangle is empty.
    for (int i = 0; i <= CCHILDREN_TITLEBAR; ++i) {
        const RECT& r = i == 0 ? info->rcTitleBar : info->rgrect[i];
        if (i == 1 || i == kHelpElement || r.right <= r.left)
            info->rgstate[i] = kInvisible;
    }
    return TRUE;
}

// Paints from back to front: the border colour over the whole window, then caption, menu, edges
// and scroll bars on top. Coordinates are the window's own, so the DC's origin must be the
// window's top-left corner.
void PaintNonClient(const WindowPtr& window, HDC dc)
{
    RECT bounds, client;
    bool active;
    HMENU menu;
    int menuRows;
    DWORD style, exStyle;
    std::string text;
    LRESULT pressed;
    {
        // Copies what the layout and caption need in one go, so they work from a single state of
        // the window, and no drawing happens under the lock.
        std::lock_guard guard(window->lock);
        bounds = RECT{0, 0, window->windowRect.right - window->windowRect.left,
                      window->windowRect.bottom - window->windowRect.top};
        client = window->clientRect;
        menu = window->menu;
        menuRows = window->menuRows;
        style = window->style;
        exStyle = window->exStyle;
        active = window->ncActive;
        text = window->text;
        pressed = window->pressedButton;
    }
    const FrameParts parts = Layout(style, exStyle, menu ? menuRows : 0, bounds.right, bounds.bottom);
    // Paired with RestoreDC at the end, which brings back the caller's clip region, text colour
    // and background mode.
    const int saved = SaveDC(dc);
    // Without this the border fill below, which covers the full bounds, would wipe out the client
    // area.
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
        HFONT font = CreateCaptionFont();
        HGDIOBJ previous = SelectObject(dc, font);
        DrawTextA(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // Puts the old font back first, since a font still selected into a DC must not be deleted.
        SelectObject(dc, previous);
        DeleteObject(font);
        PaintCaptionButtons(dc, style, exStyle, parts.caption, pressed, !(window->windowClass->style & CS_NOCLOSE));
    }
    Fill(dc, parts.menu, kColorMenu);
    if (parts.menu.bottom > parts.menu.top)
        PaintMenuBar(window, dc, parts.menu);
    const int edge = EdgeThickness(exStyle);
    if (edge > 0)
        SunkenEdge(dc, parts.inner, edge);
    if (style & (WS_VSCROLL | WS_HSCROLL)) {
        // Scroll bars from their state; the corner between two in the face colour.
        ScrollState vertical, horizontal;
        {
            std::lock_guard guard(window->lock);
            vertical = window->scrollBars[SB_VERT];
            horizontal = window->scrollBars[SB_HORZ];
        }
        const FrameScrollBars bars = FrameScrollBarRects(style, exStyle, client);
        PaintScrollBar(dc, bars.vertical, true, vertical, true, nullptr);
        PaintScrollBar(dc, bars.horizontal, false, horizontal, true, nullptr);
        if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
            // As wide as the vertical bar and as high as the horizontal one: with a client area of
            // (6,45)-(177,77) and bars of 17, the corner is (177,77)-(194,94).
            const RECT corner = (exStyle & WS_EX_LEFTSCROLLBAR)
                                    ? RECT{bars.vertical.left, client.bottom, bars.vertical.right, bars.horizontal.bottom}
                                    : RECT{client.right, client.bottom, bars.vertical.right, bars.horizontal.bottom};
            Fill(dc, corner, kColorBtnFace);
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace marlevo::user

using namespace marlevo::user;

BOOL AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi)
{
    // Every measure scaled on its own, as the frame of a window at that DPI is.
    const UINT saved = t_metricDpi;
    // Zero has to be replaced, because a zero override makes Metric use the system's DPI.
    t_metricDpi = dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
    const BOOL result = AdjustWindowRectEx(rect, style, menu, exStyle);
    // Puts back the earlier value, not zero, so an override already in force on this thread
    // survives the call.
    t_metricDpi = saved;
    return result;
}

// Lays out a large trial window and sees how far its client area lies from each side, then grows
// `rect` by those distances. With a frame of 4 and a caption of 20 the trial client is
// (4,24)-(9996,9996), so (0,0)-(300,200) becomes (-4,-24)-(304,204). A menu counts as one line, so
// the extra lines of a wrapped menu bar are not included.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // Large enough that ordinary frame measures leave a positive client area; a clamped one would
    // give wrong distances.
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
