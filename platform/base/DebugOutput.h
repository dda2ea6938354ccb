// Where OutputDebugStringA's lines go besides stderr: the program's log, as
// a debugger would show them. Null: stderr only.
#pragma once

using DebugOutputListener = void (*)(const char* text);
void SetDebugOutputListener(DebugOutputListener listener);
