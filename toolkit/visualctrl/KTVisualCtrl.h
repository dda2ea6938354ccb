// The visual control window that shows one visual object instead of a
// container: the object is attached to it as its owner window and every
// operation of the control window goes to the object. The tile-board and
// progress-indicator controls are made on it.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

class CKTBaseVisualObject;

class CKTVisualCtrl : public CKTBaseVisualCtrl {
    DECLARE_DYNCREATE(CKTVisualCtrl)

public:
    CKTVisualCtrl();
    ~CKTVisualCtrl() override;

    // The object shown; with autoDestroy the control deletes it. A kind
    // made on this control sets its own object before the window exists.
    void SetVisualObject(CKTBaseVisualObject* object, BOOL autoDestroy = TRUE);
    CKTBaseVisualObject* GetObject() const { return m_pObject; }

    // ---- the control window's operations, forwarded to the object ----
    void InitVisualObject() override;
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
    BOOL WantReturnKey() override { return FALSE; }
    BOOL OnGestureEventZoom(const CKTPoint& centre, double factor) override;
    BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan) override;
    BOOL OnGestureEventRotate(const CKTPoint& centre, double angle) override;
    BOOL OnGestureEventTwoFingerTap(const CKTPoint& point) override;
    BOOL OnGestureEventPressAndTap(const CKTPoint& point, long delta) override;
    BOOL GetGestureConfig(CKTGestureConfig& config) override;
    BOOL GetToolTip(const CKTPoint& point, CString& tip, CString& description) override;
    COLORREF GetToolTipColor(const CKTPoint& point, int kind) override;
    void OnSettingChange(UINT flags, LPCTSTR section) override;
    void OnChangeVisualManager() override;
    CKTBaseAccessibleObject* GetVisualObject() override;
    int GetVisualHostKind() const override { return kVisualObjectHost; }

private:
    CKTBaseVisualObject* m_pObject = nullptr;
    BOOL m_bAutoDestroy = TRUE;
};
