// The options a caller may hand the toolkit's file dialog. A value of 2
// follows the user's file-browser options in the registry.
#pragma once

#include "platform/mfc/CString.h"

struct CKTFileDialogExParams {
    int m_bRecentFiles = 0;            // the name box lists the recent files
    int m_nShowHiddenFiles = 2;        // hidden items in the folder view
    int m_nShowHiddenFolders = 2;      // hidden folders in the tree and the address bar
    int m_nShowThumbnails = 2;         // thumbnails in the folder view
    int m_nExpandToCurrentFolder = 2;  // the tree follows the folder on display
    CString m_strTitle;                // overrides every other title when not empty
    CString m_strOKText;               // the Open/Save button's text when not empty
    int m_bPickFolders = 0;            // the dialog chooses a folder
};
