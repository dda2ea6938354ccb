/*
 * Hashes numbers and text for CMap; both CString forms go through the LPCSTR one, so equal text
 * lands in the same bucket whichever key type asks.
 */
#include "platform/mfc/Map.h"

#include <cmath>

UINT HashKeyOfNumber(double value)
{
    // Out-of-range and non-finite values share one bucket rather than overflow.
    constexpr double kLimit = 9.0e18;
    if (!std::isfinite(value) || value <= -kLimit || value >= kLimit) return 0;
    return static_cast<UINT>(static_cast<uint64_t>(static_cast<int64_t>(value)) >> 4);
}

template <>
UINT HashKey<LPCSTR>(LPCSTR key)
{
    UINT hash = 0;
    if (key == nullptr) return hash;
    // Each step is hash * 33 + byte, wrapping in UINT: "AB" gives 65 * 33 + 66 = 2211.
    for (; *key != '\0'; ++key) hash = (hash << 5) + hash + static_cast<unsigned char>(*key);
    return hash;
}

template <>
UINT HashKey<const CString&>(const CString& key)
{
    return HashKey<LPCSTR>(key.GetString());
}

template <>
UINT HashKey<CString>(CString key)
{
    return HashKey<LPCSTR>(key.GetString());
}
