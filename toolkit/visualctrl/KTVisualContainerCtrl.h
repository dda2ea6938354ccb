// The visual control window that shows one visual container: it makes the
// container on first use (from the container class when that names a
// container kind), becomes its host window with the scroll bars in its
// frame, and forwards every operation of the control window to it, the
// presses, double clicks, wheel, cursor, tips and gestures only for points
// inside the container's rectangle (moves and releases also while the
// mouse is captured). It copies and exports the container's full extent,
// passes look changes on and hands LVN_ITEMCHANGED of hosted windows to it.
// Enter pressed in a diagram's in-place editor goes to the diagram first.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

class CKTVisualContainer;

class CKTVisualContainerCtrl : public CKTBaseVisualCtrl {
    DECLARE_SERIAL(CKTVisualContainerCtrl)

public:
    CKTVisualContainerCtrl();
    ~CKTVisualContainerCtrl() override;

    // ---- overridable, in slot order ----
    virtual CKTVisualContainer* GetVisualContainer();
    virtual BOOL CopyFullExtentToClipboard();
    virtual BOOL ExportFullExtentToFile(const CString& path);

    // Decides the container's kind when set before the container is made.
    void SetContainerClass(CRuntimeClass* containerClass) { m_pContainerRTC = containerClass; }

    // ---- the control window's operations, forwarded ----
    void InitVisualObject() override;
    void OnAfterCreateWindow() override;
    void OnBeforeDestroyWindow() override;
    void EnableVisualObject(BOOL enable) override;
    void OnDpiChanged(UINT dpi) override;
    CKTRect GetRect() override;
    void SetRect(const CKTRect& rect, BOOL redraw = TRUE) override;
    BOOL IsDirty() override;
    void SetDirty(BOOL dirty = TRUE) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip) override;
    BOOL CopyToClipboard() override;
    BOOL ExportToFile(const CString& path) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    BOOL OnMouseDblClick(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnNcMouseMove(const CKTPoint& screen) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(const CKTPoint& point, short delta) override;
    void OnCancelMode() override;
    BOOL OnSetMouseCursor(const CKTPoint& point) override;
    UINT GetClickAndHoldID() override;
    CKTRect GetClickAndHoldRect() override;
    void OnClickAndHoldEvent(UINT id, const CKTPoint& point) override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnKeyboardUp(UINT key, UINT repeat, UINT flags) override;
    BOOL WantReturnKey() override;
    BOOL OnGestureEventZoom(const CKTPoint& centre, double factor) override;
    BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan) override;
    BOOL OnGestureEventRotate(const CKTPoint& centre, double angle) override;
    BOOL OnGestureEventTwoFingerTap(const CKTPoint& point) override;
    BOOL OnGestureEventPressAndTap(const CKTPoint& point, long delta) override;
    BOOL GetGestureConfig(CKTGestureConfig& config) override;
    BOOL GetToolTip(const CKTPoint& point, CString& tip, CString& description) override;
    COLORREF GetToolTipColor(const CKTPoint& point, int kind) override;
    void GetNcMargins(CKTRect& margins) override;
    void OnDrawNonClient(CKTGraphicsManager* gm, const CKTRect& rect) override;
    BOOL OnNcMouseDown(int button, const CKTPoint& point) override;
    void OnNcMouseUp(int button, const CKTPoint& point) override;
    void OnSettingChange(UINT flags, LPCTSTR section) override;
    // Every object of the container and its scroll bars take the new look.
    void OnChangeVisualManager() override;
    CKTBaseAccessibleObject* GetVisualObject() override;
    int GetVisualHostKind() const override { return kVisualContainerHost; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The point lies in the container's rectangle, edges included.
    bool IsInside(const CKTPoint& point);
    // Detaches the container from this window and from accessibility
    // clients that still hold it, then lets it go.
    void ReleaseContainer();

    CRuntimeClass* m_pContainerRTC = nullptr;
    CKTVisualContainer* m_pContainer = nullptr;
};
