// A desktop application bar: a top-level window that registers with the
// shell as a side bar, docked to one screen edge (reserving that strip of
// the work area), optionally auto-hidden (slid out to a 2-pixel strip and
// back) and always on top, or floating as a captioned window. Dragging its
// caption moves it between the edges and floating as its permissions allow.
// The look draws its frame and caption; its state lives in the registry
// under "<profile>DAVIAppBar-<index>".
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/user/AppBar.h"

class CKTAppBarWnd : public CWnd {
    DECLARE_DYNAMIC(CKTAppBarWnd)
public:
    // Sides: the shell's edge codes, and floating.
    static constexpr int kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3, kSideFloat = -2;
    // Permissions.
    static constexpr DWORD kAllowDockHorizontal = 0x01;  // left or right
    static constexpr DWORD kAllowDockVertical = 0x02;    // top or bottom
    static constexpr DWORD kAllowFloat = 0x04;
    static constexpr DWORD kAllowAutoHide = 0x10;
    static constexpr DWORD kAllowAlwaysOnTop = 0x20;
    static constexpr DWORD kDefaultPermissions = 0x37;
    // Timers: hide after the mouse left, show again, and one slide step.
    static constexpr UINT_PTR kHideTimer = 1, kShowTimer = 2, kSlideTimer = 3;
    static constexpr UINT kHideDelay = 500;      // milliseconds
    static constexpr DWORD kSlideDuration = 200;  // milliseconds
    static constexpr UINT kSlideStep = 20;       // milliseconds between slide steps
    static constexpr int kHiddenThickness = 2;   // pixels left showing while hidden

    CKTAppBarWnd();
    ~CKTAppBarWnd() override;

    // A top-level bar window (not yet registered: it floats until docked).
    BOOL CreateBar(LPCSTR title, const CRect& floatRect, CWnd* owner = nullptr);

    // ---- overridable behaviour, in slot order ----
    virtual BOOL LoadState(LPCSTR profile, int index);
    virtual BOOL SaveState(LPCSTR profile, int index);
    virtual void GetFrameMargins(CRect& margins) const;
    virtual void GetCaptionRect(CRect& rect) const;
    virtual CString GetCaptionText() const;
    virtual void DrawFrame(CDC* dc);
    virtual void DrawCaption(CDC* dc);
    virtual UINT HitTest(CPoint screen, BOOL detectCaption) const;
    virtual BOOL IsFloating() const { return !m_registered; }
    virtual void GetScreenRect(CRect& rect) const;
    virtual void OnAppBarPosChanged();
    virtual void OnAppBarFullScreenApp(BOOL open);
    virtual void OnAppBarWindowArrange(BOOL) {}
    virtual void OnAppBarStateChange(BOOL autoHide, BOOL alwaysOnTop);

    // ---- placement ----
    // Docks at a side (or floats for kSideFloat) when the permissions allow.
    BOOL Dock(int side);
    BOOL Float();
    void SetAutoHide(BOOL on);
    void SetAlwaysOnTop(BOOL on);
    // Moves the window to the rectangle in steps on the tick clock (at once
    // with animation off).
    void SlideTo(const CRect& target);

    // ---- settings and state ----
    void SetPermissions(DWORD permissions) { m_permissions = permissions; }
    DWORD GetPermissions() const { return m_permissions; }
    void SetCaptionSource(HWND window) { m_captionSource = window; }
    void SetNoSlideAnimation(BOOL off) { m_noSlide = off; }
    int GetSide() const { return m_side; }
    int GetDockThickness(int side) const;
    void SetDockThickness(int side, int thickness);
    const CRect& GetFloatRect() const { return m_floatRect; }
    void SetFloatRect(const CRect& rect) { m_floatRect = rect; }
    const CRect& GetDockedRect() const { return m_dockedRect; }
    BOOL IsAutoHide() const { return m_autoHide; }
    BOOL IsAlwaysOnTop() const { return m_alwaysOnTop; }
    BOOL IsRegistered() const { return m_registered; }
    BOOL IsAutoHideRegistered() const { return m_autoHideRegistered; }
    BOOL IsHidden() const { return m_hidden; }
    BOOL IsSliding() const { return m_sliding; }
    int GetCaptionHeight() const { return m_captionHeight; }

protected:
    // ---- shell ----
    BOOL Register();
    BOOL Unregister();
    UINT_PTR Shell(DWORD message, UINT edge = 0, RECT* rect = nullptr, LPARAM lParam = 0);
    void QueryPos(int side, CRect& rect);
    void SetSide(int side, BOOL move, BOOL noSetPos);
    void SetPos(int side, CRect rect, BOOL move, BOOL noSetPos);
    BOOL SetAutoHideBar(BOOL on, BOOL move, BOOL noSetPos);
    // Docks with the auto-hide registration as the bar wants it.
    void PlaceOnSide(int side);
    void RecalcDockedRect();
    // The strip of the stored thickness along the side of the screen.
    CRect SideStrip(int side) const;
    // The 2-pixel strip of the docked rect along its edge.
    CRect HiddenStrip() const;
    void SlideIn();
    void SlideOut();
    void UpdateCaptionHeight();
    // The nearest edge to the cursor the permissions allow; kSideFloat when none.
    int NearestSide(CPoint cursor, const CRect& screen) const;
    void StartDrag();
    void DragTo(CPoint cursor);
    void EndDrag(BOOL cancel);
    void StepSlide();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}

    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(LPARAM lParam);
    void OnNcPaint();
    void OnTimerTick(UINT_PTR id);
    void OnMouseOver();
    LRESULT OnAppBarCallback(WPARAM notification, LPARAM lParam);

    BOOL m_autoHide = FALSE;
    BOOL m_alwaysOnTop = FALSE;
    int m_side = kSideTop;
    int m_thickness[4] = {80, 60, 80, 60};
    CRect m_floatRect;
    BOOL m_noSlide = FALSE;
    int m_captionHeight = 0;
    HWND m_captionSource = nullptr;
    DWORD m_permissions = kDefaultPermissions;
    BOOL m_registered = FALSE;
    BOOL m_autoHideRegistered = FALSE;
    BOOL m_hidden = FALSE;
    BOOL m_moved = FALSE;
    BOOL m_dragging = FALSE;
    CRect m_dragRect;
    CPoint m_dragStart;
    int m_dragStartSide = kSideTop;
    BOOL m_inSizeMove = FALSE;
    CRect m_dockedRect;
    BOOL m_storeDimensions = FALSE;
    BOOL m_inSetPos = FALSE;
    HWND m_above = nullptr;  // the window above the bar when a full-screen program opened
    // The slide under way: from, to and when it began.
    BOOL m_sliding = FALSE;
    CRect m_slideFrom, m_slideTo;
    CPoint m_slideDelta;  // the whole way the slide moves the window
    DWORD m_slideStart = 0;
};
