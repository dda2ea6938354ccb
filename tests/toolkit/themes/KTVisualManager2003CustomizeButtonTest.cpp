// The gradient look paints a toolbar's customise button with the bar's
// background while the bar paints its non-client area, and as the button's
// fill when the bar hands it over as a button.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;
constexpr DWORD kAlignTop = 0x2000;

// A toolbar of a run-time class name that answers the look's bar queries.
class FakeBar : public themetest::WindowOfKind, public CKTBarLookQueries {
public:
    FakeBar(const char* className, DWORD style, CSize size) : WindowOfKind(className)
    {
        EXPECT_TRUE(CreateEx(0, "Static", "", WS_POPUP | style, CRect(CPoint(0, 0), size), nullptr, 0));
    }
    ~FakeBar() override { DestroyWindow(); }

    BOOL IsPaintingNonClient() const override { return nonClient; }
    BOOL GetNonClientCustomizeButton(CKTLookCustomizeButton& out) const override
    {
        out = button;
        return hasButton;
    }
    void SetCustomizeButtonExtra(CSize size) override { extra = size; }

    BOOL nonClient = TRUE, hasButton = TRUE;
    CKTLookCustomizeButton button;
    CSize extra{-1, -1};
};

int DifferingPixels(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
{
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

using KTVisualManager2003CustomizeButtonTest = themetest::ModernColorsTest;

}  // namespace

TEST_F(KTVisualManager2003CustomizeButtonTest, BarBackgroundPaintsTheButtonInItsStateWhilePaintingNonClient)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 100, 24), rect(82, 0, 96, 24);
    const struct {
        BOOL highlighted;
        UINT style;
        BOOL customize, hidden;
        int state;
    } cases[] = {
        {FALSE, 0, TRUE, FALSE, 0},
        {FALSE, 0x10000, TRUE, TRUE, 1},
        {FALSE, 0x20000, FALSE, TRUE, 1},
        {TRUE, 0x10000, TRUE, TRUE, 2},
    };
    for (const auto& c : cases) {
        FakeBar bar("CKTToolBar", kAlignTop, client.Size());
        bar.button.rect = rect;
        bar.button.highlighted = c.highlighted;
        bar.button.style = c.style;
        bar.button.customizeCommand = c.customize;
        bar.button.hiddenButtons = c.hidden;
        PixelCanvas actual(100, -24, kBackground), expected(100, -24, kBackground);
        {
            DcOf dc(actual.dc());
            look.FillBarBackground(dc.get(), &bar, client, client);
        }
        {
            bar.nonClient = FALSE;
            DcOf dc(expected.dc());
            look.FillBarBackground(dc.get(), &bar, client, client);
            look.DrawCustomizeButton(dc.get(), rect, TRUE, c.state, c.customize, c.hidden);
        }
        SCOPED_TRACE(testing::Message() << c.highlighted << c.style << c.customize << c.hidden);
        EXPECT_EQ(DifferingPixels(actual, expected, 100, 24), 0);
        EXPECT_EQ(bar.extra, CSize(100 - 96, 0)) << "the room up to the window's right edge";
    }
}

TEST_F(KTVisualManager2003CustomizeButtonTest, NoButtonWithoutNonClientPaintingOrOnOtherBars)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 100, 24);
    const struct {
        const char* className;
        BOOL nonClient, hasButton;
        CRect rect;
    } cases[] = {
        {"CKTToolBar", FALSE, TRUE, CRect(82, 0, 96, 24)},
        {"CKTToolBar", TRUE, FALSE, CRect(82, 0, 96, 24)},  // the last button is no customise button
        {"CKTToolBar", TRUE, TRUE, CRect()},
        {"CKTDropDownToolBar", TRUE, TRUE, CRect(82, 0, 96, 24)},
    };
    for (const auto& c : cases) {
        FakeBar bar(c.className, kAlignTop, client.Size());
        bar.nonClient = c.nonClient;
        bar.hasButton = c.hasButton;
        bar.button.rect = c.rect;
        bar.button.customizeCommand = TRUE;
        PixelCanvas actual(100, -24, kBackground), plain(100, -24, kBackground);
        {
            DcOf dc(actual.dc());
            look.FillBarBackground(dc.get(), &bar, client, client);
        }
        {
            themetest::WindowOfKind other(c.className);
            DcOf dc(plain.dc());
            look.FillBarBackground(dc.get(), &other, client, client);
        }
        SCOPED_TRACE(testing::Message() << c.className << c.nonClient << c.hasButton);
        EXPECT_EQ(DifferingPixels(actual, plain, 100, 24), 0);
        EXPECT_EQ(bar.extra, CSize(-1, -1)) << "nothing stored";
    }
}

TEST_F(KTVisualManager2003CustomizeButtonTest, VerticalBarStoresTheRoomBelowTheButton)
{
    CKTVisualManager2003 look(TRUE);
    const CRect client(0, 0, 24, 100);
    FakeBar bar("CKTToolBar", 0, client.Size());
    bar.button.rect = CRect(0, 80, 24, 94);
    PixelCanvas actual(24, -100, kBackground), expected(24, -100, kBackground);
    {
        DcOf dc(actual.dc());
        look.FillBarBackground(dc.get(), &bar, client, client);
    }
    {
        bar.nonClient = FALSE;
        DcOf dc(expected.dc());
        look.FillBarBackground(dc.get(), &bar, client, client);
        look.DrawCustomizeButton(dc.get(), CRect(0, 80, 24, 94), FALSE, 0, FALSE, FALSE);
    }
    EXPECT_EQ(DifferingPixels(actual, expected, 24, 100), 0);
    EXPECT_EQ(bar.extra, CSize(0, 100 - 94));
}

TEST_F(KTVisualManager2003CustomizeButtonTest, ButtonFillReachesTheWindowEdgeAndHasNoBorder)
{
    CKTVisualManager2003 look(TRUE);
    FakeBar bar("CKTToolBar", kAlignTop, CSize(100, 24));
    CKTLookButtonState button;
    button.customizeInNonClient = TRUE;
    button.customizeCommand = TRUE;
    button.customizeHidden = TRUE;
    button.bar = &bar;
    button.customizeExtra = CSize(0, 1);
    for (int state : {0, 2}) {
        PixelCanvas actual(100, -24, kBackground), expected(100, -24, kBackground);
        {
            DcOf dc(actual.dc());
            CRect rect(80, 2, 94, 22);
            look.FillButtonInterior(dc.get(), button, rect, state);
            look.DrawButtonBorder(dc.get(), button, rect, state);
        }
        {
            DcOf dc(expected.dc());
            look.DrawCustomizeButton(dc.get(), CRect(80, 1, 100, 23), TRUE, state, TRUE, TRUE);
        }
        EXPECT_EQ(DifferingPixels(actual, expected, 100, 24), 0) << state;
    }
    // Any other button keeps the flat look's fill.
    button.customizeInNonClient = FALSE;
    PixelCanvas flat(100, -24, kBackground), gradient(100, -24, kBackground);
    {
        DcOf dc(flat.dc());
        CRect rect(80, 2, 94, 22);
        look.CKTVisualManagerXP::FillButtonInterior(dc.get(), button, rect, 2);
    }
    {
        DcOf dc(gradient.dc());
        CRect rect(80, 2, 94, 22);
        look.FillButtonInterior(dc.get(), button, rect, 2);
    }
    EXPECT_EQ(DifferingPixels(flat, gradient, 100, 24), 0);
}
