// CCommandLineInfo: what the program's command line asks for, as
// CWinApp::ParseCommandLine hands it over word by word (flags start with
// '-' or '/', which is taken off).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;   // "Embedding"
    BOOL m_bRunAutomated = FALSE;  // "Automation"
    BOOL m_bRegisterPerUser = FALSE;
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 } m_nShellCommand =
        FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* param);
    void ParseParamNotFlag(const char* param);
    void ParseLast(BOOL last);
};
