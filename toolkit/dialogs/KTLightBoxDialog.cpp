#include "toolkit/dialogs/KTLightBoxDialog.h"

#include "toolkit/frames/KTFrameImpl.h"

IMPLEMENT_DYNAMIC(CKTLightBoxDialog, CKTDialog)

CKTLightBoxDialog::CKTLightBoxDialog(UINT templateId, CWnd* parent) : CKTDialog(templateId, parent) {}

CKTLightBoxDialog::~CKTLightBoxDialog()
{
    if (m_pCloseHandlerOf != nullptr) m_pCloseHandlerOf->SetCloseHandler(nullptr);
}

INT_PTR CKTLightBoxDialog::DoModal()
{
    m_bModal = TRUE;
    const INT_PTR result = CKTDialog::DoModal();
    m_bModal = FALSE;
    return result;
}

BOOL CKTLightBoxDialog::CloseOnFrameRequest(int result, BOOL /*leaveRegistration*/)
{
    if (GetSafeHwnd() == nullptr) return TRUE;
    if (!m_bModal) {
        DestroyWindow();
        return TRUE;
    }
    // The cancel step decides; a dialog that keeps its loop running refused.
    OnCancel();
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) return FALSE;
    m_nModalResult = result;
    return TRUE;
}
