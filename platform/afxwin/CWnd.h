// CWnd: the class library's window object. An object is attached to its
// window in the thread's handle map; messages reach it through AfxWndProc,
// WindowProc and OnWndMsg, which searches the message map and falls back on
// the window's original procedure. Commands and notifications from child
// controls are first reflected to the control's own object.
//
// Thread contract: an object is used by the thread that owns its window;
// the handle maps are per thread.
#pragma once

#include <new>

#include "platform/a11y/Accessible.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/AfxThreadState.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/mfc/CString.h"

class CMenu;
class CScrollBar;
class CListBox;
class CFrameWnd;
struct CCreateContext;
class CDataExchange;
struct tagTOOLINFOA;

// m_nFlags
#define WF_TOOLTIPS 0x0001u
#define WF_TEMPHIDE 0x0002u
#define WF_STAYDISABLED 0x0004u
#define WF_MODALLOOP 0x0008u
#define WF_CONTINUEMODAL 0x0010u
#define WF_OLECTLCONTAINER 0x0100u
#define WF_TRACKINGTOOLTIPS 0x0400u
#define WF_STAYACTIVE 0x0020u
#define WF_NOPOPMSG 0x0040u
#define WF_MODALDISABLE 0x0080u
#define WF_KEEPMINIACTIVE 0x0200u

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    explicit CWnd(HWND window);  // a wrapper that does not attach (as temporaries are)
    // Destroys a window that still lives: detached and unsubclassed first,
    // so nothing reaches the object while it goes.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // An object deleted while one of its own messages runs (its owner
    // answering its notification by deleting it) or while a call of its own
    // holds it (CWndInUse) is destroyed when the outermost of them returns,
    // as its PostNcDestroy waits: never under a handler still running on it.
    static void operator delete(CWnd* object, std::destroying_delete_t);

    HWND m_hWnd = nullptr;
    UINT m_nFlags = 0;
    WNDPROC m_pfnSuper = nullptr;  // the procedure that was there before AfxWndProc
    HWND m_hWndOwner = nullptr;    // an owner set with SetOwner (child windows too)

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return other.m_hWnd == m_hWnd; }

    // ---- Handle maps ----
    // The attached object, or a temporary one living until the idle clean-up; null for a dead handle.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    BOOL Attach(HWND window);
    HWND Detach();
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual WNDPROC* GetSuperWndProcAddr();

    // ---- Creation ----
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = adjustBorder);
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };

    // ---- Message handling ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Default handling of the message being handled now, midway through a handler.
    LRESULT Default();
    static const MSG* GetCurrentMessage();
    // Offers the message being handled to the child's own object first.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Asks the permanent objects from the message's window up to `stop` (parents and owners).
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* toolInfo) const;
    virtual BOOL IsFrameWnd() const;

    // ---- Modal loops ----
    int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);
    int m_nModalResult = 0;

    // ---- Family ----
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    CWnd* GetParentOwner() const;
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* top = nullptr);
    static HWND GetSafeOwner_(HWND parent, HWND* top);
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* window) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    static CWnd* GetDescendantWindow(HWND window, int id, BOOL onlyPermanent);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL onlyPermanent = FALSE);
    static void SendMessageToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                         BOOL onlyPermanent);
    // (GetNextWindow is the window manager's macro for GetWindow.)
    CWnd* GetWindow(UINT command = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    BOOL IsChild(const CWnd* window) const;
    static CWnd* GetActiveWindow();
    static CWnd* GetFocus();
    static CWnd* GetCapture();
    static CWnd* GetForegroundWindow();
    static CWnd* GetDesktopWindow();
    static CWnd* WindowFromPoint(POINT point);
    static CWnd* FindWindow(LPCSTR className, LPCSTR windowName);

    // ---- Styles and state ----
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    static BOOL ModifyStyle(HWND window, DWORD remove, DWORD add, UINT flags);
    static BOOL ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT flags);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL ShowWindow(int command);

    // ---- Geometry ----
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void BringWindowToTop();
    // Lays the bars with ids in [first, last] out from the top of the z-order
    // (WM_SIZEPARENT), then gives the left-over pane the rest.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
    void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault, LPRECT param = nullptr,
                        LPCRECT client = nullptr, BOOL stretch = TRUE);

    // ---- Messages, text, painting, timers, menus ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    CWnd* SetFocus();
    CWnd* SetCapture();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure);
    BOOL KillTimer(UINT_PTR id);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    CMenu* GetSystemMenu(BOOL revert) const;
    void DrawMenuBar();
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
    // Updates each child control's state (CCmdUI with m_pOther) from target's handlers.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    // ---- Windows made from dialog templates (defined with the dialogs, platform/afxdlg) ----
    // The dialog manager makes the window (a form view's or a dialog bar's,
    // say) and this object is attached to it as it is created.
    BOOL CreateDlg(LPCSTR templateName, CWnd* parent);
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent, HINSTANCE instance = nullptr);

    // ---- Dialog data and items (defined with the dialogs, platform/afxdlg) ----
    virtual void DoDataExchange(CDataExchange* dx);
    // FALSE when a field failed validation (it was reported, focused and selected).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Adds the DLGINIT items of the template's name to the combo and list boxes.
    BOOL ExecuteDlgInit(LPCSTR templateName);
    BOOL ExecuteDlgInit(const void* data, size_t size);
    void CheckDlgButton(int id, UINT check);
    void CheckRadioButton(int firstId, int lastId, int checkId);
    UINT IsDlgButtonChecked(int id) const;
    int GetCheckedRadioButton(int firstId, int lastId);
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, LPSTR buffer, int bufferMax) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;

    // ---- Reflected-message handlers a control class may map ----
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT compareItem);
    virtual void DeleteItem(LPDELETEITEMSTRUCT deleteItem);
    void HScroll(UINT code, UINT position);
    void VScroll(UINT code, UINT position);
    void ParentNotify(UINT message, LPARAM lParam);
    int VKeyToItem(UINT key, UINT index);
    int CharToItem(UINT key, UINT index);

    // ---- Message handlers (the default ones pass the message on) ----
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnNcCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnPaint();
    void OnNcPaint();
    void OnClose();
    void OnCancelMode();
    void OnSysColorChange();
    void OnMouseLeave();
    void OnNcMouseLeave();
    void OnChildActivate();
    void OnEnterSizeMove();
    void OnExitSizeMove();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnMButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonUp(UINT hitTest, CPoint point);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void OnNcRButtonDown(UINT hitTest, CPoint point);
    void OnNcRButtonUp(UINT hitTest, CPoint point);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    void OnNcMouseHover(UINT hitTest, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMouseHWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysChar(UINT character, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* oldWindow);
    void OnKillFocus(CWnd* newWindow);
    void OnCaptureChanged(CWnd* window);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    BOOL OnNcActivate(BOOL active);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnShowWindow(BOOL show, UINT status);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem);
    int OnCompareItem(int id, LPCOMPAREITEMSTRUCT compareItem);
    void OnDeleteItem(int id, LPDELETEITEMSTRUCT deleteItem);
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    int OnVKeyToItem(UINT key, CListBox* listBox, UINT index);
    int OnCharToItem(UINT key, CListBox* listBox, UINT index);
    void OnSettingChange(UINT flags, LPCSTR section);
    void OnEnable(BOOL enable);
    void OnEnterMenuLoop(BOOL trackPopup);
    void OnExitMenuLoop(BOOL trackPopup);
    void OnStyleChanging(int styleType, LPSTYLESTRUCT style);
    void OnStyleChanged(int styleType, LPSTYLESTRUCT style);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    void OnInitMenu(CMenu* menu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    UINT OnGetDlgCode();
    void OnSizing(UINT side, LPRECT rect);
    void OnMoving(UINT side, LPRECT rect);
    void OnEnterIdle(UINT reason, CWnd* who);
    void OnPrintClient(CDC* dc, UINT flags);
    // WM_GETOBJECT: with accessibility enabled, OBJID_CLIENT is answered with
    // the window's own object (the members below); otherwise default handling.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);

    // ---- Accessibility ----
    // The window answers WM_GETOBJECT for its client area with its own
    // IAccessible, whose calls reach the members below. Their defaults
    // answer as the window's standard client object does.
    void EnableActiveAccessibility();
    virtual HRESULT get_accParent(IDispatch** parent);
    virtual HRESULT get_accChildCount(long* count);
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object);
    virtual HRESULT get_accName(VARIANT child, BSTR* name);
    virtual HRESULT get_accValue(VARIANT child, BSTR* value);
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description);
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role);
    virtual HRESULT get_accState(VARIANT child, VARIANT* state);
    virtual HRESULT get_accHelp(VARIANT child, BSTR* help);
    virtual HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic);
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut);
    virtual HRESULT get_accFocus(VARIANT* child);
    virtual HRESULT get_accSelection(VARIANT* children);
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action);
    virtual HRESULT accSelect(long flags, VARIANT child);
    virtual HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child);
    virtual HRESULT accNavigate(long direction, VARIANT start, VARIANT* end);
    virtual HRESULT accHitTest(long left, long top, VARIANT* child);
    virtual HRESULT accDoDefaultAction(VARIANT child);
    virtual HRESULT put_accName(VARIANT child, BSTR name);
    virtual HRESULT put_accValue(VARIANT child, BSTR value);

    BEGIN_INTERFACE_PART(Accessible, DispatchWithoutTypeInfo<IAccessible>)
        STDMETHOD(get_accParent)(IDispatch** parent) override;
        STDMETHOD(get_accChildCount)(long* count) override;
        STDMETHOD(get_accChild)(VARIANT child, IDispatch** object) override;
        STDMETHOD(get_accName)(VARIANT child, BSTR* name) override;
        STDMETHOD(get_accValue)(VARIANT child, BSTR* value) override;
        STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) override;
        STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) override;
        STDMETHOD(get_accState)(VARIANT child, VARIANT* state) override;
        STDMETHOD(get_accHelp)(VARIANT child, BSTR* help) override;
        STDMETHOD(get_accHelpTopic)(BSTR* helpFile, VARIANT child, long* topic) override;
        STDMETHOD(get_accKeyboardShortcut)(VARIANT child, BSTR* shortcut) override;
        STDMETHOD(get_accFocus)(VARIANT* child) override;
        STDMETHOD(get_accSelection)(VARIANT* children) override;
        STDMETHOD(get_accDefaultAction)(VARIANT child, BSTR* action) override;
        STDMETHOD(accSelect)(long flags, VARIANT child) override;
        STDMETHOD(accLocation)(long* left, long* top, long* width, long* height, VARIANT child) override;
        STDMETHOD(accNavigate)(long direction, VARIANT start, VARIANT* end) override;
        STDMETHOD(accHitTest)(long left, long top, VARIANT* child) override;
        STDMETHOD(accDoDefaultAction)(VARIANT child) override;
        STDMETHOD(put_accName)(VARIANT child, BSTR name) override;
        STDMETHOD(put_accValue)(VARIANT child, BSTR value) override;
    END_INTERFACE_PART(Accessible)
    DECLARE_INTERFACE_MAP()

protected:
    BOOL m_bEnableActiveAccessibility = FALSE;
    IAccessible* m_pStdObject = nullptr;  // the window's standard client object, made when first asked
    // Makes m_pStdObject; FALSE without a window.
    BOOL EnsureStdObj();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    friend LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    friend struct CWndAccess;
    BOOL DispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result);
    BOOL ReflectedToChild(UINT message, WPARAM wParam, LPARAM lParam);
};

// The window procedure of every window the class library created or subclassed.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC AfxGetAfxWndProc();
// Creation hook: the next window this thread creates attaches to `window`.
void AfxHookWindowCreate(CWnd* window);
// FALSE when no window was captured since the hook was set.
BOOL AfxUnhookWindowCreate();
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND window, LPCRECT rect);
// Frame windows of the thread are told at idle too (the frames register themselves).
void AfxRegisterFrameWnd(CWnd* frame);
void AfxUnregisterFrameWnd(CWnd* frame);
