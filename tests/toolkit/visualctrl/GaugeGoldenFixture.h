// A container control of a given size on a headless desktop (96 DPI unless
// told), drawn through the GDI back end, into which a test adds gauges for a
// picture.
#pragma once

#include "VisualCtrlFixture.h"

// Declared before the desktop, so that it goes after it: the global data
// built for the fixture's desktop (its DPI above all) is built again for
// the desktop the next test finds.
struct GlobalDataRebuiltAfterDesktop {
    GlobalDataRebuiltAfterDesktop() = default;
    ~GlobalDataRebuiltAfterDesktop() { KTRebuildGlobalDataForTest(); }
    GlobalDataRebuiltAfterDesktop(const GlobalDataRebuiltAfterDesktop&) = delete;
    GlobalDataRebuiltAfterDesktop& operator=(const GlobalDataRebuiltAfterDesktop&) = delete;
};

struct GaugeGoldenFixture {
    GlobalDataRebuiltAfterDesktop rebuilt;
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    GaugeGoldenFixture(int width, int height, int dpi = 96) : desktop(width + 80, height + 40, dpi)
    {
        KTRebuildGlobalDataForTest();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width + 80, height + 40);
        ctrl.Create(CRect(0, 0, width, height), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~GaugeGoldenFixture()
    {
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    GaugeGoldenFixture(const GaugeGoldenFixture&) = delete;
    GaugeGoldenFixture& operator=(const GaugeGoldenFixture&) = delete;

    // The container takes the object.
    template <class Kind>
    Kind* Add(Kind* object, const CKTRect& rect)
    {
        object->SetRect(rect);
        ctrl.GetVisualContainer()->Add(object);
        return object;
    }
};
