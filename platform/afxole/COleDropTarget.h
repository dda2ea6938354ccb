// A window's drop target: registered for one window, it turns the drag
// calls into overridable handlers with the data wrapped in a
// COleDataObject and the point in the window's client coordinates.
// While the pointer moves, OnDragScroll is asked first; an answer with
// DROPEFFECT_SCROLL stands for the step, otherwise OnDragOver decides.
// A drop asks OnDropEx; -1 from it falls back to OnDrop.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/ole/DragDrop.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget() = default;
    // Revokes a registration that is still in place.
    ~COleDropTarget() override;

    // FALSE when the window is already registered or OLE is not initialised.
    BOOL Register(CWnd* window);
    virtual void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
    // (DROPEFFECT)-1: not handled here, OnDrop decides.
    virtual DROPEFFECT OnDropEx(CWnd* window, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual void OnDragLeave(CWnd* window);
    // Scrolling while the pointer rests near an edge; none by default.
    virtual DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point);

    static int nScrollInset;      // pixels from an edge where a drag scrolls
    static UINT nScrollDelay;     // milliseconds before scrolling starts
    static UINT nScrollInterval;  // milliseconds between scroll steps

    HWND m_hWnd = nullptr;

    BEGIN_INTERFACE_PART(DropTarget, IDropTarget)
        STDMETHOD(DragEnter)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
        STDMETHOD(DragOver)(DWORD keyState, POINTL point, DWORD* effect) override;
        STDMETHOD(DragLeave)() override;
        STDMETHOD(Drop)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    END_INTERFACE_PART(DropTarget)
    DECLARE_INTERFACE_MAP()

protected:
    LPDATAOBJECT m_lpDataObject = nullptr;  // the data of the drag in progress
    DROPEFFECT m_dropEffectCurrent = DROPEFFECT_NONE;

private:
    CWnd* Window() const;
    CPoint ClientPoint(POINTL point) const;
    DROPEFFECT Over(DWORD keyState, POINTL point, DROPEFFECT allowed);
    DROPEFFECT Dropped(IDataObject* data, POINTL point, DROPEFFECT allowed);
};
