// Strict readers of the archived integer containers that a grid's column
// layout is stored as: the element count (a 16-bit word, or 0xFFFF and a
// 32-bit count, or 0xFFFFFFFF and a 64-bit count), then 32-bit
// little-endian elements (a map entry: key, then value). A value whose
// count does not match the bytes present is refused before anything is
// allocated, and the output is then left empty.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace KTGridLayoutArchive {

bool DecodeInts(const BYTE* data, size_t size, std::vector<int>& out);
bool DecodeIntPairs(const BYTE* data, size_t size, std::vector<std::pair<int, int>>& out);

}  // namespace KTGridLayoutArchive
