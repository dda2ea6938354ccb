// One user tool: an external program, document or web address that the
// user adds to the tools menu. The tool owns a command id of its manager's
// range; running it hands the command to the shell. Its icons come from the
// command's file (found on the search path when the command is a bare
// name), else from the global data's stock icons; shared icons belong to
// the global data and are never destroyed here.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"

class CDC;

class CKTUserTool : public CObject {
    DECLARE_SERIAL(CKTUserTool)
public:
    CKTUserTool() = default;
    ~CKTUserTool() override;
    CKTUserTool(const CKTUserTool&) = delete;
    CKTUserTool& operator=(const CKTUserTool&) = delete;

    void Serialize(CArchive& archive) override;

    // The shell runs the command (main window as owner, default verb,
    // arguments, initial folder); FALSE for an empty command or a failure.
    virtual BOOL Invoke();
    virtual HICON LoadSmallIcon();
    virtual HICON LoadLargeIcon();
    // Takes the id, texts and icons of another tool (grey icons excepted).
    virtual void CopyFrom(const CKTUserTool& other);
    // The web icon for a command with a web, file-transfer or mail scheme,
    // otherwise the document icon; both owned by the global data.
    virtual HICON GetDefaultIcon();
    virtual void DestroyIcons();

    // A null text throws; an unchanged one changes nothing; otherwise the
    // icons are loaded again for the new command.
    void SetCommand(LPCSTR command);
    const CString& GetCommand() const { return m_strCommand; }
    UINT GetCommandId() const { return m_uiCmdId; }
    void SetCommandId(UINT id) { m_uiCmdId = id; }

    void DrawIcon(CDC* dc, const CRect& rect);
    BOOL CopyIconToClipboard();

    HICON SmallIcon() const { return m_hIcon; }
    HICON LargeIcon() const { return m_hIconLarge; }
    BOOL IsSmallIconShared() const { return m_bSmallIconShared; }
    BOOL IsLargeIconShared() const { return m_bLargeIconShared; }

    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;

protected:
    HICON LoadIconOfSize(BOOL large);
    HICON GreyIcon(BOOL large);

    UINT m_uiCmdId = 0;
    CString m_strCommand;
    HICON m_hIcon = nullptr;
    HICON m_hIconLarge = nullptr;
    HICON m_hIconGrey = nullptr;
    HICON m_hIconLargeGrey = nullptr;
    BOOL m_bLargeAskedLast = FALSE;
    BOOL m_bSmallIconShared = FALSE;
    BOOL m_bLargeIconShared = FALSE;
};
