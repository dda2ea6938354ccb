// The ribbon slider on a status bar: its size and sub-rectangles, the value
// under a point for ranges wider and narrower than the channel and for a
// channel of no width, dragging and the zoom buttons' auto-repeat through the
// bar on the virtual clock, keys, copies kept in step, zoom buttons as
// elements of their own, a disabled slider, accessibility and copies.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"

// Named so that the unity batches keep each file's helpers apart.
namespace slider_test {
namespace {

namespace rf = ribbon_fixture;
using rf::StatusBarHost;

// There is no sizing border and there are no minimise or maximise boxes, so the frame keeps the
// size the host gives it.
constexpr DWORD kFixedFrame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
// The command ID of the sliders under test. Commands() counts it, and the two copies that stay in
// step share it.
constexpr UINT kZoom = 300;

// A host with one slider on its status bar, its rectangle given.
struct SliderHost {
    explicit SliderHost(int dpi = 96) : host(dpi, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame)
    {
        slider = new CKTRibbonSlider(kZoom, 100);
        host.bar->AddElement(slider, "Zoom");
        host.Relayout();
    }
    // Gives the slider its rectangle as a holder would.
    void Place(const CRect& rect)
    {
        // The rectangle has to be set first, because UpdateAfterLayout() works out the zoom
        // buttons, channel, label and thumb from it. The bar's font is selected for text
        // measurements, and the old one goes back before the DC is released.
        slider->SetRect(rect);
        CClientDC dc(host.bar.get());
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar->GetSafeHwnd()));
        slider->UpdateAfterLayout(&dc);
        dc.SelectObject(old);
    }
    // Measures with the same font as Place(), so that a size taken here fits the layout made
    // there.
    CSize Size()
    {
        CClientDC dc(host.bar.get());
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar->GetSafeHwnd()));
        const CSize size = slider->GetRegularSize(&dc);
        dc.SelectObject(old);
        return size;
    }
    // Counts how often the slider's command reached the frame since the list was last cleared;
    // other commands are ignored. The tests use it to tell a change made by the user from one made
    // by code, which sends none.
    size_t Commands() const
    {
        return size_t(std::count(host.frame->commands.begin(), host.frame->commands.end(), kZoom));
    }
    StatusBarHost host;
    // The slider is handed to the status bar through AddElement() and is not deleted here.
    CKTRibbonSlider* slider = nullptr;
};

void Pump() { StatusBarHost::Pump(); }

TEST(KTRibbonSlider, GeometryOfTheHorizontalAndVerticalForms)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE);
    EXPECT_EQ(h.Size(), CSize(100 + 2 * 18, 18));
    h.Place(CRect(10, 0, 146, 18));
    EXPECT_EQ(slider.GetMinusRect(), CRect(10, 0, 28, 18));
    EXPECT_EQ(slider.GetPlusRect(), CRect(128, 0, 146, 18));
    // The channel starts after the minus button and half a thumb, 10 + 18 + 5 = 33, and ends at
    // 146 - 18 - 5 = 123. This inset keeps the thumb, centred on its value, clear of the buttons
    // at both ends.
    EXPECT_EQ(slider.GetChannelRect(), CRect(33, 0, 123, 18)) << "inset by half a thumb: 5";
    const struct {
        int position, left;
    } thumbs[] = {{0, 28}, {50, 73}, {100, 118}};
    // The channel is 90 pixels long, so position 50 puts the thumb's centre at 33 + 45 = 78 and
    // its left edge at 73. At 0 and 100 the centres are the channel's ends, 33 and 123.
    for (const auto& t : thumbs) {
        slider.SetPos(t.position, FALSE);
        EXPECT_EQ(slider.GetThumbRect(), CRect(t.left, 1, t.left + 10, 17)) << t.position;
    }
    // A progress colour: a thumb of 12, an inset of 6, the filled bar up to the thumb's centre.
    slider.SetProgressColor(TRUE, RGB(0, 120, 215));
    // The progress colour changes the thumb's size, so the slider is laid out again before the
    // channel is checked: 10 + 18 + 6 = 34 and 146 - 18 - 6 = 122.
    h.Place(CRect(10, 0, 146, 18));
    EXPECT_EQ(slider.GetChannelRect(), CRect(34, 0, 122, 18));
    slider.SetPos(50, FALSE);
    EXPECT_EQ(slider.GetFilledChannelRect(), CRect(34, 7, slider.GetThumbRect().CenterPoint().x, 11));

    // Vertical: the plus strip on top, the minimum at the bottom.
    SliderHost v;
    v.slider->m_dwSliderStyle = CKTRibbonSlider::kVerticalStyle;
    v.slider->SetZoomButtons(TRUE);
    EXPECT_EQ(v.Size(), CSize(100, 100 + 2 * 18));
    v.Place(CRect(0, 0, 30, 136));
    EXPECT_EQ(v.slider->GetPlusRect(), CRect(0, 0, 30, 18));
    EXPECT_EQ(v.slider->GetMinusRect(), CRect(0, 118, 30, 136));
    EXPECT_EQ(v.slider->GetChannelRect(), CRect(0, 23, 30, 113));
    // The channel runs from 23 to 113 and values grow upwards. The minimum therefore centres the
    // thumb on 113, from 108 to 118, and the maximum centres it on 23, from 18 to 28.
    EXPECT_EQ(v.slider->GetThumbRect(), CRect(7, 108, 23, 118)) << "the minimum at the bottom";
    v.slider->SetPos(100, FALSE);
    EXPECT_EQ(v.slider->GetThumbRect(), CRect(7, 18, 23, 28));
}

TEST(KTRibbonSlider, TheTemplateTextFixesTheRoomOfTheExtraText)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetText("");
    // TRUE sets the template that the room is measured from, FALSE the text shown at the moment.
    // The shorter "5%" must not shrink the element, or the slider would change its width while the
    // value changes.
    slider.SetExtraText("100%", TRUE);
    slider.SetExtraText("5%", FALSE);
    CClientDC dc(h.host.bar.get());
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(h.host.bar->GetSafeHwnd()));
    const int room = dc.GetTextExtent("100%").cx + 2 * 3;
    dc.SelectObject(old);
    EXPECT_EQ(h.Size(), CSize(100 + room, 18));
    h.Place(CRect(0, 0, 100 + room, 18));
    EXPECT_EQ(slider.GetExtraLabelRect(), CRect(100, 0, 100 + room, 18));
    EXPECT_EQ(slider.GetChannelRect(), CRect(5, 0, 95, 18));
    // A font change measures the template again.
    slider.OnFontChanged();
    // A width of -1 means not measured yet. The next size request measures the template again and
    // must come to the same room, as the font has not really changed.
    EXPECT_EQ(slider.m_nExtraWidth, -1);
    EXPECT_EQ(h.Size().cx, 100 + room);
}

TEST(KTRibbonSlider, ValueFromAPointInSixtyFourBitsAndForAChannelOfNoWidth)
{
    // Without zoom buttons a length of 110 gives a channel from 5 to 105, 100 pixels. The point 64
    // in a range of 10 is 59 * 10 / 100 = 5.9, which truncates to 5. Vertically, 30 is 75 pixels
    // above the lower end, so 75. The widest range spans 4000000000, beyond an int even before it
    // is multiplied. A length of 10 leaves no channel to divide by, and the position is returned.
    const struct {
        int minimum, maximum;
        CRect rect;
        DWORD style;
        CPoint point;
        int expected;
        const char* why;
    } cases[] = {
        {0, 1000, CRect(0, 0, 110, 18), 0, CPoint(55, 9), 500, "a range wider than the channel"},
        {0, 1000, CRect(0, 0, 110, 18), 0, CPoint(105, 9), 1000, "the channel's end"},
        {0, 10, CRect(0, 0, 110, 18), 0, CPoint(64, 9), 5, "a narrower range truncates"},
        {-2000000000, 2000000000, CRect(0, 0, 110, 18), 0, CPoint(105, 9), 2000000000, "the widest range"},
        {0, 100, CRect(0, 0, 10, 18), 0, CPoint(5, 9), 7, "no channel: the position"},
        {0, 100, CRect(0, 0, 18, 110), CKTRibbonSlider::kVerticalStyle, CPoint(9, 30), 75, "vertical"},
        {0, 100, CRect(0, 0, 18, 10), CKTRibbonSlider::kVerticalStyle, CPoint(9, 5), 7, "vertical, no channel"},
        {5, 5, CRect(0, 0, 110, 18), 0, CPoint(90, 9), 5, "an empty range: the minimum"},
    };
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    for (const auto& c : cases) {
        slider.m_dwSliderStyle = c.style;
        // Each case starts from a range that surely contains 7. A range left over from the case
        // before could clamp the position, and the cases without a channel expect exactly 7.
        slider.SetRange(0, 100);
        slider.SetPos(7, FALSE);
        slider.SetRange(c.minimum, c.maximum);
        h.Place(c.rect);
        EXPECT_EQ(slider.GetValueFromPoint(c.point), c.expected) << c.why;
        if (c.minimum < c.maximum && !slider.GetThumbRect().IsRectEmpty()) {
            const CPoint centre = slider.GetThumbRect().CenterPoint();
            EXPECT_TRUE(slider.GetChannelRect().IsRectEmpty() || centre.x >= slider.GetChannelRect().left - 1)
                << c.why;
        }
    }
}

TEST(KTRibbonSlider, DraggingPastEitherEndClampsAndNotifiesOnlyOnChange)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE);
    // The zoom buttons make the element wider, so the bar must lay it out again before its
    // rectangles are used for mouse positions.
    h.host.Relayout();
    const CRect rect = slider.GetRect();
    ASSERT_FALSE(rect.IsRectEmpty());
    slider.SetPos(50, TRUE);
    const CPoint thumb = slider.GetThumbRect().CenterPoint();
    marlevo::user::InjectMouseMove(h.host.ScreenPoint(thumb));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    Pump();
    EXPECT_EQ(slider.GetPressedPart(), CKTRibbonSlider::kThumbPart);
    // Past the left end (over the minus area, inside the element): 0 once.
    for (int x : {rect.left + 20, rect.left + 4, rect.left + 2}) {
        marlevo::user::InjectMouseMove(h.host.ScreenPoint(CPoint(x, thumb.y)));
        Pump();
    }
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(h.Commands(), 1u);
    // The first point goes back to the middle of the range; the other two lie past the channel's
    // end and both mean 100. That adds two commands to the one sent before.
    for (int x : {slider.GetChannelRect().CenterPoint().x, rect.right - 3, rect.right - 1}) {
        marlevo::user::InjectMouseMove(h.host.ScreenPoint(CPoint(x, thumb.y)));
        Pump();
    }
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(h.Commands(), 3u) << "0, then the middle, then the maximum once";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    Pump();
    EXPECT_EQ(slider.GetPos(), 100);
}

TEST(KTRibbonSlider, AHeldPlusAreaRepeatsUpToTheMaximumAndAReleaseOutsideAddsNothing)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE);
    h.host.Relayout();
    slider.SetPos(50, FALSE);
    const POINT plus = h.host.ScreenPoint(slider.GetPlusRect().CenterPoint());
    // The button steps by a page of 10. The hold lasts longer than the five steps from 50 to 100
    // need, and the repeats that come after the maximum must not send further commands.
    marlevo::testkit::HoldButton(plus, 1500);
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(h.Commands(), 5u) << "60, 70, 80, 90, 100";

    // Pressed, then released off the slider before any repeat: nothing.
    slider.SetPos(50, FALSE);
    h.host.frame->commands.clear();
    const POINT minus = h.host.ScreenPoint(slider.GetMinusRect().CenterPoint());
    marlevo::user::InjectMouseMove(minus);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    Pump();
    // The pointer leaves the slider before the button comes up. The press alone has not moved the
    // value, and a release outside cancels it, while the full click below takes one step.
    marlevo::user::InjectMouseMove(POINT{minus.x, minus.y - 120});
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    Pump();
    EXPECT_EQ(slider.GetPos(), 50);
    EXPECT_EQ(h.Commands(), 0u);

    // A click on the minus area: one page down.
    marlevo::testkit::ClickAt(minus);
    Pump();
    EXPECT_EQ(slider.GetPos(), 40);
    EXPECT_EQ(h.Commands(), 1u);
}

TEST(KTRibbonSlider, KeysByOrientationAndZoomButtons)
{
    // Arrow keys count only along the slider's own direction, so up and down are not handled by a
    // horizontal one. The plus and minus keys need the zoom buttons. Home goes to the left or
    // upper end, which is the minimum horizontally but the maximum vertically, and page up and
    // page down follow the same directions.
    const struct {
        bool vertical, zoom;
        UINT key;
        BOOL handled;
        int expected;  // from 50 in 0..100, page 10
    } cases[] = {
        {false, false, VK_LEFT, TRUE, 49},      {false, false, VK_RIGHT, TRUE, 51},
        {false, false, VK_UP, FALSE, 50},       {false, false, VK_HOME, TRUE, 0},
        {false, false, VK_END, TRUE, 100},      {false, false, VK_PRIOR, TRUE, 40},
        {false, false, VK_NEXT, TRUE, 60},      {false, false, VK_ADD, FALSE, 50},
        {false, true, VK_ADD, TRUE, 60},        {false, true, VK_SUBTRACT, TRUE, 40},
        {true, false, VK_UP, TRUE, 51},         {true, false, VK_DOWN, TRUE, 49},
        {true, false, VK_LEFT, FALSE, 50},      {true, false, VK_HOME, TRUE, 100},
        {true, false, VK_END, TRUE, 0},         {true, false, VK_PRIOR, TRUE, 60},
        {true, false, VK_NEXT, TRUE, 40},       {true, true, VK_ADD, TRUE, 40},
        {true, true, VK_SUBTRACT, TRUE, 60},    {false, false, 'A', FALSE, 50},
    };
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    for (const auto& c : cases) {
        slider.m_dwSliderStyle = c.vertical ? CKTRibbonSlider::kVerticalStyle : 0;
        slider.SetZoomButtons(c.zoom);
        slider.SetPos(50, FALSE);
        h.host.frame->commands.clear();
        EXPECT_EQ(slider.OnProcessKey(c.key), c.handled) << c.key << (c.vertical ? " vertical" : "");
        EXPECT_EQ(slider.GetPos(), c.expected) << c.key << (c.vertical ? " vertical" : "");
        // A key that changes the value sends exactly one command; a key that is not handled sends
        // none. The list is cleared for each case so that counts do not add up.
        EXPECT_EQ(h.Commands(), c.expected != 50 ? 1u : 0u);
    }
    // Disabled: known keys still count as handled, nothing moves.
    slider.m_dwSliderStyle = 0;
    slider.m_bIsDisabled = TRUE;
    EXPECT_TRUE(slider.OnProcessKey(VK_HOME));
    EXPECT_EQ(slider.GetPos(), 50);
    // A disabled slider has no part under the mouse, even at its centre, so a press there cannot
    // start a drag or a step.
    EXPECT_EQ(slider.HitTestPart(slider.GetRect().CenterPoint()), CKTRibbonSlider::kNoPart);
}

TEST(KTRibbonSlider, StepsAtTheEndsOfTheWholeIntRangeStopThere)
{
    // Adding 1 or 10 to INT_MAX would overflow, so a step has to stop at the end of the range.
    // From INT_MAX - 5 a page of 10 gives INT_MAX, a shorter step than asked for. A step that goes
    // nowhere still counts as handled but sends no command.
    const struct {
        int from;
        UINT key;
        int expected;
    } cases[] = {
        {INT_MAX, VK_RIGHT, INT_MAX},          {INT_MAX, VK_NEXT, INT_MAX},
        {INT_MAX, VK_ADD, INT_MAX},            {INT_MIN, VK_LEFT, INT_MIN},
        {INT_MIN, VK_PRIOR, INT_MIN},          {INT_MIN, VK_SUBTRACT, INT_MIN},
        {INT_MAX - 5, VK_NEXT, INT_MAX},       {INT_MIN + 5, VK_PRIOR, INT_MIN},
    };
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.m_dwSliderStyle = 0;
    slider.SetZoomButtons(TRUE);
    slider.SetRange(INT_MIN, INT_MAX);
    for (const auto& c : cases) {
        slider.SetPos(c.from, FALSE);
        h.host.frame->commands.clear();
        EXPECT_TRUE(slider.OnProcessKey(c.key)) << c.from << " " << c.key;
        EXPECT_EQ(slider.GetPos(), c.expected) << c.from << " " << c.key;
        EXPECT_EQ(h.Commands(), c.expected != c.from ? 1u : 0u) << c.from << " " << c.key;
    }
}

TEST(KTRibbonSlider, CopiesWithTheSameIdStayInStepWithoutCallingBack)
{
    // Counts the calls of OnPosChanged(), which show how often a change reached each copy.
    struct CountingSlider : CKTRibbonSlider {
        explicit CountingSlider(UINT id) : CKTRibbonSlider(id, 100) {}
        int changes = 0;
        void OnPosChanged(int) override { ++changes; }
    };
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    auto* first = new CountingSlider(kZoom);
    auto* second = new CountingSlider(kZoom);
    host.bar->AddElement(first, "Zoom");
    host.bar->AddExtendedElement(second, "Zoom too");
    host.Relayout();
    first->SetPos(40, TRUE);
    EXPECT_EQ(second->GetPos(), 40);
    EXPECT_EQ(first->changes, 1);
    // Each copy hears of the change once. If the second copy passed it back to the first, the
    // counts would be higher or the two would call each other without end.
    EXPECT_EQ(second->changes, 1);
    // The value 250 is clamped to the maximum of 100 first, and the other copy receives the
    // clamped value. Keeping in step works from either copy.
    second->SetPos(250, FALSE);
    EXPECT_EQ(first->GetPos(), 100);
    EXPECT_TRUE(host.frame->commands.empty()) << "code's changes send no command";
}

TEST(KTRibbonSlider, ZoomButtonsAreElementsOfTheirOwnOnlyWithATooltip)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE);
    h.Place(CRect(10, 0, 146, 18));
    EXPECT_EQ(slider.HitTest(slider.GetPlusRect().CenterPoint()), &slider);
    // The first tooltip belongs to the plus button, the second to the minus button.
    // GetZoomButton() takes TRUE for minus. With tooltips the hit test returns the buttons
    // themselves; without them the slider answers for its whole area.
    slider.SetZoomButtons(TRUE, "Zoom In", "Zoom Out");
    h.Place(CRect(10, 0, 146, 18));
    EXPECT_EQ(slider.HitTest(slider.GetPlusRect().CenterPoint()), &slider.GetZoomButton(FALSE));
    EXPECT_EQ(slider.HitTest(slider.GetMinusRect().CenterPoint()), &slider.GetZoomButton(TRUE));
    EXPECT_EQ(slider.GetZoomButton(FALSE).GetToolTipText(), "Zoom In");
    slider.m_bIsDisabled = TRUE;
    EXPECT_EQ(slider.HitTest(slider.GetPlusRect().CenterPoint()), &slider) << "disabled: the slider";
    // Hiding keeps the tooltips.
    slider.SetZoomButtons(FALSE);
    EXPECT_EQ(slider.GetZoomButton(TRUE).GetToolTipText(), "Zoom Out");
}

TEST(KTRibbonSlider, AccessibilityAndCopies)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE, "In", "Out");
    slider.SetExtraText("100%", TRUE);
    slider.SetProgressColor(TRUE, RGB(1, 2, 3));
    slider.SetPos(33, FALSE);
    h.Place(CRect(0, 0, 200, 18));
    CKTAccessibilityData data;
    slider.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(data.m_strAccValue, "33");
    EXPECT_EQ(data.m_bAccState, 0);
    slider.m_bIsDisabled = TRUE;
    slider.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_bAccState, STATE_SYSTEM_UNAVAILABLE);

    CKTRibbonSlider copy;
    copy.CopyFrom(slider);
    EXPECT_EQ(copy.GetPos(), 33);
    EXPECT_TRUE(copy.HasZoomButtons());
    // Each zoom button points to its slider. After copying, that pointer must lead to the new
    // slider, because a button still bound to the source would act on the wrong object.
    EXPECT_EQ(copy.GetZoomButton(FALSE).GetSlider(), &copy) << "the copy's buttons are the copy's";
    EXPECT_EQ(copy.GetZoomButton(TRUE).GetToolTipText(), "Out");
    EXPECT_TRUE(copy.GetZoomButton(TRUE).IsMinus());
    EXPECT_EQ(copy.GetExtraText(), "100%");
    EXPECT_EQ(copy.GetColor(), RGB(1, 2, 3));
}

// Records the slider slots of the look with their rectangles.
class SliderLook : public CKTVisualManager {
public:
    struct Call {
        const char* slot;
        CRect rect;
        BOOL hot, pressed, disabled;
    };
    // The calls are kept in drawing order, so a test can check the sequence as well as the
    // rectangles.
    std::vector<Call> calls;
    void DrawRibbonZoomButton(CDC*, CKTRibbonSlider*, CRect rect, BOOL, BOOL hot, BOOL pressed,
                              BOOL disabled) override
    {
        calls.push_back({"zoom", rect, hot, pressed, disabled});
    }
    void DrawRibbonSliderChannel(CDC*, CKTRibbonSlider* slider, CRect rect) override
    {
        // The channel's slot has no state arguments, so hot and pressed are recorded as FALSE and
        // the disabled state is read from the slider at the moment of drawing.
        calls.push_back({"channel", rect, FALSE, FALSE, slider->IsDisabled()});
    }
    void DrawRibbonSliderThumb(CDC*, CKTRibbonSlider*, CRect rect, BOOL hot, BOOL pressed, BOOL disabled) override
    {
        calls.push_back({"thumb", rect, hot, pressed, disabled});
    }
};

TEST(KTRibbonSlider, DrawingThroughTheLookAndInACommandList)
{
    SliderHost h;
    CKTRibbonSlider& slider = *h.slider;
    slider.SetZoomButtons(TRUE);
    h.Place(CRect(10, 0, 146, 18));
    rf::ScopedLook<SliderLook> scoped;
    marlevo::testkit::PixelCanvas canvas(200, -40);
    CDC dc;
    dc.Attach(canvas.dc());
    slider.m_bIsHighlighted = TRUE;
    slider.OnDraw(&dc);
    std::vector<std::string> slots;
    for (const SliderLook::Call& call : scoped.look->calls) slots.emplace_back(call.slot);
    EXPECT_EQ(slots, (std::vector<std::string>{"zoom", "zoom", "channel", "thumb"}));
    EXPECT_EQ(scoped.look->calls[0].rect, slider.GetPlusRect()) << "the plus button first";
    // The look receives a strip 2 pixels high, centred in the height of 18, from 8 to 10, and not
    // the full channel rectangle that is used for the mouse.
    EXPECT_EQ(scoped.look->calls[2].rect, CRect(33, 8, 123, 10)) << "a channel 2 pixels across";
    EXPECT_FALSE(scoped.look->calls[3].hot) << "no hot part yet";

    // In a list: enabled, without its progress colour, a small slider in the last 2 x height pixels.
    scoped.look->calls.clear();
    slider.m_bIsDisabled = TRUE;
    slider.SetProgressColor(TRUE, RGB(9, 9, 9));
    // The small slider is 2 * 20 = 40 pixels wide and ends 3 pixels before the right edge, so its
    // channel runs from 157 to 197. The thumb is 4 wide and centred on 177. No zoom buttons are
    // drawn, which leaves two calls.
    slider.OnDrawOnList(&dc, "Zoom", 4, CRect(0, 0, 200, 20));
    // The DC came from the canvas, so it is detached before the CDC's destructor could delete it.
    dc.Detach();
    ASSERT_EQ(scoped.look->calls.size(), 2u);
    EXPECT_EQ(scoped.look->calls[0].rect, CRect(157, 9, 197, 11));
    EXPECT_FALSE(scoped.look->calls[0].disabled);
    EXPECT_EQ(scoped.look->calls[1].rect, CRect(175, 1, 179, 19));
    // For the list drawing the slider is treated as enabled, but its own state must be unchanged
    // afterwards.
    EXPECT_TRUE(slider.IsDisabled());
    EXPECT_EQ(slider.GetColor(), RGB(9, 9, 9)) << "the colour comes back";
}

}  // namespace
}  // namespace slider_test
