/*
 * Parses a dialog template's bytes into a DialogTemplateData and can build a copy of those bytes
 * with chosen items cut out. One TemplateReader cursor passes from the header to the items, so
 * fields must be read in exactly the order the format stores them. A failed read latches in the
 * reader and yields zeros from then on, which lets the parsing code read a run of fields and test
 * once afterwards. The offset and length recorded for an item are what the cutting step copies by,
 * so it must get the same bytes that were parsed.
 */
#include "platform/dialog/DialogTemplate.h"

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/user/ControlStyles.h"

namespace marlevo::dialog {

namespace {

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMarker = 0xFFFF;
constexpr WORD kFirstStandardOrdinal = 0x80;
constexpr WORD kLastStandardOrdinal = 0x85;

// A cursor over the template's bytes that refuses every read past the end.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Failed() const { return m_failed; }
    size_t Offset() const { return m_offset; }

    template <typename T>
    T Read()
    {
        T value{};
        if (!Have(sizeof(T)))
            return value;
        // Copied rather than cast, because a field that follows a string or a lone WORD need not
        // be aligned for T.
        std::memcpy(&value, m_data + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return value;
    }

    // Items begin on a DWORD boundary counted from the template's start.
    void AlignDword()
    {
        // Rounds up to a multiple of four: 18 becomes 20, and 20 stays 20. The clamp below keeps
        // the offset from passing the size, which the subtraction in Have depends on.
        const size_t aligned = (m_offset + 3) & ~size_t(3);
        // A template may end right after its last item, unpadded.
        m_offset = aligned <= m_size ? aligned : m_size;
    }

    std::string Text()
    {
        std::u16string text;
        // Each pass either consumes two bytes or sets the failure flag, so a string without a
        // terminator stops at the template's end.
        for (;;) {
            const auto unit = Read<char16_t>();
            if (m_failed)
                return {};
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        return Utf16ToUtf8(text);
    }

    TemplateName Name()
    {
        TemplateName name;
        // Peeked, not read: in a text name this WORD is already the first character, and Text must
        // still find it. An ordinal name uses up two WORDs, an absent one a single zero WORD.
        const WORD first = Peek();
        if (m_failed)
            return name;
        if (first == 0) {
            m_offset += sizeof(WORD);
            return name;
        }
        name.present = true;
        if (first == kOrdinalMarker) {
            m_offset += sizeof(WORD);
            name.isOrdinal = true;
            name.ordinal = Read<WORD>();
            return name;
        }
        name.text = Text();
        return name;
    }

    std::vector<BYTE> Bytes(size_t count)
    {
        if (!Have(count))
            return {};
        std::vector<BYTE> bytes(m_data + m_offset, m_data + m_offset + count);
        m_offset += count;
        return bytes;
    }

private:
    bool Have(size_t count)
    {
        // The remaining size is compared, since m_offset + count could wrap for a huge count. The
        // flag is never cleared, so a later, smaller read cannot succeed from a wrong position.
        if (m_failed || count > m_size - m_offset) {
            m_failed = true;
            return false;
        }
        return true;
    }
    WORD Peek()
    {
        if (!Have(sizeof(WORD)))
            return 0;
        WORD value;
        std::memcpy(&value, m_data + m_offset, sizeof value);
        return value;
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

bool ReadHeader(TemplateReader& reader, DialogTemplateData& out, size_t* itemCount)
{
    const WORD first = reader.Read<WORD>();
    const WORD second = reader.Read<WORD>();
    // The signature lies where the standard form keeps the high half of its style, so the second
    // WORD alone tells the two forms apart.
    out.extended = second == kExtendedSignature;
    if (out.extended) {
        if (first != 1)
            return false;  // only version 1 exists
        out.helpId = reader.Read<DWORD>();
        out.exStyle = reader.Read<DWORD>();
        out.style = reader.Read<DWORD>();
    } else {
        // The style was read as two halves: 0x00C8 and then 0x80C8 give 0x80C800C8.
        out.style = DWORD(first) | (DWORD(second) << 16);
        out.exStyle = reader.Read<DWORD>();
    }
    *itemCount = reader.Read<WORD>();
    out.x = reader.Read<short>();
    out.y = reader.Read<short>();
    out.cx = reader.Read<short>();
    out.cy = reader.Read<short>();
    out.menu = reader.Name();
    out.windowClass = reader.Name();
    out.caption = reader.Text();
    // The font block is present only with this style bit. Reading it without the bit, or skipping
    // it with the bit, would put the first item at the wrong offset.
    if (out.style & DS_SETFONT) {
        out.pointSize = reader.Read<WORD>();
        if (out.extended) {
            out.weight = reader.Read<WORD>();
            out.italic = reader.Read<BYTE>();
            out.charset = reader.Read<BYTE>();
        }
        out.face = reader.Text();
    }
    return !reader.Failed();
}

bool ReadItem(TemplateReader& reader, bool extended, DialogItemTemplate& item)
{
    reader.AlignDword();
    // Taken after the alignment, so the recorded range starts at the item's first field and leaves
    // out the padding before it.
    item.offset = reader.Offset();
    if (extended) {
        item.helpId = reader.Read<DWORD>();
        item.exStyle = reader.Read<DWORD>();
        item.style = reader.Read<DWORD>();
    } else {
        // The standard form stores the two styles in the opposite order to the extended one.
        item.style = reader.Read<DWORD>();
        item.exStyle = reader.Read<DWORD>();
    }
    item.x = reader.Read<short>();
    item.y = reader.Read<short>();
    item.cx = reader.Read<short>();
    item.cy = reader.Read<short>();
    // The id is four bytes wide in the extended form and two in the standard one; the wrong width
    // would shift the class name that follows.
    item.id = extended ? reader.Read<DWORD>() : reader.Read<WORD>();
    item.windowClass = reader.Name();
    item.title = reader.Name();
    const WORD extra = reader.Read<WORD>();
    if (reader.Failed())
        return false;
    if (!item.windowClass.present)
        return false;  // every control names its class
    if (item.windowClass.isOrdinal && StandardControlClassName(item.windowClass.ordinal) == nullptr)
        return false;
    if (extra != 0) {
        // The creation data is handed on with its size WORD in front.
        std::vector<BYTE> bytes = reader.Bytes(extra);
        if (reader.Failed())
            return false;
        // With extra equal to 4 the vector holds 6 bytes: the WORD 4, then the four data bytes.
        item.creationData.resize(sizeof(WORD) + bytes.size());
        std::memcpy(item.creationData.data(), &extra, sizeof extra);
        std::memcpy(item.creationData.data() + sizeof extra, bytes.data(), bytes.size());
    }
    item.length = reader.Offset() - item.offset;
    return true;
}

// The item count's place: after the extended header's version, signature,
// help id and two styles, or after the standard header's two styles.
constexpr size_t kExtendedCountOffset = 16;
constexpr size_t kStandardCountOffset = 8;

}  // namespace

LPCSTR StandardControlClassName(WORD ordinal)
{
    static const char* const kNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (ordinal < kFirstStandardOrdinal || ordinal > kLastStandardOrdinal)
        return nullptr;
    return kNames[ordinal - kFirstStandardOrdinal];
}

DWORD ReadDialogTemplate(const void* data, size_t size, DialogTemplateData* out, size_t* used)
{
    if (data == nullptr || out == nullptr)
        return ERROR_INVALID_PARAMETER;
    TemplateReader reader(static_cast<const BYTE*>(data), size);
    // Filled locally and moved out at the end, so a failure in the last item leaves the caller's
    // structure untouched.
    DialogTemplateData result;
    size_t itemCount = 0;
    // The count is tested before the resize, so an excessive one is refused without allocating
    // items for it.
    if (!ReadHeader(reader, result, &itemCount) || itemCount > kMaxTemplateItems)
        return ERROR_INVALID_DATA;
    result.items.resize(itemCount);
    for (DialogItemTemplate& item : result.items) {
        if (!ReadItem(reader, result.extended, item))
            return ERROR_INVALID_DATA;
    }
    *out = std::move(result);
    if (used)
        *used = reader.Offset();
    return ERROR_SUCCESS;
}

std::vector<BYTE> TemplateWithoutItems(const void* data, const DialogTemplateData& read,
                                       const std::vector<bool>& dropped)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || read.items.empty() || dropped.size() != read.items.size())
        return {};
    // Everything ahead of the first item is kept as it is: header, names, font and padding. If all
    // items are dropped, this is the whole result.
    std::vector<BYTE> out(bytes, bytes + read.items.front().offset);
    WORD kept = 0;
    for (size_t index = 0; index < read.items.size(); ++index) {
        if (dropped[index])
            continue;
        const DialogItemTemplate& item = read.items[index];
        // An item's length excludes the padding after it, so alignment is restored here: 50 bytes
        // grow to 52 before the next item is appended.
        out.resize((out.size() + 3) & ~size_t(3), 0);
        out.insert(out.end(), bytes + item.offset, bytes + item.offset + item.length);
        ++kept;
    }
    std::memcpy(out.data() + (read.extended ? kExtendedCountOffset : kStandardCountOffset), &kept, sizeof kept);
    return out;
}

}  // namespace marlevo::dialog
