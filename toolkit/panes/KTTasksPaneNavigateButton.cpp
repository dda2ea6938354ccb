/*
 * Gives the navigation button class its run-time serialization support, schema 1.
 */
#include "toolkit/panes/KTTasksPaneNavigateButton.h"

IMPLEMENT_SERIAL(CKTTasksPaneNavigateButton, CKTToolbarButton, 1)
