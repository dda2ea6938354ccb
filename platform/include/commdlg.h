// The common dialogs.
#pragma once

#include <windows.h>

#include "platform/commdlg/FindReplace.h"
#include "platform/commdlg/ChooseColor.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/commdlg/PrintRecords.h"
