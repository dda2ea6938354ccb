/*
 * Checks the operator's password when OK is pressed: OnOK reads the typed text, compares it with
 * the stored setting and only on a match runs the base class's OK handling.
 */
#include "ui/frame/LoginDialog.h"

#include <string>

#include "core/AppSettings.h"
#include "core/ConfigPassword.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"

namespace {

constexpr int kRefusalLogLevel = 1;
constexpr int kNoPid = -1;

}  // namespace

CLoginDialog::CLoginDialog(CWnd* parent) : CKTDialog(kTemplateId, parent) {}

BOOL CLoginDialog::OnInitDialog()
{
    CKTDialog::HandleInitDialog();
    EnableThemedLook(TRUE);
    return TRUE;
}

void CLoginDialog::OnOK()
{
    char typed[kPasswordBuffer] = {};
    ::GetDlgItemTextA(m_hWnd, kPasswordId, typed, kPasswordBuffer);
    if (ConfigPasswordMatches(typed, AppSettings().m_configPassword)) {
        CKTDialog::HandleOK();
        return;
    }
    // Posted before the message box, which blocks until it is dismissed.
    PostLogEntry(nullptr, UM_LOG_ENTRY, kRefusalLogLevel, kNoPid, 0, 0, 0, "%s", kRefusalLog);
    MessageBox(kRefusal, nullptr, MB_OK);
}
