// The toolkit's tooltip control: a tooltip that carries its type's
// parameter record (delays, balloon look) and a description below its
// label. Drawing is the tooltip class's own; the record's colours and
// separator wait for an owner-drawn tip.
#pragma once

#include <afx.h>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/visual/KTToolTipParams.h"

class CKTToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNCREATE(CKTToolTipCtrl)

public:
    CKTToolTipCtrl() = default;

    // Stores the text, every tab replaced by four blanks.
    virtual void SetDescription(const CString& description);
    const CString& GetDescription() const { return m_description; }
    BOOL HasDescription() const { return !m_description.IsEmpty(); }

    // Copies the record (null: the defaults), switches the balloon style and
    // applies the delays.
    void ApplyParams(const CKTToolTipParams* params);
    const CKTToolTipParams& GetParams() const { return m_params; }
    void ApplyDelays();

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

private:
    CKTToolTipParams m_params;
    CString m_description;
    BOOL m_delaysReset = FALSE;  // the next delay update restores the system's
};
