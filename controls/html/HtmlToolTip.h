// The tip window that shows markup drawn by CHtmlDrawer next to the cursor.
// An owner registers tools (a whole window, or rectangles of a window),
// creates the tip and relays its own messages to it (HandleOwnerMessage);
// the tip then decides on its own timers when to show, fade in, hide after
// a delay and fade out. Just before showing it asks the notify window
// (TIPN_DISPLAY) for the final text of the tool under the cursor.
//
// The tip is a layered window: each frame is composed off screen into a
// premultiplied 32-bit picture (balloon at the current opacity over its
// shadow, transparent elsewhere) and handed to UpdateLayeredWindow, so what
// lies behind shows through live. The window region still cuts the balloon
// and its shadow out, for hit tests.
//
// Thread contract: only the thread of the owner window calls it; no locks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/afxwin/CWnd.h"

#include "controls/html/HtmlDrawer.h"

#define TIPN_DISPLAY 1124u
#define UM_TIP_REPAINT 1125u

class CHtmlToolTip : public CWnd {
public:
    struct ToolInfo {
        UINT id = 0;
        RECT rect{};
        std::string text;
        UINT mask = 0;
        UINT styles = 0;
        UINT direction = 0;
        UINT effect = 0;
        UINT behaviour = 0;
        BYTE granularity = 0;
        BYTE transparency = 0;
        COLORREF beginColor = 0;
        COLORREF middleColor = 0;
        COLORREF endColor = 0;
    };

    // Mask bits: the fields the tool sets itself; the others take the tip's defaults.
    static constexpr UINT kMaskStyles = 0x01;
    static constexpr UINT kMaskEffect = 0x02;
    static constexpr UINT kMaskColors = 0x04;
    static constexpr UINT kMaskDirection = 0x08;
    static constexpr UINT kMaskBehaviour = 0x10;
    static constexpr UINT kMaskTransparency = 0x20;

    // Behaviour bits.
    static constexpr UINT kBehaviourRearm = 0x01;
    static constexpr UINT kBehaviourFollow = 0x02;
    static constexpr UINT kBehaviourKeep = 0x04;
    static constexpr UINT kBehaviourStayOverTip = 0x08;
    static constexpr UINT kBehaviourNoAutoHide = 0x10;

    enum State { kHidden = 0, kAppearing = 1, kShown = 2, kDisappearing = 3 };

    static constexpr UINT_PTR kShowTimer = 256;
    static constexpr UINT_PTR kAutoHideTimer = 257;
    static constexpr UINT_PTR kFadeInTimer = 258;
    static constexpr UINT_PTR kFadeOutTimer = 259;
    static constexpr UINT_PTR kAnimationTimer = 260;

    CHtmlToolTip();
    ~CHtmlToolTip() override;

    BOOL Create(CWnd* parent);
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void AddTool(CWnd* window, const ToolInfo& tool);
    void AttachToWindow(CWnd* window);
    void HandleOwnerMessage(const MSG& msg);
    void HideNow();
    void StartHide();

    // Settings the owner writes directly.
    HWND m_owner = nullptr;
    HWND m_notify = nullptr;
    UINT m_initialDelay = 500;
    UINT m_autoHideDelay = 5000;
    int m_fadeIn = 1;
    UINT m_fadeInPeriod = 0;
    int m_fadeOut = 1;
    UINT m_fadeOutPeriod = 0;
    UINT m_defaultBehaviour = 0;
    UINT m_defaultEffect = 0;
    UINT m_defaultDirection = 16;
    UINT m_defaultStyles = 0;
    BYTE m_defaultGranularity = 0;
    BYTE m_defaultTransparency = 0;
    COLORREF m_defaultBegin = 0;
    COLORREF m_defaultMiddle = 0;
    COLORREF m_defaultEnd = 0;
    HBRUSH m_borderBrush = nullptr;
    int m_frameWidth = 1;
    int m_frameHeight = 1;
    int m_shadowDx = 6;
    int m_shadowDy = 6;
    int m_shadowBlur = 1;
    int m_shadowBlurWidth = 7;
    int m_shadowBlurHeight = 7;
    int m_shadowDarkness = 50;
    int m_cornerWidth = 16;
    int m_cornerHeight = 16;
    int m_marginX = 12;
    int m_marginY = 12;
    int m_tailWidth = 12;
    int m_tailHeight = 16;
    int m_tailOffset = 16;
    int m_debug = 0;
    std::vector<HWND> m_toolbars;  // toolkit toolbars whose buttons act as tools

    // The maximum text width lives in the drawer.
    CHtmlDrawer& Drawer() { return *m_drawer; }

    // Run-time state, read by tests and the owner.
    int GetState() const { return m_state; }
    BYTE GetCurrentTransparency() const { return m_currentTransparency; }
    const ToolInfo& PendingTool() const { return m_pendingTool; }
    HWND DisplayedWindow() const { return m_displayedWindow; }
    UINT GetFinalDirection() const { return m_finalDirection; }
    POINT GetAnchor() const { return m_anchor; }
    const RECT& GetWindowRectangle() const { return m_windowRect; }
    const RECT& GetBodyRectangle() const { return m_bodyRect; }
    const RECT& GetTextRectangle() const { return m_textRect; }
    HRGN GetBalloonRegion() const { return m_balloon; }

    // Searches.
    HWND FindToolWindow(POINT point, ToolInfo& tool) const;
    bool FindTool(HWND window, POINT point, ToolInfo& tool) const;
    // A button of one of the listed toolbars under the screen point: its command is the tool.
    HWND FindToolbarButton(POINT screen, ToolInfo& tool) const;
    std::string BuildDebugInfo(POINT point) const;
    static std::string DebugInfoRow(const std::string& label, const std::string& value);
    static std::string EscapeDebugValue(const std::string& value);

    // Geometry and drawing.
    // Whether the system's user module offers every multi-monitor call by
    // name; looked up afresh on each call (placement asks once per process).
    static bool ResolveMultiMonitorFunctions();
    // The bounds a tip stays within: the whole virtual screen with the
    // multi-monitor calls, else the primary screen.
    static RECT ScreenBounds(bool multiMonitor);
    UINT ComputePlacement(UINT direction, POINT cursor, RECT& body, RECT& window, RECT& text, POINT& anchor) const;
    HRGN CreateBalloonRegion(UINT direction, int anchorX, int anchorY, int width, int height) const;
    // Composes a frame at transparency t and hands it to the layered window.
    void DrawTip(int transparency);
    // The premultiplied picture of a frame (window-rectangle size, top-down BGRA); empty before a show.
    std::vector<DWORD> ComposeFrame(int transparency);
    void FreeGdiObjects();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnDrawBorder(HDC dc, HRGN region);

private:
    void OnTimer(UINT_PTR id);
    void OnMouseMove(const MSG& msg);
    void ArmTool(HWND window, const ToolInfo& tool);
    void ShowTip(POINT cursor);
    void ShowStep();
    void FadeInStep();
    void FadeOutStep();
    void FinishHiding();
    void AutoHideStep();
    void AnimationStep();
    void RestartAutoHide(UINT behaviour);
    void ApplyDefaults(ToolInfo& tool) const;
    void PaintBackground();
    void ClickLink(const MSG& msg);
    BOOL OnSetCursor();
    bool IsTipUnderCursor(POINT screen) const;
    void ClearDisplayed();
    void SetTimerOrStep(UINT_PTR id, UINT period);

    static void EnsureWindowClass();

    CHtmlDrawer* m_drawer = nullptr;
    std::map<HWND, std::vector<ToolInfo>> m_tools;
    int m_state = kHidden;
    BYTE m_currentTransparency = 0;
    POINT m_lastPosition{-1, -1};
    bool m_hasLastPosition = false;
    HWND m_pendingWindow = nullptr;
    ToolInfo m_pendingTool;
    HWND m_displayedWindow = nullptr;
    ToolInfo m_displayedTool;
    bool m_queued = false;
    bool m_queuedDelay = false;
    UINT m_finalDirection = 0;
    POINT m_anchor{};
    POINT m_windowOrigin{};
    RECT m_textRect{};
    RECT m_bodyRect{};
    RECT m_windowRect{};
    HRGN m_balloon = nullptr;
    HBITMAP m_background = nullptr;
};

// What TIPN_DISPLAY carries: the receiver may rewrite the pending tool, its text above all.
struct NMTIPDISPLAY {
    NMHDR hdr;
    HWND window;
    POINT* cursor;
    CHtmlToolTip::ToolInfo* tool;
};
