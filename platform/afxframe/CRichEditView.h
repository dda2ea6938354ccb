// CRichEditView: A view holding a rich edit control. Only its run-time class exists here, for code that asks a view's kind.
#pragma once

#include "platform/afxframe/CView.h"

class CRichEditView : public CView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView() = default;
    ~CRichEditView() override = default;
    void OnDraw(CDC*) override {}
};
