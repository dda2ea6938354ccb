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
// The frame's bar of the id (docked or floating): shown when hidden, hidden
// when shown; FALSE without such a bar.
BOOL ToggleBar(CKTDockManager& manager, UINT id);
// Checked while the bar of the command's id is visible; FALSE without the bar.
BOOL UpdateBarCheck(CKTDockManager& manager, CCmdUI* cmdUI);

// One layout pass of a toolkit frame: the dock manager lays its bars out,
// then the frame places its client area; nothing while minimised, and a
// pass started inside a pass (inLayout set) does nothing.
void RunLayoutPass(BOOL& inLayout, BOOL minimized, CKTDockManager& manager, const std::function<void()>& placeClient);

// The frame's context-help mode (running set while it is entered): the
// toolbars' mouse hook goes on when the mode can start, and comes off again
// when the mode is already over on return.
void RunContextHelp(CFrameWnd& frame, int& running);
// A help call: one with data 0 while the mode is being entered is the
// mode's own, every other call goes to the application.
void HelpCall(int running, DWORD_PTR data, UINT command, BOOL html);

}  // namespace KTFrameForward

// The frame implementation of a toolkit frame (SDI, MDI or in-place); null
// for any other window.
CKTFrameImpl* KTFrameImplOf(CWnd* window);
