// Steps the document templates share when they make a document's frame
// and start a new document.
#pragma once

#include <windows.h>

class CDocTemplate;
class CDocument;
class CFrameWnd;

// The document's frame, made while the document is kept from deleting
// itself; a failure is reported and answers null.
CFrameWnd* AfxCreateDocumentFrame(CDocTemplate& docTemplate, CDocument* document);
// A new document's start: the default title, embedded when not shown, OnNewDocument.
BOOL AfxStartNewDocument(CDocTemplate& docTemplate, CDocument* document, BOOL makeVisible);
