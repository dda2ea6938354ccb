/*
 * Finds a resource's bytes and steps a cursor through them. Byte and Word move the cursor first,
 * through Take, then read back from behind it; Dword and Text are built on Word, so a single
 * bounds check serves them all.
 */
#include "platform/res/ResourceInternal.h"

#include "platform/base/CodePage.h"
#include "platform/res/Resource.h"

namespace marlevo::res {

bool FindResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, ResourceBytes* bytes)
{
    HRSRC resource = FindResourceA(instance, name, type);
    if (resource == nullptr) return false;
    bytes->data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    bytes->size = SizeofResource(instance, resource);
    return bytes->data != nullptr;
}

bool ByteReader::Take(size_t count)
{
    // m_at never exceeds m_size, so this subtraction cannot wrap, whereas m_at + count could.
    if (!m_ok || count > m_size - m_at) {
        m_ok = false;
        return false;
    }
    m_at += count;
    return true;
}

BYTE ByteReader::Byte()
{
    if (!Take(1)) return 0;
    return m_data[m_at - 1];
}

WORD ByteReader::Word()
{
    if (!Take(2)) return 0;
    return static_cast<WORD>(m_data[m_at - 2] | (m_data[m_at - 1] << 8));
}

DWORD ByteReader::Dword()
{
    const DWORD low = Word();
    const DWORD high = Word();
    return low | (high << 16);
}

std::string ByteReader::Text()
{
    std::u16string units;
    for (;;) {
        const WORD unit = Word();
        // Text cut off by the block's end still returns the units read so far; ok() tells the
        // difference.
        if (!m_ok || unit == 0) break;
        units.push_back(static_cast<char16_t>(unit));
    }
    return Utf16ToUtf8(units);
}

void ByteReader::AlignDword()
{
    // At offset 6 this gives 2; the outer mask turns 4 into 0 when already aligned.
    const size_t padding = (4 - (m_at & 3)) & 3;
    // Padding that the block leaves out at its very end is no fault.
    if (padding > m_size - m_at) {
        m_at = m_size;
        return;
    }
    m_at += padding;
}

void ByteReader::Skip(size_t count) { Take(count); }

}  // namespace marlevo::res
