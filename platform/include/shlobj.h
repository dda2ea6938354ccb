// The shell's namespace: item-id lists, folders, special folders.
#pragma once

#include <windows.h>

#include "platform/shell/ShellTypes.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/ContextMenu.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellData.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellItem.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/StrRet.h"
#include "platform/shell/PathMatch.h"
