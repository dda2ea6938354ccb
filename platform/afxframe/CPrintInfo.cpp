/*
 * Stores a print job's page range in the print dialog's own record, so the dialog and the printing
 * code share the same numbers; the constructor makes that dialog and the destructor deletes it.
 */
#include "platform/afxframe/CPrintInfo.h"

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CPrintDialog.h"

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_strPageDesc = AfxLoadFrameString(AFX_IDS_PREVIEWPAGEDESC);
}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT page)
{
    // The record's page fields are 16 bits wide, so a page of 0x10001 would be stored as 1.
    m_pPD->m_pd.nMinPage = WORD(page);
}

void CPrintInfo::SetMaxPage(UINT page)
{
    m_pPD->m_pd.nMaxPage = WORD(page);
}

UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->m_pd.nFromPage;
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->m_pd.nToPage;
}
