// The toolbar slider's control.
#include "toolkit/controls/KTToolbarSliderCtrl.h"

#include "toolkit/controls/KTToolbarSlider.h"

IMPLEMENT_DYNAMIC(CKTToolbarSliderCtrl, CKTSliderCtrl)

CKTToolbarSliderCtrl::CKTToolbarSliderCtrl(CKTToolbarSlider& button) : m_button(button)
{
    m_bVisualManagerStyle = TRUE;
    m_bDrawFocusRect = FALSE;
}

// Passes TRUE for notify, so the button stores the position, moves the command's other sliders and
// then sends the command to the owner.
void CKTToolbarSliderCtrl::OnPosChanged(int position, int /*previous*/)
{
    m_button.SetPos(position, TRUE);
}
