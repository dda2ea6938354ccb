// The child window that shows one visual object or one visual container:
// it owns the graphics manager they draw with, paints them through a memory
// DC, draws an optional non-client frame, repaints itself as a layered
// window, prints and copies what it shows, shows tooltips or info tips, and
// turns window messages into the object's operations with double-precision
// client points (the routing rules live in PreTranslateMessage: a press the
// object takes captures the mouse, the left release is always consumed,
// click-and-hold repeats every 200 ms). In popup mode it behaves as a
// floating popup that closes with the application and deletes itself.
//
// Abstract: GetVisualObject and the forwarding operations come from the
// kind (the container control, the single-object control).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CStatic.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/visual/KTVisualQueries.h"

class CKTBaseAccessibleObject;
class CKTBaseVisualObject;
class CKTVisualContainer;
class CKTGraphicsManager;
class CKTPopupWindow;
struct CKTPopupWindowColors;
struct CPrintInfo;
class CToolTipCtrl;
struct CKTGraphicsManagerParams;

class CKTBaseVisualCtrl : public CStatic, public CKTGestureBase {
    DECLARE_DYNAMIC(CKTBaseVisualCtrl)

public:
    static constexpr UINT kClickAndHoldPeriod = 200;
    static constexpr UINT kTooltipType = 0x40;
    static constexpr UINT kPopupStaysOpen = 0x1;  // popup flags: stay open when the application is deactivated

    CKTBaseVisualCtrl();
    ~CKTBaseVisualCtrl() override;
    CKTBaseVisualCtrl(const CKTBaseVisualCtrl&) = delete;
    CKTBaseVisualCtrl& operator=(const CKTBaseVisualCtrl&) = delete;

    // ---- overridable, in slot order ----
    virtual BOOL Create(const CRect& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE,
                        CCreateContext* context = nullptr);
    virtual void InitVisualObject() = 0;
    virtual void OnAfterCreateWindow() {}
    virtual void OnBeforeDestroyWindow() {}
    virtual void EnableVisualObject(BOOL) {}
    virtual void OnDpiChanged(UINT) {}
    virtual CKTRect GetRect() = 0;
    virtual void SetRect(const CKTRect& rect, BOOL redraw = TRUE) = 0;
    virtual BOOL IsDirty() = 0;
    virtual void SetDirty(BOOL dirty = TRUE) = 0;
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip) = 0;
    virtual BOOL CopyToClipboard() = 0;
    virtual BOOL ExportToFile(const CString& path) = 0;
    virtual BOOL OnMouseDown(int button, const CKTPoint& point) = 0;
    virtual void OnMouseUp(int button, const CKTPoint& point) = 0;
    virtual BOOL OnMouseDblClick(int button, const CKTPoint& point) = 0;
    virtual void OnMouseMove(const CKTPoint& point) = 0;
    virtual void OnNcMouseMove(const CKTPoint& screen) = 0;
    virtual void OnMouseLeave() = 0;
    virtual BOOL OnMouseWheel(const CKTPoint& point, short delta) = 0;
    virtual void OnCancelMode() = 0;
    virtual BOOL OnSetMouseCursor(const CKTPoint& point) = 0;
    virtual UINT GetClickAndHoldID() = 0;
    virtual CKTRect GetClickAndHoldRect() = 0;
    virtual BOOL IsOutsideWindow(CPoint screen);
    virtual void StartClickAndHold();
    virtual void StopClickAndHold();
    virtual void OnClickAndHoldEvent(UINT id, const CKTPoint& point) = 0;
    virtual BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) = 0;
    virtual BOOL OnKeyboardUp(UINT key, UINT repeat, UINT flags) = 0;
    virtual BOOL WantReturnKey() = 0;
    virtual BOOL OnGestureEventZoom(const CKTPoint& centre, double factor) = 0;
    virtual BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan) = 0;
    virtual BOOL OnGestureEventRotate(const CKTPoint& centre, double angle) = 0;
    virtual BOOL OnGestureEventTwoFingerTap(const CKTPoint& point) = 0;
    virtual BOOL OnGestureEventPressAndTap(const CKTPoint& point, long delta) = 0;
    virtual BOOL GetGestureConfig(CKTGestureConfig& config) = 0;
    virtual BOOL GetToolTip(const CKTPoint& point, CString& tip, CString& description) = 0;
    virtual COLORREF GetToolTipColor(const CKTPoint&, int) { return static_cast<COLORREF>(-1); }
    virtual void RedrawLayered();
    virtual void OnFillBackground(CDC* dc, const CRect& rect);
    virtual void DoPaint(CDC* dc, CRect& clip);
    virtual BOOL DoPrint(CDC* dc = nullptr, CPrintInfo* info = nullptr);
    virtual void GetNcMargins(CKTRect&) {}
    virtual void OnDrawNonClient(CKTGraphicsManager*, const CKTRect&) {}
    virtual BOOL OnNcMouseDown(int, const CKTPoint&) { return FALSE; }
    virtual void OnNcMouseUp(int, const CKTPoint&) {}
    virtual void OnSettingChange(UINT, LPCTSTR) {}
    // The look changed: the shown object (or container) takes it.
    virtual void OnChangeVisualManager() {}
    virtual CKTBaseAccessibleObject* GetVisualObject() = 0;
    // Which visual control this is, for the models' questions.
    virtual int GetVisualHostKind() const = 0;

    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- non-virtual ----
    void HideInfoTip();
    void CreateToolTip();
    // The manager, made with the default kind when there is none yet.
    CKTGraphicsManager* GetGraphicsManager();
    // Replaced by one of the class (kept only when it is a graphics manager).
    void SetGraphicsManager(CRuntimeClass* managerClass);
    void RecreateGraphicsManager(int kind, const CKTGraphicsManagerParams* params = nullptr);
    BOOL HasFocus() const { return m_bHasFocus; }
    UINT GetDialogCode() const { return m_nDlgCode; }
    UINT GetDpi() const { return m_nDpi; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    CKTPopupWindow* GetInfoTip() const { return m_pInfoTip; }
    BOOL IsCaptured() const { return m_bIsCaptured; }
    // The window class every visual control is made with.
    static LPCSTR GetWindowClassName();
    // TRUE while some control runs DoPaint (one flag for all of them).
    static BOOL IsPainting() { return s_bIsPainting; }

    // ---- public settings ----
    double m_dblScale = 0.0;          // extra zoom of the painted picture
    BOOL m_bIsTooltip = FALSE;        // make a tooltip control
    BOOL m_bUpdateTooltipInPlace = FALSE;
    UINT m_nDlgCode = 0;              // answer to WM_GETDLGCODE when non-zero
    BOOL m_bIsPopup = FALSE;          // a floating popup
    BYTE m_nAlpha = 255;              // constant alpha of the layered update
    UINT m_nPopupFlags = 0;
    BYTE m_nAlphaOverride = 255;      // used instead of the alpha when not 255
    BOOL m_bPrintAsBitmap = FALSE;
    BOOL m_bPrintThroughGDI = FALSE;
    BOOL m_bInfoTips = FALSE;         // popup info tips instead of tooltips
    BOOL m_bInfoTipLargeShadow = TRUE;
    BOOL m_bInfoTipShadow = TRUE;
    BYTE m_nInfoTipTransparency = 240;
    int m_nInfoTipSpacingX = 5;
    int m_nInfoTipSpacingY = 2;
    COLORREF m_clrInfoTipFill = static_cast<COLORREF>(-1);
    COLORREF m_clrInfoTipText = static_cast<COLORREF>(-1);
    COLORREF m_clrInfoTipCaption = static_cast<COLORREF>(-1);
    int m_nBeakOption = 10;
    int m_nBeakLocation = 0;          // 0 no beak, 1..12 its side and corner

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // ---- gestures of the mix-in, as the control's operations ----
    BOOL OnGestureZoom(POINT centre, double factor) override;
    BOOL OnGesturePan(POINT from, POINT to, SIZE& overPan) override;
    BOOL OnGestureRotate(POINT centre, double angle) override;
    BOOL OnGestureTwoFingerTap(POINT point) override;
    BOOL OnGesturePressAndTap(POINT point, LONG delta) override;

    BOOL m_bInitialLayout = FALSE;  // TRUE while creation gives the object its first rectangle

private:
    int OnCreateWindow(LPCREATESTRUCT cs);
    void LayOutToClient();
    void ApplyGestureConfig();
    void OnPaintMessage();
    void OnSizeMessage(int cx, int cy);
    LRESULT OnDpiChangedAfterParent();
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostRedraw(WPARAM staleCache);
    LRESULT OnUpdateTooltips(WPARAM types);
    BOOL OnNeedText(NMHDR* header, LRESULT* result);
    void OnNcPaintMessage();
    void DrawNonClientInto(CDC& dc, BOOL bindWithRect);
    LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam);
    void OnNcCalcSize(LPARAM lParam);
    LRESULT OnNcHitTest(LPARAM lParam);
    void OnNcButton(UINT message, LPARAM lParam);
    LRESULT OnFloatStatus(WPARAM wParam);
    void SyncActivation();
    void RedrawNow();
    BOOL PrintDrawn(CDC& page, CPrintInfo& info, CKTVisualContainer* container, CKTBaseVisualObject* object,
                    const CSize& output, double ratio);

    // The routing rules of PreTranslateMessage, one a message kind.
    void RelayToTooltip(MSG* msg);
    BOOL RouteKeyDown(MSG* msg);
    BOOL RouteClickAndHoldTimer(MSG* msg);
    void RouteMouseMove(MSG* msg);
    BOOL RouteButtonDown(MSG* msg, int button);
    BOOL RouteButtonUp(MSG* msg, int button);
    BOOL RouteWheel(MSG* msg);
    void RouteCancelMode();
    void CloseForeignPopupMenu();
    void UpdateTips(const CKTPoint& point);
    void MoveInfoTip();
    void ShowInfoTip(const CString& tip, const CString& description, const CKTPoint& point);
    CKTPopupWindowColors InfoTipColors(const CKTPoint& point);
    CKTPoint ClientPointOf(const MSG& msg) const;

    static BOOL s_bIsPainting;

    CKTGraphicsManager* m_pGM = nullptr;
    BOOL m_bIsCaptured = FALSE;
    BOOL m_bMouseTracked = FALSE;
    CToolTipCtrl* m_pToolTip = nullptr;
    CKTPopupWindow* m_pInfoTip = nullptr;
    BOOL m_bTooltipChanged = FALSE;
    CString m_strLastTip;
    CString m_strLastDescription;
    BOOL m_bHasFocus = FALSE;
    UINT m_nDpi = 0;
    UINT_PTR m_nClickAndHoldTimer = 0;  // the click-and-hold timer that runs, 0 none
};
