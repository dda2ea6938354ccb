// The class library's common-control classes: what code that uses them includes.
#pragma once

#include <afx.h>
#include <commctrl.h>

#include "platform/afxwin/CTabCtrl.h"
