/*
 * Draws the shell's icons in code and hands them out as images, icon handles and image lists. Draw
 * paints one icon on a Canvas, whose Take turns the pixels into an image with a mask;
 * MakeShellIcon can lay the link overlay on top before making the handle. BuildList adds the icons
 * in enum order, so a ShellIcon value doubles as its list index. SystemImageList builds these
 * lists on demand and keeps one per size.
 */
#include "platform/shell/ShellIcons.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/user/SystemMetrics.h"

namespace marlevo::shell {

namespace {

constexpr int kGrid = 32;

// Packs alpha, red, green and blue from the top byte down, with alpha full: Colour(64, 64, 64) is
// 0xFF404040. No colour made here is 0, which leaves 0 free to mean an untouched pixel, or no
// outline in Box.
constexpr uint32_t Colour(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

constexpr uint32_t kOutline = Colour(64, 64, 64);
constexpr uint32_t kPaper = Colour(255, 255, 255);
constexpr uint32_t kFold = Colour(200, 200, 200);
constexpr uint32_t kInk = Colour(90, 90, 110);
constexpr uint32_t kFolderBack = Colour(214, 168, 52);
constexpr uint32_t kFolderFront = Colour(246, 208, 96);
constexpr uint32_t kSky = Colour(96, 160, 230);
constexpr uint32_t kHill = Colour(70, 160, 70);
constexpr uint32_t kFrame = Colour(150, 150, 160);
constexpr uint32_t kTitle = Colour(40, 80, 170);
constexpr uint32_t kRoof = Colour(190, 60, 50);
constexpr uint32_t kWall = Colour(236, 220, 180);
constexpr uint32_t kLamp = Colour(60, 200, 80);
constexpr uint32_t kArrow = Colour(30, 60, 160);

// Draws on a grid of 32 units scaled to the icon's size.
class Canvas {
public:
    explicit Canvas(int size) : m_size(size)
    {
        m_image.width = size;
        m_image.height = size;
        m_image.pixels.assign(static_cast<size_t>(size) * size, 0);
        m_image.hasAlpha = true;
    }

    // Fills the grid rectangle; with an outline, a one-pixel border in that colour.
    void Box(int left, int top, int right, int bottom, uint32_t fill, uint32_t outline = 0)
    {
        // The right and bottom edges are exclusive. At size 16 the rows 22 to 23 both scale to 11,
        // and the max then stretches the box to one pixel so that thin lines do not vanish.
        const int x0 = Scale(left), y0 = Scale(top);
        const int x1 = std::max(Scale(right), x0 + 1), y1 = std::max(Scale(bottom), y0 + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // A box one or two pixels wide or high is all edge, so with an outline none of its
                // fill shows.
                const bool edge = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
                Set(x, y, outline != 0 && edge ? outline : fill);
            }
        }
    }

    // Fills the polygon of grid points (pixel centres inside, even-odd).
    void Polygon(std::initializer_list<std::pair<int, int>> grid, uint32_t fill)
    {
        const std::vector<std::pair<double, double>> points = ToPixels(grid);
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                if (Inside(points, x + 0.5, y + 0.5)) Set(x, y, fill);
            }
        }
    }

    // Fills the polygon with a one-pixel border in the outline colour at any
    // size: the border is the inside pixels next to an outside one, so a small
    // icon keeps its edge where a scaled inner polygon would cover it.
    void OutlinedPolygon(std::initializer_list<std::pair<int, int>> grid, uint32_t fill, uint32_t outline)
    {
        const std::vector<std::pair<double, double>> points = ToPixels(grid);
        // The whole shape is worked out first, because the edge test needs neighbours to the right
        // and below that a single pass would not have reached.
        std::vector<char> inside(static_cast<size_t>(m_size) * m_size, 0);
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) inside[Index(x, y)] = Inside(points, x + 0.5, y + 0.5) ? 1 : 0;
        }
        // Points off the canvas count as outside, so a shape cut off by the border gets its
        // outline there too.
        const auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < m_size && y < m_size && inside[Index(x, y)]; };
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                if (!in(x, y)) continue;
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                Set(x, y, edge ? outline : fill);
            }
        }
    }

    // Untouched pixels still have alpha 0 and get mask 1, transparent; painted ones get 0. The
    // image is moved out, so the canvas is finished after this call.
    res::IconImage Take()
    {
        m_image.mask.assign(m_image.pixels.size(), 0);
        for (size_t i = 0; i < m_image.pixels.size(); ++i) m_image.mask[i] = (m_image.pixels[i] >> 24) == 0 ? 1 : 0;
        return std::move(m_image);
    }

private:
    // Rounds down to whole pixels: 13 units at size 16 give 6. ToPixels keeps the fraction, 6.5,
    // as polygons are tested against pixel centres.
    int Scale(int v) const { return v * m_size / kGrid; }
    std::vector<std::pair<double, double>> ToPixels(std::initializer_list<std::pair<int, int>> grid) const
    {
        std::vector<std::pair<double, double>> points;
        for (const auto& [x, y] : grid) points.emplace_back(x * m_size / double(kGrid), y * m_size / double(kGrid));
        return points;
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_size + x; }
    void Set(int x, int y, uint32_t colour)
    {
        // Drops points off the canvas, so drawing code may overshoot the grid.
        if (x >= 0 && y >= 0 && x < m_size && y < m_size) m_image.pixels[static_cast<size_t>(y) * m_size + x] = colour;
    }
    static bool Inside(const std::vector<std::pair<double, double>>& points, double x, double y)
    {
        bool inside = false;
        // j trails i by one and starts at the last point, so the edge that closes the polygon is
        // tested as well.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Counts the edges crossed by a line running right from the point; an odd count means
            // inside. The first test passes only when the edge's ends lie on different sides of y,
            // so a level edge never reaches the division by yj - yi.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    }

    int m_size;
    res::IconImage m_image;
};

void Page(Canvas& canvas)
{
    canvas.OutlinedPolygon({{6, 2}, {20, 2}, {27, 9}, {27, 30}, {6, 30}}, kPaper, kOutline);
    // Drawn after the sheet so that the folded corner covers the cut between (20, 2) and (27, 9).
    canvas.OutlinedPolygon({{19, 2}, {27, 10}, {19, 10}}, kFold, kOutline);
}

void Folder(Canvas& canvas, bool open)
{
    canvas.Box(2, 6, 14, 10, kFolderBack, kOutline);
    canvas.Box(2, 9, 30, 27, kFolderBack, kOutline);
    if (open) {
        // The dark shape goes first and the smaller front over it; the rim left showing serves as
        // the outline.
        canvas.Polygon({{6, 13}, {31, 13}, {27, 27}, {2, 27}}, kOutline);
        canvas.Polygon({{7, 14}, {29, 14}, {26, 26}, {4, 26}}, kFolderFront);
    } else {
        canvas.Box(2, 12, 30, 27, kFolderFront, kOutline);
    }
}

void Printer(Canvas& canvas)
{
    // Later boxes cover earlier ones: the body hides the lower edge of the upper sheet, and the
    // lower sheet lies over the body.
    canvas.Box(9, 3, 23, 12, kPaper, kOutline);
    canvas.Box(3, 11, 29, 24, kFrame, kOutline);
    canvas.Box(8, 20, 24, 29, kPaper, kOutline);
    canvas.Box(24, 14, 27, 16, kLamp);
}

// The printers' badges sit in the lower left corner.
void Badge(Canvas& canvas) { canvas.Box(0, 19, 13, 32, kPaper, kOutline); }

void Draw(ShellIcon icon, Canvas& canvas)
{
    switch (icon) {
    case kIconDocument:
        Page(canvas);
        break;
    case kIconText:
        Page(canvas);
        // Gives four lines of text, at rows 13, 17, 21 and 25, each two units high.
        for (int y = 13; y <= 25; y += 4) canvas.Box(10, y, 23, y + 2, kInk);
        break;
    case kIconImage:
        Page(canvas);
        canvas.Box(9, 12, 24, 26, kSky);
        canvas.Polygon({{9, 26}, {14, 17}, {19, 23}, {21, 20}, {24, 26}}, kHill);
        break;
    case kIconExecutable:
        canvas.Box(2, 5, 30, 27, kFrame, kOutline);
        canvas.Box(3, 6, 29, 10, kTitle);
        canvas.Box(5, 12, 27, 25, kPaper);
        break;
    case kIconFolder:
        Folder(canvas, false);
        break;
    case kIconOpenFolder:
        Folder(canvas, true);
        break;
    case kIconHome:
        canvas.Polygon({{16, 2}, {31, 15}, {1, 15}}, kRoof);
        // Starts one unit above the roof's lower edge and is painted after it, so no gap opens
        // between them when scaled.
        canvas.Box(5, 14, 27, 30, kWall, kOutline);
        canvas.Box(13, 20, 19, 30, kTitle);
        break;
    case kIconRoot:
        canvas.Box(2, 10, 30, 24, kFrame, kOutline);
        canvas.Box(5, 18, 20, 20, kOutline);
        canvas.Box(24, 17, 27, 20, kLamp);
        break;
    case kIconDesktop:
        canvas.Box(2, 4, 30, 23, kOutline);
        canvas.Box(4, 6, 28, 21, kSky);
        canvas.Box(14, 23, 18, 27, kOutline);
        canvas.Box(9, 27, 23, 30, kOutline);
        break;
    case kIconLinkOverlay:
        // Only the lower left corner is painted; the rest stays transparent, so the icon beneath
        // shows through.
        canvas.Box(0, 18, 14, 32, kPaper, kOutline);
        canvas.Polygon({{3, 29}, {3, 25}, {7, 22}, {5, 20}, {12, 20}, {12, 27}, {10, 25}, {6, 28}}, kArrow);
        break;
    case kIconPrinter:
        Printer(canvas);
        break;
    case kIconPrinterDefault:
        Printer(canvas);
        // Has to come between the printer and the mark: it clears a paper background over the
        // first for the second.
        Badge(canvas);
        canvas.Polygon({{2, 26}, {5, 23}, {7, 25}, {11, 21}, {12, 24}, {7, 29}}, kLamp);
        break;
    case kIconPrinterNetwork:
        Printer(canvas);
        canvas.Box(15, 29, 17, 32, kOutline);
        canvas.Box(2, 30, 30, 32, kArrow);
        break;
    case kIconPrinterFile:
        Printer(canvas);
        Badge(canvas);
        for (int y = 22; y <= 28; y += 3) canvas.Box(3, y, 10, y + 1, kInk);
        break;
    case kIconPrinterFolder:
        Folder(canvas, false);
        canvas.Box(11, 13, 21, 18, kPaper, kOutline);
        canvas.Box(7, 17, 25, 25, kFrame, kOutline);
        break;
    // The count is not an icon; asking for it leaves the canvas blank.
    case kShellIconCount:
        break;
    }
}


HIMAGELIST BuildList(int size)
{
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, kShellIconCount, 4);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < kShellIconCount; ++i) {
        HICON icon = MakeShellIcon(static_cast<ShellIcon>(i), size, false);
        // Index -1 appends. The list keeps its own copy of the picture, so the icon can be
        // destroyed right away.
        ImageList_ReplaceIcon(list, -1, icon);
        DestroyIcon(icon);
    }
    // Registers a picture already in the list as an overlay, so other entries can be drawn with
    // the link mark on top.
    ImageList_SetOverlayImage(list, kIconLinkOverlay, kLinkOverlay);
    return list;
}

}  // namespace

res::IconImage DrawShellIcon(ShellIcon icon, int size)
{
    Canvas canvas(size);
    Draw(icon, canvas);
    return canvas.Take();
}

HICON MakeShellIcon(ShellIcon icon, int size, bool linkOverlay)
{
    res::IconImage image = DrawShellIcon(icon, size);
    if (linkOverlay) {
        const res::IconImage overlay = DrawShellIcon(kIconLinkOverlay, size);
        // Both images have the same size, so one index addresses the same pixel in each.
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            if ((overlay.pixels[i] >> 24) != 0) {
                image.pixels[i] = overlay.pixels[i];
                // Where the icon below was transparent its mask still says so, and the overlay's
                // pixel would not show without this.
                image.mask[i] = 0;
            }
        }
    }
    return res::MakeIconHandle(image, true, POINT{0, 0});
}

int SystemIconSize(bool small)
{
    // Only the width is asked for, as the icons are square.
    return GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
}

HIMAGELIST SystemImageList(bool small)
{
    // The system's lists, never destroyed: one per icon size, since the
    // sizes follow the system metrics and with them the DPI.
    static std::mutex* lock = new std::mutex;
    // Held through pointers that are never deleted, so neither is destroyed at exit while other
    // code may still ask for a list.
    static auto* lists = new std::map<int, HIMAGELIST>;
    const int size = SystemIconSize(small);
    // Held while the list is built, so two threads asking for the same size cannot each make one.
    std::lock_guard guard(*lock);
    // A size seen for the first time gets a null entry. If building fails the entry stays null,
    // and the next call tries again.
    HIMAGELIST& list = (*lists)[size];
    if (list == nullptr) list = BuildList(size);
    return list;
}

}  // namespace marlevo::shell
