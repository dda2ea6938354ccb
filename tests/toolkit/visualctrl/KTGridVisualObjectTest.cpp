// The grid host in a container control: its grid made over the object at the
// container's scale, the zoom following the scale, a window class of another
// kind refused, its colour records and themes (owned, freed once under ASan),
// the grid hidden behind its picture in edit mode, and the grid printed as
// its captured picture.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "VisualCtrlFixture.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/testkit/PrinterPage.h"
#include "platform/controls/ListView.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/visualctrl/KTGridVisualObject.h"

namespace {

// A grid class of the application's own, zooming between half and four times.
class AppGrid : public CKTGridCtrl {
    DECLARE_DYNCREATE(AppGrid)

public:
    void InitWindow() override
    {
        CKTGridCtrl::InitWindow();
        SetZoomRange(0.5, 4.0);
    }
};
IMPLEMENT_DYNCREATE(AppGrid, CKTGridCtrl)

// A drawing manager of no GDI kind: it draws straight onto the page.
class PageRecordingManager : public RecordingGraphicsManager {
    DECLARE_DYNCREATE(PageRecordingManager)
};
IMPLEMENT_DYNCREATE(PageRecordingManager, CKTGraphicsManager)

// A window class that is no grid.
class NotAGrid : public CWnd {
    DECLARE_DYNCREATE(NotAGrid)
};
IMPLEMENT_DYNCREATE(NotAGrid, CWnd)

// A container that notes the hosted windows whose items changed and the
// look changes it hears of.
class GridHostContainer : public CKTVisualContainer {
    DECLARE_DYNCREATE(GridHostContainer)

public:
    void OnChildItemChanged(UINT id) override { changed.push_back(id); }
    void OnSysColorChange() override
    {
        ++colourChanges;
        CKTVisualContainer::OnSysColorChange();
    }
    std::vector<UINT> changed;
    int colourChanges = 0;
};
IMPLEMENT_DYNCREATE(GridHostContainer, CKTVisualContainer)

struct GridHostFixture : HostCtrlFixture {
    GridHostFixture() : HostCtrlFixture(RUNTIME_CLASS(GridHostContainer)) {}
};

std::string Describe(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + " x " +
           std::to_string(rect.Height());
}

TEST(KTGridVisualObject, TheGridFollowsTheObjectAndItsScale)
{
    GridHostFixture f;
    auto* host = new CKTGridVisualObject(nullptr, RUNTIME_CLASS(AppGrid));
    host->SetRect(CKTRect(10.7, 210.9, 20.2, 120.5), FALSE);
    f.container().Add(host);
    CKTGridCtrl* grid = host->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(grid->IsKindOf(RUNTIME_CLASS(AppGrid))) << "made from its class";
    EXPECT_EQ(grid->GetDlgCtrlID(), static_cast<int>(host->GetID()));
    EXPECT_NE(grid->GetStyle() & WS_BORDER, 0u);
    EXPECT_EQ(Describe(f.Placed(grid)), Describe(CRect(10, 20, 210, 120)));
    EXPECT_EQ(host->GetHostedWindow(), grid) << "the container sees the grid as a hosted window";

    host->SetScaleRatio(CKTSize(1.5, 1.25));
    EXPECT_DOUBLE_EQ(grid->m_dblScale, 1.5) << "the larger ratio";
    host->SetScaleRatio(CKTSize(0.75, 1.25));
    EXPECT_DOUBLE_EQ(grid->m_dblScale, 1.25);
    host->SetScaleRatio(CKTSize(8, 8));
    EXPECT_DOUBLE_EQ(grid->m_dblScale, 4.0) << "within the grid's own range";

    auto* refused = new CKTGridVisualObject(nullptr, RUNTIME_CLASS(NotAGrid));
    f.container().Add(refused);
    EXPECT_EQ(refused->GetWnd(), nullptr) << "a window class that is no grid makes nothing";
    EXPECT_EQ(refused->GetGrid(), nullptr);
}

// The host keeps the grid's whole colour record and copies of it as
// themes; records are owned and freed once (ASan watches).
TEST(KTGridVisualObject, ColourRecordsAndThemes)
{
    GridHostFixture f;
    auto* host = new CKTGridVisualObject(&f.container());
    EXPECT_EQ(host->GetColors(), CKTGridColors()) << "every colour the default";
    CKTGridColors blue;
    blue.backgroundColor = RGB(0, 0, 200);
    blue.evenColors.gradientColor = RGB(0, 0, 100);
    host->SetColors(blue);
    EXPECT_EQ(host->AddColorTheme(5), 1) << "the current colours become theme 0, then a copy of it";
    CKTGridColors green;
    green.backgroundColor = RGB(0, 200, 0);
    host->SetColors(green);
    EXPECT_EQ(host->AddColorTheme(-1), 2);
    EXPECT_TRUE(host->SelectColorTheme(0));
    EXPECT_EQ(host->GetColors(), blue) << "the whole record comes back";
    EXPECT_FALSE(host->RemoveColorTheme(0)) << "the current theme stays";
    host->SetColorThemeCount(5);
    EXPECT_TRUE(host->SelectColorTheme(4));
    EXPECT_EQ(host->GetColors(), blue) << "new themes copy the current colours";
    EXPECT_TRUE(host->SelectColorTheme(0));
    host->SetColorThemeCount(2);
    EXPECT_FALSE(host->SelectColorTheme(2)) << "the dropped records are gone";
    EXPECT_TRUE(host->RemoveColorTheme(1));
    f.container().RemoveAll();  // the host and its records go here
}

// The host's colours reach its grid: those set before the grid is made when
// it is made, later ones at once.
TEST(KTGridVisualObject, TheGridTakesTheHostsColours)
{
    GridHostFixture f;
    auto* host = new CKTGridVisualObject(nullptr);
    CKTGridColors blue;
    blue.backgroundColor = RGB(0, 0, 200);
    blue.evenColors.fillColor = RGB(0, 0, 120);
    host->SetColors(blue);
    host->SetRect(CKTRect(0, 200, 0, 100), FALSE);
    f.container().Add(host);
    CKTGridCtrl* grid = host->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_ColorData, blue);
    CKTGridColors green;
    green.backgroundColor = RGB(0, 200, 0);
    host->SetColors(green);
    EXPECT_EQ(grid->m_ColorData, green);
    EXPECT_EQ(grid->m_nScrollBarsStyle, CKTScrollBar::kStyleLook);
}

// The grid's selection notice reaches the container with the grid's id; a
// look change makes the container and the host drop their colours' caches.
TEST(KTGridVisualObject, SelectionNoticesAndLookChanges)
{
    GridHostFixture f;
    auto* container = dynamic_cast<GridHostContainer*>(&f.container());
    ASSERT_NE(container, nullptr);
    auto* host = new CKTGridVisualObject(container);
    host->SetRect(CKTRect(20, 220, 20, 120), FALSE);
    CKTGridCtrl* grid = host->GetGrid();
    ASSERT_NE(grid, nullptr);
    NMLISTVIEW notice{};
    notice.hdr.hwndFrom = grid->GetSafeHwnd();
    notice.hdr.idFrom = static_cast<UINT_PTR>(grid->GetDlgCtrlID());
    notice.hdr.code = LVN_ITEMCHANGED;
    EXPECT_EQ(f.ctrl.SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice)), 0);
    EXPECT_EQ(container->changed, (std::vector<UINT>{host->GetID()}));

    f.container().SetEditMode(TRUE);
    f.Paint();
    ASSERT_FALSE(host->GetSnapshot().IsEmpty());
    f.ctrl.SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(container->colourChanges, 1);
    EXPECT_TRUE(host->GetSnapshot().IsEmpty()) << "the picture is taken again in the new look";
}

// In edit mode the grid hides and its picture is drawn; printed, it is its
// captured picture at the object's printed place.
TEST(KTGridVisualObject, EditModeAndPrinting)
{
    GridHostFixture f;
    auto* host = new CKTGridVisualObject(&f.container());
    host->SetRect(CKTRect(20, 220, 20, 120), FALSE);
    CKTGridCtrl* grid = host->GetGrid();
    ASSERT_NE(grid, nullptr);
    f.Paint();
    EXPECT_TRUE(grid->IsWindowVisible());
    f.container().SetEditMode(TRUE);
    f.Paint();
    EXPECT_FALSE(grid->IsWindowVisible());
    EXPECT_FALSE(host->GetSnapshot().IsEmpty()) << "its picture drawn instead";
    f.container().SetEditMode(FALSE);
    f.Paint();
    EXPECT_TRUE(grid->IsWindowVisible());

    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC dc;
    dc.Attach(page.dc());
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, ::GetDeviceCaps(page.dc(), HORZRES), ::GetDeviceCaps(page.dc(), VERTRES));
    f.ctrl.SetGraphicsManager(RUNTIME_CLASS(PageRecordingManager));
    auto* recording = dynamic_cast<RecordingGraphicsManager*>(f.ctrl.GetGraphicsManager());
    ASSERT_NE(recording, nullptr);
    recording->TakeLog();
    const CKTSize extent = f.container().GetPrintExtent();
    EXPECT_TRUE(f.ctrl.DoPrint(&dc, &info));
    dc.Detach();
    const double ratio = std::min(info.m_rectDraw.Width() / extent.cx, info.m_rectDraw.Height() / extent.cy);
    int pictures = 0;
    for (const std::string& line : recording->Log()) {
        double x = 0, y = 0, cx = 0, cy = 0;
        if (std::sscanf(line.c_str(), "DrawImage (%lf,%lf) %lfx%lf", &x, &y, &cx, &cy) != 4) continue;
        ++pictures;
        EXPECT_NEAR(x, 20 * ratio, 1.0) << line;
        EXPECT_NEAR(y, 20 * ratio, 1.0) << line;
        EXPECT_NEAR(cx, 200 * ratio, 1.0) << "stretched to the object's printed size: " << line;
        EXPECT_NEAR(cy, 100 * ratio, 1.0) << line;
    }
    EXPECT_EQ(pictures, 1) << "the grid printed as its captured picture";
    EXPECT_EQ(Describe(f.Placed(grid)), Describe(CRect(20, 20, 220, 120))) << "the grid did not move while printing";
}

}  // namespace
