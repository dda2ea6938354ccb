// The shell's calls for opening documents and starting programs.
#pragma once

#include <windows.h>

#include "platform/shell/ExtractIcon.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/SystemFolders.h"
