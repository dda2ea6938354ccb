// A scroll bar that is not a window: it lives inside a visual container or
// a visual object with a scroll area of its own, is drawn through the
// graphics manager in the owner window's client pixels, keeps a scroll
// offset in content units (0 .. max(0, total - track length)) and tells its
// owner how far the offset moved. It can auto-hide: 500 ms after the mouse
// left it collapses to a thin line along the thumb. It answers assistive
// clients with three children: 1 previous button, 2 thumb, 3 next button.
//
// Thread contract: user-interface thread only. The auto-hide timers of all
// bars are found through one process-wide map, touched only under its lock;
// the lock is released before KillTimer and before the bar redraws.
#pragma once

#include <afx.h>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/visual/KTVisualScrollBarColorTheme.h"

class CWnd;
class CKTBaseVisualObject;
class CKTGraphicsManager;
class CKTVisualContainer;

class CKTVisualScrollBar : public CKTBaseAccessibleObject {
    DECLARE_DYNAMIC(CKTVisualScrollBar)

public:
    // The drawing styles.
    enum Style { kFlat = 0, kFlatRoundThumb = 1, kGradient = 2, kGradientRoundThumb = 3, kVisualManager = 4 };
    // Click-and-hold ids of the two buttons.
    static constexpr UINT kPreviousButtonId = 1001;
    static constexpr UINT kNextButtonId = 1002;
    static constexpr UINT kAutoHideDelayMs = 500;

    CKTVisualScrollBar();
    ~CKTVisualScrollBar() override;
    CKTVisualScrollBar(const CKTVisualScrollBar&) = delete;
    CKTVisualScrollBar& operator=(const CKTVisualScrollBar&) = delete;

    // ---- accessibility ----
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // ---- the operations owners call, in slot order ----
    virtual void OnDraw(CKTGraphicsManager* gm);
    virtual BOOL OnMouseDown(const CKTPoint& point);
    // Hover tracking.
    virtual BOOL OnMouseMove(const CKTPoint& point);
    virtual BOOL OnDragThumb(const CKTPoint& point);
    virtual void ScrollStep(BOOL next);
    virtual void OnMouseUp();
    virtual void OnMouseLeave();
    virtual void OnChangeVisualManager();

    void SetHorizontal(BOOL horizontal) { m_bIsHorizontal = horizontal; }
    BOOL IsHorizontal() const { return m_bIsHorizontal; }
    void SetParentContainer(CKTVisualContainer* container) { m_pParentContainer = container; }
    void SetParentVisualObject(CKTBaseVisualObject* object) { m_pParentObject = object; }
    // Lays the bar out in the rectangle; an empty one hides it.
    void SetRect(const CKTRect& rect);
    void RecalcThumb();
    void Reset();
    void SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    void SetAutoHide(BOOL autoHide);
    BOOL IsAutoHide() const { return m_bAutoHide; }
    // Whether hiding still follows the desktop's setting (no SetAutoHide yet).
    BOOL IsFollowingGlobalSetting() const { return m_bFollowGlobalSetting; }
    BOOL IsAutoHideActive() const;
    BOOL IsCollapsed() const { return m_bIsCollapsed; }
    CWnd* GetOwnerWnd() const;
    // The rectangle (null: the whole bar) grown by a pixel, to the owner.
    void Redraw(const CKTRect* rect = nullptr);
    // TRUE when the pan starts on the bar; a pan from the thumb drags it.
    BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to);
    void StartAutoHideTimer();
    void StopAutoHideTimer();
    UINT GetAutoHideTimerId() const { return m_nAutoHideTimer; }
    // How many bars wait for their auto-hide timer, process-wide.
    static int GetAutoHideTimerCount();

    const CKTRect& GetRect() const { return m_rect; }
    const CKTRect& GetTrackRect() const { return m_rectTrack; }
    const CKTRect& GetThumbRect() const { return m_rectThumb; }
    const CKTRect& GetPrevButtonRect() const { return m_rectPrevButton; }
    const CKTRect& GetNextButtonRect() const { return m_rectNextButton; }
    double GetTotal() const { return m_dblTotal; }
    void SetTotal(double total) { m_dblTotal = total; }
    double GetOffset() const { return m_dblOffset; }
    void SetOffset(double offset) { m_dblOffset = offset; }
    double GetStep() const { return m_dblStep; }
    void SetStep(double step) { m_dblStep = step; }
    // The longest offset: max(0, total - track length).
    double GetMaxOffset() const;
    void SetMouseUpPoint(const CKTPoint& point) { m_ptMouseUp = point; }
    BOOL IsPressed() const { return m_bThumbPressed || m_bPrevPressed || m_bNextPressed; }
    BOOL IsThumbPressed() const { return m_bThumbPressed; }
    BOOL IsPrevPressed() const { return m_bPrevPressed; }
    BOOL IsNextPressed() const { return m_bNextPressed; }
    BOOL IsHighlighted() const { return m_bThumbHighlighted || m_bPrevHighlighted || m_bNextHighlighted; }
    BOOL IsThumbHighlighted() const { return m_bThumbHighlighted; }
    void SetPaintBackgroundWhenCollapsed(BOOL on) { m_bPaintBackgroundWhenCollapsed = on; }
    CKTVisualScrollBarColorTheme& GetColorTheme() { return m_ColorTheme; }
    const CKTVisualScrollBarColorTheme& GetColorTheme() const { return m_ColorTheme; }
    void SetColorTheme(const CKTVisualScrollBarColorTheme& theme) { m_ColorTheme = theme; }

private:
    static void CALLBACK AutoHideTimerProc(HWND, UINT, UINT_PTR id, DWORD);
    void OnAutoHideTimer();
    void ClearStates();
    double GetTrackLength() const;
    // Offset clamped to 0 .. GetMaxOffset(); the owner told of the change.
    void MoveOffset(double offset, BOOL always);
    void NotifyOwnerScroll(double delta);
    void SetClickAndHoldEvent(const CKTRect& rect, UINT id);
    double ScaleLength(double value) const;
    void DeleteCachedBitmap();
    // Drawing pieces.
    void DrawCollapsed(CKTGraphicsManager* gm);
    BOOL DrawThroughLook(CKTGraphicsManager* gm);
    void DrawFlat(CKTGraphicsManager* gm);
    void DeriveGradientBrushes();
    void DrawButton(CKTGraphicsManager* gm, const CKTRect& rect, BOOL next, BOOL highlighted, BOOL pressed);
    CKTBrush CollapsedBackground() const;
    // The part at a client point: 1 previous, 2 thumb, 3 next, 0 none.
    int PartAt(const CKTPoint& point) const;
    const CKTRect* PartRect(LONG id) const;

    BOOL m_bIsHorizontal = 1;
    CKTBaseVisualObject* m_pParentObject = nullptr;
    CKTVisualContainer* m_pParentContainer = nullptr;
    CKTRect m_rect;
    CKTRect m_rectTrack;
    CKTRect m_rectThumb;
    CKTRect m_rectPrevButton;
    CKTRect m_rectNextButton;
    CKTPoint m_ptLastDrag;
    BOOL m_bThumbPressed = 0;
    BOOL m_bPrevPressed = 0;
    BOOL m_bNextPressed = 0;
    BOOL m_bMouseInside = 0;
    BOOL m_bThumbHighlighted = 0;
    BOOL m_bPrevHighlighted = 0;
    BOOL m_bNextHighlighted = 0;
    double m_dblTotal = 0.0;
    double m_dblOffset = 0.0;
    double m_dblStep = 0.0;
    HBITMAP m_hCachedBitmap = nullptr;
    CKTPoint m_ptMouseUp;
    int m_nStyle = kFlat;
    CKTVisualScrollBarColorTheme m_ColorTheme;
    BOOL m_bAutoHide;
    BOOL m_bFollowGlobalSetting = 1;
    BOOL m_bIsCollapsed;
    BOOL m_bPaintBackgroundWhenCollapsed = 0;
    UINT m_nAutoHideTimer = 0;  // the running timer's id, 0 when none runs
};
