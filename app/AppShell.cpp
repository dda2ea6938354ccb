/*
 * Shows start-up messages in an ownerless box unless a derived shell overrides this.
 */
#include "app/AppShell.h"

#include <windows.h>

int CAppShell::ShowStartUpMessage(const char* text, UINT type)
{
    return MessageBoxA(nullptr, text, nullptr, type);
}
