// The rich edit control's header: what code that uses it includes.
#pragma once

#include <windows.h>

#include "platform/controls/RichEdit.h"
