// CHtmlView: A view showing a web page. Only its run-time class exists, for code that asks a view's kind; there is no browser control.
#pragma once

#include "platform/afxframe/CView.h"

class CHtmlView : public CView {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView() = default;
    ~CHtmlView() override = default;
    void OnDraw(CDC*) override {}
};
