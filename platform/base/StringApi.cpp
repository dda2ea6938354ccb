/*
 * Builds the Win32 string calls on the C library, adding null checks in front: lengths become 0,
 * copies and joins return null, and comparisons treat null as an empty string.
 */
#include <cstring>
#include <strings.h>

#include "platform/base/StringApi.h"

int lstrlenA(LPCSTR text)
{
    return text ? int(std::strlen(text)) : 0;
}

int lstrlenW(LPCWSTR text)
{
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

LPSTR lstrcpyA(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    return std::strcpy(destination, source);
}

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int length)
{
    if (!destination || !source || length <= 0)
        return nullptr;
    int i = 0;
    // One place stays reserved for the terminator: with length 4, "hello" is cut to "hel" and the
    // zero goes to index 3.
    for (; i + 1 < length && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}

LPSTR lstrcatA(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    return std::strcat(destination, source);
}

int lstrcmpA(LPCSTR first, LPCSTR second)
{
    const int order = std::strcmp(first ? first : "", second ? second : "");
    // Reduces the library's arbitrary magnitude to exactly -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int lstrcmpiA(LPCSTR first, LPCSTR second)
{
    const int order = ::strcasecmp(first ? first : "", second ? second : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
