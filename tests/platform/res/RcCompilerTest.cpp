// The resource compiler: script snippets and the exact bytes each resource
// kind compiles to, preprocessing, and errors for broken scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RcCompiler.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian helpers that keep the expected bytes readable.
void W(Bytes& out, uint32_t v)
{
    // Bits above the low 16 are dropped, so a wider value has to go through D.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low word goes first: 0x20AC0001 would come out as 01 00 AC 20.
void D(Bytes& out, uint32_t v)
{
    W(out, v & 0xFFFF);
    W(out, v >> 16);
}
// Writes the terminating zero too, so empty text is one zero word. String tables store counted
// strings without a terminator and therefore use W instead.
void T(Bytes& out, const std::u16string& text)
{
    for (char16_t c : text) W(out, c);
    W(out, 0);
}
// Padding is counted from the start of the buffer, so the buffer must hold the template from its
// very first byte.
void Align(Bytes& out)
{
    while (out.size() % 4 != 0) out.push_back(0);
}

// The name given here is the one that error messages carry, as in "snippet.rc:2".
rcc::Result Compile(const std::string& script)
{
    rcc::Options options;
    return rcc::CompileText(script, "snippet.rc", options);
}

// The returned pointer points into the result, which must outlive it. The checks here do not stop
// the test, so a caller has to test for null before using the pointer.
const rcc::Resource* Only(const rcc::Result& result)
{
    EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
    EXPECT_EQ(result.resources.size(), 1u);
    return result.resources.empty() ? nullptr : &result.resources.front();
}

// Each string is a length word followed by that many UTF-16 units. A block always has 16 slots,
// and an id without a string takes one zero word.
TEST(RcCompiler, StringTableBlocksHoldSixteenCountedUtf16Strings)
{
    const rcc::Result result = Compile(
        "#define IDS_PROMPT 16002\n"
        "STRINGTABLE\nBEGIN\n"
        "  IDS_PROMPT \"Open\\nOpen file\"\n"
        "  16000, \"A\"\"b\"\n"
        "  16017 L\"\\x20ac\"\n"
        "END\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_EQ(result.resources.size(), 2u) << "ids 16000-16015 and 16016-16031 are two blocks";
    const rcc::Resource& first = result.resources[0];
    EXPECT_EQ(first.typeId, 6);
    // Block numbers start at 1: 16000 / 16 + 1 = 1001, and the slot inside the block is the id
    // modulo 16.
    EXPECT_EQ(first.nameId, 16000 / 16 + 1);
    Bytes expected;
    W(expected, 3);
    W(expected, 'A');
    W(expected, '"');  // "" inside a string is a quote
    W(expected, 'b');
    W(expected, 0);    // 16001 empty
    // "Open", the newline made from \n, and "Open file" are 4 + 1 + 9 units. This is id 16002,
    // written first in the script but stored in slot 2, so slots follow the ids and not the script
    // order.
    W(expected, 14);
    for (char c : std::string("Open\nOpen file")) W(expected, static_cast<uint8_t>(c));
    // Slots 3 to 15, ids 16003 to 16015.
    for (int i = 3; i < 16; ++i) W(expected, 0);
    EXPECT_EQ(first.data, expected);
    Bytes second;
    // 16016 is empty; 16017 falls in slot 1 of the next block with a single unit, the euro sign.
    W(second, 0);
    W(second, 1);
    W(second, 0x20AC);
    for (int i = 2; i < 16; ++i) W(second, 0);
    EXPECT_EQ(result.resources[1].data, second);
}

// The expected bytes are built in template order: header, font, then one record per control. The
// three controls cover a shorthand statement, a generic CONTROL with an extended style, and a
// shorthand whose default style is partly removed.
TEST(RcCompiler, DialogExTemplate)
{
    const rcc::Result result = Compile(
        "#define IDC_COLORS 1001\n"
        "16962 DIALOGEX 0, 0, 147, 161\n"
        "STYLE 0x80000000L | 0x40000000\n"
        "CAPTION \"Standard\"\n"
        "FONT 8, \"MS Sans Serif\", 400, 0, 0x1\n"
        "BEGIN\n"
        "  LTEXT \"Colors:\", IDC_STATIC, 2, 4, 43, 10\n"
        "  CONTROL \"\", IDC_COLORS, \"Button\", 0x0B | NOT 0x10000000, 2, 14, 143, 120, 0x200\n"
        "  EDITTEXT 1002, 5, 6, 7, 8, 0x80 | NOT 0x00800000\n"
        "END\n");
    const rcc::Resource* dialog = Only(result);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->typeId, 5);
    EXPECT_EQ(dialog->nameId, 16962);
    Bytes e;
    // Version 1 followed by 0xFFFF is what tells an extended template from a standard one.
    W(e, 1);
    W(e, 0xFFFF);
    D(e, 0);                                       // help id
    D(e, 0);                                       // extended style
    D(e, 0x80000000u | 0x40000000u | 0x00C00000u | 0x40u);  // WS_CAPTION from CAPTION, DS_SETFONT from FONT
    // The number of controls; a reader relies on it to know how many records follow.
    W(e, 3);
    for (int v : {0, 0, 147, 161}) W(e, static_cast<uint32_t>(v));
    W(e, 0);  // no menu
    W(e, 0);  // default class
    T(e, u"Standard");
    // Point size and weight are words, then italic and character set are single bytes. The script
    // gives 0x1 as the last value, which is the character set.
    W(e, 8);
    W(e, 400);
    e.push_back(0);
    e.push_back(1);
    T(e, u"MS Sans Serif");
    // Every control record starts on a 4-byte boundary. The header, caption and font end at byte
    // 82 here, so the first control begins at 84.
    Align(e);
    // In an extended template the help id and extended style come before the style.
    D(e, 0);
    D(e, 0);
    D(e, 0x50000000u | 0x00020000u);  // WS_CHILD|WS_VISIBLE, SS_LEFT|WS_GROUP
    for (int v : {2, 4, 43, 10}) W(e, static_cast<uint32_t>(v));
    // The id is -1 stored in 32 bits; extended templates use a full double word for control ids.
    D(e, 0xFFFFFFFFu);  // IDC_STATIC
    // 0xFFFF announces a predefined class number instead of a class name: 0x0082 is the static
    // control, 0x0080 the button and 0x0081 the edit control.
    W(e, 0xFFFF);
    W(e, 0x0082);
    T(e, u"Colors:");
    // The size of the creation data, none here. The word is present even so.
    W(e, 0);
    Align(e);
    D(e, 0);
    // The extended style is the last number of the CONTROL statement, yet it is stored ahead of
    // the style.
    D(e, 0x200);
    // The default 0x50000000 loses 0x10000000 through NOT and gains 0x0B, leaving 0x4000000B.
    D(e, 0x40000000u | 0x0B);  // NOT cleared WS_VISIBLE
    for (int v : {2, 14, 143, 120}) W(e, static_cast<uint32_t>(v));
    D(e, 1001);
    W(e, 0xFFFF);
    W(e, 0x0080);
    T(e, u"");
    W(e, 0);
    Align(e);
    D(e, 0);
    D(e, 0);
    // The edit default of child, visible, border and tab stop is 0x50810000. Taking away
    // 0x00800000 and adding 0x80 gives 0x50010080.
    D(e, 0x50000000u | 0x00010000u | 0x80u);  // border removed, tab stop kept, ES_AUTOHSCROLL added
    for (int v : {5, 6, 7, 8}) W(e, static_cast<uint32_t>(v));
    D(e, 1002);
    W(e, 0xFFFF);
    W(e, 0x0081);
    T(e, u"");
    // No padding follows the last control, since alignment comes before a record and not after it.
    W(e, 0);
    EXPECT_EQ(dialog->data, e);
}

// An ordinary item is a flags word, an id word and text. A popup has no id word, and its children
// follow its text directly. Nothing counts the items, so the 0x80 flag on the last item of each
// level is the only mark of its end.
TEST(RcCompiler, MenuTemplateMarksPopupsAndLastItems)
{
    const rcc::Result result = Compile(
        "IDR_MAIN MENU\nBEGIN\n"
        "  POPUP \"&File\"\n  BEGIN\n"
        "    MENUITEM \"&Open\", 100\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"E&xit\", 101, GRAYED\n"
        "  END\n"
        "  MENUITEM \"&Help\", 102, HELP\n"
        "END\n");
    const rcc::Resource* menu = Only(result);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "IDR_MAIN") << "an undefined identifier names the resource by text";
    Bytes e;
    // Version 0 and no extra header bytes.
    W(e, 0);
    W(e, 0);
    // The popup flag alone: "&Help" still follows on the bar, so the end flag is not set.
    W(e, 0x10);
    T(e, u"&File");
    W(e, 0);
    W(e, 100);
    T(e, u"&Open");
    // A separator is all zeros: flags, id and empty text.
    W(e, 0);
    W(e, 0);
    T(e, u"");
    // Last item of the popup, and greyed.
    W(e, 0x80 | 0x1);
    W(e, 101);
    T(e, u"E&xit");
    // Last item of the bar, with the flag that HELP stands for.
    W(e, 0x80 | 0x4000);
    W(e, 102);
    T(e, u"&Help");
    EXPECT_EQ(menu->data, e);
}

// Each item is type, state, id, a flags word and text, starting on a 4-byte boundary. A popup adds
// a help id after its aligned text, before its first child.
TEST(RcCompiler, ExtendedMenuTemplate)
{
    const rcc::Result result = Compile(
        "5 MENUEX\nBEGIN\n"
        "  POPUP \"P\", 0, 0, 0, 77\n  BEGIN\n"
        "    MENUITEM \"A\", 10\n"
        "    MENUITEM SEPARATOR\n"
        "  END\n"
        "END\n");
    const rcc::Resource* menu = Only(result);
    ASSERT_NE(menu, nullptr);
    Bytes e;
    // Version 1, then the distance from the end of this field to the first item. The 4 bytes
    // passed over are the menu's own help id, the first zero double word below.
    W(e, 1);
    W(e, 4);
    D(e, 0);
    D(e, 0);
    D(e, 0);
    D(e, 0);
    // Here 0x01 means popup and 0x80 last item, unlike the standard template, where a popup is
    // 0x10.
    W(e, 0x81);
    T(e, u"P");
    Align(e);
    // The fourth number after the popup's text in the script is its help id.
    D(e, 77);
    D(e, 0);
    D(e, 0);
    D(e, 10);
    W(e, 0);
    T(e, u"A");
    Align(e);
    // The separator is told by its type, not by empty text and a zero id.
    D(e, 0x800);
    D(e, 0);
    D(e, 0);
    W(e, 0x80);
    T(e, u"");
    EXPECT_EQ(menu->data, e);
}

// Entries are four words: flags, key, command and padding, 8 bytes each. The three cover a control
// character, a virtual key with modifiers, and a letter used as a virtual key.
TEST(RcCompiler, AcceleratorEntries)
{
    const rcc::Result result = Compile(
        "#define VK_F5 0x74\n"
        "IDR_ACCEL ACCELERATORS\nBEGIN\n"
        "  \"^C\", 200\n"
        "  VK_F5, 201, VIRTKEY, CONTROL, SHIFT\n"
        "  \"a\", 202, VIRTKEY, ALT, NOINVERT\n"
        "END\n");
    const rcc::Resource* table = Only(result);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->typeId, 9);
    Bytes e;
    // "^C" becomes character 3. 0x0D is virtual key 1 + Shift 4 + Control 8. 0x93 is virtual key 1
    // + no-invert 2 + Alt 0x10 + 0x80 for the last entry. VIRTKEY turns "a" into the key code 'A'.
    const uint32_t entries[3][3] = {{0x00, 3, 200}, {0x0D, 0x74, 201}, {0x93, 'A', 202}};
    for (const uint32_t* entry : entries) {
        W(e, entry[0]);
        W(e, entry[1]);
        W(e, entry[2]);
        W(e, 0);
    }
    EXPECT_EQ(table->data, e);
}

// The data is all words: version 1, button width 16 and height 15, an item count of 3, then one id
// per item. A separator counts as an item and has id 0.
TEST(RcCompiler, ToolbarLayout)
{
    const rcc::Result result = Compile(
        "#define ID_FILE_OPEN 0xE101\n"
        "128 TOOLBAR 16, 15\nBEGIN\n  BUTTON ID_FILE_OPEN\n  SEPARATOR\n  BUTTON 0xE103\nEND\n");
    const rcc::Resource* toolbar = Only(result);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->typeId, 241);
    EXPECT_EQ(toolbar->data, (Bytes{1, 0, 16, 0, 15, 0, 3, 0, 0x01, 0xE1, 0, 0, 0x03, 0xE1}));
}

// Plain numbers take 2 bytes and a number with the L suffix takes 4, so five words and 50L make 14
// bytes. Strings are written without a terminator: "<a/>" as 4 bytes and L"b" as one UTF-16 unit.
TEST(RcCompiler, CustomTypesTakeWordsLongsAndStrings)
{
    const rcc::Result result = Compile(
        "16962 AFX_DIALOG_LAYOUT\nBEGIN\n  0,\n  0, 100, 0, 0,\n  50L\nEND\n"
        "IDR_STYLE STYLE_XML\nBEGIN\n  \"<a/>\", L\"b\"\nEND\n");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_EQ(result.resources.size(), 2u);
    EXPECT_EQ(result.resources[0].typeName, "AFX_DIALOG_LAYOUT");
    EXPECT_EQ(result.resources[0].nameId, 16962);
    EXPECT_EQ(result.resources[0].data, (Bytes{0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 50, 0, 0, 0}));
    EXPECT_EQ(result.resources[1].typeName, "STYLE_XML");
    EXPECT_EQ(result.resources[1].name, "IDR_STYLE");
    EXPECT_EQ(result.resources[1].data, (Bytes{'<', 'a', '/', '>', 'b', 0}));
}

// A file name is one string: a quoted name on the next line (as names that
// start with a digit must be written) begins the next resource.
TEST(RcCompiler, AFileNameIsOneStringAndAQuotedNameStartsTheNextResource)
{
    // The script text is passed in memory, but its name is a path in the fixtures directory, which
    // places it beside the picture it refers to.
    rcc::Options options;
    const rcc::Result result =
        rcc::CompileText("\"2007_2_A\" PNG \"red.png\"\n\"2007_2_B\" PNG \"red.png\"\n",
                         std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/res/fixtures/snippet.rc", options);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_EQ(result.resources.size(), 2u);
    EXPECT_EQ(result.resources[0].name, "2007_2_A");
    EXPECT_EQ(result.resources[1].name, "2007_2_B");
    EXPECT_FALSE(result.resources[0].data.empty());
    // Both statements name the same file, so equal data shows that the second was read as a full
    // resource of its own.
    EXPECT_EQ(result.resources[0].data, result.resources[1].data);
}

// The record is control id, message, a 4-byte length and the data. The script writes the length as
// the two words 4 and 0, and the \0 inside the string is the fourth data byte. The final zero word
// ends the list.
TEST(RcCompiler, DialogInitDataIsItsOwnType)
{
    const rcc::Result result = Compile("173 DLGINIT\nBEGIN\n  1023, 0x403, 4, 0, \"PAL\\0\"\n  0\nEND\n");
    const rcc::Resource* init = Only(result);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->typeId, 240) << "combo box items that come with a dialog template";
    EXPECT_TRUE(init->typeName.empty());
    EXPECT_EQ(init->nameId, 173);
    EXPECT_EQ(init->data, (Bytes{0xFF, 0x03, 0x03, 0x04, 4, 0, 0, 0, 'P', 'A', 'L', 0, 0, 0}));
}

// BASE is 17000, so the first branch is taken and the name evaluates to 17001. The line under the
// false #ifdef must be skipped before parsing. The cast to DWORD does not widen the value: 2 | 4
// is stored as one word, since only the L suffix asks for four bytes.
TEST(RcCompiler, PreprocessorConditionsAndHeaders)
{
    const rcc::Result result = Compile(
        "#define BASE 17000\n"
        "#if defined(BASE) && BASE > 100\n"
        "#define ONE (BASE + 1)\n"
        "#else\n"
        "#define ONE 1\n"
        "#endif\n"
        "#ifdef NOT_DEFINED\n"
        "this line would not parse\n"
        "#endif\n"
        "/* a comment\n spanning lines */ ONE RCDATA { ((DWORD)2) | 4 }  // trailing\n");
    const rcc::Resource* data = Only(result);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typeId, 10);
    EXPECT_EQ(data->nameId, 17001);
    EXPECT_EQ(data->data, (Bytes{6, 0}));
}

// why labels a failure in the test output; message need only occur somewhere within the first
// reported error.
struct BadScript {
    const char* why;
    const char* script;
    const char* message;
};

TEST(RcCompiler, BrokenScriptsAreReportedWithTheirLine)
{
    const BadScript cases[] = {
        {"unknown style name", "1 DIALOGEX 0,0,1,1\nSTYLE WS_NOPE\nBEGIN\nEND\n", "snippet.rc:2: unknown name WS_NOPE"},
        {"unterminated block", "1 RCDATA\nBEGIN\n 1, 2\n", "END expected"},
        {"string twice", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "string 1 defined twice"},
        {"missing file", "1 BITMAP \"no-such.bmp\"\n", "cannot read no-such.bmp"},
        {"missing #endif", "#ifdef X\n", "missing #endif"},
        {"resource twice", "1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "resource defined twice"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.why);
        const rcc::Result result = Compile(c.script);
        // Ends the test when no error came back, because front() needs at least one.
        ASSERT_FALSE(result.errors.empty());
        EXPECT_NE(result.errors.front().find(c.message), std::string::npos) << result.errors.front();
    }
}

// The expected text ties the arguments to the output: the module name appears both as a string and
// in the accessor's name, 1 is the number of resources, and false is passed through from the last
// argument.
TEST(RcCompiler, EmittedSourceRegistersTheModule)
{
    const rcc::Result result = Compile("1 RCDATA { 1 }\n");
    const std::string source = rcc::EmitCpp(result, "toolkit", false);
    EXPECT_NE(source.find("ResourceModuleRegistration kRegistration(\"toolkit\", kEntries, 1, false)"), std::string::npos);
    EXPECT_NE(source.find("HINSTANCE MarlevoResources_toolkit()"), std::string::npos);
}

// The absence checks matter as much as the others: a reference to the registration class or to
// GetResourceModule would need the platform at link time.
TEST(RcCompiler, StandaloneSourceOnlyDefinesItsTable)
{
    // A module loaded at run time reads its own table and links nothing of the platform.
    const rcc::Result result = Compile("1 RCDATA { 1 }\n2 RCDATA { 2 }\n");
    const std::string source = rcc::EmitStandaloneCpp(result, "udp_input");
    EXPECT_EQ(source.find("Registration"), std::string::npos);
    EXPECT_EQ(source.find("GetResourceModule"), std::string::npos);
    EXPECT_NE(source.find("const ResourceEntry* MarlevoResourceTable_udp_input(size_t* count)"), std::string::npos);
    EXPECT_NE(source.find("*count = 2;"), std::string::npos);
    EXPECT_NE(source.find("kData1"), std::string::npos);
}

}  // namespace

namespace {

// Style names are given no #define in the script, so they can only get their values from the
// included header.
TEST(RcCompilerHeaders, StyleNamesComeFromThePlatformsOwnHeaders)
{
    rcc::Options options;
    // The quoted include is written relative to the source root.
    options.includeDirs.push_back(MARLEVO_SOURCE_DIR);
    const rcc::Result result = rcc::CompileText(
        "#include <windows.h>\n"  // the script language's own header: not needed here
        "#include \"platform/include/windows.h\"\n"
        "1 DIALOGEX 0, 0, 10, 10\n"
        "STYLE WS_POPUP | WS_SYSMENU\n"
        "EXSTYLE 0x200\n"
        "BEGIN\n"
        "  CONTROL \"\", 5, \"Static\", WS_CAPTION | NOT WS_VISIBLE, 0, 0, 1, 1\n"
        "END\n",
        "headers.rc", options);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_EQ(result.resources.size(), 1u);
    const std::vector<uint8_t>& data = result.resources[0].data;
    // Assembles four bytes, lowest first; the offset must leave three more bytes after it.
    const auto dword = [&](size_t at) {
        return static_cast<uint32_t>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (data[at + 3] << 24));
    };
    // Version, signature, help id and extended style take 2 + 2 + 4 + 4 bytes, so the style is at
    // 12.
    EXPECT_EQ(dword(12), 0x80080000u) << "WS_POPUP | WS_SYSMENU";
    // The control's style follows the header: 26-byte header, empty menu,
    // class and title, aligned; then help id, extended style, style.
    const size_t control = 28 + 4;
    // The header's 26 bytes and three empty words end at 32, already aligned, and the style lies 8
    // bytes into the control. 0x50000000 | 0x00C00000 without 0x10000000 is 0x40C00000.
    EXPECT_EQ(dword(control + 8), 0x40C00000u) << "WS_CHILD | WS_CAPTION, WS_VISIBLE taken away";
    EXPECT_GT(result.dependencies.size(), 3u) << "the headers it read are dependencies";
}

}  // namespace
