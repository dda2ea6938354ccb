// The archive form the outline nodes and the edit markers share.
#pragma once

#include <windows.h>

class CArchive;

// User data as its 8 raw bytes; what it means after loading is the owner's.
void OutlineSerializeItemData(CArchive& archive, DWORD_PTR& itemData);
