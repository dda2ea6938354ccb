#include <gtest/gtest.h>

#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace {

// A toolkit frame that paints itself with the current look's menu colour
// and counts its paints. It deletes itself when its window goes.
class PaintingFrame : public CKTFrameWnd {
public:
    static PaintingFrame* Make()
    {
        auto* frame = new PaintingFrame;
        EXPECT_TRUE(frame->CKTFrameWnd::Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30)));
        frame->paints = 0;
        return frame;
    }
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT) return CKTFrameWnd::WindowProc(message, wParam, lParam);
        ++paints;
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

class KTLookCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::RestoreSystem();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    void TearDown() override
    {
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
    PaintingFrame& first = *PaintingFrame::Make();
    PaintingFrame& second = *PaintingFrame::Make();
    // One round first: the process-wide caches the looks fill once (the menu
    // glyphs the native look tints) are not a leak of the switching.
    for (CRuntimeClass* kind : looks) {
        CKTVisualManager::SetDefaultManager(kind);
        CKTVisualManager::Current();
    }
    CKTVisualManager::SetDefaultManager(looks[0]);
    CKTVisualManager::Current();
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    for (int i = 1; i <= kSwitches; ++i) {
        CRuntimeClass* kind = looks[i % 4];
        const int before = first.paints, beforeSecond = second.paints;
        CKTVisualManager::SetDefaultManager(kind);
        ASSERT_EQ(first.paints, before + 1) << "switch " << i;
        ASSERT_EQ(second.paints, beforeSecond + 1) << "switch " << i;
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
