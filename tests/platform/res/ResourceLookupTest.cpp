// Resource lookups through the module compiled from fixtures/lookup.rc:
// by id, by name (case ignored, "#id" form), string tables, icon and cursor
// groups, and the class library's resource handle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "tests/platform/res/ResourceReader.h"
#include "tests/platform/res/fixtures/lookup.h"

// Checks resource lookups against exact sizes, offsets and texts, so the expected numbers are tied
// to the fixture script and change with it. The declared function supplies the module handle; a
// test finds a resource in it, copies its data out with Bytes and picks fields from the copy with
// Le. The bitmap tests go on to real GDI objects and delete the ones they get. One test loads a
// file from the source tree instead of the module. The resource handle is state shared between
// tests, so the test that changes it puts it back.
HINSTANCE MarlevoResources_testres();

namespace resource_lookup_test {

namespace {

// Copies by the stated size instead of stopping at a zero, so binary data with embedded zeros
// arrives whole.
std::string Bytes(HINSTANCE module, HRSRC resource)
{
    const DWORD size = SizeofResource(module, resource);
    const void* data = LockResource(LoadResource(module, resource));
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

// Reads a little-endian number of up to four bytes. The range is not checked here, so callers must
// stay inside the data.
uint32_t Le(const std::string& bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    // Goes from the highest byte down: 28 00 00 00 in hex gives 0x28, which is 40.
    for (size_t i = count; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

TEST(ResourceLookup, CustomTypesByIdAndByName)
{
    HINSTANCE module = MarlevoResources_testres();
    ASSERT_NE(module, nullptr);
    HRSRC png = FindResourceA(module, MAKEINTRESOURCE(IDB_RED), "png");
    ASSERT_NE(png, nullptr) << "type names ignore case";
    // A PNG signature has one non-text byte before its letters, hence the start at 1.
    EXPECT_EQ(Bytes(module, png).substr(1, 3), "PNG");
    EXPECT_EQ(SizeofResource(module, png), 74u);
    // The number is spelled out in the string, so IDB_RED has to stay 17003 for both lookups to
    // give the same handle.
    EXPECT_EQ(FindResourceA(module, "#17003", "PNG"), png) << "#id names the id";
    HRSRC svg = FindResourceA(module, "logo", "SVG");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(Bytes(module, svg), "<svg/>");
    HRSRC style = FindResourceA(module, MAKEINTRESOURCE(IDR_LOOK_STYLE), "STYLE_XML");
    EXPECT_EQ(Bytes(module, style), "<Style Name=\"Classic\"/>");
    HRSRC layout = FindResourceA(module, MAKEINTRESOURCE(IDD_SMALL), "AFX_DIALOG_LAYOUT");
    // The explicit length matters: built from the literal alone, the string would end at the first
    // zero and be empty.
    EXPECT_EQ(Bytes(module, layout), std::string("\0\0", 2));
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCE(IDB_RED), "SVG"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ResourceLookup, BitmapsLoseTheirFileHeader)
{
    HINSTANCE module = MarlevoResources_testres();
    HRSRC bitmap = FindResourceA(module, MAKEINTRESOURCE(IDB_STRIP), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    const std::string bytes = Bytes(module, bitmap);
    EXPECT_EQ(Le(bytes, 0, 4), 40u) << "starts with the info header";
    EXPECT_EQ(Le(bytes, 4, 4), 4u);
    // Four pixels of three bytes make a 12-byte row, which needs no padding to a multiple of four;
    // two rows give 24.
    EXPECT_EQ(bytes.size(), 40u + 24u);
}

TEST(ResourceLookup, IconGroupsNameTheirImages)
{
    HINSTANCE module = MarlevoResources_testres();
    HRSRC group = FindResourceA(module, MAKEINTRESOURCE(IDI_APP), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const std::string directory = Bytes(module, group);
    ASSERT_EQ(directory.size(), 6u + 2 * 14u);
    EXPECT_EQ(Le(directory, 2, 2), 1u);
    EXPECT_EQ(Le(directory, 4, 2), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const size_t entry = 6 + i * 14;
        // The image id is the last word of a 14-byte entry: offset 18 for the first entry, 32 for
        // the second.
        const auto id = static_cast<WORD>(Le(directory, entry + 12, 2));
        HRSRC image = FindResourceA(module, MAKEINTRESOURCE(id), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(module, image), Le(directory, entry + 8, 4));
    }
    EXPECT_EQ(static_cast<uint8_t>(directory[6]), 16) << "first image is 16 pixels wide";

    HRSRC cursors = FindResourceA(module, MAKEINTRESOURCE(IDC_HAND_POINTER), RT_GROUP_CURSOR);
    ASSERT_NE(cursors, nullptr);
    const std::string cursorDirectory = Bytes(module, cursors);
    // Cursor entries hold width and height as words, where icon entries use single bytes.
    EXPECT_EQ(Le(cursorDirectory, 6, 2), 16u);
    EXPECT_EQ(Le(cursorDirectory, 8, 2), 32u) << "cursor heights count both masks";
    HRSRC cursor = FindResourceA(module, MAKEINTRESOURCE(Le(cursorDirectory, 18, 2)), RT_CURSOR);
    const std::string image = Bytes(module, cursor);
    // Two hot spot words precede the info header in cursor data, so the header size of 40 sits at
    // offset 4.
    EXPECT_EQ(Le(image, 0, 2), 5u) << "hot spot x";
    EXPECT_EQ(Le(image, 2, 2), 3u) << "hot spot y";
    EXPECT_EQ(Le(image, 4, 4), 40u);
}

TEST(ResourceLookup, StringsComeBackAsUtf8)
{
    HINSTANCE module = MarlevoResources_testres();
    char text[64];
    EXPECT_EQ(LoadStringA(module, IDS_OPEN, text, sizeof text), 16);
    EXPECT_STREQ(text, "Open\nOpen a file") << "prompt and tooltip stay one string";
    EXPECT_EQ(LoadStringA(module, IDS_SERVICE, text, sizeof text), 10);
    EXPECT_STREQ(text, "Kan\xC3\xA1l \xE2\x82\xAC");
    // Nine bytes leave eight for text. The first seven fit, but the euro sign needs three more, so
    // it is dropped whole.
    EXPECT_EQ(LoadStringA(module, IDS_SERVICE, text, 9), 7) << "never cut inside a character";
    EXPECT_STREQ(text, "Kan\xC3\xA1l ");
    EXPECT_EQ(LoadStringA(module, IDS_LAST, text, sizeof text), 17);
    // The buffer still holds the previous string, so the check below also proves that a failed
    // load empties it.
    EXPECT_EQ(LoadStringA(module, IDS_OPEN + 2, text, sizeof text), 0) << "an empty slot has no text";
    EXPECT_STREQ(text, "");
    const WCHAR* view = nullptr;
    // With a size of 0 the call stores a pointer to the resource's own text instead of copying it.
    // The length counts UTF-16 units: 7 here against 10 UTF-8 bytes.
    EXPECT_EQ(LoadStringW(module, IDS_SERVICE, reinterpret_cast<LPWSTR>(&view), 0), 7);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[6], u'\x20AC');
}

TEST(ResourceLookup, ResourceHandleSwitchesModules)
{
    HINSTANCE module = MarlevoResources_testres();
    EXPECT_EQ(GetResourceModule("testres"), module);
    EXPECT_EQ(GetResourceModule("no-such-module"), nullptr);
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    EXPECT_EQ(AfxGetResourceHandle(), module);
    char text[16];
    // The full text needs 17 bytes with its terminator, more than this buffer has, so only a
    // positive length is expected. A failed EXPECT carries on to the restore below; an ASSERT
    // would return before it.
    EXPECT_GT(LoadStringA(AfxGetResourceHandle(), IDS_OPEN, text, sizeof text), 0);
    AfxSetResourceHandle(saved);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_RED), "PNG"), module)
        << "found in the module that holds it";
}

}  // namespace

namespace {

TEST(ResourceBitmaps, LoadBitmapMakesADeviceBitmap)
{
    HBITMAP bitmap = LoadBitmapA(MarlevoResources_testres(), MAKEINTRESOURCE(IDB_STRIP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    for (uint32_t pixel : restest::BitmapPixels(bitmap).argb) EXPECT_EQ(pixel & 0xFFFFFFu, 0xFF0000u) << "pure red";
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmapA(MarlevoResources_testres(), MAKEINTRESOURCE(IDB_RED)), nullptr) << "a PNG is no bitmap resource";
}

TEST(ResourceBitmaps, LoadImageFromFileAsDibSection)
{
    const std::string path = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/res/fixtures/strip.bmp";
    HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(image, nullptr);
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; an ordinary bitmap yields just
    // the smaller BITMAP part.
    ASSERT_EQ(GetObjectA(image, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24) << "a DIB section keeps the file's format";
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    // Pixels are stored blue, green, red, so byte 2 is the red of the first stored pixel.
    EXPECT_EQ(bits[2], 0xFF);
    DeleteObject(image);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 8, 4, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED)) << "resizing a bitmap is not offered";
    EXPECT_EQ(LoadImageA(nullptr, "/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace

}  // namespace resource_lookup_test
