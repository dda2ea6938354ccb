// The base of every drawable, hit-testable object that lives in a visual
// container or directly in a visual control window (gauges, charts, diagram
// items, tag clouds, tree maps, tiles, window hosts). Geometry is in doubles,
// in the owner window's client pixels before the container's scroll offset
// is subtracted. The object owns its data objects (empty slots allowed) and
// asks its window to repaint (RedrawWindow, or VIVI_POSTREDRAW posted);
// without a window a redraw request is only counted.
//
// The models never name a window class: a container tells connectors by
// IsDiagramConnector and window hosts by GetHostedWindow.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "platform/mfc/Map.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CBitmap;
class CWnd;
class CKTGestureConfig;
class CKTGraphicsManager;
class CKTVisualContainer;
class CKTVisualScrollBar;

class CKTBaseVisualObject : public CKTBaseAccessibleObject {
    DECLARE_DYNAMIC(CKTBaseVisualObject)

public:
    static constexpr int kDefaultDpi = 96;
    // Data-object slots beyond this are refused, not grown into.
    static constexpr int kMaxDataObjects = 65536;

    // Edit flags of an object in a container's edit mode.
    enum EditFlags : UINT {
        kEditNoMove = 0x1,
        kEditNoResize = 0x2,
        kEditKeepProportions = 0x4,
        kEditInvertedRect = 0x8,  // the rectangle is not normalised (connectors)
        kEditNoNudge = 0x10,
        kEditFixedLeft = 0x20,
        kEditFixedRight = 0x40,
        kEditFixedTop = 0x80,
        kEditFixedBottom = 0x100,
    };
    // Hit codes: nowhere, inside, move, and the eight size handles.
    enum HitCode {
        kHitNone = 0,
        kHitInside = 1,
        kHitMove = 2,
        kHitLeft = 10,
        kHitRight = 11,
        kHitTop = 12,
        kHitTopLeft = 13,
        kHitTopRight = 14,
        kHitBottom = 15,
        kHitBottomLeft = 16,
        kHitBottomRight = 17,
    };
    // OnDraw's parts.
    enum DrawFlags : DWORD { kDrawStatic = 1, kDrawDynamic = 2, kDrawAll = 3 };

    CKTBaseVisualObject();
    // Added to the container at once (auto destroy on) when one is given.
    explicit CKTBaseVisualObject(CKTVisualContainer* container);
    ~CKTBaseVisualObject() override;
    CKTBaseVisualObject(const CKTBaseVisualObject&) = delete;
    CKTBaseVisualObject& operator=(const CKTBaseVisualObject&) = delete;

    // ---- accessibility (the object itself only) ----
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    virtual CWnd* GetParentWnd() const { return m_pWndOwner; }

    // ---- the operations every kind may override, in slot order ----
    virtual CWnd* SetOwnerWnd(CWnd* wnd, BOOL redraw = FALSE);
    virtual void SetRect(const CKTRect& rect, BOOL redraw = FALSE);
    // FALSE for an index without a data object.
    virtual BOOL SetValue(double value, int index = 0, UINT animationTime = 0, BOOL redraw = FALSE);
    virtual void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE);
    // Only while the container is in edit mode.
    virtual void SetSelected(BOOL selected = TRUE);
    virtual BOOL SelectColorTheme(int index, BOOL redraw = FALSE);
    virtual int AddColorTheme(int baseTheme);
    virtual BOOL RemoveColorTheme(int index);
    virtual void UpdateColorTheme() {}
    virtual void SetColorThemeCount(int) {}
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) = 0;
    virtual void Redraw();
    virtual void RedrawRect(const CKTRect& rect);
    virtual void PostRedraw(WPARAM staleCache);
    virtual void Invalidate();
    virtual void InvalidateRect(const CKTRect& rect);
    virtual void UpdateOwnerWnd();
    virtual CKTSize GetMinSize() const { return CKTSize(); }
    virtual CKTBaseVisualObject* CreateCopy() const { return nullptr; }
    virtual void CopyFrom(const CKTBaseVisualObject& source);
    // Buttons: 0 left, 1 right, 2 middle.
    virtual BOOL OnMouseDown(int, const CKTPoint&) { return FALSE; }
    virtual void OnMouseUp(int, const CKTPoint&) {}
    virtual BOOL OnMouseDblClick(int, const CKTPoint&) { return FALSE; }
    virtual void OnMouseMove(const CKTPoint&) {}
    virtual void OnNcMouseMove(const CKTPoint&) {}
    virtual void OnMouseLeave() {}
    virtual BOOL OnMouseWheel(const CKTPoint&, short) { return FALSE; }
    virtual BOOL SetCursorForHit(const CKTPoint& point);
    virtual void OnCancelMode() {}
    virtual BOOL GetToolTip(const CKTPoint&, CString&, CString&) { return FALSE; }
    // kind 1 the tip's fill, 2 its text, 3 its caption; -1 none.
    virtual COLORREF GetToolTipColor(const CKTPoint&, int) { return static_cast<COLORREF>(-1); }
    virtual BOOL GetGestureConfig(CKTGestureConfig&) { return FALSE; }
    virtual BOOL OnGestureEventZoom(const CKTPoint&, double) { return FALSE; }
    virtual BOOL OnGestureEventPan(const CKTPoint&, const CKTPoint&, CKTSize&) { return FALSE; }
    virtual BOOL OnGestureEventRotate(const CKTPoint&, double) { return FALSE; }
    virtual BOOL OnGestureEventTwoFingerTap(const CKTPoint&) { return FALSE; }
    virtual BOOL OnGestureEventPressAndTap(const CKTPoint&, long) { return FALSE; }
    virtual int HitTest(const CKTPoint& point) const;
    virtual double GetHitTestMargin() const { return 0.0; }
    virtual BOOL OnKeyboardDown(UINT, UINT, UINT) { return FALSE; }
    virtual BOOL OnKeyboardUp(UINT, UINT, UINT) { return FALSE; }
    virtual BOOL IsInteractive() const { return FALSE; }
    virtual void DrawSelection(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill);
    virtual void OnScaleRatioChanged(const CKTSize& oldRatio);
    virtual void SetTextScaling(BOOL) {}
    virtual BOOL IsCaptured() const { return FALSE; }
    virtual void OnClickAndHoldEvent(UINT, const CKTPoint&) {}
    virtual void OnScroll(CKTVisualScrollBar*, double) {}
    virtual void SetDrawOffset(const CKTPoint& offset) { m_ptDrawOffset = offset; }
    virtual void ResetDrawOffset() { m_ptDrawOffset = CKTPoint(); }
    virtual void SetScrollOffset(const CKTPoint& offset) { m_ptScrollOffset = offset; }
    virtual void ReleaseResources() {}
    // Every animation of the object stops (its marquee, its running values).
    virtual void OnStopAnimations() {}
    // The look changed (or the system colours did): an object whose colours
    // follow the look loads them again. The container passes it to each object.
    virtual void OnChangeVisualManager() {}
    virtual void SetEnabled(BOOL enabled) { m_bIsEnabled = enabled; }
    virtual void OnDpiChanged(UINT dpi);
    virtual void OnSettingChange(UINT, LPCTSTR) {}
    virtual BOOL CanSnapToGrid(const CKTRect&) const { return TRUE; }
    virtual void OnAnimationValueChanged(CKTVisualDataObject*) {}
    virtual void OnAnimationFinished(CKTVisualDataObject*) {}
    // A non-zero range lets SetValue animate and scales its time.
    virtual double GetAnimationRange(int) { return 0.0; }
    virtual void SetTrackingRect(const CKTRect& rect);
    virtual void OnRectChanged(const CKTRect&, BOOL) {}
    virtual void OnAddedToContainer(CKTVisualContainer*) {}
    // What a container asks of a kind: a diagram connector (drawn below
    // everything, never rescaled) and the live window a host object shows.
    virtual BOOL IsDiagramConnector() const { return FALSE; }
    virtual CWnd* GetHostedWindow() const { return nullptr; }

    // ---- non-virtual ----
    // The object alone as a 32-bit bitmap (null when it cannot be made).
    HBITMAP CopyToBitmap(CKTGraphicsManager* gm, const CKTBrush& fill);
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    // The data object's index, -1 for null; the object owns it from now on.
    int AddData(CKTVisualDataObject* data);
    void RemoveAllData() { DeleteAllDataObjects(); }
    double GetValue(int index = 0) const;
    BOOL IsContainerInEditMode() const;
    // FALSE when no unscaled rectangle is stored.
    BOOL RestoreUnscaledRect();
    void UpdateGestureConfig();
    void SetFillBrush(const CKTBrush& brush, BOOL redraw = FALSE);
    const CKTBrush& GetFillBrush() const { return m_brFill; }
    // The 8 x 8 square about a point, at every DPI.
    static CKTRect GetHandleRect(const CKTPoint& point);
    void SetClickAndHoldEvent(const CKTRect& rect, UINT id);
    UINT GetClickAndHoldID() const { return m_nClickAndHoldID; }
    const CKTRect& GetClickAndHoldRect() const { return m_rectClickAndHold; }
    // A length given at 96 DPI at the owner window's DPI, only in
    // per-monitor (version 2) aware processes; else unchanged.
    int ScaleForDpi(int value) const;
    double ScaleForDpi(double value) const;

    const CKTRect& GetRect() const { return m_rect; }
    // The rectangle stored without any of SetRect's work (a container
    // shifts objects this way for the length of one drawing).
    void StoreRect(const CKTRect& rect) { m_rect = rect; }
    const CKTRect& GetUnscaledRect() const { return m_rectUnscaled; }
    BOOL HasUnscaledRect() const;
    void SetUnscaledRect(const CKTRect& rect) { m_rectUnscaled = rect; }
    const CKTRect& GetTrackingRect() const { return m_rectTracking; }
    int GetHandleCount() const { return static_cast<int>(m_mapHandles.GetCount()); }
    BOOL GetHandle(int code, CKTRect& rect) const;
    BOOL IsDirty() const { return m_bIsDirty; }
    int GetRedrawRequestCount() const { return m_nRedrawRequests; }
    void SetScaleRatio(const CKTSize& ratio);
    const CKTSize& GetScaleRatio() const { return m_sizeScaleRatio; }
    void SetRescaling(BOOL on) { m_bIsRescaling = on; }
    UINT GetID() const { return m_nID; }
    void SetID(UINT id) { m_nID = id; }
    int GetDPI() const { return m_nDPI; }
    void SetDPI(int dpi) { m_nDPI = dpi; }
    BOOL IsVisible() const { return m_bIsVisible; }
    void SetVisible(BOOL visible) { m_bIsVisible = visible; }
    BOOL IsEnabled() const { return m_bIsEnabled; }
    BOOL IsSelected() const { return m_bIsSelected; }
    UINT GetEditFlags() const { return m_uiEditFlags; }
    void SetEditFlags(UINT flags) { m_uiEditFlags = flags; }
    BOOL IsMouseOver() const { return m_bIsMouseOver; }
    void SetMouseOver(BOOL over) { m_bIsMouseOver = over; }
    BOOL IsAutoDestroy() const { return m_bIsAutoDestroy; }
    void SetAutoDestroy(BOOL on) { m_bIsAutoDestroy = on; }
    BOOL IsImageCache() const { return m_bIsImageCache; }
    void SetImageCache(BOOL on) { m_bIsImageCache = on; }
    BOOL IsRedrawAllowed() const { return m_bRedrawAllowed; }
    void SetRedrawAllowed(BOOL on) { m_bRedrawAllowed = on; }
    int GetColorThemeIndex() const { return m_nColorTheme; }
    CKTVisualContainer* GetParentContainer() const { return m_pContainer; }
    void SetParentContainer(CKTVisualContainer* container) { m_pContainer = container; }
    // The owner window stored without any of SetOwnerWnd's work.
    void StoreOwnerWnd(CWnd* wnd) { m_pWndOwner = wnd; }
    const CKTPoint& GetScrollOffset() const { return m_ptScrollOffset; }
    const CKTPoint& GetDrawOffset() const { return m_ptDrawOffset; }
    int GetAnimationTransition() const { return m_nAnimationTransition; }
    void SetAnimationTransition(int kind) { m_nAnimationTransition = kind; }
    void SetInteractive(BOOL on) { m_bIsInteractive = on; }
    ULONGLONG GetTag() const { return m_tag; }
    void SetTag(ULONGLONG tag) { m_tag = tag; }

    int GetDataCount() const { return static_cast<int>(m_arData.GetSize()); }
    CKTVisualDataObject* GetDataObject(int index) const;

protected:
    // Stores an object in a slot (growing with empty slots); FALSE beyond the cap.
    BOOL SetDataObjectAt(int index, CKTVisualDataObject* object);
    // Deletes the object of a slot and removes the slot or leaves it empty.
    void DeleteDataObjectAt(int index, BOOL removeSlot);
    void DeleteAllDataObjects();
    // The owner window's handle, null without one.
    HWND GetOwnerHwnd() const;
    // The owner window's DPI when it has a handle, else the stored one.
    int GetOwnerDpi() const;

    UINT m_nID = 0;
    ULONGLONG m_tag = 0;
    CString m_strName;
    BOOL m_bIsVisible = 1;
    BOOL m_bIsPrinting = 0;
    BOOL m_bIsPrintRestore = 0;
    int m_nAnimationTransition = 2;
    CKTRect m_rect;
    CKTRect m_rectUnscaled{-1.0, 0.0, -1.0, 0.0};  // none stored
    BOOL m_bIsRescaling = 0;
    CKTRect m_rectTracking;
    CWnd* m_pWndOwner = nullptr;
    BOOL m_bIsInteractive = 0;
    BOOL m_bIsEnabled = 1;
    CKTVisualContainer* m_pContainer = nullptr;
    BOOL m_bIsAutoDestroy = 1;
    BOOL m_bIsDirty = 1;
    BOOL m_bRedrawAllowed = 1;
    BOOL m_bIsImageCache = 0;
    BOOL m_bIsSelected = 0;
    UINT m_uiEditFlags = 0;
    BOOL m_bIsMouseOver = 0;
    int m_nColorTheme = -1;
    CKTSize m_sizeScaleRatio{1.0, 1.0};
    UINT m_nClickAndHoldID = 0;
    CKTRect m_rectClickAndHold;
    CKTPoint m_ptScrollOffset;
    CKTPoint m_ptDrawOffset;
    CArray<CKTVisualDataObject*, CKTVisualDataObject*> m_arData;  // owned; slots may be null
    CMap<int, int, CKTRect, const CKTRect&> m_mapHandles;          // hit code -> handle square
    CKTBrush m_brFill;
    int m_nDPI = kDefaultDpi;
    int m_nRedrawRequests = 0;

private:
    void AddHandle(int code, const CKTPoint& centre);
};
