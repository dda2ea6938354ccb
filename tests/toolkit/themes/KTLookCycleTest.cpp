#include <gtest/gtest.h>

#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookHooks.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace {

// A frame stand-in that paints itself with the current look's menu colour.
class PaintingFrame : public themetest::CountingWnd {
public:
    void Create()
    {
        ASSERT_TRUE(CreateEx(0, "Static", "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
        messages.clear();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT) return CountingWnd::WindowProc(message, wParam, lParam);
        messages.push_back(message);
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        CKTVisualManager* look = CKTVisualManager::Current();
        CDC cdc;
        cdc.Attach(dc);
        CRect client;
        GetClientRect(&client);
        look->FillBarBackground(&cdc, this, client, client);
        look->DrawMenuBorder(&cdc, nullptr, client);
        cdc.Detach();
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
};

std::vector<CWnd*> g_frames;



class KTLookCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::RestoreSystem();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        KTGetLookHooks().listFrames = [] { return g_frames; };
    }
    void TearDown() override
    {
        KTGetLookHooks() = KTLookHooks();
        g_frames.clear();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        themetest::RestoreSystem();
    }
};

}  // namespace

// Base, flat, native and gradient looks in turn: each switch repaints every
// frame once, leaves the global brushes in step with the colours and, over
// the whole run, no GDI object behind.
TEST_F(KTLookCycleTest, SwitchingThroughTheLooksRepaintsOnceAndLeaksNothing)
{
    constexpr int kSwitches = 1000;
    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CKTVisualManager), RUNTIME_CLASS(CKTVisualManagerXP),
                                    RUNTIME_CLASS(CKTWinXPVisualManager), RUNTIME_CLASS(CKTVisualManager2003)};
    PaintingFrame first, second;
    first.Create();
    second.Create();
    g_frames = {&first, &second};
    CKTVisualManager::SetDefaultManager(looks[0]);
    CKTVisualManager::Current();
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    for (int i = 1; i <= kSwitches; ++i) {
        CRuntimeClass* kind = looks[i % 4];
        const int before = first.Count(WM_PAINT), beforeSecond = second.Count(WM_PAINT);
        CKTVisualManager::SetDefaultManager(kind);
        ASSERT_EQ(first.Count(WM_PAINT), before + 1) << "switch " << i;
        ASSERT_EQ(second.Count(WM_PAINT), beforeSecond + 1) << "switch " << i;
        ASSERT_EQ(CKTVisualManager::Current()->GetRuntimeClass(), kind) << "switch " << i;
        ASSERT_EQ(themetest::BrushColorOf(globalData.brBarFace), globalData.clrBarFace) << "switch " << i;
        ASSERT_EQ(themetest::PenColorOf(globalData.penBarShadow), globalData.clrBarShadow) << "switch " << i;
    }
    CKTVisualManager::SetDefaultManager(looks[0]);
    CKTVisualManager::Current();
    EXPECT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live);
    first.DestroyWindow();
    second.DestroyWindow();
}
