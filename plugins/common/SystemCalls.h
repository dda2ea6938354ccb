// The host's window calls that a plug-in's dialogs use. A plug-in links
// nothing of the program, so it binds these by name through the look-up the
// host hands to the module's "BindSystemCalls" export; the dialogs, message
// boxes and controls are then the host's own, over the host's owner window.
//
// Thread contract: bound and used on the host's user-interface thread only.
#pragma once

#include "engine/PluginExports.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/dialog/Dialog.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowPos.h"

struct CSystemCalls {
    decltype(&::DialogBoxIndirectParamA) dialogBoxIndirectParam = nullptr;
    decltype(&::EndDialog) endDialog = nullptr;
    decltype(&::GetDlgItem) getDlgItem = nullptr;
    decltype(&::GetDlgItemTextA) getDlgItemText = nullptr;
    decltype(&::SetDlgItemTextA) setDlgItemText = nullptr;
    decltype(&::CheckDlgButton) checkDlgButton = nullptr;
    decltype(&::IsDlgButtonChecked) isDlgButtonChecked = nullptr;
    decltype(&::SendDlgItemMessageA) sendDlgItemMessage = nullptr;
    decltype(&::SetWindowLongPtrA) setWindowLongPtr = nullptr;
    decltype(&::GetWindowLongPtrA) getWindowLongPtr = nullptr;
    decltype(&::EnableWindow) enableWindow = nullptr;
    decltype(&::SetFocus) setFocus = nullptr;
    decltype(&::MessageBoxA) messageBox = nullptr;
    // Placing the dialog over its owner; a host may lack them (null), and the
    // dialog then stays where its template puts it.
    decltype(&::GetWindow) getWindow = nullptr;
    decltype(&::GetWindowRect) getWindowRect = nullptr;
    decltype(&::SetWindowPos) setWindowPos = nullptr;
    // The file dialogs ("comdlg32.dll"); a host may lack them (null), and
    // the dialogs then offer no browsing.
    decltype(&::GetOpenFileNameA) getOpenFileName = nullptr;
    decltype(&::GetSaveFileNameA) getSaveFileName = nullptr;
};

// Binds every call through `lookup`; a null look-up or any window call the
// host lacks leaves the module without calls.
void BindHostSystemCalls(SystemCallLookupFn lookup);

// The bound calls; null until the host bound them all.
const CSystemCalls* HostSystemCalls();
