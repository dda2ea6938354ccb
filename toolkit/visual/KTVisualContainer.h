// An ordered list of visual objects inside one host window: it lays them
// out in a rectangle of doubles, scrolls them with two windowless scroll
// bars, scales them, routes input to them, keeps named colour themes, paints
// them in passes (with an optional cached picture) and exports its picture.
// In edit (design) mode the user selects objects by click, Ctrl+click and
// rubber band, moves and sizes them by their handles, nudges them with the
// arrow keys, snaps them to a grid and copies them with Ctrl+drag; the
// host window's owner (else its parent) hears of it through the
// VIVI_CONTAINER_* messages, lParam the container.
//
// Objects added with auto destroy are owned. An object removed while the
// container hands it input or sends a message about it is deleted only once
// that dispatch has returned.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualContainerColorTheme.h"
#include "toolkit/visual/KTVisualScrollBar.h"

class CWnd;
class CKTGestureConfig;
class CKTGraphicsManager;
class CKTVisualInfo;

// An optional outside object that relays the container out and hears of DPI changes.
class CKTVisualLayoutDelegate {
public:
    virtual ~CKTVisualLayoutDelegate() = default;
    virtual void AdjustLayout(CKTVisualContainer&) {}
    virtual void OnDpiChanged(CKTVisualContainer&, UINT) {}
};

class CKTVisualContainer : public CKTBaseAccessibleObject {
    DECLARE_DYNAMIC(CKTVisualContainer)

public:
    // Edit options.
    enum EditOptions : UINT {
        kSingleSelection = 0x1,
        kShowGrid = 0x2,
        kKeyboardNudge = 0x4,
        kKeepKeysFromObjects = 0x8,
        kCtrlDragCopies = 0x10,
        kSnapToGrid = 0x20,  // only together with kShowGrid
    };
    static constexpr double kDefaultMinScale = 0.01;
    static constexpr double kDefaultMaxScale = 4.0;
    // The biggest picture an export makes, per side.
    static constexpr int kMaxExportSide = 16384;

    explicit CKTVisualContainer(CWnd* owner = nullptr);
    ~CKTVisualContainer() override;
    CKTVisualContainer(const CKTVisualContainer&) = delete;
    CKTVisualContainer& operator=(const CKTVisualContainer&) = delete;

    // ---- accessibility: objects 1..n, then the vertical and horizontal bar ----
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accSelect(long flags, VARIANT child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    CWnd* GetParentWnd() const { return m_pWndOwner; }

    // ---- overridable, in slot order ----
    virtual CWnd* SetOwnerWnd(CWnd* wnd, BOOL redraw = FALSE);
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip);
    virtual void Redraw();
    virtual void RedrawRect(const CKTRect& rect);
    virtual void OnSysColorChange();
    virtual void OnDrawBackground(CKTGraphicsManager* gm);
    virtual void OnDrawFrame(CKTGraphicsManager* gm);
    virtual void OnDrawGrid(CKTGraphicsManager* gm);
    virtual BOOL OnMouseDown(int button, const CKTPoint& point);
    virtual void OnMouseUp(int button, const CKTPoint& point);
    virtual BOOL OnMouseDblClick(int, const CKTPoint&) { return FALSE; }
    virtual void OnMouseMove(const CKTPoint& point);
    virtual void OnNcMouseMove(const CKTPoint& screen);
    virtual void OnMouseLeave();
    virtual BOOL OnSetMouseCursor(const CKTPoint& point);
    virtual BOOL OnMouseWheel(const CKTPoint& point, short delta);
    virtual void OnCancelMode();
    virtual BOOL GetToolTip(const CKTPoint& point, CString& tip, CString& description);
    virtual COLORREF GetToolTipColor(const CKTPoint& point, int kind);
    virtual BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags);
    virtual BOOL OnKeyboardUp(UINT key, UINT repeat, UINT flags);
    virtual BOOL WantReturnKey() { return FALSE; }
    virtual BOOL GetGestureConfig(CKTGestureConfig&) { return FALSE; }
    virtual BOOL OnGestureEventZoom(const CKTPoint& centre, double factor);
    virtual BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan);
    virtual BOOL OnGestureEventRotate(const CKTPoint& centre, double angle);
    virtual BOOL OnGestureEventTwoFingerTap(const CKTPoint& point);
    virtual BOOL OnGestureEventPressAndTap(const CKTPoint& point, long delta);
    virtual void OnScaleRatioChanged(const CKTSize& oldRatio);
    virtual void OnClickAndHoldEvent(UINT id, const CKTPoint& point);
    virtual void OnScroll(CKTVisualScrollBar* bar, double delta);
    virtual BOOL GetNcMargins(CKTRect& margins);
    virtual void OnDrawNonClient(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual BOOL OnNcMouseDown(int button, const CKTPoint& point);  // window-relative
    virtual void OnNcMouseUp(int button, const CKTPoint& point);
    virtual void OnHostWndCreated() {}
    virtual void OnHostWndDestroyed() {}
    virtual void EnableObjects(BOOL enable);
    virtual void OnDpiChanged(UINT dpi);
    virtual void OnSettingChange(UINT flags, LPCTSTR section);
    virtual void OnChildItemChanged(UINT) {}
    virtual BOOL OnCreateHostedWindow(CKTBaseVisualObject*, CWnd*, const CRect&, UINT, CWnd*) { return FALSE; }
    virtual void RemoveAll();
    virtual void RemoveSelected();
    virtual CKTBaseVisualObject* GetFromPoint(const CPoint& point);
    virtual void ClearSelection(BOOL redraw = TRUE);
    virtual CKTBaseVisualObject* CreateNewObject(const CKTPoint&) { return nullptr; }
    virtual BOOL ValidateNewObject(CKTBaseVisualObject*, const CKTRect&) { return TRUE; }
    virtual void DrawObjects(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags, const CKTPoint& offset);
    virtual void DrawSelection(CKTGraphicsManager* gm);
    virtual void DrawRubberBand(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnSelChanged();
    virtual void NotifyObjectMove(BOOL moved, BOOL changed = FALSE);
    virtual void AdjustLayout();
    virtual void RecalcScrollBars(BOOL redraw = TRUE);
    virtual BOOL LoadFromXML(LPCTSTR resourceName);
    virtual BOOL LoadFromXML(UINT resourceId);
    virtual BOOL LoadFromFile(LPCTSTR path);
    virtual BOOL LoadFromBuffer(LPCTSTR text);
    virtual BOOL SaveToFile(LPCTSTR path);
    virtual BOOL SelectColorTheme(int index, BOOL redraw = FALSE);
    virtual BOOL SelectColorThemeByName(const CString& name, BOOL redraw = FALSE);
    virtual int AddColorTheme(int baseTheme, const CString& name = CString());
    virtual BOOL RemoveColorTheme(int index);
    virtual void MoveTrackingRects(const CKTPoint& point);
    virtual void RemoveFromSelection(CKTBaseVisualObject* object);
    virtual void ApplyScaleRatio(CKTBaseVisualObject* object);
    virtual BOOL AddCopy(CKTBaseVisualObject* source, const CKTRect& rect);
    // Builds the objects of a loaded description: the records left out, -1
    // when nothing was built.
    virtual int CreateFromInfo(const CKTVisualInfo& info);
    // An object has just joined (after its scale, DPI and colour theme were
    // applied) or is leaving the array; the base drops a leaving one from
    // the selection.
    virtual void OnAddObject(CKTBaseVisualObject*) {}
    virtual void OnRemoveObject(CKTBaseVisualObject* object) { RemoveFromSelection(object); }

    // ---- objects ----
    BOOL Add(CKTBaseVisualObject* object, BOOL autoDestroy = TRUE) { return InsertAt(object, -1, autoDestroy); }
    // Index -1: the end, or the front for a diagram connector.
    BOOL InsertAt(CKTBaseVisualObject* object, int index, BOOL autoDestroy = TRUE);
    int FindIndex(const CKTBaseVisualObject* object) const;
    // Many objects added in one go: until the matching EndUpdate the layout
    // waits and connectors added at the front are gathered there in one pass
    // at the end (in the order single adds would give), so that a build of N
    // objects takes time in proportion to N. Pairs nest.
    void BeginUpdate() { ++m_nUpdateDepth; }
    void EndUpdate();
    BOOL IsUpdating() const { return m_nUpdateDepth > 0; }
    CKTBaseVisualObject* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_arObjects.GetSize()); }
    void Select(CKTBaseVisualObject* object, BOOL add = FALSE);
    int GetSelectedCount() const { return static_cast<int>(m_lstSelected.GetCount()); }
    BOOL IsSelected(const CKTBaseVisualObject* object) const;

    // ---- layout, scale, scrolling ----
    void SetRect(const CKTRect& rect, BOOL moveObjects = FALSE, BOOL redraw = FALSE);
    const CKTRect& GetRect() const { return m_rect; }
    // FALSE (nothing changed) for a ratio that is not positive and finite.
    BOOL SetScaleRatio(const CKTSize& ratio);
    const CKTSize& GetScaleRatio() const { return m_sizeScaleRatio; }
    CKTRect GetBoundsRect(BOOL visibleOnly = FALSE) const;
    void SetDynamicObjectsOnTop(BOOL on);
    BOOL IsDynamicObjectsOnTop() const { return m_bDynamicObjectsOnTop; }
    void SetDirtyAll(BOOL dirty = TRUE);
    void SetTextScaling(BOOL on);
    void SetFillBrush(const CKTBrush& brush) { m_brFill.CopyFrom(brush); }
    void SetOutlineBrush(const CKTBrush& brush) { m_brOutline.CopyFrom(brush); }
    const CKTBrush& GetFillBrush() const { return m_brFill; }
    const CKTBrush& GetOutlineBrush() const { return m_brOutline; }
    void EnableScrollBars(BOOL enable = TRUE, const CKTVisualScrollBarColorTheme* theme = nullptr, int style = 0);
    BOOL IsScrollBarsEnabled() const { return m_bScrollBarsEnabled; }
    void SetScrollBarsAutoHide(BOOL autoHide);
    void SetNcScrollBars(BOOL on) { m_bNcScrollBars = on; }
    BOOL IsNcScrollBars() const { return m_bNcScrollBars; }
    CKTVisualScrollBar& GetVertScrollBar() { return m_ScrollBarVert; }
    CKTVisualScrollBar& GetHorzScrollBar() { return m_ScrollBarHorz; }
    const CKTRect& GetScrollCorner() const { return m_rectScrollCorner; }
    const CKTPoint& GetScrollOffset() const { return m_ptScrollOffset; }
    CKTSize GetContentExtent() const { return m_sizeContentExtent; }
    UINT GetClickAndHoldID() const;
    CKTRect GetClickAndHoldRect() const;
    void SetClickAndHoldEvent(const CKTRect& rect, UINT id);
    int GetDPI() const { return m_nDPI; }
    // Taken once OnDpiChanged has laid the objects out for the DPI.
    void SetDPI(int dpi) { m_nDPI = dpi; }
    void SetLayoutDelegate(CKTVisualLayoutDelegate* delegate);

    // ---- edit mode and options (nothing in the toolkit switches them) ----
    void SetEditMode(BOOL on);
    BOOL IsEditMode() const { return m_bEditMode; }
    void SetEditOptions(UINT options) { m_uiEditOptions = options; }
    UINT GetEditOptions() const { return m_uiEditOptions; }
    void SetGrid(const CKTSize& step, int style) { m_sizeGrid = step; m_nGridStyle = style; }
    void SetImageCache(BOOL on) { m_bImageCache = on; m_ImageCache.Clear(); }
    void EnableCtrlWheelZoom(BOOL on, double minScale = kDefaultMinScale, double maxScale = kDefaultMaxScale);
    void SetScaleBackground(BOOL on) { m_bScaleBackground = on; }
    void SetRescaleOnDpiChange(BOOL on) { m_bRescaleOnDpiChange = on; }
    void SetHitTestSelectedFirst(BOOL on) { m_bHitTestSelectedFirst = on; }
    void SetCreationMode(BOOL on) { m_bCreationMode = on; }
    void SetSaveOptions(int options) { m_nSaveOptions = options; }
    int GetSaveOptions() const { return m_nSaveOptions; }
    BOOL IsPrinting() const { return m_bIsPrinting; }
    void SetPrinting(BOOL on) { m_bIsPrinting = on; }
    BOOL IsExporting() const { return m_bIsExporting; }
    void EnableRedraw(BOOL on) { m_bRedrawEnabled = on; }

    // ---- printing: a print job lays the container out for its page ----
    struct PrintState {
        CKTRect rect;
        CKTSize scaleRatio;
        BOOL textScaling = TRUE;
        CKTPoint scrollOffset;
    };
    // The rectangle's size, each side raised to the content extent + 10.
    CKTSize GetPrintExtent() const;
    // Printing on, redraws off, laid out in the output at the ratio with
    // text scaling; answers what EndPrintLayout puts back.
    PrintState BeginPrintLayout(const CKTRect& output, double ratio);
    // Cleared, drawn, and each hosted window drawn as its picture.
    void DrawForPrint(CKTGraphicsManager* gm, const CKTRect& output);
    // Back as before; the scroll position returns only when the drawing
    // started and no layout delegate places the objects.
    void EndPrintLayout(const PrintState& saved, BOOL drawn);

    // ---- colour themes ----
    int GetColorThemeCount() const { return static_cast<int>(m_arColorThemes.GetSize()); }
    int GetCurrentColorTheme() const { return m_nCurrentTheme; }
    CString GetColorThemeName(int index) const;
    const CKTVisualContainerColorTheme* GetColorTheme(int index) const;
    // The current theme refreshed from the current colours, and every object's.
    void UpdateCurrentColorTheme();
    // Replaces the themes and their names; no theme is current afterwards.
    void SetColorThemes(const CArray<CKTVisualContainerColorTheme, const CKTVisualContainerColorTheme&>& themes,
                        const CStringArray& names);

    // ---- pictures ----
    // The container's picture (bFullExtent: all content, without decorations);
    // null when it cannot be made or would exceed kMaxExportSide per side.
    HBITMAP CopyToBitmap(CKTGraphicsManager* gm, BOOL fullExtent = FALSE, const CKTBrush& fill = CKTBrush());
    BOOL CopyToClipboard(CKTGraphicsManager* gm, BOOL fullExtent = FALSE, const CKTBrush& fill = CKTBrush());
    // PNG for ".png", BMP for ".bmp" in any letter case; FALSE for any other extension.
    BOOL ExportToFile(const CString& path, CKTGraphicsManager* gm, BOOL fullExtent = FALSE,
                      const CKTBrush& fill = CKTBrush());

protected:
    // Removes one object: detached, deleted when owned (later, while a dispatch runs).
    void DetachObject(CKTBaseVisualObject* object);
    void MoveObjects(double dx, double dy);
    void ScaleObjectsAboutOrigin(double fx, double fy, BOOL restoreUnscaled);
    void ApplyColorTheme(int index);
    void WriteBackColorTheme();
    void RefreshNcFrame();
    // A description read by the loader call, then built into the container.
    template <typename Load, typename Explain>
    BOOL LoadWith(const CString& source, const Load& load, const Explain& explain);
    void SendToOwner(UINT message, WPARAM wParam);
    CKTBaseVisualObject* GetFromDoublePoint(const CKTPoint& point);
    // The object a child id names; null for the container, a bar or none.
    CKTBaseVisualObject* ChildObject(const VARIANT& child) const;
    // Edit mode pieces.
    BOOL SnapToGrid(CKTRect& rect, int operation) const;
    void FinishDrag(const CKTPoint& point);
    BOOL NudgeSelection(UINT key);
    void ScrollBarsForEdgeDrag(CKTPoint& point);
    BOOL ScrollBarPan(CKTVisualScrollBar& bar, double distance, double& overPan);
    void ResetDragPoints();
    // A dispatch to objects in progress: removed objects wait for its end.
    bool HasCachedPicture() const;
    // The hosted windows as their captured pictures over their objects.
    void DrawHostedWindowPictures(CKTGraphicsManager* gm);

    class DispatchScope {
    public:
        explicit DispatchScope(CKTVisualContainer& container);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        CKTVisualContainer& m_container;
    };
    friend class DispatchScope;

    CWnd* m_pWndOwner = nullptr;
    CKTRect m_rect;
    BOOL m_bScrollBarsEnabled = 0;
    BOOL m_bEditMode = 0;
    BOOL m_bDynamicObjectsOnTop = 1;
    UINT m_uiEditOptions = 0;
    BOOL m_bImageCache = 0;
    CKTImage m_ImageCache;
    CKTSize m_sizeScaleRatio{1.0, 1.0};
    BOOL m_bIsPrinting = 0;
    BOOL m_bIsPrintRestore = 0;
    BOOL m_bIsExporting = 0;
    BOOL m_bRedrawEnabled = 1;
    CKTVisualLayoutDelegate* m_pLayoutDelegate = nullptr;  // owned
    CKTBrush m_brOutline;
    CKTBrush m_brFill;
    CArray<CKTVisualContainerColorTheme, const CKTVisualContainerColorTheme&> m_arColorThemes;
    CStringArray m_arColorThemeNames;
    int m_nCurrentTheme = -1;
    CArray<CKTBaseVisualObject*, CKTBaseVisualObject*> m_arObjects;  // drawing order: first is bottom
    // An update in progress: its depth, whether a layout is owed, and the
    // connectors added for the front, in the order they were added.
    int m_nUpdateDepth = 0;
    BOOL m_bLayoutPending = FALSE;
    std::vector<CKTBaseVisualObject*> m_pendingFront;
    CList<CKTBaseVisualObject*, CKTBaseVisualObject*> m_lstSelected;
    BOOL m_bHitTestSelectedFirst = 0;
    CKTPoint m_ptDragStart = CKTPoint::NoPoint();
    CKTPoint m_ptDragCurrent = CKTPoint::NoPoint();
    CKTPoint m_ptButtonDown = CKTPoint::NoPoint();
    double m_dblDragThresholdX;
    double m_dblDragThresholdY;
    CKTBaseVisualObject* m_pNewObject = nullptr;
    BOOL m_bCreationMode = 0;
    CKTBrush m_brSelFill;
    CKTBrush m_brSelOutline;
    CKTBrush m_brGridLine;
    CKTBrush m_brGridDot;
    CKTSize m_sizeGrid{10.0, 10.0};
    int m_nGridStyle = 0;  // 0 lines, 1 dots
    int m_nCurrentOperation = 0;
    CKTVisualScrollBar m_ScrollBarVert;
    CKTVisualScrollBar m_ScrollBarHorz;
    CKTRect m_rectScrollCorner;
    BOOL m_bDrawDecorations = 1;
    BOOL m_bNcScrollBars = 0;
    CKTPoint m_ptScrollOffset;
    CKTSize m_sizeContentExtent;
    UINT m_nClickAndHoldID = 0;
    CKTRect m_rectClickAndHold;
    BOOL m_bCtrlWheelZoom = 0;
    double m_dblMinScale = kDefaultMinScale;
    double m_dblMaxScale = kDefaultMaxScale;
    BOOL m_bScaleBackground = 1;
    BOOL m_bTextScaling = 1;
    int m_nDPI;
    BOOL m_bRescaleOnDpiChange = 1;
    int m_nSaveOptions = 31;
    BOOL m_bIsDestroying = 0;
    int m_nDispatchDepth = 0;
    std::vector<CKTBaseVisualObject*> m_deferredDeletes;  // removed during a dispatch
};
