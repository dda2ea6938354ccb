// The class library's common-control classes: what code that uses them includes.
#pragma once

#include <afx.h>
#include <commctrl.h>

#include "platform/afxwin/CHeaderCtrl.h"
#include "platform/afxwin/CDateTimeCtrl.h"
#include "platform/afxwin/CIPAddressCtrl.h"
#include "platform/afxwin/CListCtrl.h"
#include "platform/afxwin/CProgressCtrl.h"
#include "platform/afxwin/CRichEditCtrl.h"
#include "platform/afxwin/CSliderCtrl.h"
#include "platform/afxwin/CSpinButtonCtrl.h"
#include "platform/afxwin/CTabCtrl.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CTreeCtrl.h"
