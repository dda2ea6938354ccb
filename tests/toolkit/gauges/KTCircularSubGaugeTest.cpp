/*
 * Nests circular gauges in one another and checks where a host places them, when it places them
 * again, which ones it refuses, who deletes them and how they are drawn. A sub-gauge is created on
 * the heap and handed over with AddSubGauge; the host then deletes it unless the last argument is
 * FALSE. The tests call RecalcLayout on the host before they compare positions, because that is
 * where placement happens.
 */
#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"

namespace {

// A 300 x 300 host at the origin (frame 5, cap 15, ratio 1, 96 DPI).
struct Host : CKTCircularGaugeImpl {
    // Fixes the DPI so that the expected coordinates do not depend on the display.
    Host()
    {
        SetDPI(96);
        SetRect(CKTRect(0, 300, 0, 300));
    }
};

// The raw pointer is owned by nobody until AddSubGauge accepts it.
CKTCircularGaugeImpl* NewSub()
{
    auto* sub = new CKTCircularGaugeImpl;
    sub->SetDPI(96);
    return sub;
}

}  // namespace

TEST(KTCircularSubGauge, PlacementTable)
{
    struct Case {
        int position;
        CKTRect rect;
        const char* why;
    } cases[] = {
        {CKTCircularGaugeImpl::kSubTop, CKTRect(120, 180, 63.75, 83.75), "above the cap"},
        {CKTCircularGaugeImpl::kSubBottom, CKTRect(120, 180, 216.25, 236.25), "below the cap"},
        {CKTCircularGaugeImpl::kSubLeft, CKTRect(43.75, 103.75, 140, 160), "left of the cap"},
        {CKTCircularGaugeImpl::kSubRight, CKTRect(196.25, 256.25, 140, 160), "right of the cap"},
        {CKTCircularGaugeImpl::kSubCentre, CKTRect(120, 180, 140, 160), "at the centre"},
    };
    for (const Case& c : cases) {
        Host host;
        CKTCircularGaugeImpl* sub = NewSub();
        ASSERT_TRUE(host.AddSubGauge(sub, c.position, CKTSize(60, 20)));
        EXPECT_TRUE(sub->IsSubGauge());
        EXPECT_FALSE(sub->IsImageCache()) << "drawn into the host's cache";
        host.RecalcLayout(nullptr);
        EXPECT_EQ(sub->GetRect(), c.rect) << c.why;
    }
}

TEST(KTCircularSubGauge, ResizeDpiAndRemoval)
{
    Host host;
    CKTCircularGaugeImpl* placed = NewSub();
    CKTCircularGaugeImpl* fixed = NewSub();
    ASSERT_TRUE(host.AddSubGauge(placed, 1, CKTSize(60, 20)));
    // FALSE turns auto-destroy off, so this gauge stays with the test, which deletes it at the
    // end.
    ASSERT_TRUE(host.AddSubGauge(fixed, 2, CKTSize(60, 20), CKTPoint(), FALSE));
    host.RecalcLayout(nullptr);
    fixed->SetRect(CKTRect(5, 25, 5, 25));
    host.RecalcLayout(nullptr);
    EXPECT_EQ(fixed->GetRect(), CKTRect(5, 25, 5, 25)) << "set by hand: not placed again";
    host.SetRect(CKTRect(0, 600, 0, 600));
    host.RecalcLayout(nullptr);
    // The centre moved to 300 and the distance grew to 151.25, so the middle is at 148.75; the
    // size of 60 x 20 does not grow with the host.
    EXPECT_EQ(placed->GetRect(), CKTRect(270, 330, 138.75, 158.75)) << "re-placed in the larger host";
    EXPECT_EQ(fixed->GetRect().Width(), 20.0);
    EXPECT_NE(fixed->GetRect().left, 5.0) << "a host resize places every sub-gauge again";

    // A sub-gauge of another DPI has its size scaled to the host's.
    Host other;
    auto* small = new CKTCircularGaugeImpl;
    small->SetDPI(192);
    other.SetDPI(96);
    ASSERT_TRUE(other.AddSubGauge(small, 0, CKTSize(60, 20)));
    EXPECT_EQ(small->GetDPI(), 96);
    // 60 units at 192 DPI become 60 * 96 / 192 = 30 at the host's 96.
    EXPECT_EQ(small->GetRect().Width(), 30.0);

    // Only auto-destroy sub-gauges are deleted (the other stays ours); a
    // sub-gauge deleted by its owner leaves its host's list.
    host.RemoveAllSubGauges();
    EXPECT_EQ(host.GetSubGaugesCount(), 0);
    EXPECT_FALSE(fixed->IsSubGauge());
    ASSERT_TRUE(host.AddSubGauge(fixed, 2, CKTSize(60, 20), CKTPoint(), FALSE));
    // The destructor takes the gauge off the host's list; otherwise the host would keep a dangling
    // pointer.
    delete fixed;
    EXPECT_EQ(host.GetSubGaugesCount(), 0);
}

TEST(KTCircularSubGauge, RefusedSelfAncestorsAndDuplicates)
{
    Host host;
    CKTCircularGaugeImpl* child = NewSub();
    CKTCircularGaugeImpl* grandchild = NewSub();
    EXPECT_FALSE(host.AddSubGauge(&host, 0, CKTSize(10, 10))) << "itself";
    EXPECT_FALSE(host.AddSubGauge(nullptr, 0, CKTSize(10, 10)));
    ASSERT_TRUE(host.AddSubGauge(child, 0, CKTSize(50, 50)));
    ASSERT_TRUE(child->AddSubGauge(grandchild, 0, CKTSize(10, 10)));
    // Accepting it would close a loop of host, child and grandchild, and anything passed down from
    // gauge to gauge would never end.
    EXPECT_FALSE(grandchild->AddSubGauge(&host, 0, CKTSize(10, 10))) << "an ancestor";
    EXPECT_FALSE(grandchild->AddSubGauge(child, 0, CKTSize(10, 10))) << "its own host";
    EXPECT_FALSE(host.AddSubGauge(grandchild, 0, CKTSize(10, 10))) << "hosted already";
    // Only direct sub-gauges count, so the grandchild is not included.
    EXPECT_EQ(host.GetSubGaugesCount(), 1);

    // Host state reaches the sub-gauges: dirty, themes, accessibility.
    child->SetDirty(FALSE);
    host.SetDirty(TRUE);
    EXPECT_TRUE(child->IsDirty());
    host.AddColorTheme(0);
    // The theme it had from the start and the one added through the host.
    EXPECT_EQ(child->GetColorThemesCount(), 2);
    long count = 0;
    ASSERT_EQ(host.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ASSERT_EQ(host.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 49);
}

TEST(KTCircularSubGauge, DrawnInTheHostsLayers)
{
    RecordingGraphicsManager gm;
    gm.SetCaps(0);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    Host host;
    CKTCircularGaugeImpl* sub = NewSub();
    ASSERT_TRUE(host.AddSubGauge(sub, 2, CKTSize(60, 60)));
    // Without the cache the host draws straight into the recorder, where the calls can be counted.
    host.SetImageCache(FALSE);
    gm.TakeLog();
    host.OnDraw(&gm, host.GetRect(), CKTBaseVisualObject::kDrawAll);
    int caps = 0;
    for (const std::string& line : gm.TakeLog())
        if (line.starts_with("FillEllipse") && line.find("r=15,15") == std::string::npos) ++caps;
    // Filled circles of radius 15 are left out of the count. The host alone accounts for two of
    // the others, its frame and face, so more than two means that the sub-gauge was drawn as well.
    EXPECT_GT(caps, 2) << "the sub-gauge's frame, face and cap too";
    EXPECT_FALSE(sub->HasCacheImage()) << "no cache of its own";
}
