/*
 * Registers the font-size combo for archives under schema number 1.
 */
#include "toolkit/toolbars/KTToolbarFontSizeCombo.h"

IMPLEMENT_SERIAL(CKTToolbarFontSizeCombo, CKTToolbarComboBoxButton, 1)
