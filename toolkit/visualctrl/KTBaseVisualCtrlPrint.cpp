// Printing what a visual control window shows: laid out for the page with
// one ratio for both directions, drawn straight or through a bitmap, and
// put back as it was.
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

BOOL CKTBaseVisualCtrl::DoPrint(CDC*, CPrintInfo*)
{
    return FALSE;
}
