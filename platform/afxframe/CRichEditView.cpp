/*
 * Supplies the run-time class data by which code recognises a rich edit view.
 */
#include "platform/afxframe/CRichEditView.h"

IMPLEMENT_DYNCREATE(CRichEditView, CView)
