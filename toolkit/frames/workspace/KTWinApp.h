// The toolkit's application base (an application object that is also the
// workspace) as far as the workspace asks for it. This system's
// application is not one, so the workspace always takes its other path.
#pragma once

#include <windows.h>

#include "platform/mfc/CString.h"

class CKTWinApp {
public:
    virtual ~CKTWinApp() = default;

    virtual int GetRecentFileCount() const = 0;
    virtual CString GetRecentFilePath(int index) const = 0;
    virtual BOOL GetRecentFileDisplayName(CString& name, int index, LPCSTR currentFolder, int folderLength,
                                          BOOL atLeastName) const = 0;

    // The application object when it is a toolkit application, else null.
    static const CKTWinApp* FromApp();
};
