// The explorer toolbar on a headless desktop: which buttons it inserts for
// its ids, the stretching address button and its window, the glyph lists by
// text colour and the classic strips' images, the history menu, the
// caption behaviour of its empty area, glass with the composition switch,
// the file dialog's configuration in a dialog pane, the buttons' sizes,
// the label's accessible name, archives, and pictures in both looks.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "tests/platform/ArchiveBytes.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/shell/KTExplorerAddressButton.h"
#include "toolkit/controls/shell/KTExplorerNavigationButton.h"
#include "toolkit/controls/shell/KTExplorerNavigationHistoryButton.h"
#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/controls/shell/KTToolbarLabel.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace explorertest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// These ids serve both as the commands the buttons send and as the keys by which the tests find a
// button, so they must stay distinct. The value 0 is kept free because the spacer answers to it.
// kAddress is also the child window id of the hosted address window.
constexpr UINT kBack = 501, kForward = 502, kHistory = 503, kHistoryItem = 504, kUp = 505, kRefresh = 506,
               kExtraA = 507, kAddress = 509, kOwnButton = 510;
constexpr int kGoldenTolerance = 2;  // text edges; fills are exact

// Records the commands it is sent and the caption clicks it is handed
// (which it swallows: no window move starts).
class RecordingParent : public CWnd {
public:
    // Holds the low word of wParam, so a notification code in the high word is dropped. The list
    // grows until a test clears it, since the parent outlives the single bar.
    std::vector<UINT> commands;
    // The message and the point as sent, which for non-client mouse messages is in screen
    // co-ordinates.
    std::vector<std::pair<UINT, CPoint>> captionClicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A command is recorded and still goes on to CWnd below; caption clicks, in contrast, end
        // here.
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) && wParam == HTCAPTION) {
            // LOWORD and HIWORD give unsigned values, so the cast to short restores the sign of a
            // screen co-ordinate: 0xFFFB becomes -5 and not 65531.
            captionClicks.emplace_back(message, CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A dialog pane, as the file dialog's: counts the caption clicks it is handed.
class RecordingDialog : public CDialog {
public:
    int captionClicks = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Unlike RecordingParent this does not look at the hit code, so a non-client click on any
        // part of the dialog would be counted, which makes an expected count of 0 the stricter
        // check.
        if (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) {
            ++captionClicks;
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Its own text colour, and a count of the history menus it showed.
class ProbeBar : public CKTExplorerToolBar {
public:
    // Starts as the base class's own colour, so a test that leaves it alone sees the usual look.
    // It has to be set before the glyph lists are loaded, because loading tints them.
    COLORREF textColor = kLookTextColor;
    int menus = 0;

    COLORREF GetNavigationTextColor() const override { return textColor; }
    BOOL ShowHistoryMenu(CWnd* owner, CPoint point) override
    {
        // Counted before the base class runs the menu, so the count tells how often a menu was
        // asked for, whatever the base call returns.
        ++menus;
        return CKTExplorerToolBar::ShowHistoryMenu(owner, point);
    }
};

// A look whose toolbars act as the window's caption.
class CaptionLook : public CKTVisualManager {
public:
    BOOL IsToolbarInCaption() override { return TRUE; }
};

CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }

// Fixture with a stage, a parent and an address window ready before each test; the test itself
// then calls Make, sets ids and perhaps an address control, and calls Layout before it looks at
// buttons or rectangles. The address window is a sibling of the bar, not its child, which is why
// expected positions are mapped into the parent.
class ExplorerToolBarTest : public ::testing::Test {
protected:
    void SetUp() override { UseDpi(96); }
    // The windows go first and the stage last. Composition and the current look are state outside
    // the fixture, so they are reset here to keep one test's glass or caption look out of the
    // next.
    void TearDown() override
    {
        Close();
        SetProfileDwmComposition(false);
        CKTVisualManager::DestroyCurrent();
        stage.reset();
    }
    // Rebuilds the stage and both windows for a resolution, also in the middle of a test. A failed
    // ASSERT in here leaves this helper alone, not the test that called it.
    void UseDpi(int dpi)
    {
        Close();
        // Released explicitly, because the assignment below would otherwise construct the new
        // stage while the old one is still alive.
        stage.reset();
        stage = std::make_unique<controls_test::Stage>(dpi, 700, 300);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)),
                                    "explorer parent", WS_POPUP | WS_VISIBLE, stage->ScaledRect(0, 0, 660, 120),
                                    nullptr, 0));
        // Created without WS_VISIBLE, so that a test which finds it visible knows that the bar has
        // shown it.
        ASSERT_TRUE(address.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), "address",
                                     WS_CHILD, CRect(0, 0, 10, 10), &parent, kAddress));
    }
    // Takes the windows down children first: the bar, the address window, then their parent. The
    // checks let it run when nothing has been created yet, as in SetUp, or when a test has already
    // destroyed the bar's window.
    void Close()
    {
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        bar.reset();
        if (address.GetSafeHwnd() != nullptr) address.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    // The bar at (10, 20) of the parent (or the window given), width x height.
    void Make(CWnd* host = nullptr, int width = 600, int height = 32)
    {
        // Replaces the previous ProbeBar object, so a test that makes several bars destroys the
        // old window first.
        bar = std::make_unique<ProbeBar>();
        ASSERT_TRUE(bar->CreateToolBar(host != nullptr ? host : &parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 900));
        bar->SetWindowPos(nullptr, stage->Scaled(10), stage->Scaled(20), stage->Scaled(width), stage->Scaled(height),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void FullIds(BOOL glyphs = TRUE, UINT history = kHistory)
    {
        // The arguments run back, forward, history, the history menu's item id, the gap width 15,
        // up, the glyph look, extra A and refresh. This is not the order on the bar, where refresh
        // stands before extra A.
        bar->SetCommandIds(kBack, kForward, history, kHistoryItem, 15, kUp, glyphs, kExtraA, kRefresh);
    }
    // What a host does: it measures the bar, then lays it out.
    void Layout()
    {
        // SetCommandIds alone does not put the new navigation buttons on the bar; they are there
        // after this pair of calls. The measured size is dropped, as the tests fix the bar's size
        // in Make.
        bar->CalcFixedLayout(FALSE, TRUE);
        bar->RecalcLayout();
    }
    // The ids from left to right, with 0 for the spacer, so one comparison checks presence, order
    // and duplicates together.
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar->GetCount(); ++i) ids.push_back(bar->GetItemID(i));
        return ids;
    }
    // CommandToIndex gives -1 for an id that is not on the bar, and callers use the result
    // unchecked, so ask for ids known to be present. Id 0 finds the spacer.
    CKTToolbarButton* ButtonOf(UINT id) const { return bar->GetButton(bar->CommandToIndex(id)); }
    // A button's centre in the bar's client co-ordinates.
    CPoint CentreOf(UINT id) const { return Centre(ButtonOf(id)->Rect()); }
    // Goes through screen co-ordinates, so it works for a window at any depth and can be compared
    // with a bar rectangle mapped to the parent.
    CRect InParent(const CWnd& window) const
    {
        CRect rect;
        window.GetWindowRect(rect);
        parent.ScreenToClient(rect);
        return rect;
    }

    // Declared first and therefore destroyed last: members die in reverse order, the bar before
    // the two windows and those before the stage.
    std::unique_ptr<controls_test::Stage> stage;
    RecordingParent parent;
    CWnd address;
    std::unique_ptr<ProbeBar> bar;
};

// ---------------------------------------------------------------- the buttons it inserts

TEST_F(ExplorerToolBarTest, TheNavigationButtonsFollowTheIds)
{
    struct Case {
        const char* name;
        UINT back, forward, history, up, refresh, extraA;
        bool ownExtraA;  // the owner put an extra-A button on the bar first
        // The whole bar from left to right after one Layout. In the last case the owner's extra A
        // keeps its place behind the navigation buttons and the address.
        std::vector<UINT> expected;  // 0: the spacer
    };
    const Case cases[] = {
        {"back 0 inserts nothing, not even the address", 0, kForward, kHistory, kUp, kRefresh, kExtraA, false, {}},
        {"every button, then the gap and the address", kBack, kForward, kHistory, kUp, kRefresh, kExtraA, false,
         {kBack, kForward, kHistory, kUp, kRefresh, kExtraA, 0, kAddress}},
        {"a history id without a forward id adds no history button", kBack, 0, kHistory, kUp, 0, 0, false,
         {kBack, kUp, 0, kAddress}},
        {"extra A is not added twice", kBack, kForward, 0, 0, 0, kExtraA, true, {kBack, kForward, 0, kAddress, kExtraA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // Has to be on the bar before SetCommandIds and Layout, as the case asks whether an id
        // already present is inserted a second time.
        if (c.ownExtraA) bar->InsertButtonObject(new CKTToolbarButton(kExtraA, -1, "A", FALSE, TRUE));
        bar->SetCommandIds(c.back, c.forward, c.history, kHistoryItem, 15, c.up, TRUE, c.extraA, c.refresh);
        // TRUE asks for the stretching button and 100 is its width before stretching, which
        // ButtonSizes checks.
        bar->SetAddressControl(kAddress, &address, TRUE, 100);
        Layout();
        EXPECT_EQ(Ids(), c.expected);
        if (c.back != 0) {
            // The cast also checks the class: the gap is a navigation button with id 0 and not a
            // plain separator.
            const auto* spacer = dynamic_cast<CKTExplorerNavigationButton*>(bar->GetButton(bar->CommandToIndex(0)));
            ASSERT_NE(spacer, nullptr);
            EXPECT_EQ(spacer->GetSpacerWidth(), 15);
        }
        if (bar->CommandToIndex(kHistory) >= 0)
            EXPECT_TRUE(ButtonOf(kHistory)->IsKindOf(RUNTIME_CLASS(CKTExplorerNavigationHistoryButton)));
        EXPECT_EQ(address.IsWindowVisible(), c.back != 0) << "the address window shows with its button";
        // The address window is shared by the cases, so it is hidden again; otherwise a later case
        // would find it visible from the one before.
        address.ShowWindow(SW_HIDE);
        bar->DestroyWindow();
    }
}

// Follows the bar through two steps. SetCommandIds at once takes away back, forward, history, up,
// refresh, extra A and the spacer, leaving the address and the own button. The next Layout puts
// the new set in front of them.
TEST_F(ExplorerToolBarTest, NewIdsReplaceOnlyTheLeadingNavigationButtons)
{
    Make();
    FullIds();
    bar->SetAddressControl(kAddress, &address, TRUE, 100);
    Layout();
    bar->InsertButtonObject(new CKTToolbarButton(kOwnButton, -1, "Own", FALSE, TRUE));
    // Forward is 0, so the history id adds no button either. kRefresh is passed in the place of
    // up, which is why it follows back directly, and the gap changes from 15 to 12.
    bar->SetCommandIds(kBack, 0, kHistory, kHistoryItem, 12, kRefresh);
    EXPECT_EQ(Ids(), (std::vector<UINT>{kAddress, kOwnButton})) << "the address and the owner's button stay";
    Layout();
    EXPECT_EQ(Ids(), (std::vector<UINT>{kBack, kRefresh, 0, kAddress, kOwnButton}));
    EXPECT_EQ(static_cast<CKTExplorerNavigationButton*>(ButtonOf(0))->GetSpacerWidth(), 12);
}

// Uses one bar for the whole life of a hosted window: placed by the layout, hidden and disabled
// along with the bar or its button, and finally removed.
TEST_F(ExplorerToolBarTest, TheAddressButtonStretchesAndCarriesItsWindow)
{
    Make();
    FullIds();
    bar->SetAddressControl(kAddress, &address, TRUE, 100);
    Layout();
    CRect client;
    bar->GetClientRect(client);
    const CRect button = ButtonOf(kAddress)->Rect();
    EXPECT_EQ(button.right, client.right) << "the stretching button takes the spare width";
    // Sums all the other buttons, the spacer included. With the right edge at the client edge and
    // the left edge at the spacer, the widths must add up to the client width exactly.
    int others = 0;
    for (int i = 0; i < bar->GetCount(); ++i)
        if (bar->GetItemID(i) != kAddress) others += bar->GetButton(i)->Rect().Width();
    EXPECT_EQ(button.Width(), client.Width() - others);
    EXPECT_EQ(button.left, ButtonOf(0)->Rect().right) << "right after the gap";

    // The bottom is not inset. The rectangle starts in the bar's client co-ordinates and is mapped
    // to the parent, because that is the parent the address window is moved in.
    CRect expected = button;
    expected.DeflateRect(1, 2, 1, 0);
    bar->MapWindowPoints(&parent, expected);
    EXPECT_EQ(InParent(address), expected) << "inset 1, 2, 1 in its own parent's co-ordinates";
    EXPECT_TRUE(address.IsWindowVisible());

    bar->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(address.IsWindowVisible()) << "hidden with the bar";
    bar->ShowBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(address.IsWindowVisible());

    const int index = bar->CommandToIndex(kAddress);
    // The style is read and written back with one bit changed, so the other style bits survive,
    // and the window must follow without a new Layout.
    bar->SetButtonStyle(index, bar->GetButtonStyle(index) | CKTToolbarButton::kDisabled);
    EXPECT_FALSE(address.IsWindowEnabled()) << "disabled with its button";
    bar->SetButtonStyle(index, bar->GetButtonStyle(index) & ~CKTToolbarButton::kDisabled);
    EXPECT_TRUE(address.IsWindowEnabled());

    // Id 0 with no window removes the button at once; no Layout comes between this call and the
    // checks.
    bar->SetAddressControl(0, nullptr);
    EXPECT_EQ(bar->CommandToIndex(kAddress), -1);
    EXPECT_FALSE(address.IsWindowVisible()) << "a removed address window is hidden";
}

// A new window under the same id takes the old one's place: the old one is
// hidden with its button, the new one hosted and shown.
TEST_F(ExplorerToolBarTest, ANewAddressWindowReplacesTheOldOne)
{
    // The old window is first hosted and seen visible, so that finding it hidden later shows the
    // effect of the replacement and not its hidden start.
    Make();
    FullIds();
    bar->SetAddressControl(kAddress, &address, TRUE, 100);
    Layout();
    ASSERT_TRUE(address.IsWindowVisible());
    // Has the same parent and id as the first window, so that the window handle is what tells them
    // apart.
    CWnd second;
    ASSERT_TRUE(second.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), "second", WS_CHILD,
                                CRect(0, 0, 10, 10), &parent, kAddress));
    bar->SetAddressControl(kAddress, &second, TRUE, 100);
    Layout();
    EXPECT_FALSE(address.IsWindowVisible()) << "the old window leaves the bar";
    EXPECT_TRUE(second.IsWindowVisible()) << "the new one is shown in its place";
    CRect expected = ButtonOf(kAddress)->Rect();
    expected.DeflateRect(1, 2, 1, 0);
    bar->MapWindowPoints(&parent, expected);
    EXPECT_EQ(InParent(second), expected);
    bar->SetAddressControl(0, nullptr);
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_FALSE(address.IsWindowVisible()) << "a later removal leaves nothing over the bar";
    // Taken off the bar first, then destroyed here while its parent still exists, because it is
    // local to the test and Close does not know it.
    second.DestroyWindow();
}

// ---------------------------------------------------------------- images

// The colour of the image's most opaque pixel, read from the list's strip
// (which keeps premultiplied alpha).
COLORREF SolidColourOf(const CKTToolBarImages& images, int index)
{
    // Finds the image's pixel with the highest alpha and undoes the premultiplication. Looking for
    // the most opaque pixel avoids the soft edges, where little alpha leaves little precision in
    // the colour. CLR_INVALID stands for a strip that cannot be read or an image that is fully
    // transparent.
    BITMAP info{};
    if (::GetObject(images.GetImageWell(), sizeof info, &info) == 0) return CLR_INVALID;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for rows from the top down, so that row y of the buffer is
    // row y of the image.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
    CClientDC screen(nullptr);
    if (::GetDIBits(screen.GetSafeHdc(), images.GetImageWell(), 0, UINT(info.bmHeight), pixels.data(), &header,
                    DIB_RGB_COLORS) == 0)
        return CLR_INVALID;
    // The images lie side by side in the strip: with 16 pixel images, index 2 covers the columns
    // 32 to 47. The comparison is strict, so the first of several equally opaque pixels is kept.
    const CSize size = images.GetImageSize();
    RGBQUAD best{};
    for (int y = 0; y < size.cy; ++y)
        for (int x = index * size.cx; x < (index + 1) * size.cx; ++x)
            if (const RGBQUAD p = pixels[size_t(y) * size_t(info.bmWidth) + size_t(x)]; p.rgbReserved > best.rgbReserved)
                best = p;
    // Must come before the division below, which would otherwise divide by an alpha of 0.
    if (best.rgbReserved == 0) return CLR_INVALID;
    // Rounds to the nearest value: with alpha 128 a stored 64 gives (64 * 255 + 64) / 128 = 128.
    // The limit of 255 catches a channel stored larger than its alpha.
    auto plain = [&](BYTE c) { return BYTE(std::min(255, (c * 255 + best.rgbReserved / 2) / best.rgbReserved)); };
    return RGB(plain(best.rgbRed), plain(best.rgbGreen), plain(best.rgbBlue));
}

TEST_F(ExplorerToolBarTest, TheGlyphListsFollowTheTextColour)
{
    // With light text the plain list stays black and the light list is chosen for enabled buttons,
    // so the expected colour of a list and the list picked for drawing are separate questions.
    struct Case {
        const char* name;
        COLORREF text;
        COLORREF glyph, disabled;
        bool lightForEnabled;
    };
    const Case cases[] = {
        {"dark text tints the glyphs", RGB(0x20, 0x30, 0x90), RGB(0x20, 0x30, 0x90), RGB(0x7F, 0x7F, 0x7F), false},
        {"light text: the light list, lighter grey", RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0), RGB(0xAA, 0xAA, 0xAA), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // Set before the load, since the tint goes into the lists when they are built; each case
        // therefore also gets a bar of its own.
        bar->textColor = c.text;
        bar->LoadNavigationImages();
        ASSERT_EQ(bar->GlyphImages().GetCount(), 6);
        EXPECT_EQ(bar->GlyphImages().GetImageSize(), CSize(16, 16));
        for (int glyph : {CKTExplorerToolBar::kGlyphBack, CKTExplorerToolBar::kGlyphRefresh}) {
            EXPECT_EQ(SolidColourOf(bar->GlyphImages(), glyph), c.glyph);
            EXPECT_EQ(SolidColourOf(bar->LightGlyphImages(), glyph), RGB(0xFF, 0xFF, 0xFF));
            EXPECT_EQ(SolidColourOf(bar->DisabledGlyphImages(), glyph), c.disabled);
        }
        // Compares addresses, not contents: GlyphListFor has to hand out the bar's own lists, and
        // a disabled button gets the grey list whatever the text colour.
        EXPECT_EQ(&bar->GlyphListFor(FALSE, c.text),
                  c.lightForEnabled ? &bar->LightGlyphImages() : &bar->GlyphImages());
        EXPECT_EQ(&bar->GlyphListFor(TRUE, c.text), &bar->DisabledGlyphImages());
        bar->DestroyWindow();
    }
}

TEST_F(ExplorerToolBarTest, ClassicStripsAndTheirImagesPerState)
{
    Make();
    FullIds(FALSE);
    Layout();
    // The strip holds four states per button, so 24 images make six groups of four.
    ASSERT_EQ(bar->NavigationImages().GetCount(), 24);
    EXPECT_EQ(bar->NavigationImages().GetImageSize(), CSize(25, 25));
    ASSERT_EQ(bar->NavigationBackgroundImages().GetCount(), 4);
    EXPECT_EQ(bar->NavigationBackgroundImages().GetImageSize(), CSize(76, 29));

    struct Case {
        UINT command;
        int state;  // 0 disabled, 1 normal, 2 highlighted, 3 pressed
        int image;
    };
    // The image is four times the button's group plus the state: forward normal is 4 + 1 = 5,
    // extra A highlighted 8 + 2 = 10, up pressed 12 + 3 = 15 and refresh normal 16 + 1 = 17.
    const Case cases[] = {{kBack, 0, 0}, {kForward, 1, 5}, {kExtraA, 2, 10}, {kUp, 3, 15}, {kRefresh, 1, 17}};
    for (const Case& c : cases) EXPECT_EQ(bar->ClassicImageOf(c.command, c.state), c.image) << c.command;

    // The area the classic background covers: from the left of back to 2 pixels beyond forward,
    // with the history arrow's rectangle reported separately.
    const CRect pair = bar->NavigationPairRect();
    EXPECT_EQ(pair.left, ButtonOf(kBack)->Rect().left);
    EXPECT_EQ(pair.right, ButtonOf(kForward)->Rect().right + 2);
    EXPECT_EQ(bar->HistoryButtonRect(), ButtonOf(kHistory)->Rect());

    const int history = bar->CommandToIndex(kHistory);
    EXPECT_EQ(bar->NavigationBackgroundIndex(), 1) << "normal";
    // Set directly, without a mouse, and never cleared afterwards. The steps that follow therefore
    // also show the precedence: an open menu wins over a hot arrow, and so does a disabled button.
    bar->m_iHighlighted = history;
    EXPECT_EQ(bar->NavigationBackgroundIndex(), 2) << "the arrow hot";
    bar->SetHistoryMenuOpen(TRUE, CKTExplorerToolBar::kHistoryBoth);
    EXPECT_EQ(bar->NavigationBackgroundIndex(), 3) << "the menu open";
    bar->SetHistoryMenuOpen(FALSE, CKTExplorerToolBar::kHistoryBoth);
    bar->SetButtonStyle(history, bar->GetButtonStyle(history) | CKTToolbarButton::kDisabled);
    EXPECT_EQ(bar->NavigationBackgroundIndex(), 0) << "a disabled history button";
    // The same bar without a history button; Layout is needed before the background index is asked
    // for again.
    bar->SetCommandIds(kBack, kForward, 0, kHistoryItem, 15, kUp, FALSE);
    Layout();
    EXPECT_EQ(bar->NavigationBackgroundIndex(), 0) << "no history button";

    EXPECT_GE(bar->CalcFixedLayout(FALSE, TRUE).cy, 29 + 2) << "as high as the background strip and 2 more";
}

// ---------------------------------------------------------------- the history menu

TEST_F(ExplorerToolBarTest, TheHistoryMenuPostsItsOneCommand)
{
    Make();
    FullIds();
    Layout();
    // The keys go in before the click, so that the menu the click opens finds them waiting: down
    // selects the first item and return chooses it. Pressed afterwards they would come too late
    // for a menu that runs inside the click.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_RETURN);
    const CPoint history = CentreOf(kHistory);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(history.x, history.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(history.x, history.y));
    // The chosen command is posted, not sent, so the parent has not recorded it until the queue is
    // pumped.
    PumpUntilIdle();
    EXPECT_EQ(bar->menus, 1);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{kHistoryItem})) << "one posted command, the history button's none";
    EXPECT_FALSE(bar->IsHistoryMenuOpen());
    EXPECT_EQ(bar->GetHistoryDirection(), CKTExplorerToolBar::kHistoryBoth);

    CPoint back = CentreOf(kBack);
    // WM_CONTEXTMENU carries screen co-ordinates, whereas the button messages above take the
    // client point.
    bar->ClientToScreen(&back);
    bar->SendMessage(WM_CONTEXTMENU, WPARAM(bar->GetSafeHwnd()), MAKELPARAM(back.x, back.y));
    EXPECT_EQ(bar->menus, 1) << "no menu on back while a history button exists";
}

TEST_F(ExplorerToolBarTest, RightClicksOnBackAndForwardOpenTheirHistories)
{
    // All cases run without a history button, since with one on the bar a right click on back
    // opens no menu. The direction is read after the menu has closed, so it must outlast the menu.
    struct Case {
        const char* name;
        UINT forward, historyItem, clicked;
        int menus, direction;
    };
    const Case cases[] = {
        {"back", kForward, kHistoryItem, kBack, 1, CKTExplorerToolBar::kHistoryBack},
        {"forward", kForward, kHistoryItem, kForward, 1, CKTExplorerToolBar::kHistoryForward},
        {"back without a forward button", 0, kHistoryItem, kBack, 1, CKTExplorerToolBar::kHistoryBoth},
        {"up is no history button", kForward, kHistoryItem, kUp, 0, CKTExplorerToolBar::kHistoryBoth},
        {"no history item id", kForward, 0, kBack, 0, CKTExplorerToolBar::kHistoryBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        bar->SetCommandIds(kBack, c.forward, 0, c.historyItem, 15, kUp, TRUE);
        Layout();
        // The parent is shared by the cases, so commands recorded in an earlier one must not be
        // counted here.
        parent.commands.clear();
        // Escape closes the menu the right click opens. It is pressed only where a menu is
        // expected, as otherwise the key would stay behind for a later case.
        if (c.menus > 0) marlevo::testkit::PressKey(VK_ESCAPE);
        CPoint point = CentreOf(c.clicked);
        bar->ClientToScreen(&point);
        bar->SendMessage(WM_CONTEXTMENU, WPARAM(bar->GetSafeHwnd()), MAKELPARAM(point.x, point.y));
        PumpUntilIdle();
        EXPECT_EQ(bar->menus, c.menus);
        EXPECT_EQ(bar->GetHistoryDirection(), c.direction);
        EXPECT_FALSE(bar->IsHistoryMenuOpen());
        EXPECT_TRUE(parent.commands.empty()) << "a dismissed menu posts nothing";
        bar->DestroyWindow();
    }
}

// ---------------------------------------------------------------- caption, glass

TEST_F(ExplorerToolBarTest, TheEmptyAreaActsAsTheCaptionOnGlassOrWhenTheLookSaysSo)
{
    // The last case turns on both glass and the caption look, so a click that is not forwarded
    // there can be put down to the button under it.
    struct Case {
        const char* name;
        bool composition, captionLook, onButton;
        UINT message;
        bool forwarded;
    };
    const Case cases[] = {
        {"neither glass nor the look", false, false, false, WM_LBUTTONDOWN, false},
        {"a look with toolbars in the caption", false, true, false, WM_LBUTTONDOWN, true},
        {"on glass", true, false, false, WM_LBUTTONDOWN, true},
        {"a double click on glass", true, false, false, WM_LBUTTONDBLCLK, true},
        {"a click on a button", true, true, true, WM_LBUTTONDOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileDwmComposition(c.composition);
        // Drops the look of the previous case before a new one may be installed, so that the cases
        // do not depend on their order.
        CKTVisualManager::DestroyCurrent();
        if (c.captionLook) new CaptionLook;  // the current look until replaced
        // Two buttons and no address on a bar 400 wide leave its right end free, and the point 5
        // pixels from the right edge falls there.
        Make(nullptr, 400);
        bar->SetCommandIds(kBack, kForward, 0, 0, 15, 0, TRUE);
        Layout();
        // Glass follows composition alone: a look that treats toolbars as caption does not put the
        // bar on glass.
        EXPECT_EQ(bar->IsOnGlass(), BOOL(c.composition));
        parent.captionClicks.clear();
        CRect client;
        bar->GetClientRect(client);
        const CPoint point = c.onButton ? CentreOf(kForward) : CPoint(client.right - 5, client.CenterPoint().y);
        bar->SendMessage(c.message, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        // Completes the click, so that in the button case no button stays pressed when the bar is
        // destroyed.
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpUntilIdle();
        if (c.forwarded) {
            ASSERT_EQ(parent.captionClicks.size(), 1u);
            // The click goes to the bar in its client co-ordinates and must reach the parent
            // converted to the screen, as a caption message expects.
            CPoint screen = point;
            bar->ClientToScreen(&screen);
            EXPECT_EQ(parent.captionClicks[0].first, c.message == WM_LBUTTONDOWN ? UINT(WM_NCLBUTTONDOWN)
                                                                                 : UINT(WM_NCLBUTTONDBLCLK));
            EXPECT_EQ(parent.captionClicks[0].second, screen);
        } else {
            EXPECT_TRUE(parent.captionClicks.empty());
        }
        bar->DestroyWindow();
    }
    // While the history menu is open a single click is ignored altogether.
    Make(nullptr, 400);
    // The last case's composition and caption look still apply here. The click goes to forward, an
    // enabled button that would normally be pressed.
    bar->SetCommandIds(kBack, kForward, 0, 0, 15, 0, TRUE);
    Layout();
    parent.captionClicks.clear();
    bar->SetHistoryMenuOpen(TRUE, CKTExplorerToolBar::kHistoryBoth);
    const CPoint forward = CentreOf(kForward);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(forward.x, forward.y));
    // The value -1 means that no button holds the capture. No button up is needed, since the press
    // was never taken.
    EXPECT_EQ(bar->m_iButtonCapture, -1) << "no button pressed";
    bar->SetHistoryMenuOpen(FALSE, CKTExplorerToolBar::kHistoryBoth);
}

TEST_F(ExplorerToolBarTest, GlassExtendsTheFrameByTheBarsHeightWhileComposing)
{
    // Switched on before the bar exists, so that the bar is created and laid out with composition
    // already running.
    SetProfileDwmComposition(true);
    Make(nullptr, 400, 36);
    FullIds();
    Layout();
    CRect window;
    bar->GetWindowRect(window);
    MARGINS margins{};
    ASSERT_TRUE(GetProfileFrameMargins(parent.GetSafeHwnd(), margins));
    // The glass is a margin on the parent's frame, not something of the bar's own: the top margin
    // equals the bar's full window height and the other sides stay at 0.
    EXPECT_EQ(margins.cyTopHeight, window.Height());
    EXPECT_EQ(margins.cxLeftWidth + margins.cxRightWidth + margins.cyBottomHeight, 0);
    EXPECT_TRUE(bar->IsOnGlass());
    EXPECT_TRUE(bar->GetButton(0)->m_nAeroValue) << "the buttons hear of the glass";

    // The margin is given back by hiding alone, before any Layout, while IsOnGlass is asked after
    // the next one. From here on one condition is changed at a time: visibility, permission, then
    // composition.
    bar->ShowWindow(SW_HIDE);
    ASSERT_TRUE(GetProfileFrameMargins(parent.GetSafeHwnd(), margins));
    EXPECT_EQ(margins.cyTopHeight, 0) << "a hidden bar gives the glass back";
    EXPECT_TRUE(bar->IsHidden());
    Layout();
    EXPECT_FALSE(bar->IsOnGlass());

    bar->ShowWindow(SW_SHOW);
    Layout();
    EXPECT_TRUE(bar->IsOnGlass());
    bar->AllowGlass(FALSE);
    Layout();
    EXPECT_FALSE(bar->IsOnGlass()) << "glass not allowed";

    // Glass is allowed again before composition goes off, so the last check depends on composition
    // alone.
    bar->AllowGlass(TRUE);
    SetProfileDwmComposition(false);
    Layout();
    EXPECT_FALSE(bar->IsOnGlass()) << "no composition, no glass";
}

// ---------------------------------------------------------------- the file dialog's bar

TEST_F(ExplorerToolBarTest, TheFileDialogsBarWorksInADialogPane)
{
    // This look normally lets clicks on the empty area move the window, so the count of 0 at the
    // end is due to the dialog and not to the look.
    new CaptionLook;  // the current look until the test ends
    RecordingDialog pane;
    // The smallest dialog template: the header followed by three zero words, which mean no menu,
    // the default class and an empty title. The zeroed header also says that there are no
    // controls.
    std::vector<BYTE> bytes(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(bytes.data());
    header->style = WS_POPUP | WS_VISIBLE;
    header->cx = 400;
    header->cy = 60;
    ASSERT_TRUE(pane.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &parent));
    CKTBreadcrumb crumb;
    ASSERT_TRUE(crumb.Create(CRect(0, 0, 10, 10), &pane, 17392));
    Make(&pane, 500);
    // There is no history button and no history menu, the gap is 10, and there is no extra A;
    // 17385 is passed last, as refresh, but stands before the gap.
    bar->SetCommandIds(17387, 17388, 0, 0, 10, 17386, TRUE, 0, 17385);
    bar->SetAddressControl(17392, &crumb, TRUE, 100);
    Layout();
    EXPECT_EQ(Ids(), (std::vector<UINT>{17387, 17388, 17386, 17385, 0, 17392}));
    EXPECT_TRUE(bar->IsGlyphLook());
    EXPECT_EQ(ButtonOf(0)->Rect().Width(), 10) << "the gap";
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_EQ(bar->GetButtonStyle(i) & CKTToolbarButton::kDisabled, 0u) << "no frame greys the buttons";
    CRect client;
    bar->GetClientRect(client);
    EXPECT_EQ(ButtonOf(17392)->Rect().right, client.right);
    EXPECT_TRUE(crumb.IsWindowVisible());

    const CPoint empty(client.right - 3, client.CenterPoint().y);
    // The stretched address button reaches the right edge and would cover the point, so its
    // rectangle is emptied to leave no button there. No Layout may follow before the click, or the
    // button would stretch again.
    ButtonOf(17392)->SetRect(CRect(0, 0, 0, 0));  // the empty area is wherever no button lies
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(pane.captionClicks, 0) << "a dialog is never moved through its bar";
    // The breadcrumb and the bar are destroyed before the pane that hosts them. The bar object
    // belongs to the fixture and outlives the local dialog, so its window must not be left to
    // Close.
    crumb.DestroyWindow();
    bar->DestroyWindow();
    pane.DestroyWindow();
}

// ---------------------------------------------------------------- the buttons

TEST_F(ExplorerToolBarTest, ButtonSizes)
{
    Make();
    FullIds(TRUE);
    bar->SetAddressControl(kAddress, &address, TRUE, 100);
    Layout();
    // The size a bar offers its buttons. Some results take a part of it, as the address button
    // takes the height 22, and others ignore it, as the spacer does.
    const CSize standard(23, 22);
    CClientDC dc(bar.get());
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // Read from the system for 96 dpi and not written as a number, since the arrow's expected
    // width and height depend on the menu check size.
    const int check = data.GetSystemMetricsForDpi(SM_CYMENUCHECK, 96);
    auto size = [&](UINT id) { return CSize(ButtonOf(id)->CalcSize(&dc, standard, TRUE)); };

    EXPECT_EQ(size(0), CSize(15, 4)) << "the spacer: its width x 4";
    EXPECT_EQ(size(kBack), CSize(28, 26)) << "glyph look: the glyph and 10 around it";
    EXPECT_EQ(size(kHistory), CSize(check + 4, std::max(22, check)));
    EXPECT_EQ(size(kAddress), CSize(100, 22));
    EXPECT_TRUE(address.IsWindowVisible());
    ButtonOf(kAddress)->m_bVisible = FALSE;
    // Measuring does more than return a size: CalcSize on a button marked invisible is also what
    // hides the hosted window, so the order of these two checks matters.
    EXPECT_EQ(size(kAddress), CSize(0, 0)) << "a hidden address button";
    EXPECT_FALSE(address.IsWindowVisible()) << "and its window";
    ButtonOf(kAddress)->m_bVisible = TRUE;

    // Switches the same bar to the classic look. The 25 pixel images then give 25 + 2 = 27 for
    // back and 25 + 3 = 28 for the others.
    FullIds(FALSE);
    Layout();
    EXPECT_EQ(size(kBack), CSize(27, 25)) << "classic: the strip's image and 2";
    EXPECT_EQ(size(kForward), CSize(28, 25)) << "and 3 for the others";
    EXPECT_EQ(size(kUp), CSize(28, 25));
    // The 76 wide background less two 25 wide images and 3 more leaves 23 for the arrow, and the
    // height is 25 + 2 = 27.
    EXPECT_EQ(size(kHistory), CSize(76 - 2 * 25 - 3, 25 + 2)) << "what the background leaves of the arrow";

    CKTToolbarLabel empty(0, "");
    EXPECT_EQ(CSize(empty.CalcSize(&dc, standard, TRUE)), CSize(0, 0));
    CKTToolbarLabel label(0, "&Look in:");
    const CSize labelled = label.CalcSize(&dc, standard, TRUE);
    EXPECT_GT(labelled.cx, 0);
    // A history button without a command takes no room, and neither does the label without text
    // above.
    CKTExplorerNavigationHistoryButton noCommand(0);
    EXPECT_EQ(CSize(noCommand.CalcSize(&dc, standard, TRUE)), CSize(0, 0));
}

TEST_F(ExplorerToolBarTest, ALabelIsReadAsStaticTextWithoutItsAmpersands)
{
    Make();
    // Both forms of ampersand are in the text. Each one is removed, the doubled pair too, so the
    // two spaces around the pair end up next to each other in the name.
    bar->InsertButtonObject(new CKTToolbarLabel(0, "&Look && see"));
    Layout();
    const CKTToolbarButton* label = bar->GetButton(0);
    CKTAccessibilityData data;
    ASSERT_TRUE(label->FillAccData(bar.get(), data));
    EXPECT_EQ(std::string(data.m_strAccName), "Look  see");
    EXPECT_EQ(data.m_nAccRole, 41);
    EXPECT_EQ(data.m_bAccState, 0x40) << "read-only";
    // The button's rectangle is in the bar's client co-ordinates, while the accessible location is
    // given on the screen.
    CRect screen = label->Rect();
    bar->ClientToScreen(screen);
    EXPECT_EQ(data.m_rectAccLocation, screen);
    bar->ShowWindow(SW_HIDE);
    // Fills the same data object again: the state must be replaced, not added to, so 0x40 is gone
    // and 0x8000 stands alone.
    ASSERT_TRUE(label->FillAccData(bar.get(), data));
    EXPECT_EQ(data.m_bAccState, 0x8000) << "invisible with its bar";
}

TEST_F(ExplorerToolBarTest, LabelAndAddressButtonsComeBackFromArchivesByName)
{
    CKTToolbarLabel label(77, "Look in:");
    // Given a real window and a width of 120, so that their absence after loading shows that the
    // archive does not carry them.
    CKTExplorerAddressButton button(kAddress, address.GetSafeHwnd(), 120);
    button.m_strText = "Address";
    for (CKTToolbarButton* original : std::vector<CKTToolbarButton*>{&label, &button}) {
        // WriteObject stores the runtime class along with the object, and ReadObject creates the
        // object from it; passing nullptr there accepts whatever class the archive names.
        const archive_bytes::Bytes bytes = archive_bytes::Store([&](CArchive& archive) { archive.WriteObject(original); });
        CObject* read = nullptr;
        archive_bytes::Load(bytes, [&](CArchive& archive) { read = archive.ReadObject(nullptr); });
        // ReadObject returns a new object that the caller must delete, so it is owned before the
        // first check can leave the test.
        std::unique_ptr<CObject> owned(read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read->GetRuntimeClass()->m_lpszClassName),
                  std::string(original->GetRuntimeClass()->m_lpszClassName));
        const auto* back = static_cast<CKTToolbarButton*>(read);
        EXPECT_EQ(back->m_nID, original->m_nID);
        EXPECT_EQ(back->m_strText, original->m_strText);
        if (const auto* restored = dynamic_cast<const CKTExplorerAddressButton*>(read)) {
            EXPECT_EQ(restored->GetHwnd(), nullptr) << "no window until the owner gives one";
            EXPECT_EQ(restored->GetWidth(), 0);
        }
    }
    for (const char* name : {"CKTToolbarLabel", "CKTExplorerAddressButton"})
        EXPECT_NE(CRuntimeClass::FromName(name), nullptr) << name;

    // In contrast to the archive, CopyFrom carries over the window handle and the width.
    CKTExplorerAddressButton copy;
    copy.CopyFrom(button);
    EXPECT_EQ(copy.GetHwnd(), address.GetSafeHwnd()) << "a copy keeps the window and the width";
    EXPECT_EQ(copy.GetWidth(), 120);
}

// ---------------------------------------------------------------- pictures

TEST_F(ExplorerToolBarTest, GoldenInBothLooksWithABreadcrumbAddress)
{
    for (int dpi : {96, 144}) {
        for (BOOL glyphs : {TRUE, FALSE}) {
            SCOPED_TRACE(std::to_string(dpi) + (glyphs ? " glyph look" : " classic look"));
            // SetUp has built a stage for 96 dpi; this replaces it for each picture, so every look
            // starts from fresh windows.
            UseDpi(dpi);
            CKTBreadcrumb crumb;
            ASSERT_TRUE(crumb.Create(CRect(0, 0, 10, 10), &parent, kAddress));
            HBREADCRUMBITEM item = crumb.GetRootItem();
            // Each new item becomes the parent of the next, which builds the path Desktop,
            // streams, logos. Selecting the last one makes the breadcrumb show the whole path.
            for (const char* text : {"Desktop", "streams", "logos"}) {
                BREADCRUMBITEMINFO info{};
                info.mask = BCCIF_TEXT | BCCIF_PARENT;
                info.hParent = item;
                info.pszText = const_cast<char*>(text);
                item = reinterpret_cast<HBREADCRUMBITEM>(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
            }
            crumb.SelectItem(item);
            Make(nullptr, 560, 36);
            FullIds(glyphs);
            bar->SetAddressControl(kAddress, &crumb, TRUE, 100);
            Layout();
            const int forward = bar->CommandToIndex(kForward);
            // Forward is disabled and up highlighted, so that one picture shows the normal,
            // disabled and hot states together. Both are set after Layout, when the buttons exist.
            bar->SetButtonStyle(forward, bar->GetButtonStyle(forward) | CKTToolbarButton::kDisabled);
            bar->m_iHighlighted = bar->CommandToIndex(kUp);
            // Pending messages are handled first, then the parent and all its children are
            // repainted at once, so that the picture is taken from a settled window.
            PumpUntilIdle();
            parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Gives names such as explorer_toolbar_glyphs for 96 dpi and
            // explorer_toolbar_classic_144 for 144 dpi.
            const std::string name = std::string("explorer_toolbar_") + (glyphs ? "glyphs" : "classic") +
                                     (dpi == 96 ? "" : "_144");
            auto screen = controls_test::ScreenOf(parent, true);
            // An EXPECT and not an ASSERT, so that after a mismatch the windows below are still
            // destroyed and the remaining pictures are compared.
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kGoldenTolerance,
                                                              name));
            // The breadcrumb is local to this round, so its window is destroyed here, before the
            // next UseDpi takes its parent down.
            crumb.DestroyWindow();
            bar->DestroyWindow();
        }
    }
}

}  // namespace
}  // namespace explorertest
