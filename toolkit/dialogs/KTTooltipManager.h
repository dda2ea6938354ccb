// The tooltip manager: every toolkit tooltip is made, re-made and destroyed
// here by type. Each of the fourteen types (single bits 1 to 8192) has the
// class of control to make and the parameter record the toolkit's tooltip
// control receives. Windows that own a tooltip are listed so that a change
// of parameters or of look tells them (VIVI_UPDATETOOLTIPS, wParam the type
// mask) to make their tooltips again. One manager per process; without one
// controls get plain tooltips. User-interface thread only.
#pragma once

#include <afx.h>
#include <commctrl.h>

#include "platform/mfc/Map.h"

#include "toolkit/dialogs/KTDialogMessages.h"  // VIVI_UPDATETOOLTIPS
#include "toolkit/visual/KTToolTipParams.h"

class CToolTipCtrl;
class CWnd;

// Tooltip types (32, 2048 and 4096 have no user here).
constexpr UINT KT_TOOLTIP_INFO = 1;           // info tips of dialogs and edit controls
constexpr UINT KT_TOOLTIP_TOOLBAR = 2;        // toolbars and popup menu bars
constexpr UINT KT_TOOLTIP_TAB = 4;            // tab windows
constexpr UINT KT_TOOLTIP_MINIFRAME = 8;      // caption buttons of floating panes
constexpr UINT KT_TOOLTIP_DOCKING = 16;       // caption buttons of docking panes
constexpr UINT KT_TOOLTIP_BUTTON = 64;        // themed buttons
constexpr UINT KT_TOOLTIP_TOOLBOX = 128;      // the toolbox
constexpr UINT KT_TOOLTIP_PLANNER = 256;      // the planner
constexpr UINT KT_TOOLTIP_RIBBON = 512;       // the ribbon bar and its panels
constexpr UINT KT_TOOLTIP_CAPTIONBAR = 1024;  // the caption bar
constexpr UINT KT_TOOLTIP_LISTBOX = 8192;     // list boxes and the grid
constexpr UINT KT_TOOLTIP_ALL = 0xFFFF;

class CKTTooltipManager : public CObject {
public:
    static constexpr int kTypeCount = 14;

    CKTTooltipManager();
    ~CKTTooltipManager() override;
    CKTTooltipManager(const CKTTooltipManager&) = delete;
    CKTTooltipManager& operator=(const CKTTooltipManager&) = delete;

    // For each type in the mask: the class of control to make (null: a
    // plain tooltip) and its record (null, or a class that is not the
    // toolkit's tooltip control: the defaults); then the owners are told.
    void SetTooltipParams(UINT typeMask, CRuntimeClass* controlClass, const CKTToolTipParams* params = nullptr);
    void UpdateTooltips(UINT typeMask);

    const CKTToolTipParams& GetParams(int typeIndex) const;
    CRuntimeClass* GetControlClass(int typeIndex) const;
    BOOL IsOwner(HWND window) const { return m_owners.Find(window) != nullptr; }
    int GetOwnerCount() const { return int(m_owners.GetCount()); }

    // Replaces *tooltip (destroyed and deleted) by a new control of the type
    // for the owner (always-tip, no prefix, the owner's right-to-left
    // layout); FALSE for an unknown type or when no control can be made.
    static BOOL CreateTooltipOfType(CToolTipCtrl*& tooltip, CWnd* owner, UINT type);
    // Destroys the control, deletes it and nulls the pointer; the owner
    // stays listed while it has other tooltips of the manager.
    static void DeleteTooltip(CToolTipCtrl*& tooltip);
    // Gives the tool a calloc'ed copy of its tip text (the caller frees it);
    // a balloon type shows the text as title over the description.
    static void SetTooltipText(TOOLINFOA* info, CToolTipCtrl* tooltip, UINT type, const CString& text,
                               LPCSTR description = nullptr);
    static void SetTooltipText(TOOLINFOA* info, CToolTipCtrl* tooltip, UINT type, const CString& text,
                               UINT descriptionId);

    // The type index of a single bit 1 to 8192, else -1.
    static int TypeIndex(UINT type);

private:
    BOOL NewTooltipObject(CToolTipCtrl*& tooltip, int typeIndex) const;
    void AddOwner(HWND window, HWND tooltip);
    // Forgets the tooltip; its owner leaves the list with its last tooltip.
    void RemoveOwnerOf(HWND tooltip);
    BOOL OwnsAnyTooltip(HWND window) const;

    CKTToolTipParams m_params[kTypeCount];
    CRuntimeClass* m_classes[kTypeCount] = {};
    CList<HWND, HWND> m_owners{10};
    // The window each tooltip was made for: a child's tooltip is owned by
    // the child's top-level window, so the window system cannot say.
    CMap<HWND, HWND, HWND, HWND> m_ownerOfTooltip;
};

// The process's manager (the workspace makes it), or null.
CKTTooltipManager* KTTooltipManager();
