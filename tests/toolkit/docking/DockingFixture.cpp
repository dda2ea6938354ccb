/*
 * Supplies the frames, bars, panes and small tools that the docking tests share. A test makes its
 * frame through MakeFrame, which remembers it for TearDown, and then adds bars or panes to it; the
 * frame counts layout passes and close requests and keeps dock bar moves for the test to check.
 * MenuUser answers a popup menu from a posted message, so it has to be armed before the menu
 * opens. The registry store and the menu settings are shared by the whole process, so they are
 * reset or restored around their use. The remaining functions drag windows and turn layouts,
 * rectangles and icons into values that are easy to compare.
 */
#include "DockingFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/mfc/CMemFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/WindowTree.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace dockingtest {

BEGIN_MESSAGE_MAP(TestFrame, CKTFrameWnd)
    ON_REGISTERED_MESSAGE(VIVI_ON_MOVE_DOCK_BAR, OnMoveDockBar)
    ON_REGISTERED_MESSAGE(VIVI_ON_PRESS_CLOSE_BUTTON, OnPressCloseButton)
END_MESSAGE_MAP()

BOOL TestFrame::Make(const CRect& rect, DWORD style)
{
    // The window has to exist before the dock manager is attached to it, so a failed Create
    // returns without touching the manager.
    if (!Create(nullptr, "Docking", style, rect)) return FALSE;
    return dockManager.Create(this);
}

void TestFrame::RecalcLayout(BOOL notify)
{
    // Counted before the base class runs, so a pass started from within another is counted too.
    ++layoutPasses;
    CKTFrameWnd::RecalcLayout(notify);
}

LRESULT TestFrame::OnPressCloseButton(WPARAM, LPARAM)
{
    ++closeRequests;
    // The test sets this value beforehand and so decides what the sender of the message gets back.
    return vetoClose;
}

LRESULT TestFrame::OnMoveDockBar(WPARAM, LPARAM lParam)
{
    // lParam points to the sender's own POINT, so the value is copied and not the pointer.
    dockBarMoves.push_back(*reinterpret_cast<POINT*>(lParam));
    return 0;
}

namespace {

// A registered number is unique among the names in the session, so the step can't be mistaken for
// another message to the window.
const UINT kMenuUserStep = ::RegisterWindowMessageA("MarlevoTestMenuUserStep");

}  // namespace

MenuUser::MenuUser()
{
    // Animation and shadows are settings of the whole process. They are saved here and put back by
    // the destructor, so users may be nested but must end in reverse order.
    m_savedAnimation = CKTPopupMenu::GetAnimationType();
    m_savedShadows = KTMenuOptions::MenuShadows();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    KTMenuOptions::MenuShadows() = FALSE;
    m_window = m_spy.Create("menu user", WS_POPUP, 0, 0, 1, 1);
    // The handler keeps a pointer to this object, so the object must stay where it was built. It
    // claims only its own step message and reports the others as not handled.
    m_spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == kMenuUserStep) Act();
        return message == kMenuUserStep;
    });
}

MenuUser::~MenuUser()
{
    // Destroying the window also drops a step that is still queued, which would otherwise call
    // into a dead object.
    if (::IsWindow(m_window)) ::DestroyWindow(m_window);
    CKTPopupMenu::SetAnimationType(m_savedAnimation);
    KTMenuOptions::MenuShadows() = m_savedShadows;
}

// Posting returns at once, so the caller can go on to open the menu, whose message loop then
// delivers the step. A step that arrives with no menu open does nothing.
void MenuUser::Arm()
{
    ::PostMessage(m_window, kMenuUserStep, 0, 0);
}

void MenuUser::Act()
{
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    // Leaving before the count means that calls tells how many menus were really met, not how
    // often the user was armed.
    if (popup == nullptr || !::IsWindow(popup->GetSafeHwnd())) return;
    ++calls;
    const HMENU menu = popup->GetHMenu();
    for (int item = 0; item < ::GetMenuItemCount(menu); ++item) {
        // States and texts are filed under the command, so later items with the same one replace
        // earlier ones. Separators usually share 0, and items that open a submenu share the -1
        // that GetMenuItemID returns for them.
        const UINT command = ::GetMenuItemID(menu, item);
        states[command] = ::GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
        char text[64] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
        texts[command] = text;
    }
    // The handle is kept apart because choosing an item can close the menu, after which the popup
    // object must not be asked for it.
    const HWND window = popup->GetSafeHwnd();
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    // An answer of 0 skips the loop and chooses nothing, so the menu is only read and then closed
    // by Escape.
    for (int index = 0; answer != 0 && index < bar->GetCount(); ++index) {
        if (bar->GetItemID(index) != answer) continue;
        // Return acts on the hot item, so the item is made hot first. The loop must end right
        // after the key, since the bar may have gone together with its menu.
        bar->SetHot(index);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        break;
    }
    // Nothing to choose, or the item did not take the key: the menu closes unchosen.
    if (::IsWindow(window)) ::SendMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    // This comes last, after the menu has been read and sent its keys, so nothing in this step
    // uses the popup once that window is destroyed.
    if (destroyWhileOpen != nullptr) destroyWhileOpen->DestroyWindow();
}

BEGIN_MESSAGE_MAP(FixedBar, CKTControlBar)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

FixedBar::FixedBar(int along, int across, COLORREF colour) : m_along(along), m_across(across), m_colour(colour) {}

BOOL FixedBar::Make(CWnd* parent, UINT id, DWORD barStyle, DWORD capabilities)
{
    // The bar starts with an empty rectangle; CalcFixedLayout supplies its size when the frame
    // lays it out.
    return CreateBar(nullptr, WS_CHILD | WS_VISIBLE | barStyle, CRect(0, 0, 0, 0), parent, id, capabilities);
}

CSize FixedBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // An empty rectangle is shrunk by the borders, which leaves their widths in its sides. With 2
    // pixels at each end left is 2 and right is -2, so left minus right gives 4, and a bar of 100
    // asks for 104.
    CRect borders(0, 0, 0, 0);
    CalcInnerRect(borders, horizontal);
    const int extraAlong = horizontal ? borders.left - borders.right : borders.top - borders.bottom;
    const int extraAcross = horizontal ? borders.top - borders.bottom : borders.left - borders.right;
    const int along = m_along + extraAlong;
    const int across = m_across + extraAcross;
    // A stretched bar asks for 32767 along its direction, more than a frame offers, and keeps its
    // thickness. With a thickness of 24 that is (32767, 24) lying and (24, 32767) standing.
    if (stretch) return horizontal ? CSize(32767, across) : CSize(across, 32767);
    return horizontal ? CSize(along, across) : CSize(across, along);
}

void FixedBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, m_colour);
}

void FixedBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // On entry the first rectangle is the proposed window, and on return it is the client area.
    // Taking the borders off here reserves the strip that OnNcPaint draws.
    CRect rect(params->rgrc[0]);
    m_impl.CalcNcBorders(rect);
    params->rgrc[0] = rect;
}

void FixedBar::OnNcPaint() { m_impl.PaintNonClient(); }

void DockingTest::SetUp()
{
    CRegistryStore::Instance().Reset();
}

void DockingTest::TearDown()
{
    for (TestFrame* frame : frames) {
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    }
    // The store is cleared after the frames are destroyed, so whatever they save while closing
    // doesn't reach the next test.
    CRegistryStore::Instance().Reset();
}

TestFrame* DockingTest::MakeFrame(const CRect& rect, DWORD sides)
{
    auto* frame = new TestFrame;
    // ASSERT can't be used in a function that returns a value, so a failure is only noted here and
    // the frame is still returned.
    EXPECT_TRUE(frame->Make(rect));
    frames.push_back(frame);
    // With no sides given the frame is left without docking, for tests that enable it themselves.
    if (sides != 0) {
        EXPECT_TRUE(frame->dockManager.EnableDockSides(sides));
    }
    return frame;
}

FixedBar* DockingTest::MakeBar(TestFrame* frame, UINT id, int along, int across, COLORREF colour)
{
    auto* bar = new FixedBar(along, across, colour);
    EXPECT_TRUE(bar->Make(frame, id));
    bar->EnableDocking(kBarAlignAny);
    return bar;
}

::testing::AssertionResult MatchesDockingGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name)
{
    // The path starts at the source root, so the pictures are found whatever the working directory
    // is.
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, 0, name);
}

namespace {

class GroupPane : public CKTDockingControlBar {
public:
    // PostNcDestroy is the last call a window object gets, so the pane can delete itself there. It
    // must therefore be made with new, and its pointer is dead once the window is destroyed.
    void PostNcDestroy() override { delete this; }
};

}  // namespace

CKTDockingControlBar* MakeGroupPane(CWnd* frame, UINT id, const CRect& rect, CSize minimum)
{
    auto* pane = new GroupPane;
    EXPECT_TRUE(pane->CreatePane("", frame, rect, FALSE, id, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0x20, 0x0F));
    pane->MoveWindow(rect);
    pane->SetMinSize(minimum);
    return pane;
}

// The pane is the caller's and comes back so that calls can be chained. It is created, allowed to
// dock and then docked, in that order, and the side goes both into the window style and to
// DockAtFrameSide.
CKTDockingControlBar* DockCaptionedPane(CKTDockingControlBar* pane, CWnd* frame, const char* caption, UINT id,
                                        CSize size, DWORD side, DWORD capabilities)
{
    EXPECT_TRUE(pane->CreatePaneSized(caption, frame, size, TRUE, id,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0x20,
                                      capabilities));
    pane->EnableDocking(0xF000);
    EXPECT_TRUE(pane->DockAtFrameSide(side));
    return pane;
}

// Each value becomes four bytes, lowest first: 258 is written as 02 01 00 00. A smaller byte count
// cuts the data short, so two values with a count of 6 leave the second one half written. The file
// is rewound so that a reader starts at the first value.
void WriteInts(CMemFile& file, const std::vector<int>& values, size_t bytes)
{
    std::vector<BYTE> raw;
    for (int v : values)
        for (int i = 0; i < 4; ++i) raw.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
    file.Write(raw.data(), static_cast<UINT>(std::min(bytes, raw.size())));
    file.SeekToBegin();
}

void DragBy(CWnd* window, int dx, int dy)
{
    CRect rect;
    window->GetWindowRect(rect);
    const POINT from = rect.CenterPoint();
    std::vector<POINT> path;
    // One step for each five pixels of the longer way, and at least one for short drags. A drag by
    // (23, -10) takes 4 steps, the first to (5, -2). Each point is computed from the start, so
    // rounding doesn't add up and the last one is exact.
    const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 5);
    for (int i = 1; i <= steps; ++i) path.push_back({from.x + dx * i / steps, from.y + dy * i / steps});
    marlevo::testkit::Drag(from, path);
    marlevo::testkit::PumpUntilIdle();
}

CRect RectInParent(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(rect);
    // A window without a parent keeps its screen coordinates.
    if (CWnd* parent = window.GetParent()) parent->ScreenToClient(rect);
    return rect;
}

// The lines are sorted, so two trees compare equal when they hold the same windows in another
// order. Hidden sliders are dropped and the ids of the others cut out, so neither can make two
// layouts differ.
std::string LayoutOfTree(HWND root)
{
    std::istringstream in(marlevo::testkit::DumpWindowTree(root));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find("DAVISlider") != std::string::npos) {
            if (line.find(" hidden") != std::string::npos) continue;
            // Cuts from the id up to the rectangle, so " id=12 (0,0,4,50)" becomes " (0,0,4,50)".
            // A slider's line must hold both marks, in this order.
            line.erase(line.find(" id="), line.find(" (") - line.find(" id="));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string Describe(const CRect& rect)
{
    // Four 32-bit numbers of at most 11 characters, five signs and the closing null need 50 bytes,
    // so the text always fits.
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld,%ld,%ld)", static_cast<long>(rect.left), static_cast<long>(rect.top),
                  static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return text;
}

HICON MakeIcon(int side, COLORREF colour)
{
    // A COLORREF keeps red in its lowest byte, a 32-bit pixel keeps blue there, so the channels
    // are swapped. RGB(255, 128, 0) becomes 0xFFFF8000, where the top byte makes the pixel opaque.
    std::vector<DWORD> pixels(static_cast<size_t>(side * side),
                              0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    HBITMAP bits = ::CreateBitmap(side, side, 1, 32, pixels.data());
    HBITMAP mask = ::CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, bits};
    // The system copies both bitmaps into the icon, so they are deleted straight away. The icon
    // itself is the caller's to destroy.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(bits);
    ::DeleteObject(mask);
    return icon;
}

COLORREF IconMiddle(HICON icon)
{
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    // The icon is drawn on white and the pixel in its centre is read, (8, 8) for a 16 by 16 icon.
    // A transparent centre therefore reads as white. The channels are swapped back, so the result
    // can be compared with the colour given to MakeIcon.
    marlevo::testkit::PixelCanvas canvas(size.cx, size.cy, 0xFFFFFF);
    ::DrawIconEx(canvas.dc(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    const uint32_t p = canvas.rgb(size.cx / 2, size.cy / 2);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace dockingtest
