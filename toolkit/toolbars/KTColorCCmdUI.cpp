/*
 * Records the handler's enable state for the colour bar to read.
 */
#include "toolkit/toolbars/KTColorCCmdUI.h"

void CKTColorCCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}
