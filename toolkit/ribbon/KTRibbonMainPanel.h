// The main (application) panel the application button drops down.
#pragma once

#include "toolkit/ribbon/KTRibbonPanel.h"

class CKTRibbonMainPanel : public CKTRibbonPanel {};
