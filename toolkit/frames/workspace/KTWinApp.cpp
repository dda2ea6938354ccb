#include "toolkit/frames/workspace/KTWinApp.h"

#include "platform/afxwin/CWinApp.h"

const CKTWinApp* CKTWinApp::FromApp()
{
    return dynamic_cast<const CKTWinApp*>(AfxGetApp());
}
