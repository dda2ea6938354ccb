// The dialog with the trademark notices of the audio formats, shown by the
// application's trademarks command; OK closes it.
#pragma once

#include "platform/afxdlg/CDialog.h"

class CDolbyTrademarkDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 249;

    explicit CDolbyTrademarkDialog(CWnd* parent = nullptr);
};
