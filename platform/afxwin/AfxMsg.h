// Message and command maps of the class library: the entry layout, the
// handler signatures the dispatcher knows, the ON_* entry macros and the
// library's own messages and notification codes.
//
// A map is a static table per class; BEGIN_MESSAGE_MAP names the base
// class, whose table is searched next. Each entry carries the message, the
// notification code, an id range, a signature and the member to call. The
// member is stored as a plain CCmdTarget member pointer (bit for bit) and
// cast back by the dispatcher according to the signature, so each ON_* macro checks the
// handler's exact type when the map is compiled.
#pragma once

#include <bit>

#include <windows.h>

class CCmdTarget;
class CWnd;
class CCmdUI;

typedef void (CCmdTarget::*AFX_PMSG)(void);
typedef void (CWnd::*AFX_PMSGW)(void);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message (0xC000 for registered messages)
    UINT nCode;     // control code or WM_NOTIFY code
    UINT nID;       // control id (0 for window messages)
    UINT nLastID;   // last id of a range
    UINT_PTR nSig;  // signature; for registered messages the address of the id variable
    AFX_PMSG pfn;   // the handler
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports instead of calling when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// ---- The class library's messages and codes -------------------------------------

#define WM_QUERYAFXWNDPROC 0x0360u  // answers 1 when the window's procedure is the library's
#define WM_SIZEPARENT 0x0361u       // lParam: AFX_SIZEPARENTPARAMS*; a bar takes its strip
#define WM_SETMESSAGESTRING 0x0362u
#define WM_IDLEUPDATECMDUI 0x0363u  // wParam TRUE: update the command UI now
#define WM_INITIALUPDATE 0x0364u
#define WM_COMMANDHELP 0x0365u
#define WM_HELPHITTEST 0x0366u
#define WM_EXITHELPMODE 0x0367u
#define WM_RECALCPARENT 0x0368u
#define WM_SIZECHILD 0x0369u
#define WM_KICKIDLE 0x036Au         // a modal loop's idle: wParam MSGF_*, lParam the idle count
#define WM_QUERYCENTERWND 0x036Bu
#define WM_DISABLEMODAL 0x036Cu
#define WM_FLOATSTATUS 0x036Du
#define WM_ACTIVATETOPLEVEL 0x036Eu
#define WM_RESERVED_036F 0x036Fu
#define WM_SOCKET_NOTIFY 0x0373u
#define WM_SOCKET_DEAD 0x0374u
#define WM_POPMESSAGESTRING 0x0375u
#define WM_HELPPROMPTADDR 0x0376u
#define WM_FORWARDMSG 0x037Fu

// Messages reflected to the child control that sent them to its parent.
#define WM_REFLECT_BASE 0xBC00u
// One message number stands for all WM_CTLCOLOR* kinds in the maps.
#define WM_CTLCOLOR 0x0019u

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))


// RepositionBars
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;      // null when only asking (reposQuery)
    RECT rect;      // what is left for the bars after this one
    SIZE sizeTotal;
    BOOL bStretch;
};

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001u
#define MLF_NOKICKIDLE 0x0002u
#define MLF_SHOWONIDLE 0x0004u

// ---- Signatures --------------------------------------------------------------------

enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // commands and notifications (routed through OnCmdMsg)
    AfxSigCmd_v,         // void ()
    AfxSigCmd_b,         // BOOL ()
    AfxSigCmd_RANGE,     // void (UINT id)
    AfxSigCmd_EX,        // BOOL (UINT id)
    AfxSigCmdUI,         // void (CCmdUI*)
    AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*)
    AfxSigNotify_RANGE,  // void (UINT id, NMHDR*, LRESULT*)
    AfxSigNotify_EX,     // BOOL (UINT id, NMHDR*, LRESULT*)
    // window messages
    AfxSig_l_w_l,        // LRESULT (WPARAM, LPARAM)
    AfxSig_v_w_l,        // void (WPARAM, LPARAM)  thread messages
    AfxSig_v_v,          // void ()
    AfxSig_i_cs,         // int (LPCREATESTRUCT)
    AfxSig_b_cs,         // BOOL (LPCREATESTRUCT)
    AfxSig_b_D,          // BOOL (CDC*)
    AfxSig_v_u_ii,       // void (UINT, int, int)
    AfxSig_v_ii,         // void (int, int)
    AfxSig_v_up,         // void (UINT_PTR)
    AfxSig_v_u_p,        // void (UINT, CPoint)
    AfxSig_b_u_s_p,      // BOOL (UINT, short, CPoint)
    AfxSig_v_u_s_p,      // void (UINT, short, CPoint)
    AfxSig_v_u_u_u,      // void (UINT, UINT, UINT)
    AfxSig_v_W,          // void (CWnd*)
    AfxSig_b_W_u_u,      // BOOL (CWnd*, UINT, UINT)
    AfxSig_i_W_u_u,      // int (CWnd*, UINT, UINT)
    AfxSig_l_p,          // LRESULT (CPoint)
    AfxSig_v_b_NCCALC,   // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_b_b,          // BOOL (BOOL)
    AfxSig_v_u_W_b,      // void (UINT, CWnd*, BOOL)
    AfxSig_v_b_u,        // void (BOOL, UINT)
    AfxSig_v_MINMAX,     // void (MINMAXINFO*)
    AfxSig_v_POS,        // void (WINDOWPOS*)
    AfxSig_v_W_p,        // void (CWnd*, CPoint)
    AfxSig_v_u_l,        // void (UINT, LPARAM)
    AfxSig_v_u_u_SB,     // void (UINT, UINT, CScrollBar*)
    AfxSig_v_i_DRAW,     // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_i_MEASURE,  // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_i_i_COMPARE,  // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_v_i_DELETE,   // void (int, LPDELETEITEMSTRUCT)
    AfxSig_hb_D_W_u,     // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_v_u_s,        // void (UINT, LPCSTR)
    AfxSig_v_b,          // void (BOOL)
    AfxSig_v_i_STYLE,    // void (int, LPSTYLESTRUCT)
    AfxSig_v_M_u_b,      // void (CMenu*, UINT, BOOL)
    AfxSig_v_M,          // void (CMenu*)
    AfxSig_v_u_u_hm,     // void (UINT, UINT, HMENU)
    AfxSig_l_u_u_M,      // LRESULT (UINT, UINT, CMenu*)
    AfxSig_u_v,          // UINT ()
    AfxSig_v_u_pr,       // void (UINT, LPRECT)
    AfxSig_v_u_W,        // void (UINT, CWnd*)
    AfxSig_i_u_W_u,      // int (UINT, CListBox*, UINT)
    AfxSig_v_b_dw,       // void (BOOL, DWORD)
    AfxSig_v_D_u,        // void (CDC*, UINT)
    // reflected to the child control
    AfxSig_hb_D_u,       // HBRUSH (CDC*, UINT)
    AfxSig_v_DRAW,       // void (LPDRAWITEMSTRUCT)
    AfxSig_v_MEASURE,    // void (LPMEASUREITEMSTRUCT)
    AfxSig_i_COMPARE,    // int (LPCOMPAREITEMSTRUCT)
    AfxSig_v_DELETE,     // void (LPDELETEITEMSTRUCT)
    AfxSig_v_u_u,        // void (UINT, UINT)
    AfxSig_i_u_u,        // int (UINT, UINT)
};

// ---- Map declaration ----------------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();        \
    const AFX_MSGMAP* GetMessageMap() const override;    \
                                                         \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                               \
    {                                                                             \
        typedef theClass ThisClass;                                               \
        typedef baseClass TheBaseClass;                                           \
        static_assert(sizeof(ThisClass) > 0);                                     \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                         \
    {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}                                         \
    }                                                                             \
    ;                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                           \
    }

#define MARLEVO_AFX_PMSG(type, fn) std::bit_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))
#define MARLEVO_AFX_PMSGW(type, fn) \
    static_cast<AFX_PMSG>(std::bit_cast<AFX_PMSGW>(static_cast<type>(&ThisClass::fn)))

// ---- Commands, notifications, messages ----------------------------------------------------

#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(), fn)},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(id), AfxSigCmd_v, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(UINT), fn)},
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSigNotify_v, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                  \
    {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE,           \
     MARLEVO_AFX_PMSG(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX(code, id, fn)                                                              \
    {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSigNotify_EX,                  \
     MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                               \
    {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX,              \
     MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_MESSAGE(message, fn) \
    {(UINT)(message), 0, 0, 0, AfxSig_l_w_l, MARLEVO_AFX_PMSG(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)},
// The id is read from the variable when a message arrives, so the map may
// be built before RegisterWindowMessage runs.
#define ON_REGISTERED_MESSAGE(idVariable, fn) \
    {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&idVariable), MARLEVO_AFX_PMSG(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)},
#define ON_THREAD_MESSAGE(message, fn) \
    {(UINT)(message), 0, 0, 0, AfxSig_v_w_l, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(WPARAM, LPARAM), fn)},
#define ON_REGISTERED_THREAD_MESSAGE(idVariable, fn) \
    {0xC000, 0, 0, 1, (UINT_PTR)(UINT*)(&idVariable), MARLEVO_AFX_PMSG(void (CCmdTarget::*)(WPARAM, LPARAM), fn)},

// ---- Reflected to the control itself ------------------------------------------------------

#define ON_CONTROL_REFLECT(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, (WORD)(code), 0, 0, AfxSigCmd_v, MARLEVO_AFX_PMSG(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, (WORD)(code), 0, 0, AfxSigCmd_b, MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(), fn)},
#define ON_NOTIFY_REFLECT(code, fn)                                              \
    {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(code), 0, 0, AfxSigNotify_v,     \
     MARLEVO_AFX_PMSG(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                           \
    {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(code), 0, 0, AfxSigNotify_b,     \
     MARLEVO_AFX_PMSG(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hb_D_u, MARLEVO_AFX_PMSGW(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},
#define ON_WM_DRAWITEM_REFLECT() \
    {WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_DRAW, MARLEVO_AFX_PMSGW(void (CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)},
#define ON_WM_MEASUREITEM_REFLECT()                                        \
    {WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_MEASURE,        \
     MARLEVO_AFX_PMSGW(void (CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)},
#define ON_WM_COMPAREITEM_REFLECT()                                        \
    {WM_COMPAREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_COMPARE,        \
     MARLEVO_AFX_PMSGW(int (CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)},
#define ON_WM_DELETEITEM_REFLECT()                                         \
    {WM_DELETEITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_DELETE,          \
     MARLEVO_AFX_PMSGW(void (CWnd::*)(LPDELETEITEMSTRUCT), DeleteItem)},
#define ON_WM_HSCROLL_REFLECT() \
    {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u, MARLEVO_AFX_PMSGW(void (CWnd::*)(UINT, UINT), HScroll)},
#define ON_WM_VSCROLL_REFLECT() \
    {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u, MARLEVO_AFX_PMSGW(void (CWnd::*)(UINT, UINT), VScroll)},
#define ON_WM_PARENTNOTIFY_REFLECT()                                       \
    {WM_PARENTNOTIFY + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_l,           \
     MARLEVO_AFX_PMSGW(void (CWnd::*)(UINT, LPARAM), ParentNotify)},
#define ON_WM_VKEYTOITEM_REFLECT() \
    {WM_VKEYTOITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_u_u, MARLEVO_AFX_PMSGW(int (CWnd::*)(UINT, UINT), VKeyToItem)},
#define ON_WM_CHARTOITEM_REFLECT() \
    {WM_CHARTOITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_i_u_u, MARLEVO_AFX_PMSGW(int (CWnd::*)(UINT, UINT), CharToItem)},

// ---- Window messages with the library's handler signatures -------------------------------------

#define MARLEVO_ON_WM(message, sig, type, fn) {message, 0, 0, 0, sig, MARLEVO_AFX_PMSGW(type, fn)},

#define ON_WM_CREATE() MARLEVO_ON_WM(WM_CREATE, AfxSig_i_cs, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() MARLEVO_ON_WM(WM_NCCREATE, AfxSig_b_cs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() MARLEVO_ON_WM(WM_DESTROY, AfxSig_v_v, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() MARLEVO_ON_WM(WM_NCDESTROY, AfxSig_v_v, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_PAINT() MARLEVO_ON_WM(WM_PAINT, AfxSig_v_v, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() MARLEVO_ON_WM(WM_NCPAINT, AfxSig_v_v, void (CWnd::*)(), OnNcPaint)
#define ON_WM_CLOSE() MARLEVO_ON_WM(WM_CLOSE, AfxSig_v_v, void (CWnd::*)(), OnClose)
#define ON_WM_CANCELMODE() MARLEVO_ON_WM(WM_CANCELMODE, AfxSig_v_v, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() MARLEVO_ON_WM(WM_SYSCOLORCHANGE, AfxSig_v_v, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_MOUSELEAVE() MARLEVO_ON_WM(WM_MOUSELEAVE, AfxSig_v_v, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_NCMOUSELEAVE() MARLEVO_ON_WM(WM_NCMOUSELEAVE, AfxSig_v_v, void (CWnd::*)(), OnNcMouseLeave)
#define ON_WM_CHILDACTIVATE() MARLEVO_ON_WM(WM_CHILDACTIVATE, AfxSig_v_v, void (CWnd::*)(), OnChildActivate)
#define ON_WM_ENTERSIZEMOVE() MARLEVO_ON_WM(WM_ENTERSIZEMOVE, AfxSig_v_v, void (CWnd::*)(), OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() MARLEVO_ON_WM(WM_EXITSIZEMOVE, AfxSig_v_v, void (CWnd::*)(), OnExitSizeMove)
#define ON_WM_ERASEBKGND() MARLEVO_ON_WM(WM_ERASEBKGND, AfxSig_b_D, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() MARLEVO_ON_WM(WM_SIZE, AfxSig_v_u_ii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() MARLEVO_ON_WM(WM_MOVE, AfxSig_v_ii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() MARLEVO_ON_WM(WM_TIMER, AfxSig_v_up, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_LBUTTONDOWN() MARLEVO_ON_WM(WM_LBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() MARLEVO_ON_WM(WM_LBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MARLEVO_ON_WM(WM_LBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MARLEVO_ON_WM(WM_RBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() MARLEVO_ON_WM(WM_RBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() MARLEVO_ON_WM(WM_RBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() MARLEVO_ON_WM(WM_MBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() MARLEVO_ON_WM(WM_MBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() MARLEVO_ON_WM(WM_MBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() MARLEVO_ON_WM(WM_MOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_MOUSEHOVER() MARLEVO_ON_WM(WM_MOUSEHOVER, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMouseHover)
#define ON_WM_NCLBUTTONDOWN() MARLEVO_ON_WM(WM_NCLBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() MARLEVO_ON_WM(WM_NCLBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() MARLEVO_ON_WM(WM_NCLBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() MARLEVO_ON_WM(WM_NCRBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() MARLEVO_ON_WM(WM_NCRBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_NCMOUSEMOVE() MARLEVO_ON_WM(WM_NCMOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCMOUSEHOVER() MARLEVO_ON_WM(WM_NCMOUSEHOVER, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcMouseHover)
#define ON_WM_MOUSEWHEEL() MARLEVO_ON_WM(WM_MOUSEWHEEL, AfxSig_b_u_s_p, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSEHWHEEL() MARLEVO_ON_WM(WM_MOUSEHWHEEL, AfxSig_v_u_s_p, void (CWnd::*)(UINT, short, CPoint), OnMouseHWheel)
#define ON_WM_KEYDOWN() MARLEVO_ON_WM(WM_KEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() MARLEVO_ON_WM(WM_KEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() MARLEVO_ON_WM(WM_CHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() MARLEVO_ON_WM(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() MARLEVO_ON_WM(WM_SYSKEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() MARLEVO_ON_WM(WM_SYSCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_SETFOCUS() MARLEVO_ON_WM(WM_SETFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() MARLEVO_ON_WM(WM_KILLFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() MARLEVO_ON_WM(WM_CAPTURECHANGED, AfxSig_v_W, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_SETCURSOR() MARLEVO_ON_WM(WM_SETCURSOR, AfxSig_b_W_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() MARLEVO_ON_WM(WM_MOUSEACTIVATE, AfxSig_i_W_u_u, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCHITTEST() MARLEVO_ON_WM(WM_NCHITTEST, AfxSig_l_p, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() MARLEVO_ON_WM(WM_NCCALCSIZE, AfxSig_v_b_NCCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_NCACTIVATE() MARLEVO_ON_WM(WM_NCACTIVATE, AfxSig_b_b, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_ACTIVATE() MARLEVO_ON_WM(WM_ACTIVATE, AfxSig_v_u_W_b, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() MARLEVO_ON_WM(WM_ACTIVATEAPP, AfxSig_v_b_dw, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_SHOWWINDOW() MARLEVO_ON_WM(WM_SHOWWINDOW, AfxSig_v_b_u, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_GETMINMAXINFO() MARLEVO_ON_WM(WM_GETMINMAXINFO, AfxSig_v_MINMAX, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() MARLEVO_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_v_POS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() MARLEVO_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_v_POS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_CONTEXTMENU() MARLEVO_ON_WM(WM_CONTEXTMENU, AfxSig_v_W_p, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_SYSCOMMAND() MARLEVO_ON_WM(WM_SYSCOMMAND, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() MARLEVO_ON_WM(WM_PARENTNOTIFY, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_HSCROLL() MARLEVO_ON_WM(WM_HSCROLL, AfxSig_v_u_u_SB, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() MARLEVO_ON_WM(WM_VSCROLL, AfxSig_v_u_u_SB, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_DRAWITEM() MARLEVO_ON_WM(WM_DRAWITEM, AfxSig_v_i_DRAW, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() MARLEVO_ON_WM(WM_MEASUREITEM, AfxSig_v_i_MEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() MARLEVO_ON_WM(WM_COMPAREITEM, AfxSig_i_i_COMPARE, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() MARLEVO_ON_WM(WM_DELETEITEM, AfxSig_v_i_DELETE, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_CTLCOLOR() MARLEVO_ON_WM(WM_CTLCOLOR, AfxSig_hb_D_W_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_VKEYTOITEM() MARLEVO_ON_WM(WM_VKEYTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), OnVKeyToItem)
#define ON_WM_CHARTOITEM() MARLEVO_ON_WM(WM_CHARTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), OnCharToItem)
#define ON_WM_SETTINGCHANGE() MARLEVO_ON_WM(WM_SETTINGCHANGE, AfxSig_v_u_s, void (CWnd::*)(UINT, LPCSTR), OnSettingChange)
#define ON_WM_ENABLE() MARLEVO_ON_WM(WM_ENABLE, AfxSig_v_b, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_ENTERMENULOOP() MARLEVO_ON_WM(WM_ENTERMENULOOP, AfxSig_v_b, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() MARLEVO_ON_WM(WM_EXITMENULOOP, AfxSig_v_b, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_STYLECHANGING() MARLEVO_ON_WM(WM_STYLECHANGING, AfxSig_v_i_STYLE, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_STYLECHANGED() MARLEVO_ON_WM(WM_STYLECHANGED, AfxSig_v_i_STYLE, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_INITMENUPOPUP() MARLEVO_ON_WM(WM_INITMENUPOPUP, AfxSig_v_M_u_b, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_INITMENU() MARLEVO_ON_WM(WM_INITMENU, AfxSig_v_M, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_MENUSELECT() MARLEVO_ON_WM(WM_MENUSELECT, AfxSig_v_u_u_hm, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_MENUCHAR() MARLEVO_ON_WM(WM_MENUCHAR, AfxSig_l_u_u_M, LRESULT (CWnd::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_GETDLGCODE() MARLEVO_ON_WM(WM_GETDLGCODE, AfxSig_u_v, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_SIZING() MARLEVO_ON_WM(WM_SIZING, AfxSig_v_u_pr, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() MARLEVO_ON_WM(WM_MOVING, AfxSig_v_u_pr, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_ENTERIDLE() MARLEVO_ON_WM(WM_ENTERIDLE, AfxSig_v_u_W, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_PRINTCLIENT() MARLEVO_ON_WM(WM_PRINTCLIENT, AfxSig_v_D_u, void (CWnd::*)(CDC*, UINT), OnPrintClient)
