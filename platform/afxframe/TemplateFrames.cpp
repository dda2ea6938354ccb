#include "platform/afxframe/TemplateFrames.h"

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"

CFrameWnd* AfxCreateDocumentFrame(CDocTemplate& docTemplate, CDocument* document)
{
    // The frame comes before the document is read, so the views exist to show it;
    // a frame that fails must not take the document along.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = docTemplate.CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (!frame)
        AfxFrameMessageBox(AfxLoadFrameString(AFX_IDP_FAILED_TO_CREATE_DOC), MB_ICONEXCLAMATION | MB_OK,
                           AFX_IDP_FAILED_TO_CREATE_DOC);
    return frame;
}

BOOL AfxStartNewDocument(CDocTemplate& docTemplate, CDocument* document, BOOL makeVisible)
{
    docTemplate.SetDefaultTitle(document);
    if (!makeVisible)
        document->m_bEmbedded = TRUE;
    return document->OnNewDocument();
}
