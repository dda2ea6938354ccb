// Drag and drop between windows: drop targets registered per window, and
// the modal drag loop of DoDragDrop that follows the pointer and the keys,
// asks the drop source whether to go on and which cursor to show, and tells
// the targets under the pointer.
//
// Thread contract: a thread registers targets and drags only after
// OleInitialize. A target is always called on the thread that registered
// it (a drag from another thread reaches it through that thread's queue).
#pragma once

#include "platform/ole/DataObject.h"

typedef DWORD DROPEFFECT;

#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

#ifndef MK_ALT
#define MK_ALT 0x20u
#endif

#define DRAGDROP_S_DROP ((HRESULT)0x00040100)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102)

typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

struct IDropSource : public IUnknown {
    // S_OK to go on, DRAGDROP_S_DROP or DRAGDROP_S_CANCEL.
    STDMETHOD(QueryContinueDrag)(BOOL escapePressed, DWORD keyState) PURE;
    // S_OK when the source set the cursor, DRAGDROP_S_USEDEFAULTCURSORS for the system's.
    STDMETHOD(GiveFeedback)(DWORD effect) PURE;

protected:
    ~IDropSource() = default;
};
typedef IDropSource* LPDROPSOURCE;

struct IDropTarget : public IUnknown {
    // `effect` comes in as the effects the source allows and goes out as the target's answer.
    STDMETHOD(DragEnter)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) PURE;
    STDMETHOD(DragOver)(DWORD keyState, POINTL point, DWORD* effect) PURE;
    STDMETHOD(DragLeave)() PURE;
    STDMETHOD(Drop)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) PURE;

protected:
    ~IDropTarget() = default;
};
typedef IDropTarget* LPDROPTARGET;

extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;
MARLEVO_INTERFACE_ID(IDropSource, IID_IDropSource)
MARLEVO_INTERFACE_ID(IDropTarget, IID_IDropTarget)

// E_OUTOFMEMORY on a thread without OleInitialize, DRAGDROP_E_INVALIDHWND
// for a dead window, DRAGDROP_E_ALREADYREGISTERED. The registration holds a
// reference to the target until RevokeDragDrop or the window's destruction.
HRESULT RegisterDragDrop(HWND window, LPDROPTARGET target);
HRESULT RevokeDragDrop(HWND window);

// Runs the drag until the source drops or cancels. DRAGDROP_S_DROP with the
// dropped effect (within `allowed`), DRAGDROP_S_CANCEL with none;
// CO_E_NOTINITIALIZED without OleInitialize, E_INVALIDARG for null arguments.
HRESULT DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD allowed, LPDWORD effect);

namespace marlevo::ole {

// The interval at which a resting pointer is reported to the target again.
constexpr UINT kDragOverInterval = 50;

// The system cursor shown for an effect when the source asks for the
// default cursors: no drop, copy, move or link, each with a scroll form.
HCURSOR DefaultDragCursor(DWORD effect);
// MK_* buttons with Shift, Ctrl and Alt, from the calling thread's key state.
DWORD DragKeyState();

}  // namespace marlevo::ole
