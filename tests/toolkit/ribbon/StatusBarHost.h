// The application's ribbon status bar in a toolkit frame, as the main frame
// makes it: a headless desktop at a DPI, a recording frame, CreateStatusBar
// with the frame's style and id, and the nine elements (panes with their
// sample texts, the processor load's progress bar, separators) added to the
// main area or to the extended area.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/RibbonFixture.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"

namespace ribbon_fixture {

constexpr DWORD kStatusBarStyle = 0x50008200;
constexpr UINT kStatusBarId = 59393;
// The elements' ids and indexes, in the order the application adds them.
constexpr UINT kCpuPane = 32848, kCpuProgress = 109, kCpuPercent = 102, kInputsPane = 110, kServicesPane = 111,
               kSelectedPane = 115;
constexpr int kProgressIndex = 1, kPercentIndex = 2, kInputsIndex = 4, kServicesIndex = 6, kSelectedIndex = 8;
constexpr char kSelectedSample[] = "Selected Service:: xxx/xxx XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

enum class StatusArea { Main, Extended };

// The status bar the host makes: it notes the clip box of every paint.
class RecordingStatusBar : public CKTRibbonStatusBar {
public:
    std::vector<CRect> paints;
    void DrawContent(CDC* dc) override
    {
        CRect clip;
        dc->GetClipBox(clip);
        paints.push_back(clip);
        CKTRibbonStatusBar::DrawContent(dc);
    }
};

// A pane made as the application makes it: static, with its sample text.
CKTRibbonStatusBarPane* MakePane(UINT id, LPCSTR text, LPCSTR sample = nullptr);
// The application's nine elements in one area; the progress bar it keeps.
CKTRibbonProgressBar* FillApplicationStatusBar(CKTRibbonStatusBar& bar, StatusArea area);

class StatusBarHost {
public:
    // width x height is the frame's window size; fill FALSE leaves the bar empty.
    explicit StatusBarHost(int dpi = 96, int width = 1100, int height = 300, StatusArea area = StatusArea::Main,
                           BOOL fill = TRUE, DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ~StatusBarHost();
    StatusBarHost(const StatusBarHost&) = delete;
    StatusBarHost& operator=(const StatusBarHost&) = delete;

    // The element the application takes back by index in the area it filled.
    CKTBaseRibbonElement* Element(int index) const;
    // Lays the frame out (and the bar with it) and runs the queued messages.
    void Relayout();
    POINT ScreenPoint(CPoint client) const;
    static void Pump() { marlevo::testkit::PumpUntilIdle(); }

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    ScopedTestResources resources;
    RecordingFrame* frame = nullptr;  // deletes itself with its window
    std::unique_ptr<CKTRibbonStatusBar> bar;
    CKTRibbonProgressBar* progress = nullptr;
    StatusArea area;
};

}  // namespace ribbon_fixture
