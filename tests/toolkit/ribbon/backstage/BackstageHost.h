// The application's ribbon in its frame with a backstage category of five
// form pages over small test dialogs (a small one, one larger than the view,
// one with a button, a tall and a wide one), a plain command and a command that keeps the view
// open; the frame enables every command except those listed as disabled.
#pragma once

#include <afx.h>

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"

namespace backstage_fixture {

// Command ids: the three pages, the plain command, the one that keeps the view open.
constexpr UINT kInfo = 4801, kSave = 4802, kExport = 4803, kTall = 4804, kWide = 4805;
constexpr UINT kCloseDocument = 4810, kKeepOpen = 4811, kRecent = 4806;
// Page templates (tests/toolkit/ribbon/fixtures/backstage.rc).
constexpr UINT kInfoPage = 4701, kLargePage = 4702, kExportPage = 4703, kTallPage = 4704, kWidePage = 4705;

class BackstageHost : public ribbon_fixture::RibbonFrameHost {
public:
    // beforeFrame: as the frame host's (an X display started on the desktop).
    explicit BackstageHost(int dpi = 96, int width = 900, int height = 500,
                           const std::function<void()>& beforeFrame = nullptr);

    // The view opened through the application button in backstage mode at a page (-1: the default).
    CKTRibbonBackstageView* Open(int page = -1);
    static CKTRibbonBackstageView* View() { return CKTRibbonBackstageView::GetOpenView(); }
    static CKTRibbonBackstageViewPanel* Panel();
    // The panel's element with the id (null when none).
    static CKTBaseRibbonElement* Element(UINT id);
    // A client point of the view on the screen.
    static POINT ViewPoint(CPoint client);

    // Adds the recent page (with the flags) as the last page before the plain commands.
    void AddRecentPage(UINT flags);

    CKTRibbonBackstageViewPanel* source = nullptr;
    std::set<UINT> disabled;
};

// The open view with its children, printed as it shows, against the
// golden of the name in the ribbon tests' golden/ within the tolerance.
::testing::AssertionResult BackstageViewMatchesGolden(const std::string& name, int tolerance);

}  // namespace backstage_fixture
