// Umbrella header of the Win32-shaped face of the platform layer.
// Each module adds its public header here as it is built.
#pragma once

#include "platform/base/Types.h"
#include "platform/base/Kernel.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Module.h"
#include "platform/base/CodePage.h"
#include "platform/base/StringApi.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/Layered.h"
#include "platform/user/Hooks.h"
#include "platform/user/MessageBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resource.h"
#include "platform/com/ComBase.h"
#include "platform/com/Variant.h"
