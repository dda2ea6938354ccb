/*
 * Sorts command line words into a shell command, file and printer names and run flags. The words
 * must arrive in order, because a plain word's meaning depends on the flags and names before it,
 * and the last one must be marked so that ParseLast can settle the result.
 */
#include "platform/afxwin/CCommandLineInfo.h"

#include <strings.h>

#include <cstring>

namespace {

bool Is(const char* param, const char* name)
{
    return ::strcasecmp(param, name) == 0;
}

}  // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const char* param)
{
    // These short flags must match in case, while the longer names below do not. Unknown flags are
    // ignored.
    if (std::strcmp(param, "pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (std::strcmp(param, "p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (Is(param, "Register") || Is(param, "Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (Is(param, "RegisterPerUser") || Is(param, "RegserverPerUser")) {
        m_nShellCommand = AppRegister;
        m_bRegisterPerUser = TRUE;
    } else if (Is(param, "Unregister") || Is(param, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (Is(param, "UnregisterPerUser") || Is(param, "UnregserverPerUser")) {
        m_nShellCommand = AppUnregister;
        m_bRegisterPerUser = TRUE;
    } else if (std::strcmp(param, "dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (Is(param, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (Is(param, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* param)
{
    // The first empty slot takes the word: after "pt", the words a.txt, P, D and X become file,
    // printer, driver and port. Without "pt", words after the file name are dropped.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last)
{
    if (!last)
        return;
    // A file name alone means open; a command already chosen by a flag, such as FilePrint, is
    // kept.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
