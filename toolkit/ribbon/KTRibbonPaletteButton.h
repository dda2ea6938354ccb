// A gallery (palette) of the ribbon.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteButton : public CKTRibbonButton {};
