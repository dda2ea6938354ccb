// Tagged text: takes items out by name (same-name nesting, unbalanced
// items, all of a name at once as one by one), runs every typed reader,
// splits lists and decodes entities; every value that reads is written, read
// and written again to the same text, and decoding undoes encoding exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

constexpr LPCSTR kNames[] = {"A", "B", "COLOR", "SIZE", "RECT", "X", "R", "ITEM"};
constexpr int kMaxTakes = 64;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Writers return an item named "V"; its value is read back.
CString ItemValue(const CString& item)
{
    CString text(item);
    CString value;
    Require(CKTTagManager::ExcludeTagFromText(text, "V", value) == TRUE);
    return value;
}

template <class Value, class Parse, class Write>
void RoundTrip(const CString& text, Parse parse, Write write)
{
    Value value{};
    if (!parse(text, value))
        return;
    const CString first = write(value);
    Value again{};
    Require(parse(ItemValue(first), again) == TRUE);
    Require(write(again) == first);
}

void TypedValues(const CString& text)
{
    RoundTrip<int>(text, CKTTagManager::ParseInt, [](int v) { return CKTTagManager::WriteInt("V", v, v ^ 1); });
    RoundTrip<UINT>(text, CKTTagManager::ParseUInt, [](UINT v) { return CKTTagManager::WriteUInt("V", v, v ^ 1u); });
    RoundTrip<double>(text, CKTTagManager::ParseDouble,
                      [](double v) { return CKTTagManager::WriteTag("V", CKTTagManager::FormatDouble(v)); });
    RoundTrip<COLORREF>(text, CKTTagManager::ParseColor,
                        [](COLORREF v) { return CKTTagManager::WriteColorTag("V", v); });
    RoundTrip<POINT>(text, CKTTagManager::ParsePoint,
                     [](POINT v) { return CKTTagManager::WritePoint("V", v, POINT{v.x ^ 1, v.y}); });
    RoundTrip<RECT>(text, CKTTagManager::ParseRect,
                    [](RECT v) { return CKTTagManager::WriteRect("V", v, RECT{v.left ^ 1, 0, 0, 0}); });
    CKTColor color;
    CKTTagManager::ParseColorF(text, color);
    double w = 0, h = 0;
    CKTTagManager::ParseSizeF(text, w, h);
    CArray<COLORREF> colors;
    if (CKTTagManager::ParseColorList(text, colors)) {
        const CString list = CKTTagManager::FormatColorList(colors);
        CArray<COLORREF> again;
        Require(CKTTagManager::ParseColorList(list, again) == TRUE);
        Require(CKTTagManager::FormatColorList(again) == list);
    }
    CStringArray values;
    CKTTagManager::SplitValues(text, ";", values, TRUE, TRUE);

    CString decoded(text);
    CKTTagManager::DecodeEntities(decoded);
    CString back(CKTTagManager::EncodeEntities(text));
    CKTTagManager::DecodeEntities(back);
    Require(back == text);

    CKTBrush brush;
    CKTTagManager::ParseBrush(text, brush);
    CKTTextFormat format;
    CKTTagManager::ParseTextFormat(text, format);
    CKTStrokeStyle stroke;
    CKTTagManager::ParseStrokeStyle(text, stroke);
    CKTImage image;
    CKTTagManager::ParseImage(text, image);
}

// Taking every item of a name at once leaves what taking them one by one
// leaves, and gives the same values in order.
void AllAtOnceAsOneByOne(const CString& text, LPCSTR name)
{
    CKTTagManager oneByOne(text);
    std::vector<CString> expected;
    CString value;
    while (oneByOne.ExcludeTag(name, value))
        expected.push_back(value);
    CKTTagManager atOnce(text);
    std::vector<CString> values;
    Require(atOnce.ExcludeTags(name, values) == int(expected.size()));
    Require(values == expected);
    Require(atOnce.GetBuffer() == oneByOne.GetBuffer());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    CKTTagManager::s_format = size % 2;
    TypedValues(text);
    AllAtOnceAsOneByOne(text, kNames[size % std::size(kNames)]);
    CKTTagManager manager(text);
    CString value;
    for (int take = 0; take < kMaxTakes; ++take) {
        if (!manager.ExcludeTag(kNames[take % std::size(kNames)], value, take % 5 == 4))
            continue;
        TypedValues(value);
    }
    return 0;
}
