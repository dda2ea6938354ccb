// One icon of a ribbon gallery, and the gallery's scroll and menu buttons.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteIcon : public CKTRibbonButton {};
