// What the toolkit's frames (the SDI frame and the in-place frames of a
// server) share in handing input and bar commands to their frame
// implementation and dock manager, so each frame routes them the same way.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <functional>

class CCmdUI;
class CFrameWnd;
class CKTDockManager;
class CKTFrameImpl;
class CWnd;

class COleClientItem;

namespace KTFrameForward {

// WM_MENUCHAR's answer that the character chose an item (MNC_EXECUTE).
constexpr LRESULT kMenuCharTaken = static_cast<LRESULT>(0xFFFF0002u);

// An accelerator's command (notification code 1, no control); it is counted
// as a use of the command. FALSE for any other command.
BOOL TakeAcceleratorCommand(WPARAM wParam, LPARAM lParam);
// An accelerator's command for the frame implementation: Escape first (an
// open backstage view closes), then the user tool of the command.
BOOL RunAcceleratorCommand(CKTFrameImpl& impl, UINT command);
// A button press over the frame, in the window's client coordinates or the
// screen's (non-client messages); a target window that disappeared counts
// as handled.
BOOL MouseClick(CKTFrameImpl& impl, const MSG& msg);
BOOL MouseMove(CKTFrameImpl& impl, const MSG& msg);
// Escape: a smart-docking drag ends, and a floating frame that holds the
// mouse ends its drag (TRUE then).
BOOL CancelFloatingDrag(CKTFrameImpl& impl, CKTDockManager& manager);
// Alt, F10 and the context-menu key (key 0) before translation: without an
// open popup the bars leave their modes; keyboard cues come on; Alt or F10
// closes an open popup; else the frame implementation's keyboard. TRUE when
// consumed or the target window went.
BOOL PreTranslateSysKey(CKTFrameImpl& impl, MSG& msg, UINT key);
// The context-help mode of a frame: `inContextHelp` is set while the class
// library's mode starts, and the toolbars' mouse hook is in while it runs.
void RunContextHelp(CFrameWnd& frame, BOOL& inContextHelp);
// Leaving the context-help mode (`base` leaves the class library's): the
// toolbars' mouse hook goes when the mode was on.
void LeaveContextHelp(CFrameWnd& frame, const std::function<void()>& base);
// A help call to the application, except one with data 0 while the
// context-help mode runs (that mode answers it).
void ForwardHelpCall(BOOL inContextHelp, DWORD_PTR data, UINT command, BOOL html);
// WM_ACTIVATE of a toolkit frame (`base`: the class library's handling):
// the toolkit's popup windows never keep the activation, so the frame stays
// as it was while one comes and goes; deactivated, the bars leave their
// menus and key tips (outside customisation); activated, an open
// backstage view takes the focus and a click repaints the frame at once.
void TakeActivation(CKTFrameImpl& impl, UINT state, CWnd* other, BOOL minimized, const std::function<void()>& base);
// The custom caption's messages every toolkit frame hands its frame
// implementation alike: hit tests, mouse moves and leaves over the
// non-client area, and the themed caption drawing the look replaces. TRUE
// with `result` set when answered (`defaultProc` runs the default where the
// implementation declines); FALSE leaves the message to the frame.
BOOL CaptionMessage(CKTFrameImpl& impl, UINT message, LPARAM lParam, LRESULT& result,
                    const std::function<LRESULT()>& defaultProc);
// The frame's bar of the id (docked or floating): shown when hidden, hidden
// when shown; FALSE without such a bar.
BOOL ToggleBar(CKTDockManager& manager, UINT id);
// Checked while the bar of the command's id is visible; FALSE without the bar.
BOOL UpdateBarCheck(CKTDockManager& manager, CCmdUI* cmdUI);

// One layout pass of a toolkit frame: the dock manager lays its bars out,
// then the frame places its client area; nothing while minimised, and a
// pass started inside a pass (inLayout set) does nothing.
void RunLayoutPass(BOOL& inLayout, BOOL minimized, CKTDockManager& manager, const std::function<void()>& placeClient);

// Before a toolkit frame's window is created: its dock manager docks in the
// frame and serves the frame implementation; a top-level frame (restore
// set) takes its stored placement into the create structure; then the
// class library's step (`base`) decides.
BOOL PreCreateFrame(CKTFrameImpl& impl, CKTDockManager& manager, CFrameWnd& frame, CREATESTRUCT& cs, BOOL restore,
                    const std::function<BOOL(CREATESTRUCT&)>& base);
// Loading a frame from its resources: the implementation knows it loads
// (the id is the dock state's), the class library's load (`base`) runs,
// and a loaded frame gets its stored state; `loaded` runs after that, while
// the implementation still knows it loads.
BOOL LoadFrame(CKTFrameImpl& impl, UINT resourceId, const std::function<BOOL()>& base,
               const std::function<void()>& loaded = {});
// After the default handling of WM_WINDOWPOSCHANGING of a maximised frame
// that paints its own caption: the size is clamped to the maximised
// rectangle, and when the work area changed under the frame (a taskbar came
// or moved) a change without a size takes the frame to the new work area.
void LimitMaximizedPosition(CKTFrameImpl& impl, CWnd& frame, WINDOWPOS& position);
// WM_DPICHANGED after its default handling: in a per-monitor aware process
// the frame implementation moves and rescales the frame; TRUE then (the
// look must be applied again), FALSE for a process that keeps its sizes.
BOOL TakeDpiChange(CKTFrameImpl& impl, WPARAM wParam, LPARAM lParam);
// WM_POWERBROADCAST: on a resume from suspend the global data binds its
// functions and reads its colours again and the chosen look starts afresh.
void TakePowerBroadcast(WPARAM wParam);
// The client item active in place in the document of the frame's active view;
// null in a print preview.
COleClientItem* InPlaceActiveItem(CFrameWnd& frame);

}  // namespace KTFrameForward

// The frame implementation of a toolkit frame (SDI, MDI frame or child, or
// in-place); null
// for any other window.
CKTFrameImpl* KTFrameImplOf(CWnd* window);
