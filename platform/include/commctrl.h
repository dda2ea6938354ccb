// The common controls' header: what code that uses them includes.
#pragma once

#include <windows.h>

#include "platform/controls/CommCtrl.h"
