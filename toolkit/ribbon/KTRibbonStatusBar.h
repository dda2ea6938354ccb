// The status bar of a ribbon frame, told apart from other windows by its class.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTRibbonStatusBar : public CWnd {};
