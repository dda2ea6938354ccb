// What the custom controls' tests share: a parent window of the class
// library that reflects notifications to its children and records the
// private messages they send it, and the capture of a painted window.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/PixelCanvas.h"

namespace controlstest {

// Per-channel tolerance of the controls' golden images: text is drawn by the
// bundled face, so a small anti-aliasing difference is allowed.
constexpr int kControlsGoldenTolerance = 8;

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SentMessage&) const = default;
};

class ControlsParent : public CWnd {
public:
    // A visible pop-up at (0, 0) that records the messages in `watched`.
    ControlsParent(int width, int height, std::set<UINT> watched);
    ~ControlsParent() override;

    std::vector<SentMessage> Take();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::set<UINT> m_watched;
    std::vector<SentMessage> m_sent;
};

// The window as it is on screen after it painted (pending paints are run first).
std::unique_ptr<marlevo::testkit::PixelCanvas> CaptureWindow(CWnd& window);

::testing::AssertionResult MatchesControlsGolden(const marlevo::testkit::PixelCanvas& canvas, const std::string& name);

}  // namespace controlstest
