/*
 * Gives the dialog code one maker function per control kind, entered in its factory table, so that
 * code can create themed controls through a common signature without naming their classes. Each
 * maker ignores the dialog it is given and returns a new object.
 */
#include "toolkit/controls/KTControlsInstall.h"

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/controls/KTIPAddressCtrl.h"
#include "toolkit/controls/KTProgressCtrl.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"

namespace {

// No pointer is kept here, so whoever calls a maker takes over the object it returns.
CWnd* MakeThemedStatic(const CKTDlgImpl&) { return new CKTStatic; }
CWnd* MakeThemedGroup(const CKTDlgImpl&) { return new CKTGroup; }
CWnd* MakeThemedScrollBar(const CKTDlgImpl&) { return new CKTScrollBar; }
CWnd* MakeThemedSpin(const CKTDlgImpl&) { return new CKTSpinButtonCtrl; }
CWnd* MakeThemedProgress(const CKTDlgImpl&) { return new CKTProgressCtrl; }
CWnd* MakeThemedSlider(const CKTDlgImpl&) { return new CKTSliderCtrl; }
CWnd* MakeThemedIPAddress(const CKTDlgImpl&) { return new CKTIPAddressCtrl; }
CWnd* MakeThemedCombo(const CKTDlgImpl&) { return new CKTComboBox; }

CWnd* MakeThemedEdit(const CKTDlgImpl&)
{
    auto* edit = new CKTEdit;
    // A themed dialog's edits tint their button glyphs to the text colours.
    edit->EnableBrowseImageRecolor(TRUE);
    return edit;
}

}  // namespace

// Entries made here cannot serve a lookup that came earlier, so this has to run before the first
// themed dialog is built.
void KTInstallControlKinds()
{
    // All makers share one signature, so the compiler accepts a kind paired with the wrong maker;
    // check each pair by eye.
    KTSetControlFactory(KT_CONTROL_GROUP, &MakeThemedGroup);
    KTSetControlFactory(KT_CONTROL_EDIT, &MakeThemedEdit);
    KTSetControlFactory(KT_CONTROL_COMBOBOX, &MakeThemedCombo);
    KTSetControlFactory(KT_CONTROL_STATIC, &MakeThemedStatic);
    KTSetControlFactory(KT_CONTROL_SCROLLBAR, &MakeThemedScrollBar);
    KTSetControlFactory(KT_CONTROL_SPIN, &MakeThemedSpin);
    KTSetControlFactory(KT_CONTROL_PROGRESS, &MakeThemedProgress);
    KTSetControlFactory(KT_CONTROL_SLIDER, &MakeThemedSlider);
    KTSetControlFactory(KT_CONTROL_IPADDRESS, &MakeThemedIPAddress);
    KTSetDefaultLayoutClass(RUNTIME_CLASS(CKTStaticLayout));
}
