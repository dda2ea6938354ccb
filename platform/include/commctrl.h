// The common controls' header: what code that uses them includes.
#pragma once

#include <windows.h>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ComboBoxEx.h"
#include "platform/controls/CustomDraw.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
