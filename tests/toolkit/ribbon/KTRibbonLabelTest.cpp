// Labels and hyperlinks: the multi-line label's wrap-width search, labels in
// simplified mode and as captions, a caption painted by the look as a menu's
// group label, the hyperlink's tooltip, cursor, button
// form, accessibility and the links it opens through the launch recorder.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/shell/ShellExecute.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/elements/KTRibbonHyperlink.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/themes/KTVisualManager.h"

// Named so that the unity batches keep each file's helpers apart.
namespace label_test {
namespace {

namespace rf = ribbon_fixture;
using rf::StatusBarHost;

constexpr DWORD kFixedFrame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// A DC of the bar with its font, for measuring.
struct BarDC {
    explicit BarDC(CWnd& bar) : dc(&bar), old(dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()))) {}
    ~BarDC() { dc.SelectObject(old); }
    CClientDC dc;
    CFont* old;
};

CSize Wrapped(CDC& dc, const CString& text, int width)
{
    CRect rect(0, 0, width, 10000);
    const int height = dc.DrawText(text, rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return CSize(rect.Width(), height);
}

bool Qualifies(CSize size, int imageHeight) { return size.cy <= 2 * imageHeight && size.cx >= size.cy; }

TEST(KTRibbonLabel, AMultiLineLabelTakesTheFirstWrapWidthWhoseBlockIsLowAndNotTallerThanWide)
{
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    CKTRibbonCategory category;  // large images of 32 x 32
    ASSERT_EQ(category.GetImageSize(CKTRibbonCategory::kLargeImages), CSize(32, 32));
    BarDC measure(*host.bar);
    const struct {
        const char* text;
        bool keeps190;
    } cases[] = {
        {"Configure the monitoring of all inputs", false},
        {"Supercalifragilisticexpialidocious", false},
        {"a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z "
         "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CKTRibbonLabel label(c.text, TRUE);
        label.SetParentWnd(host.bar.get());
        label.SetParentCategory(&category);
        label.CalcTextSize(&measure.dc);
        // The first width of 10, 20, ... 190 that meets the rule, else the one of 190.
        int chosen = CKTRibbonLabel::kLastWrapWidth;
        for (int width = CKTRibbonLabel::kFirstWrapWidth; width <= CKTRibbonLabel::kLastWrapWidth; width += 10) {
            if (Qualifies(Wrapped(measure.dc, c.text, width), 32)) {
                chosen = width;
                break;
            }
        }
        EXPECT_EQ(chosen == CKTRibbonLabel::kLastWrapWidth && !Qualifies(Wrapped(measure.dc, c.text, 190), 32),
                  c.keeps190);
        EXPECT_EQ(label.m_szTextSize, Wrapped(measure.dc, c.text, chosen)) << chosen;
    }
    // Without a category nothing is measured.
    CKTRibbonLabel alone("Two words", TRUE);
    alone.CalcTextSize(&measure.dc);
    EXPECT_EQ(alone.m_szTextSize, CSize(0, 0));
}

TEST(KTRibbonLabel, SizesOfPlainCaptionAndSimplifiedLabels)
{
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    BarDC measure(*host.bar);
    const CSize text = measure.dc.GetTextExtent("Inputs");
    CKTRibbonLabel plain("Inputs");
    plain.SetParentWnd(host.bar.get());
    EXPECT_EQ(plain.GetRegularSize(&measure.dc), CSize(text.cx + 4, text.cy + 8)) << "margins 2 and 4";
    plain.SetSimplifiedMode(TRUE);
    EXPECT_EQ(plain.GetRegularSize(&measure.dc), CSize(0, 0)) << "no room in simplified mode";
    CKTRibbonLabel caption("Inputs");
    caption.SetParentWnd(host.bar.get());
    caption.SetCaption(TRUE);
    caption.SetSimplifiedMode(TRUE);
    CFont* old = measure.dc.SelectObject(&globalUtils.GetBoldFont(host.bar->GetSafeHwnd()));
    const CSize bold = measure.dc.GetTextExtent("Inputs");
    measure.dc.SelectObject(old);
    EXPECT_EQ(caption.GetRegularSize(&measure.dc), CSize(bold.cx + 6, bold.cy + 6)) << "bold, margins 3";
    CKTAccessibilityData data;
    caption.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_GROUPING);
    plain.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_STATICTEXT);
    EXPECT_TRUE(data.m_strAccDefAction.IsEmpty());
}

// The simplified ribbon's collections: a label joins every class but 2,
// where a button of the same simplified style is taken.
TEST(KTRibbonLabel, ALabelIsNeverCollectedForSimplifiedClassTwo)
{
    for (int kind : {0, 1, 2}) {
        CKTRibbonLabel label("Inputs");
        CKTRibbonButton button(4901, "Run");
        CKTRibbonElementArray collected;
        EXPECT_EQ(bool(label.CollectBySimplifiedClass(collected, kind)), kind != 2) << kind;
        EXPECT_TRUE(button.CollectBySimplifiedClass(collected, kind)) << kind;
        EXPECT_EQ(collected.size(), kind == 2 ? 1u : 2u) << kind;
    }
}

// A look whose menu group labels are one flat colour with their text in
// another, and which counts the labels it paints.
class GroupLabelLook : public CKTVisualManager {
public:
    static constexpr COLORREF kFill = RGB(20, 140, 60), kText = RGB(250, 30, 200);
    COLORREF DrawMenuGroupCaption(CDC* dc, CRect rect) override
    {
        rects.push_back(rect);
        dc->FillSolidRect(rect, kFill);
        return kText;
    }
    std::vector<CRect> rects;
};

uint32_t LabelPixel(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

// A caption, or a label on a menu-mode panel, is painted by the look as a
// menu's group label over its whole rectangle and its text takes the colour
// the look answers; a plain label leaves its background alone.
TEST(KTRibbonLabel, AMenuLabelIsPaintedByTheLooksGroupLabel)
{
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    const struct {
        const char* name;
        bool caption, menuPanel;
        bool painted;
    } cases[] = {
        {"caption", true, false, true},
        {"on a menu-mode panel", false, true, true},
        {"plain", false, false, false},
    };
    const CRect rect(4, 2, 124, 24);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rf::ScopedLook<GroupLabelLook> scoped;
        CKTRibbonLabel label("Inputs");
        label.SetParentWnd(host.bar.get());
        label.SetCaption(c.caption ? TRUE : FALSE);
        label.m_bOnMenuModePanel = c.menuPanel ? TRUE : FALSE;
        label.m_rect = rect;
        marlevo::testkit::PixelCanvas canvas(130, -30);
        CDC dc;
        dc.Attach(canvas.dc());
        dc.FillSolidRect(0, 0, 130, 30, RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar->GetSafeHwnd()));
        label.OnDraw(&dc);
        dc.SelectObject(old);
        dc.Detach();
        ASSERT_EQ(scoped.look->rects.size(), c.painted ? 1u : 0u);
        if (!c.painted) {
            EXPECT_EQ(canvas.rgb(rect.right - 2, rect.bottom - 2), 0xFFFFFFu);
            EXPECT_EQ(canvas.count(LabelPixel(GroupLabelLook::kText)), 0);
            continue;
        }
        EXPECT_EQ(scoped.look->rects[0], rect) << "the label's whole rectangle";
        EXPECT_EQ(canvas.rgb(rect.right - 2, rect.bottom - 2), LabelPixel(GroupLabelLook::kFill));
        EXPECT_GT(canvas.count(LabelPixel(GroupLabelLook::kText)), 10) << "the text in the look's colour";
    }
}

// The base look's group label: the button face with a sunken frame, the
// button text colour.
TEST(KTRibbonLabel, TheBaseLooksGroupLabelIsTheFaceWithASunkenFrame)
{
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    rf::ScopedLook<CKTVisualManager> scoped;
    CKTRibbonLabel label("Inputs");
    label.SetParentWnd(host.bar.get());
    label.SetCaption(TRUE);
    label.m_rect = CRect(0, 0, 120, 22);
    marlevo::testkit::PixelCanvas canvas(120, -22);
    CDC dc;
    dc.Attach(canvas.dc());
    dc.FillSolidRect(0, 0, 120, 22, RGB(255, 255, 255));
    label.OnDraw(&dc);
    dc.Detach();
    EXPECT_EQ(canvas.rgb(110, 10), LabelPixel(globalData.clrBtnFace));
    EXPECT_EQ(canvas.rgb(60, 0), LabelPixel(globalData.clrBtnShadow)) << "shadow along the top";
    EXPECT_EQ(canvas.rgb(60, 21), LabelPixel(globalData.clrBtnHilite)) << "highlight along the bottom";
    EXPECT_GT(canvas.count(LabelPixel(globalData.clrBtnText)), 10);
}

TEST(KTRibbonHyperlink, TooltipCursorAndAccessibility)
{
    StatusBarHost host(96, 900, 300, rf::StatusArea::Main, FALSE, kFixedFrame);
    auto* link = new CKTRibbonHyperlink(400, "Marlevo on the web", "https://marlevo.example/help");
    host.bar->AddElement(link, "Link");
    host.Relayout();
    EXPECT_EQ(link->GetToolTipText(), "https://marlevo.example/help");
    EXPECT_NE(link->GetCursor(), nullptr) << "the hand";
    link->m_bIsDisabled = TRUE;
    EXPECT_EQ(link->GetCursor(), nullptr) << "disabled: the default cursor";
    link->m_bIsDisabled = FALSE;
    link->m_bCompactMode = TRUE;
    EXPECT_EQ(link->GetCursor(), nullptr) << "compact: the default cursor";
    link->m_bCompactMode = FALSE;
    // Over the link the status bar shows the hand.
    const POINT over = host.ScreenPoint(link->GetRect().CenterPoint());
    ::SetCursorPos(over.x, over.y);
    ::SetCursor(nullptr);
    host.bar->SendMessage(WM_SETCURSOR, WPARAM(host.bar->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), link->GetCursor());
    CKTAccessibilityData data;
    link->FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_LINK);
    EXPECT_EQ(data.m_strAccDefAction, "Jump");
    EXPECT_EQ(data.m_strAccValue, "https://marlevo.example/help");
    EXPECT_EQ(data.m_bAccState, STATE_SYSTEM_LINKED);
    // In compact mode the size is the icon's with the margins.
    BarDC measure(*host.bar);
    link->m_bCompactMode = TRUE;
    EXPECT_EQ(link->GetRegularSize(&measure.dc), CSize(16 + 6, 16 + 6));
    EXPECT_NE(link->GetSmallIcon(), nullptr) << "the toolkit's link icon";
    // Drawn as a button: the icon at the left margin, no underlined text in the link colour.
    link->SetRect(CRect(0, 0, 22, 22));
    marlevo::testkit::PixelCanvas canvas(22, -22);
    CDC dc;
    dc.Attach(canvas.dc());
    link->OnDraw(&dc);
    dc.Detach();
    const RECT ink = canvas.boundsExcept(0x00FFFFFF);
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right, 19);
    EXPECT_GT(ink.right - ink.left, 8) << "the icon is drawn";
}

TEST(KTRibbonHyperlink, OpensOnlyWebAndMailLinksAsOneArgument)
{
    const struct {
        const char* link;
        BOOL opened;
    } cases[] = {
        {"https://marlevo.example/help?a=1&b=2", TRUE},
        {"http://127.0.0.1:8080/status", TRUE},
        {"mailto:ops@marlevo.example", TRUE},
        {"HTTPS://marlevo.example/", TRUE},
        {"/usr/bin/xterm", FALSE},
        {"file:///bin/sh", FALSE},
        {"javascript:x", FALSE},
        {"", FALSE},
        {"https://", FALSE},
        {"xterm -e https://marlevo.example", FALSE},
    };
    marlevo::shell::RecordShellLaunches(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        CKTRibbonHyperlink link(400, "Help", c.link);
        EXPECT_EQ(link.OpenLink(), c.opened);
        const std::vector<marlevo::shell::ShellLaunch> launches = marlevo::shell::TakeShellLaunches();
        if (!c.opened) {
            EXPECT_TRUE(launches.empty());
            continue;
        }
        ASSERT_EQ(launches.size(), 1u);
        ASSERT_EQ(launches[0].arguments.size(), 2u) << "the opener and the link as one argument";
        EXPECT_EQ(launches[0].arguments[1], c.link);
    }
    // The accessibility default action opens the link too.
    CKTRibbonHyperlink link(400, "Help", "https://marlevo.example/");
    EXPECT_TRUE(link.DoDefaultAction());
    EXPECT_EQ(marlevo::shell::TakeShellLaunches().size(), 1u);
    marlevo::shell::RecordShellLaunches(false);
}

}  // namespace
}  // namespace label_test
