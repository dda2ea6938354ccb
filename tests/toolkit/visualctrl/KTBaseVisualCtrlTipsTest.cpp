// The control window's hints: the tooltip is left alone while the mouse
// stays within one tip and popped (or updated in place) for a new one; an
// info tip takes a new text in place, shows the text, an empty line and the
// description, sets its caption colour off from the object's with a beak,
// casts the large shadow, and stays inside the work area at every edge.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/toolbars/KTShadowWnd.h"

namespace {

using marlevo::user::InjectMouseMove;

// A tooltip that counts how often it is popped and updated.
class PopCountingTip : public CKTToolTipCtrl {
    DECLARE_DYNCREATE(PopCountingTip)

public:
    static int s_pops;
    static int s_updates;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        s_pops += message == TTM_POP ? 1 : 0;
        s_updates += message == TTM_UPDATE ? 1 : 0;
        return CKTToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(PopCountingTip, CKTToolTipCtrl)
int PopCountingTip::s_pops = 0;
int PopCountingTip::s_updates = 0;

// An object over the whole control with a tip and, once given a caption
// colour, the info tip's colours.
class HintedObject : public PaintedObject {
public:
    HintedObject() : PaintedObject(CKTRect(0, 200, 0, 150), RGB(90, 160, 90)) {}
    BOOL GetToolTip(const CKTPoint&, CString& text, CString& more) override
    {
        text = tip;
        more = description;
        return !tip.IsEmpty();
    }
    // Fill, text and caption of an info tip.
    COLORREF GetToolTipColor(const CKTPoint&, int kind) override
    {
        if (caption == COLORREF(-1)) return COLORREF(-1);
        return kind == 1 ? RGB(250, 250, 240) : kind == 2 ? RGB(20, 20, 20) : caption;
    }
    CString tip = "text";
    CString description;
    COLORREF caption = COLORREF(-1);
};

struct TipsFixture : VisualCtrlFixture {
    HintedObject* hinted = new HintedObject;

    TipsFixture()
    {
        container().RemoveAll();
        container().Add(hinted);
    }
    void MoveTo(int x, int y)
    {
        InjectMouseMove(Screen(x, y));
        PumpTranslated();
    }
    CString InfoTipText() const
    {
        CKTPopupWindow* tip = ctrl.GetInfoTip();
        return tip != nullptr && tip->GetDialog() != nullptr ? tip->GetDialog()->GetMessageText() : CString("<none>");
    }
};

TEST(KTBaseVisualCtrlTips, TheSameTipLeavesTheTooltipAlone)
{
    TipsFixture f;
    CKTTooltipManager manager;
    manager.SetTooltipParams(CKTBaseVisualCtrl::kTooltipType, RUNTIME_CLASS(PopCountingTip));
    f.ctrl.m_bIsTooltip = TRUE;
    f.ctrl.CreateToolTip();
    ASSERT_NE(dynamic_cast<PopCountingTip*>(f.ctrl.GetToolTipCtrl()), nullptr);
    PopCountingTip::s_pops = PopCountingTip::s_updates = 0;
    f.hinted->description = "description";
    f.MoveTo(20, 20);
    EXPECT_EQ(PopCountingTip::s_pops, 1) << "a new tip pops the old one";

    // The tooltip asks for its text.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = f.ctrl.GetToolTipCtrl()->GetSafeHwnd();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_NEEDTEXTA;
    f.ctrl.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "text");

    f.MoveTo(30, 25);
    f.MoveTo(60, 90);
    EXPECT_EQ(PopCountingTip::s_pops, 1) << "moves within the same tip leave it alone";
    f.hinted->tip = "other";
    f.MoveTo(70, 90);
    EXPECT_EQ(PopCountingTip::s_pops, 2);
    f.ctrl.m_bUpdateTooltipInPlace = TRUE;
    f.hinted->tip = "third";
    f.MoveTo(80, 90);
    EXPECT_EQ(PopCountingTip::s_pops, 2);
    EXPECT_EQ(PopCountingTip::s_updates, 1) << "updated in place when asked";
    f.ctrl.DestroyWindow();  // its tooltip goes before the manager
}

TEST(KTBaseVisualCtrlTips, AnInfoTipTakesANewTextInPlace)
{
    TipsFixture f;
    f.ctrl.m_bInfoTips = TRUE;
    f.hinted->description = "description";
    f.MoveTo(20, 20);
    CKTPopupWindow* tip = f.ctrl.GetInfoTip();
    ASSERT_NE(tip, nullptr);
    const HWND window = tip->GetSafeHwnd();
    EXPECT_EQ(std::string(f.InfoTipText()), "text\r\n\r\ndescription");
    EXPECT_EQ(tip->GetTheme(), CKTPopupWindow::kThemeToolTip) << "no colours from the object: the tooltip's";
    ASSERT_NE(tip->GetShadow(), nullptr);
    EXPECT_EQ(tip->GetShadow()->GetDepth(), 7) << "the large shadow";

    f.hinted->tip = "other";
    f.hinted->description.Empty();
    f.MoveTo(30, 30);
    EXPECT_EQ(f.ctrl.GetInfoTip(), tip);
    EXPECT_EQ(tip->GetSafeHwnd(), window) << "the same window";
    EXPECT_EQ(std::string(f.InfoTipText()), "other") << "a tip without description alone";
}

int Brightness(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
}

// With a beak the object's caption colour is set off by 0.4: lighter when
// dark, darker when light; without a beak it is taken as it is.
TEST(KTBaseVisualCtrlTips, TheCaptionColourIsSetOffWithABeak)
{
    TipsFixture f;
    f.ctrl.m_bInfoTips = TRUE;
    constexpr COLORREF kNavy = RGB(30, 40, 90);
    constexpr COLORREF kSand = RGB(240, 230, 160);
    const struct {
        int beak;
        COLORREF object;
        COLORREF caption;
        int brighter;  // 1 lighter, -1 darker, 0 the same
    } rows[] = {
        {0, kNavy, kNavy, 0},
        {CKTPopupWindow::kBeakTopLeft, kNavy, CKTDrawManager::LightenColor(kNavy, 0.4, FALSE), 1},
        {CKTPopupWindow::kBeakTopLeft, kSand, CKTDrawManager::DarkenColor(kSand, 0.4, FALSE), -1},
    };
    int n = 0;
    for (const auto& row : rows) {
        f.ctrl.HideInfoTip();
        f.ctrl.m_nBeakLocation = row.beak;
        f.hinted->caption = row.object;
        f.hinted->tip.Format("tip %d", ++n);
        f.MoveTo(20 + n, 20);
        ASSERT_NE(f.ctrl.GetInfoTip(), nullptr);
        const COLORREF caption = f.ctrl.GetInfoTip()->GetColors().clrAccent;
        EXPECT_EQ(caption, row.caption) << n;
        const int change = Brightness(caption) - Brightness(row.object);
        EXPECT_EQ((change > 0) - (change < 0), row.brighter) << n;
    }
}

// The same tip only moves the info tip with the cursor: a beak on the
// right puts it left of the cursor, one at the bottom above it; near the
// screen's top-left corner both are held at the work area's edge, as the
// right and bottom edges hold it near the other corner.
// (The control moves to the corner each edge needs.)
TEST(KTBaseVisualCtrlTips, AnInfoTipStaysInsideTheWorkAreaAtEveryEdge)
{
    TipsFixture f;
    f.ctrl.m_bInfoTips = TRUE;
    const RECT& work = globalData.rectVirtualWork;
    const struct {
        int beak;
        POINT ctrl;  // where the control sits in its parent
        int x;
        int y;
        const char* edge;
    } rows[] = {
        {CKTPopupWindow::kBeakRight, {10, 10}, 2, 40, "left"},
        {CKTPopupWindow::kBeakBottomCentre, {10, 10}, 40, 2, "top"},
        {0, {110, 80}, 198, 60, "right"},
        {0, {110, 80}, 60, 148, "bottom"},
    };
    int n = 0;
    for (const auto& row : rows) {
        f.ctrl.HideInfoTip();
        f.ctrl.SetWindowPos(nullptr, row.ctrl.x, row.ctrl.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        f.ctrl.m_nBeakLocation = row.beak;
        f.hinted->tip.Format("edge %d", ++n);
        f.MoveTo(100, 70);
        ASSERT_NE(f.ctrl.GetInfoTip(), nullptr);
        f.MoveTo(row.x, row.y);
        CRect placed;
        f.ctrl.GetInfoTip()->GetWindowRect(&placed);
        EXPECT_GE(placed.left, work.left) << row.edge;
        EXPECT_GE(placed.top, work.top) << row.edge;
        EXPECT_LE(placed.right, work.right) << row.edge;
        EXPECT_LE(placed.bottom, work.bottom) << row.edge;
        const std::string edge = row.edge;
        if (edge == "left") EXPECT_EQ(placed.left, work.left);
        if (edge == "top") EXPECT_EQ(placed.top, work.top);
        if (edge == "right") EXPECT_EQ(placed.right, work.right);
        if (edge == "bottom") EXPECT_EQ(placed.bottom, work.bottom);
    }
}

}  // namespace
