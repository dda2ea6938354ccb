#include "platform/mfc/Map.h"

template <>
UINT HashKey<LPCSTR>(LPCSTR key)
{
    UINT hash = 0;
    if (key == nullptr) return hash;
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
