// TrackPopupMenu: popup windows for a menu and its open submenus, and the
// modal loop that drives them on the calling thread.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/base/Sound.h"
#include "platform/display/Screen.h"
#include "platform/user/MenuInternal.h"
#include "platform/user/Mnemonic.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Runs menus modally: a Tracker keeps a stack of open levels, from the root popup or menu bar to
// the deepest submenu, and its Run loop takes the thread's messages until something is chosen or
// cancelled. Mouse, Key and Character turn input into Select, Activate and Choose, and Choose
// records the command id. The entry functions at the end build the tracker, make it the thread's
// current one, tell the owner, open level 0 and, after Run, post or return the choice. The popup
// window procedure reaches the tracker through t_tracker to paint and to cancel.
const char* const kPopupClass = "#32768";
constexpr int kPadding = 2;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 28;
constexpr int kArrowColumn = 24;
constexpr int kAcceleratorGap = 24;
// Open refuses a seventeenth level, which also bounds a chain of menus that lead back to each
// other.
constexpr int kMaxLevels = 16;
// High word of the owner's WM_MENUCHAR answer; the low word is the item's position.
constexpr UINT kMenuCharExecute = 2;
constexpr UINT kMenuCharSelect = 3;

// One open menu on the tracker's stack. `items` is a snapshot, `rects` runs parallel to it, and
// `selected` is an index into both, -1 for none. For the bar, `window` is the application's own
// window and not the tracker's to destroy.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<MenuItem> items;
    std::vector<RECT> rects;  // client coordinates (window coordinates for a menu bar)
    int selected = -1;
};

// What kind of menu a tracker runs; it decides the notifications and where the choice goes.
enum class MenuKind {
    Popup,       // TrackPopupMenu: WM_COMMAND or the returned command
    System,      // the system menu: WM_SYSCOMMAND, MF_SYSMENU in WM_MENUSELECT
    Bar,         // the window's menu bar: level 0 is the bar in the frame
};

// Lives on the stack of the function that runs the menu. m_levels goes from the root (0) to the
// deepest open menu; each further level hangs from the selected item of the one before it, so
// closing works from the back.
class Tracker {
public:
    Tracker(HWND owner, UINT flags, MenuKind kind = MenuKind::Popup) : m_owner(owner), m_flags(flags), m_kind(kind) {}
    ~Tracker();

    bool Open(HMENU menu, POINT at, UINT align, const RECT* exclude);
    // Level 0 is the owner's menu bar; the loop starts at the item clicked
    // (`click`, screen), the item of a mnemonic (`key`), or the first item.
    bool OpenBar(HMENU menu, const POINT* click, char16_t key);
    UINT Run();
    // Sets a flag that Run tests. Windows and capture are cleaned up by Run, so this may be called
    // from a window procedure in the middle of a message.
    void Cancel() { m_done = true; }
    void OpenedByClick(DWORD time)
    {
        m_openedByClick = true;
        m_openedAt = time;
    }
    void UseFont(HFONT font) { m_font = font; }  // the tracker deletes it
    void Paint(HWND window, HDC dc);

private:
    bool Notify() const { return !(m_flags & TPM_NONOTIFY); }
    Level& Deepest() { return m_levels.back(); }
    void Layout(Level& level, HDC dc);
    bool IsBar(size_t levelIndex) const { return m_kind == MenuKind::Bar && levelIndex == 0; }
    void Select(size_t levelIndex, int item);
    void OpenSubmenu(size_t levelIndex);
    void CloseAbove(size_t levelIndex);
    void Choose(const MenuItem& item);
    // Selects an item and opens its popup or chooses it; from the keyboard, a
    // popup opened from the bar gets its first item selected.
    void Activate(size_t levelIndex, int item, bool byKeyboard);
    void Mouse(const MSG& message);
    bool ClosesFromSystemBox(const MSG& message) const;
    void BarMouse(const MSG& message, int hit);
    // False for keys the menu does not use (they may still give a character).
    bool Key(const MSG& message);
    bool Character(char16_t character);
    void Move(int step);
    // To the neighbouring bar item; `drop` opens its popup.
    void MoveOnBar(int step, bool drop);
    int HitItem(size_t levelIndex, POINT screen) const;
    RECT ScreenRect(size_t levelIndex) const;
    UINT MenuSelectFlags(const MenuItem& item) const;

    HWND m_owner;
    UINT m_flags;
    MenuKind m_kind;
    std::vector<Level> m_levels;
    HFONT m_font = nullptr;
    bool m_done = false;
    // 0 means nothing was chosen, so choosing an item with id 0 ends the menu without a command.
    UINT m_chosen = 0;
    bool m_openedByClick = false;  // the system menu, by a press on its box at m_openedAt
    DWORD m_openedAt = 0;
};

// Window procedures and EndMenu get no tracker passed, so they find it here; null while no menu
// runs on the thread.
thread_local Tracker* t_tracker = nullptr;

bool Disabled(const MenuItem& item)
{
    return (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
}

bool Separator(const MenuItem& item)
{
    return (item.type & MFT_SEPARATOR) != 0;
}

// The next item from `from` in direction `step`, wrapping and skipping separators; -1 when there is none.
int NextItem(const Level& level, int from, int step)
{
    const int count = int(level.items.size());
    int index = from;
    // At most `count` tries make one full round, so a menu of nothing but separators ends with -1,
    // and a sole usable item finds itself again.
    for (int tries = 0; tries < count; ++tries) {
        // A start of -1 enters at the first or last item. Otherwise count is added before the
        // remainder because step can be -1: from 0 of 4, (0 - 1 + 4) % 4 = 3.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (!Separator(level.items[size_t(index)]))
            return index;
    }
    return -1;
}

void FillSystem(HDC dc, const RECT& r, int index)
{
    FillRect(dc, &r, GetSysColorBrush(index));
}

void DrawSymbol(HDC dc, RECT box, char symbol)
{
    LOGFONTA symbols{};
    // A negative height asks for the character height, here 6 pixels less than the box: a box 20
    // high gives -14.
    symbols.lfHeight = -(box.bottom - box.top - 6);
    std::snprintf(symbols.lfFaceName, sizeof symbols.lfFaceName, "%s", "Marlett");
    HFONT font = CreateFontIndirectA(&symbols);
    HGDIOBJ previous = SelectObject(dc, font);
    DrawTextA(dc, &symbol, 1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SelectObject(dc, previous);
    DeleteObject(font);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A click on a popup must not take the activation away from the owner.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Paint fills the whole client area itself, so erasing first would just flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (t_tracker)
            t_tracker->Paint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. When it is null the capture was merely
        // released, as Run does at its end, and that does not cancel.
        if (t_tracker && (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != nullptr))
            t_tracker->Cancel();
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    // The static's initialiser runs once per process, even when two threads open their first menu
    // together.
    static const bool done = [] {
        WNDCLASSA popup{};
        popup.style = CS_SAVEBITS | CS_DROPSHADOW;
        popup.lpfnWndProc = &PopupProc;
        popup.lpszClassName = kPopupClass;
        RegisterClassA(&popup);
        return true;
    }();
    (void)done;
}

Tracker::~Tracker()
{
    if (m_font)
        DeleteObject(m_font);
}

// Gives each item a row in client coordinates. The width is known just at the end, so rows are
// pushed with right = 0 and then all get the same right edge. Expects the menu font selected in
// `dc`.
void Tracker::Layout(Level& level, HDC dc)
{
    int y = kPadding, width = 0, acceleratorWidth = 0;
    level.rects.clear();
    for (const MenuItem& item : level.items) {
        int height = GetSystemMetrics(SM_CYMENU);
        int textWidth = 0;
        if (Separator(item)) {
            height = kSeparatorHeight;
        } else if (item.type & MFT_OWNERDRAW) {
            // The height goes out preset to the normal line, so an owner that sets just the width
            // still gets a usable row.
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.id, 0, UINT(height), item.data};
            SendMessageA(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            height = int(measure.itemHeight);
            textWidth = int(measure.itemWidth);
        } else {
            // Text after a tab is the key name and has a column of its own, as wide as the widest
            // one. Without a tab, find gives npos and substr takes the whole text.
            const std::string label = item.text.substr(0, item.text.find('\t'));
            RECT box{0, 0, 0, 0};
            DrawTextA(dc, label.c_str(), int(label.size()), &box, DT_SINGLELINE | DT_CALCRECT);
            textWidth = box.right;
            const size_t tab = item.text.find('\t');
            if (tab != std::string::npos) {
                SIZE extent{0, 0};
                GetTextExtentPoint32A(dc, item.text.c_str() + tab + 1, int(item.text.size() - tab - 1), &extent);
                acceleratorWidth = std::max<int>(acceleratorWidth, extent.cx);
            }
        }
        width = std::max(width, textWidth);
        level.rects.push_back(RECT{kPadding, y, 0, y + height});
        y += height;
    }
    // With a widest label of 80 and a widest key name of 40: 2 + 28 + 80 + 24 + 40 + 24 = 198.
    // Without key names the gap goes as well: 2 + 28 + 80 + 24 = 134.
    const int right = kPadding + kCheckColumn + width + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) +
                      kArrowColumn;
    for (RECT& r : level.rects)
        r.right = right;
}

RECT Tracker::ScreenRect(size_t levelIndex) const
{
    const Level& level = m_levels[levelIndex];
    RECT r;
    GetWindowRect(level.window, &r);
    if (!IsBar(levelIndex))
        return r;
    // The bar has no window of its own: its area is the union of the item rectangles, moved from
    // window to screen coordinates.
    RECT bar{0, 0, 0, 0};
    for (const RECT& item : level.rects)
        UnionRect(&bar, &bar, &item);
    OffsetRect(&bar, r.left, r.top);
    return bar;
}

int Tracker::HitItem(size_t levelIndex, POINT screen) const
{
    const Level& level = m_levels[levelIndex];
    POINT local = screen;
    if (IsBar(levelIndex)) {
        RECT window;
        GetWindowRect(level.window, &window);
        local = POINT{screen.x - window.left, screen.y - window.top};
    } else {
        ScreenToClient(level.window, &local);
    }
    for (size_t k = 0; k < level.rects.size(); ++k) {
        const RECT& r = level.rects[k];
        // Popup rows span their window, so the height alone decides; bar items lie side by side
        // and need the horizontal test too.
        const bool inside = local.y >= r.top && local.y < r.bottom && (!IsBar(levelIndex) || (local.x >= r.left && local.x < r.right));
        if (inside)
            return Separator(level.items[k]) ? -1 : int(k);
    }
    return -1;
}

bool Tracker::OpenBar(HMENU menu, const POINT* click, char16_t key)
{
    Level bar;
    bar.menu = menu;
    bar.window = m_owner;
    WindowPtr owner = LookupWindow(m_owner);
    if (!owner || !SnapshotMenu(menu, bar.items) || bar.items.empty())
        return false;
    bar.rects = MenuBarItemRects(owner);
    // Pushed before the click or key is tried. When that fails, TrackMenuBar still calls Run,
    // which clears this level again.
    m_levels.push_back(std::move(bar));
    if (click) {
        const int hit = HitItem(0, *click);
        if (hit < 0)
            return false;
        Activate(0, hit, false);
        return true;
    }
    if (key)
        return Character(key);
    Select(0, NextItem(m_levels.front(), -1, 1));
    return true;
}

bool Tracker::Open(HMENU menu, POINT at, UINT align, const RECT* exclude)
{
    if (m_levels.size() >= size_t(kMaxLevels))
        return false;
    Level level;
    level.menu = menu;
    if (!SnapshotMenu(menu, level.items) || level.items.empty())
        return false;
    // The popup's size is needed before its window exists, so the text is measured on a screen
    // device context.
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, m_font);
    Layout(level, screen);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int width = (level.rects.empty() ? 0 : level.rects.front().right) + kPadding + 2 * border;
    const int height = (level.rects.empty() ? 0 : level.rects.back().bottom) + kPadding + 2 * border;
    int x = at.x, y = at.y;
    if (align & TPM_RIGHTALIGN)
        x -= width;
    else if (align & TPM_CENTERALIGN)
        x -= width / 2;
    if (align & TPM_BOTTOMALIGN)
        y -= height;
    else if (align & TPM_VCENTERALIGN)
        y -= height / 2;
    // Kept on the monitor: a menu that would leave it on the right opens to the left of `exclude`.
    MONITORINFO info{sizeof info, {}, {}, 0};
    GetMonitorInfoA(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info);
    // With a work area ending at 1920, x 1800 and width 200, a submenu whose parent starts at 1500
    // goes to 1300, and a menu without `exclude` to 1720. The clamp to the left edge comes last
    // and wins when the menu is wider than the room.
    if (x + width > info.rcWork.right)
        x = exclude ? exclude->left - width : info.rcWork.right - width;
    if (y + height > info.rcWork.bottom)
        y = std::max<int>(info.rcWork.top, info.rcWork.bottom - height);
    x = std::max<int>(x, info.rcWork.left);
    level.window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, "",
                                   WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, x, y, width, height, m_owner, nullptr,
                                   nullptr, nullptr);
    if (!level.window)
        return false;
    // On the stack before it is shown: UpdateWindow paints at once, and Paint looks the window up
    // in m_levels.
    m_levels.push_back(std::move(level));
    ShowWindow(m_levels.back().window, SW_SHOWNA);
    UpdateWindow(m_levels.back().window);
    return true;
}

void Tracker::Paint(HWND window, HDC dc)
{
    auto it = std::find_if(m_levels.begin(), m_levels.end(), [&](const Level& l) { return l.window == window; });
    if (it == m_levels.end())
        return;
    RECT client;
    GetClientRect(window, &client);
    FillSystem(dc, client, COLOR_MENU);
    SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < it->items.size(); ++i) {
        const MenuItem& item = it->items[i];
        const RECT r = it->rects[i];
        const bool selected = int(i) == it->selected;
        if (Separator(item)) {
            const int middle = (r.top + r.bottom) / 2;
            FillSystem(dc, RECT{r.left + kCheckColumn, middle, r.right, middle + 1}, COLOR_BTNSHADOW);
            continue;
        }
        if (item.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT draw{ODT_MENU, 0, item.id, ODA_DRAWENTIRE,
                                UINT((selected ? ODS_SELECTED : 0) | (Disabled(item) ? ODS_GRAYED : 0) |
                                     ((item.state & MF_CHECKED) ? ODS_CHECKED : 0)),
                                reinterpret_cast<HWND>(it->menu), dc, r, item.data};
            SendMessageA(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            continue;
        }
        if (selected)
            FillSystem(dc, r, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(Disabled(item) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        const size_t tab = item.text.find('\t');
        const std::string label = item.text.substr(0, tab);
        DrawTextA(dc, label.c_str(), int(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (tab != std::string::npos) {
            const std::string accelerator = item.text.substr(tab + 1);
            DrawTextA(dc, accelerator.c_str(), int(accelerator.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        // A check mark (a bullet for radio items) and the submenu arrow, from the symbol font.
        if (item.state & MF_CHECKED)
            DrawSymbol(dc, RECT{r.left, r.top, r.left + kCheckColumn, r.bottom}, (item.type & MFT_RADIOCHECK) ? 'h' : 'a');
        if (item.submenu)
            DrawSymbol(dc, RECT{r.right - kArrowColumn, r.top, r.right, r.bottom}, '8');
    }
}

// Selection changes from mouse, keys and owner answers all pass through here. An unchanged item
// returns at once, so moving the pointer within a row keeps its submenu open and sends no second
// WM_MENUSELECT.
void Tracker::Select(size_t levelIndex, int item)
{
    Level& level = m_levels[levelIndex];
    if (level.selected == item)
        return;
    CloseAbove(levelIndex);
    if (level.selected >= 0)
        SetItemHilite(level.menu, size_t(level.selected), false);
    level.selected = item;
    if (item >= 0)
        SetItemHilite(level.menu, size_t(item), true);
    if (IsBar(levelIndex)) {
        // The bar belongs to the owner's frame, so the non-client area is redrawn here and not the
        // client area.
        if (WindowPtr owner = LookupWindow(level.window))
            Redraw(owner, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    } else {
        InvalidateRect(level.window, nullptr, TRUE);
    }
    if (Notify() && item >= 0) {
        const MenuItem& chosen = level.items[size_t(item)];
        // A popup item is reported by its position instead of an id; MF_POPUP in the flags tells
        // the owner which of the two it got.
        const UINT id = chosen.submenu ? UINT(item) : chosen.id;
        SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(id, MenuSelectFlags(chosen)), reinterpret_cast<LPARAM>(level.menu));
    }
}

UINT Tracker::MenuSelectFlags(const MenuItem& item) const
{
    const UINT flags = item.type | item.state | (item.submenu ? MF_POPUP : 0) | MF_HILITE |
                       (m_kind == MenuKind::System ? MF_SYSMENU : 0);
    // The flags travel in one 16-bit word of wParam. A checked command gives 0x8 | 0x80 = 0x88, a
    // popup 0x10 | 0x80 = 0x90.
    return flags & 0xFFFF;
}

// Destroys levels from the deepest down to, but not including, `levelIndex`. Level 0 is thus out
// of its reach, which matters for the bar, where that window is the owner itself.
void Tracker::CloseAbove(size_t levelIndex)
{
    while (m_levels.size() > levelIndex + 1) {
        Level& top = m_levels.back();
        if (top.selected >= 0)
            SetItemHilite(top.menu, size_t(top.selected), false);
        DestroyWindow(top.window);
        if (Notify())
            SendMessageA(m_owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(top.menu), 0);
        m_levels.pop_back();
    }
}

void Tracker::OpenSubmenu(size_t levelIndex)
{
    Level& level = m_levels[levelIndex];
    if (level.selected < 0)
        return;
    const MenuItem& item = level.items[size_t(level.selected)];
    // A deeper level means that this submenu is open already, as Select closes it when the item
    // changes.
    if (!item.submenu || Disabled(item) || m_levels.size() > levelIndex + 1)
        return;
    // Sent before Open takes its snapshot, so items the owner adds, greys or checks in answer show
    // up in the popup.
    SendMessageA(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), MAKELPARAM(level.selected, FALSE));
    const RECT row = m_levels[levelIndex].rects[size_t(level.selected)];
    if (IsBar(levelIndex)) {
        // Dropped below the bar item.
        RECT frame;
        GetWindowRect(m_owner, &frame);
        const RECT title{frame.left + row.left, frame.top + row.top, frame.left + row.right, frame.top + row.bottom};
        Open(item.submenu, POINT{title.left, title.bottom}, TPM_LEFTALIGN | TPM_TOPALIGN, nullptr);
    } else {
        // Rows start kPadding below a popup's top, so raising the new window by as much puts its
        // first row level with the parent's. The parent is passed as `exclude` so that the popup
        // can flip to its left side.
        const RECT parent = ScreenRect(levelIndex);
        Open(item.submenu, POINT{parent.right - kPadding, parent.top + row.top - kPadding}, TPM_LEFTALIGN | TPM_TOPALIGN,
             &parent);
    }
    // Open pushes onto m_levels and can move its storage, so `level` and `item` must not be used
    // from here on. The size tells whether a level was added.
    if (m_levels.size() > levelIndex + 1)
        Select(levelIndex + 1, -1);
}

void Tracker::Choose(const MenuItem& item)
{
    if (Disabled(item) || Separator(item))
        return;
    m_chosen = item.id;
    m_done = true;
}

void Tracker::Activate(size_t levelIndex, int item, bool byKeyboard)
{
    Select(levelIndex, item);
    if (item < 0)
        return;
    const MenuItem chosen = m_levels[levelIndex].items[size_t(item)];
    if (!chosen.submenu) {
        Choose(chosen);
        return;
    }
    OpenSubmenu(levelIndex);
    if (byKeyboard && IsBar(levelIndex) && m_levels.size() > levelIndex + 1)
        Move(1);
}

void Tracker::Move(int step)
{
    const int index = NextItem(Deepest(), Deepest().selected, step);
    if (index >= 0)
        Select(m_levels.size() - 1, index);
}

void Tracker::MoveOnBar(int step, bool drop)
{
    const int index = NextItem(m_levels.front(), m_levels.front().selected, step);
    if (index < 0)
        return;
    // Closed explicitly because Select does nothing when the bar has one usable item and the index
    // stays the same; Activate then opens its popup afresh.
    CloseAbove(0);
    if (drop && m_levels.front().items[size_t(index)].submenu)
        Activate(0, index, true);
    else
        Select(0, index);
}

// The pointer over the menu bar: a press opens (or, on the open item, closes)
// a popup; while one is open the popup follows the pointer; a release on a
// command item of the bar chooses it.
void Tracker::BarMouse(const MSG& message, int hit)
{
    Level& bar = m_levels.front();
    const bool dropped = m_levels.size() > 1;
    switch (message.message) {
    case WM_LBUTTONDOWN:
        if (hit == bar.selected && dropped)
            m_done = true;
        else
            Activate(0, hit, false);
        break;
    case WM_LBUTTONUP:
        if (hit >= 0 && !bar.items[size_t(hit)].submenu)
            Choose(bar.items[size_t(hit)]);
        break;
    case WM_MOUSEMOVE:
        if (hit >= 0 && hit != bar.selected) {
            if (dropped && bar.items[size_t(hit)].submenu)
                Activate(0, hit, false);
            else
                Select(0, hit);
        }
        break;
    default: break;
    }
}

void Tracker::Mouse(const MSG& message)
{
    const POINT point = message.pt;
    // From the deepest level outwards, because a submenu can overlap its parent by the padding and
    // has to win there.
    for (size_t i = m_levels.size(); i-- > 0;) {
        const RECT screen = ScreenRect(i);
        if (point.x < screen.left || point.x >= screen.right || point.y < screen.top || point.y >= screen.bottom)
            continue;
        const int hit = HitItem(i, point);
        if (IsBar(i)) {
            BarMouse(message, hit);
            return;
        }
        Select(i, hit);
        if (hit < 0)
            return;
        const MenuItem item = m_levels[i].items[size_t(hit)];
        if (item.submenu)
            OpenSubmenu(i);
        else if (message.message == WM_LBUTTONUP || ((m_flags & TPM_RIGHTBUTTON) && message.message == WM_RBUTTONUP))
            Choose(item);
        return;
    }
    // A press outside every level closes the menu.
    if (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN || message.message == WM_MBUTTONDOWN ||
        message.message == WM_NCLBUTTONDOWN || message.message == WM_NCRBUTTONDOWN) {
        m_done = true;
        if (message.message == WM_LBUTTONDOWN && ClosesFromSystemBox(message))
            m_chosen = SC_CLOSE;
    }
}

// A second press on the system-menu box, within the double-click time of the
// press that opened the system menu, is a double click on it: it closes the window.
bool Tracker::ClosesFromSystemBox(const MSG& message) const
{
    // Tick times are unsigned, so the difference holds across a wrap: 0x10 - 0xFFFFFFF0 is 0x20,
    // or 32 milliseconds.
    if (m_kind != MenuKind::System || !m_openedByClick || message.time - m_openedAt > GetDoubleClickTime())
        return false;
    const LRESULT hit = SendMessageA(m_owner, WM_NCHITTEST, 0, MAKELPARAM(message.pt.x, message.pt.y));
    // When the menu has no Close item, GetMenuState returns all bits set, so it counts as greyed
    // and the press does not close the window.
    return hit == HTSYSMENU && !(GetMenuState(m_levels.front().menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

bool Tracker::Key(const MSG& message)
{
    const size_t deepest = m_levels.size() - 1;
    const bool onBar = IsBar(deepest);
    const bool underBar = m_kind == MenuKind::Bar && !onBar;
    Level& level = Deepest();
    // Decides what Right does under the bar: on a command it moves to the next bar item, on a
    // popup item it opens the submenu.
    const bool leaf = level.selected < 0 || !level.items[size_t(level.selected)].submenu;
    switch (message.wParam) {
    case VK_UP:
    case VK_DOWN:
        if (onBar)
            Activate(0, level.selected, true);
        else
            Move(message.wParam == VK_UP ? -1 : 1);
        break;
    case VK_RIGHT:
        if (onBar || (underBar && leaf))
            MoveOnBar(1, !onBar);  // across the bar; an open popup follows
        else
            OpenSubmenu(deepest);
        break;
    case VK_LEFT:
        // Level 1 hangs directly from the bar, so Left goes to the previous bar item; deeper down
        // it closes one submenu.
        if (onBar || (underBar && deepest == 1))
            MoveOnBar(-1, !onBar);
        else if (deepest > 0)
            CloseAbove(deepest - 1);
        break;
    case VK_ESCAPE:
        // One level back (to the bar from its popup); the last level ends the menu.
        if (deepest > 0)
            CloseAbove(deepest - 1);
        else
            m_done = true;
        break;
    case VK_MENU:
    case VK_F10: m_done = true; break;
    case VK_RETURN:
        if (level.selected >= 0)
            Activate(deepest, level.selected, true);
        break;
    default: return false;
    }
    return true;
}

bool Tracker::Character(char16_t character)
{
    const size_t deepest = m_levels.size() - 1;
    Level& level = Deepest();
    const char wanted = char(std::tolower(int(character & 0x7F)));
    for (size_t i = 0; i < level.items.size(); ++i) {
        if (LabelMnemonic(level.items[i].text) != wanted || Separator(level.items[i]))
            continue;
        Activate(deepest, int(i), true);
        return true;
    }
    // No label matched, so the owner decides. It is told what kind of menu asks: 0 for the bar,
    // MF_POPUP for a popup, with MF_SYSMENU added for the system menu.
    const WORD kind = IsBar(deepest) ? 0 : WORD(MF_POPUP | (m_kind == MenuKind::System ? MF_SYSMENU : 0));
    const LRESULT answer =
        SendMessageA(m_owner, WM_MENUCHAR, MAKEWPARAM(character, kind), reinterpret_cast<LPARAM>(level.menu));
    // A low word of 2 with a high word of 3 selects the third item; with a high word of 2 it
    // activates it. A position past the end counts as no answer.
    const UINT index = LOWORD(answer);
    if (index >= level.items.size())
        return false;
    if (HIWORD(answer) == kMenuCharExecute) {
        Activate(deepest, int(index), true);
        return true;
    }
    if (HIWORD(answer) == kMenuCharSelect) {
        Select(deepest, int(index));
        return true;
    }
    return false;
}

UINT Tracker::Run()
{
    if (m_levels.empty())
        return 0;
    // With the capture, presses outside the menu arrive here as well, which is how Mouse can close
    // it.
    SetCapture(m_levels.front().window);
    bool idleSent = false;
    while (!m_done) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!idleSent && Notify())
                SendMessageA(m_owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_levels.front().window));
            idleSent = true;
            // The WM_ENTERIDLE handler may have ended the menu; waiting then could block with
            // nothing left to wake it.
            if (!m_done)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            continue;
        }
        idleSent = false;
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));  // the outer loop must see it too
            break;
        }
        // Mouse and key messages are consumed and not dispatched, so the application's windows do
        // not react behind the menu. Other messages are dispatched, which keeps painting and
        // timers going.
        if ((message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) ||
            (message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK)) {
            Mouse(message);
        } else if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            // A key the menu has no use for is translated; its character message comes round the
            // loop again and reaches Character as a possible mnemonic.
            if (!Key(message))
                TranslateMessage(&message);
        } else if (message.message == WM_CHAR || message.message == WM_SYSCHAR) {
            Character(char16_t(message.wParam));
        } else if (message.message != WM_KEYUP && message.message != WM_SYSKEYUP) {
            DispatchMessageA(&message);
        }
        // The bar's owner is a window of the application: losing its capture ends the menu.
        if (m_kind == MenuKind::Bar && GetCapture() != m_levels.front().window)
            m_done = true;
        // An owner that went meanwhile can take no choice: the menu ends with none.
        if (m_owner != nullptr && !IsWindow(m_owner)) {
            m_chosen = 0;
            m_done = true;
        }
    }
    // Another window may have taken the capture meanwhile, and it must not be released from under
    // it.
    if (GetCapture() == m_levels.front().window)
        ReleaseCapture();
    CloseAbove(0);
    if (m_kind == MenuKind::Bar) {
        // Clears the highlight and redraws the bar; its window is the owner's own and must stay.
        Select(0, -1);
    } else {
        if (Notify())
            SendMessageA(m_owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(m_levels.front().menu), 0);
        DestroyWindow(m_levels.front().window);
    }
    m_levels.clear();
    return m_chosen;
}

// Makes a tracker the calling thread's for its life (the popup windows and EndMenu find it).
class ThreadTracker {
public:
    // Remembers the tracker in charge so far, so a nested menu opened with TPM_RECURSE hands the
    // thread back to it on leaving.
    explicit ThreadTracker(Tracker& tracker) : m_outer(t_tracker) { t_tracker = &tracker; }
    ~ThreadTracker() { t_tracker = m_outer; }
    ThreadTracker(const ThreadTracker&) = delete;
    ThreadTracker& operator=(const ThreadTracker&) = delete;

private:
    Tracker* m_outer;
};

}  // namespace

HFONT CreateMenuFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

void TrackMenuBar(HWND owner, const POINT* click, char16_t key)
{
    HMENU menu = GetMenu(owner);
    if (!IsMenu(menu) || t_tracker)
        return;
    RegisterPopupClass();
    Tracker tracker(owner, 0, MenuKind::Bar);
    tracker.UseFont(CreateMenuFont());
    UINT chosen = 0;
    {
        ThreadTracker scope(tracker);
        SendMessageA(owner, WM_ENTERMENULOOP, FALSE, 0);
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        if (!tracker.OpenBar(menu, click, key)) {
            if (key)
                MessageBeep(0);  // no item answers to the key
            // Run is still called: its loop ends at once, but it takes down a level that OpenBar
            // had pushed.
            tracker.Cancel();
        }
        chosen = tracker.Run();
    }
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, FALSE, 0);
    // Posted, not sent, so the command is handled after the menu is gone and this call has
    // returned to the message loop.
    if (chosen)
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void TrackSystemMenu(HWND owner, POINT at, bool byClick)
{
    HMENU menu = GetSystemMenu(owner, FALSE);
    if (!IsMenu(menu) || t_tracker)
        return;
    RegisterPopupClass();
    Tracker tracker(owner, TPM_LEFTALIGN | TPM_TOPALIGN, MenuKind::System);
    tracker.UseFont(CreateMenuFont());
    // Keeps the time of the press being handled, against which ClosesFromSystemBox measures a
    // second press.
    if (byClick)
        tracker.OpenedByClick(DWORD(GetMessageTime()));
    UINT chosen = 0;
    {
        ThreadTracker scope(tracker);
        SendMessageA(owner, WM_ENTERMENULOOP, FALSE, 0);
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
        if (tracker.Open(menu, at, TPM_LEFTALIGN | TPM_TOPALIGN, nullptr))
            chosen = tracker.Run();
    }
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, FALSE, 0);
    if (chosen)
        PostMessageA(owner, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace marlevo::user

using namespace marlevo::user;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!IsMenu(menu) || !IsWindow(owner)) {
        SetLastError(IsMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (t_tracker && !(flags & TPM_RECURSE)) {
        SetLastError(ERROR_INVALID_PARAMETER);  // one popup menu at a time per thread
        return FALSE;
    }
    RegisterPopupClass();
    Tracker tracker(owner, flags);
    const bool notify = !(flags & TPM_NONOTIFY);
    // The owner's own system menu is announced as one, so command updates leave its items alone.
    bool systemMenu = false;
    if (WindowPtr window = LookupWindow(owner)) {
        std::lock_guard guard(window->lock);
        systemMenu = window->systemMenu == menu;
    }
    UINT chosen = 0;
    {
        // The tracker stops being the thread's at the end of this block, so a handler of the
        // closing messages below can open a menu of its own.
        ThreadTracker scope(tracker);
        SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
        if (notify)
            SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, systemMenu));
        // The font must be in place before Open, which measures the items with it.
        tracker.UseFont(CreateMenuFont());
        if (tracker.Open(menu, POINT{x, y}, flags, params ? &params->rcExclude : nullptr))
            chosen = tracker.Run();
    }
    if (notify)
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    // With TPM_RETURNCMD, choosing id 101 returns 101 and posts nothing; without it, WM_COMMAND
    // with 101 is posted and the result is TRUE.
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen && notify)
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen ? TRUE : FALSE;
}

// The reserved number and the rectangle are not used; a caller with an area to avoid goes through
// TrackPopupMenuEx.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Ends the innermost menu of the calling thread; Run sees the flag on its next turn. FALSE when
// none is open there.
BOOL EndMenu()
{
    if (!t_tracker)
        return FALSE;
    t_tracker->Cancel();
    return TRUE;
}
