/*
 * Binds the dialog to its template; CDialog supplies the behaviour.
 */
#include "ui/frame/DolbyTrademarkDialog.h"

CDolbyTrademarkDialog::CDolbyTrademarkDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}
