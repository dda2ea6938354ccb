// Accessibility objects: IAccessible (an IDispatch), the standard objects
// the system makes for any window (its client area or the whole window),
// and the handing over of an object through WM_GETOBJECT as a one-time
// cookie (LresultFromObject / ObjectFromLresult).
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/user/WinEvent.h"

#define ROLE_SYSTEM_TITLEBAR 0x1
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_SCROLLBAR 0x3
#define ROLE_SYSTEM_GRIP 0x4
#define ROLE_SYSTEM_SOUND 0x5
#define ROLE_SYSTEM_CURSOR 0x6
#define ROLE_SYSTEM_CARET 0x7
#define ROLE_SYSTEM_ALERT 0x8
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_CLIENT 0xA
#define ROLE_SYSTEM_MENUPOPUP 0xB
#define ROLE_SYSTEM_MENUITEM 0xC
#define ROLE_SYSTEM_TOOLTIP 0xD
#define ROLE_SYSTEM_APPLICATION 0xE
#define ROLE_SYSTEM_DOCUMENT 0xF
#define ROLE_SYSTEM_PANE 0x10
#define ROLE_SYSTEM_CHART 0x11
#define ROLE_SYSTEM_DIALOG 0x12
#define ROLE_SYSTEM_BORDER 0x13
#define ROLE_SYSTEM_GROUPING 0x14
#define ROLE_SYSTEM_SEPARATOR 0x15
#define ROLE_SYSTEM_TOOLBAR 0x16
#define ROLE_SYSTEM_STATUSBAR 0x17
#define ROLE_SYSTEM_TABLE 0x18
#define ROLE_SYSTEM_COLUMNHEADER 0x19
#define ROLE_SYSTEM_ROWHEADER 0x1A
#define ROLE_SYSTEM_COLUMN 0x1B
#define ROLE_SYSTEM_ROW 0x1C
#define ROLE_SYSTEM_CELL 0x1D
#define ROLE_SYSTEM_LINK 0x1E
#define ROLE_SYSTEM_HELPBALLOON 0x1F
#define ROLE_SYSTEM_CHARACTER 0x20
#define ROLE_SYSTEM_LIST 0x21
#define ROLE_SYSTEM_LISTITEM 0x22
#define ROLE_SYSTEM_OUTLINE 0x23
#define ROLE_SYSTEM_OUTLINEITEM 0x24
#define ROLE_SYSTEM_PAGETAB 0x25
#define ROLE_SYSTEM_PROPERTYPAGE 0x26
#define ROLE_SYSTEM_INDICATOR 0x27
#define ROLE_SYSTEM_GRAPHIC 0x28
#define ROLE_SYSTEM_STATICTEXT 0x29
#define ROLE_SYSTEM_TEXT 0x2A
#define ROLE_SYSTEM_PUSHBUTTON 0x2B
#define ROLE_SYSTEM_CHECKBUTTON 0x2C
#define ROLE_SYSTEM_RADIOBUTTON 0x2D
#define ROLE_SYSTEM_COMBOBOX 0x2E
#define ROLE_SYSTEM_DROPLIST 0x2F
#define ROLE_SYSTEM_PROGRESSBAR 0x30
#define ROLE_SYSTEM_DIAL 0x31
#define ROLE_SYSTEM_HOTKEYFIELD 0x32
#define ROLE_SYSTEM_SLIDER 0x33
#define ROLE_SYSTEM_SPINBUTTON 0x34
#define ROLE_SYSTEM_DIAGRAM 0x35
#define ROLE_SYSTEM_ANIMATION 0x36
#define ROLE_SYSTEM_EQUATION 0x37
#define ROLE_SYSTEM_BUTTONDROPDOWN 0x38
#define ROLE_SYSTEM_BUTTONMENU 0x39
#define ROLE_SYSTEM_BUTTONDROPDOWNGRID 0x3A
#define ROLE_SYSTEM_WHITESPACE 0x3B
#define ROLE_SYSTEM_PAGETABLIST 0x3C
#define ROLE_SYSTEM_CLOCK 0x3D
#define ROLE_SYSTEM_SPLITBUTTON 0x3E

#define STATE_SYSTEM_NORMAL 0x0u
#define STATE_SYSTEM_UNAVAILABLE 0x1u
#define STATE_SYSTEM_SELECTED 0x2u
#define STATE_SYSTEM_FOCUSED 0x4u
#define STATE_SYSTEM_PRESSED 0x8u
#define STATE_SYSTEM_CHECKED 0x10u
#define STATE_SYSTEM_MIXED 0x20u
#define STATE_SYSTEM_INDETERMINATE STATE_SYSTEM_MIXED
#define STATE_SYSTEM_READONLY 0x40u
#define STATE_SYSTEM_HOTTRACKED 0x80u
#define STATE_SYSTEM_DEFAULT 0x100u
#define STATE_SYSTEM_EXPANDED 0x200u
#define STATE_SYSTEM_COLLAPSED 0x400u
#define STATE_SYSTEM_BUSY 0x800u
#define STATE_SYSTEM_FLOATING 0x1000u
#define STATE_SYSTEM_MARQUEED 0x2000u
#define STATE_SYSTEM_ANIMATED 0x4000u
#define STATE_SYSTEM_INVISIBLE 0x8000u
#define STATE_SYSTEM_OFFSCREEN 0x10000u
#define STATE_SYSTEM_SIZEABLE 0x20000u
#define STATE_SYSTEM_MOVEABLE 0x40000u
#define STATE_SYSTEM_SELFVOICING 0x80000u
#define STATE_SYSTEM_FOCUSABLE 0x100000u
#define STATE_SYSTEM_SELECTABLE 0x200000u
#define STATE_SYSTEM_LINKED 0x400000u
#define STATE_SYSTEM_TRAVERSED 0x800000u
#define STATE_SYSTEM_MULTISELECTABLE 0x1000000u
#define STATE_SYSTEM_EXTSELECTABLE 0x2000000u
#define STATE_SYSTEM_ALERT_LOW 0x4000000u
#define STATE_SYSTEM_ALERT_MEDIUM 0x8000000u
#define STATE_SYSTEM_ALERT_HIGH 0x10000000u
#define STATE_SYSTEM_PROTECTED 0x20000000u
#define STATE_SYSTEM_HASPOPUP 0x40000000u

#define NAVDIR_UP 0x1
#define NAVDIR_DOWN 0x2
#define NAVDIR_LEFT 0x3
#define NAVDIR_RIGHT 0x4
#define NAVDIR_NEXT 0x5
#define NAVDIR_PREVIOUS 0x6
#define NAVDIR_FIRSTCHILD 0x7
#define NAVDIR_LASTCHILD 0x8

#define SELFLAG_NONE 0x0
#define SELFLAG_TAKEFOCUS 0x1
#define SELFLAG_TAKESELECTION 0x2
#define SELFLAG_EXTENDSELECTION 0x4
#define SELFLAG_ADDSELECTION 0x8
#define SELFLAG_REMOVESELECTION 0x10

struct IAccessible : public IDispatch {
    STDMETHOD(get_accParent)(IDispatch** parent) PURE;
    STDMETHOD(get_accChildCount)(long* count) PURE;
    STDMETHOD(get_accChild)(VARIANT child, IDispatch** object) PURE;
    STDMETHOD(get_accName)(VARIANT child, BSTR* name) PURE;
    STDMETHOD(get_accValue)(VARIANT child, BSTR* value) PURE;
    STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) PURE;
    STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) PURE;
    STDMETHOD(get_accState)(VARIANT child, VARIANT* state) PURE;
    STDMETHOD(get_accHelp)(VARIANT child, BSTR* help) PURE;
    STDMETHOD(get_accHelpTopic)(BSTR* helpFile, VARIANT child, long* topic) PURE;
    STDMETHOD(get_accKeyboardShortcut)(VARIANT child, BSTR* shortcut) PURE;
    STDMETHOD(get_accFocus)(VARIANT* child) PURE;
    STDMETHOD(get_accSelection)(VARIANT* children) PURE;
    STDMETHOD(get_accDefaultAction)(VARIANT child, BSTR* action) PURE;
    STDMETHOD(accSelect)(long flags, VARIANT child) PURE;
    STDMETHOD(accLocation)(long* left, long* top, long* width, long* height, VARIANT child) PURE;
    STDMETHOD(accNavigate)(long direction, VARIANT start, VARIANT* end) PURE;
    STDMETHOD(accHitTest)(long left, long top, VARIANT* child) PURE;
    STDMETHOD(accDoDefaultAction)(VARIANT child) PURE;
    STDMETHOD(put_accName)(VARIANT child, BSTR name) PURE;
    STDMETHOD(put_accValue)(VARIANT child, BSTR value) PURE;

protected:
    ~IAccessible() = default;
};
typedef IAccessible* LPACCESSIBLE;

extern const IID IID_IAccessible;
MARLEVO_INTERFACE_ID(IAccessible, IID_IAccessible)

// A cookie for WM_GETOBJECT's answer, holding a reference to the object
// until it is redeemed; a negative error code when it cannot be made.
LRESULT LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object);
// Redeems a cookie (each is good once): the interface asked for, with a
// reference. E_INVALIDARG for an unknown or used cookie.
HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object);
// Asks the window (WM_GETOBJECT); a window that answers 0 gets the
// standard object for OBJID_CLIENT and OBJID_WINDOW. E_FAIL otherwise.
HRESULT AccessibleObjectFromWindow(HWND window, DWORD objectId, REFIID iid, void** object);
// The system's object for a window's client area (role client) or the
// window itself (role window), answering from the window as it is now.
HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object);
