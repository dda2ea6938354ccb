// Who sees a message box. A box is presented (a modal dialog) only on the
// user-interface thread and only when someone can answer it: the X11 display
// runs, or a test has installed an answerer on that thread. Otherwise the
// notifier path answers the default button at once. Every box reaches the
// notifier either way.
#pragma once

#include <string>
#include <vector>

#include "platform/user/MessageBox.h"

#define MB_HELP 0x00004000u
#define MB_USERICON 0x00000080u
#define WM_HELP 0x0053u
#define HELPINFO_WINDOW 0x0001

// WM_HELP's lParam.
typedef struct tagHELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO, *LPHELPINFO;

// What an answerer does with a presented box: press the button with this
// id (0: none), or else press this key (VK_RETURN, VK_ESCAPE) in the box.
// Neither ends the box with its default button.
struct MessageBoxAnswer {
    int button = 0;
    UINT key = 0;
};

// What a presented box shows, as an answerer sees it.
struct PresentedMessageBox {
    std::string text;
    std::string caption;
    UINT type = 0;
    std::vector<std::pair<int, std::string>> buttons;  // id and text, left to right
    int defaultId = 0;
    int focusId = 0;
    bool hasIcon = false;
    bool topmost = false;
};

class MessageBoxAnswerer {
public:
    virtual ~MessageBoxAnswerer() = default;
    // Called on the box's thread each time the shown box waits for input,
    // until an answer ends it.
    virtual MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& presented) = 0;
};

// Installs an answerer for boxes on the calling thread, which then counts as
// the user-interface thread; null removes it.
void SetMessageBoxAnswerer(MessageBoxAnswerer* answerer);
// The user-interface thread (the application object's); 0 for none.
void SetMessageBoxThread(DWORD threadId);
// Whether a box asked for on the calling thread now would be presented.
bool CanPresentMessageBox();
// The answerer installed on the calling thread, or null: boxes drawn by
// others (the toolkit's themed box) ask it as the system's box does.
MessageBoxAnswerer* MessageBoxAnswererOfThisThread();
