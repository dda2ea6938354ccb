#include "toolkit/dialogs/KTToolTipCtrl.h"

#include <commctrl.h>

#include "platform/afxwin/AfxMsg.h"

IMPLEMENT_DYNCREATE(CKTToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CKTToolTipCtrl, CToolTipCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

bool SetsDelays(const CKTToolTipParams& params)
{
    return params.autoPopDelay != 0 || params.initialDelay != 0 || params.reshowDelay != 0 ||
           params.automaticDelay != 0;
}

}  // namespace

int CKTToolTipCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CToolTipCtrl::OnCreate(create) == -1) return -1;
    ModifyStyle(WS_BORDER, m_params.balloon ? TTS_BALLOON : 0);
    ApplyDelays();
    return 0;
}

void CKTToolTipCtrl::SetDescription(const CString& description)
{
    m_description = description;
    m_description.Replace("\t", "    ");
}

void CKTToolTipCtrl::ApplyParams(const CKTToolTipParams* params)
{
    const BOOL wasBalloon = m_params.balloon;
    const bool hadDelays = SetsDelays(m_params);
    m_params = params != nullptr ? *params : CKTToolTipParams{};
    if (hadDelays && !SetsDelays(m_params)) m_delaysReset = TRUE;
    if (wasBalloon != m_params.balloon && GetSafeHwnd() != nullptr)
        ModifyStyle(m_params.balloon ? 0 : TTS_BALLOON, m_params.balloon ? TTS_BALLOON : 0);
    ApplyDelays();
}

void CKTToolTipCtrl::ApplyDelays()
{
    if (GetSafeHwnd() == nullptr) return;
    if (m_delaysReset) {
        SetDelayTime(TTDT_AUTOMATIC, -1);
        m_delaysReset = FALSE;
        return;
    }
    if (m_params.automaticDelay != 0) {
        SetDelayTime(TTDT_AUTOMATIC, m_params.automaticDelay);
        return;
    }
    if (m_params.autoPopDelay != 0) SetDelayTime(TTDT_AUTOPOP, m_params.autoPopDelay);
    if (m_params.initialDelay != 0) SetDelayTime(TTDT_INITIAL, m_params.initialDelay);
    if (m_params.reshowDelay != 0) SetDelayTime(TTDT_RESHOW, m_params.reshowDelay);
}
