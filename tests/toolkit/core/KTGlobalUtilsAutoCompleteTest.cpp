// Auto-completion of an edit over a temporary folder: typing shows the
// matching entries under the edit (folders only when asked), Tab takes the
// highlighted one, Escape and a click elsewhere close the list; with the
// shell's auto-complete classes registered (recording ones here) the
// object path is taken with its options and folder instead.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/controls/EditMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/AutoComplete.h"
#include "platform/shell/AutoSuggest.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/ControlStyles.h"
#include "toolkit/core/KTGlobalUtils.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The completion objects are made inside the code under test, so the tests hold no pointer to
// them. The objects write their calls here instead, in the order they arrive, and a test clears
// the log before the step it wants to check.
std::vector<std::string> g_completionCalls;

// The shell's auto-complete object as it is driven: options and the edit.
class RecordingAutoComplete final : public RefCounted<IAutoComplete2> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // A refused interface must leave the caller's pointer null, as COM requires, so that
        // nobody releases a stale value.
        if (iid != IID_IUnknown && iid != IID_IAutoComplete && iid != IID_IAutoComplete2) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return Give(static_cast<IAutoComplete2*>(this), object);
    }
    STDMETHODIMP Init(HWND edit, IUnknown* source, LPCWSTR, LPCWSTR) override
    {
        // Writes whether a source came along and the edit's handle as a decimal number, so a
        // handle of 0x10 with a source reads "init with list 16". The two string arguments are not
        // recorded.
        g_completionCalls.push_back(std::string("init ") + (source != nullptr ? "with list " : "") +
                          std::to_string(reinterpret_cast<ULONG_PTR>(edit)));
        return S_OK;
    }
    // Accepted but not logged, so the expected call lists below hold no entry for it.
    STDMETHODIMP Enable(BOOL) override { return S_OK; }
    STDMETHODIMP SetOptions(DWORD flags) override
    {
        g_completionCalls.push_back("options " + std::to_string(flags));
        return S_OK;
    }
    // The recorder keeps no options, so this reports 0 whatever SetOptions was given.
    STDMETHODIMP GetOptions(DWORD* flags) override
    {
        *flags = 0;
        return S_OK;
    }
};

// Joins the two interfaces into one base, so that RefCounted can supply a single reference count
// for both.
struct ListInterfaces : public IACList2, public ICurrentWorkingDirectory {};

// The namespace list: its options and working folder.
class RecordingList final : public RefCounted<ListInterfaces> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // IUnknown can be reached through both bases, so the cast has to name one. Using the same
        // base for each request also gives the object one identity, which COM callers may compare.
        if (iid == IID_IUnknown || iid == IID_IACList || iid == IID_IACList2)
            return Give(static_cast<IACList2*>(this), object);
        // This interface has its own place inside the object. Handing out the IACList2 pointer
        // here would make the caller use the wrong table of methods.
        if (iid == IID_ICurrentWorkingDirectory) return Give(static_cast<ICurrentWorkingDirectory*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP Expand(LPCWSTR) override { return S_OK; }
    STDMETHODIMP SetOptions(DWORD flags) override
    {
        g_completionCalls.push_back("list options " + std::to_string(flags));
        return S_OK;
    }
    STDMETHODIMP GetOptions(DWORD* flags) override
    {
        *flags = 0;
        return S_OK;
    }
    STDMETHODIMP GetDirectory(LPWSTR, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetDirectory(LPCWSTR directory) override
    {
        std::string text;
        // Cuts each wide character down to one byte. That keeps plain ASCII such as "C:\\Streams"
        // intact, so test folders have to stay within ASCII.
        for (; *directory != 0; ++directory) text += char(*directory);
        g_completionCalls.push_back("folder " + text);
        return S_OK;
    }
};

// Creation function for a registered class. The new object's own reference is dropped after
// QueryInterface: on success the caller's reference keeps the object alive, and on a refused
// interface the Release is the last one and frees it.
template <class Class, class Interface>
HRESULT Make(REFIID iid, void** object)
{
    auto* made = new Class;
    const HRESULT result = static_cast<Interface*>(made)->QueryInterface(iid, object);
    static_cast<Interface*>(made)->Release();
    return result;
}

// Gives each test a fresh folder with two files and two subfolders, and a dialog window with two
// edits, the first of them focused. Completion is not enabled here, because each test chooses its
// own options.
class KTGlobalUtilsAutoComplete : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array, and the
        // name is copied into folder after the call.
        char pattern[] = "/tmp/marlevo-autocomplete-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The names are chosen so that each filter gives another result: "al" fits three entries,
        // "alp" two, "al" with folders only two, and "b" one. The temporary stream closes the file
        // at the end of the statement.
        for (const char* name : {"alpha.ts", "beta.txt"}) std::ofstream(folder + "/" + name) << "x";
        for (const char* name : {"album", "alps"}) std::filesystem::create_directory(folder + "/" + name);
        window = spy.Create("dialog", WS_POPUP | WS_VISIBLE, 50, 50, 400, 200);
        // For a child window the menu argument carries the control's identifier, here 100.
        edit = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 360, 24,
                                 window, reinterpret_cast<HMENU>(100), nullptr, nullptr);
        // A second edit that can take the focus, for the click outside the list.
        other = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 120, 360, 24, window,
                                  reinterpret_cast<HMENU>(101), nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        ::SetForegroundWindow(window);
        ::SetFocus(edit);
        PumpUntilIdle();
        // Cleared last, so that the log starts empty for the test.
        g_completionCalls.clear();
    }
    void TearDown() override
    {
        // Registrations belong to the process. One left behind would send later tests that pass a
        // folder down the object path. Tests that registered nothing run through here as well.
        UnregisterComClass(CLSID_AutoComplete);
        UnregisterComClass(CLSID_ACListISF);
        ::DestroyWindow(window);
        std::filesystem::remove_all(folder);
    }
    // The folder in the edit, then the rest typed.
    void Type(const char* typed)
    {
        // Each call starts again from the folder, so Type("z") after Type("al") gives "z" and not
        // "alz". Setting the text does not leave the caret at the end, hence the selection that
        // follows.
        const std::string start = folder + "/";
        ::SetWindowTextA(edit, start.c_str());
        ::SendMessageA(edit, EM_SETSEL, start.size(), LPARAM(start.size()));
        // The keys go to the focused window and not to a handle, so the edit has to have the focus
        // when this is called.
        marlevo::testkit::TypeText(typed);
        PumpUntilIdle();
    }
    // Reads the entries as the list box holds them. No list at all gives an empty result too, so
    // tests that must tell the two apart ask for the list handle.
    std::vector<std::string> Offered() const
    {
        std::vector<std::string> entries;
        const HWND list = marlevo::shell::GetAutoSuggestList(edit);
        if (list == nullptr) return entries;
        const int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so entries read this way have to be shorter than
            // 512 bytes. The long path test reads the edit with a larger buffer instead.
            char text[512] = {};
            ::SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    std::string Text() const
    {
        char text[512] = {};
        ::GetWindowTextA(edit, text, sizeof text);
        return text;
    }
    std::string In(const char* name) const { return folder + "/" + name; }

    // Declared before the spy, so the desktop exists before the spy is made and goes away after
    // it.
    HeadlessDesktop desktop{640, 480};
    MessageSpy spy;
    std::string folder;
    HWND window = nullptr, edit = nullptr, other = nullptr;
};

TEST_F(KTGlobalUtilsAutoComplete, TypingOffersTheMatchingEntriesAndTabTakesTheHighlightedOne)
{
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    Type("al");
    // The entries are full paths, and files and folders are sorted together by name.
    EXPECT_EQ(Offered(), (std::vector<std::string>{In("album"), In("alpha.ts"), In("alps")}));
    const HWND list = marlevo::shell::GetAutoSuggestList(edit);
    ASSERT_NE(list, nullptr);
    RECT under{}, below{};
    ::GetWindowRect(edit, &under);
    ::GetWindowRect(list, &below);
    EXPECT_EQ(below.top, under.bottom) << "right under the edit";
    EXPECT_EQ(below.left, under.left);
    EXPECT_EQ(::GetFocus(), edit) << "the edit keeps the keyboard";

    Type("alp");
    EXPECT_EQ(Offered(), (std::vector<std::string>{In("alpha.ts"), In("alps")})) << "narrowed as typed";
    // Nothing is highlighted at first: the first Down goes to alpha.ts, the second to alps, which
    // Tab then takes.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_TAB);
    PumpUntilIdle();
    EXPECT_EQ(Text(), In("alps"));
    EXPECT_EQ(marlevo::shell::GetAutoSuggestList(edit), nullptr) << "closed once taken";
    // Tab was used up by the list and did not move the focus on.
    EXPECT_EQ(::GetFocus(), edit);
}

// An entry whose path is far longer than 260 bytes is offered and taken whole.
TEST_F(KTGlobalUtilsAutoComplete, AnEntryWithALongPathIsTakenWhole)
{
    std::string deep = folder;
    // Each part adds a slash and 200 letters, which stays below the usual limit of 255 for one
    // name. The folder's 32 characters, 3 * 201 = 603 for the parts and 14 for the file make 649
    // in all.
    for (char part : {'d', 'e', 'f'}) {
        deep += "/" + std::string(200, part);
        ASSERT_TRUE(std::filesystem::create_directory(deep));
    }
    std::ofstream(deep + "/long-entry.ts") << "x";
    const std::string wanted = deep + "/long-entry.ts";
    ASSERT_GT(wanted.size(), 600u);
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    ::SetWindowTextA(edit, (deep + "/").c_str());
    ::SendMessageA(edit, EM_SETSEL, deep.size() + 1, LPARAM(deep.size() + 1));
    // Typed directly, because Type would begin in the temporary folder and not in the deep one.
    marlevo::testkit::TypeText("lo");
    PumpUntilIdle();
    ASSERT_NE(marlevo::shell::GetAutoSuggestList(edit), nullptr);
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_TAB);
    PumpUntilIdle();
    // Text() stops at 511 characters and would cut this path, so a larger buffer is used.
    std::vector<char> text(4096, '\0');
    ::GetWindowTextA(edit, text.data(), int(text.size()));
    EXPECT_EQ(std::string(text.data()), wanted);
}

TEST_F(KTGlobalUtilsAutoComplete, FoldersOnlyAndEscapeCloses)
{
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, TRUE, nullptr));
    Type("al");
    // alpha.ts fits the letters but is a file, so it is left out.
    EXPECT_EQ(Offered(), (std::vector<std::string>{In("album"), In("alps")}));
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(marlevo::shell::GetAutoSuggestList(edit), nullptr);
    EXPECT_EQ(Text(), In("al")) << "Escape takes nothing";
    Type("z");
    EXPECT_EQ(Offered(), std::vector<std::string>()) << "nothing matches: no list";
}

TEST_F(KTGlobalUtilsAutoComplete, AClickElsewhereClosesTheList)
{
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    Type("b");
    EXPECT_EQ(Offered(), (std::vector<std::string>{In("beta.txt")}));
    RECT elsewhere{};
    ::GetWindowRect(other, &elsewhere);
    // Clicks the middle of the other edit in screen coordinates, which moves the focus there.
    marlevo::testkit::ClickAt(POINT{(elsewhere.left + elsewhere.right) / 2, (elsewhere.top + elsewhere.bottom) / 2});
    PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), other);
    EXPECT_EQ(marlevo::shell::GetAutoSuggestList(edit), nullptr);
    // Losing the focus closes the list without taking the entry it offered.
    EXPECT_EQ(Text(), In("b"));
}

// Enter while the list shows: a highlighted entry is taken into the edit;
// with none highlighted the list closes and the dialog presses its
// default button, as without suggestions.
TEST_F(KTGlobalUtilsAutoComplete, EnterTakesAHighlightedEntryOrGoesToTheDialog)
{
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    int okPresses = 0;
    // Returning false lets the message go on to the window's normal handling, so the handler only
    // counts.
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) ++okPresses;
        return false;
    });
    const MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    struct Case {
        int downs;
        const char* text;
        int okPresses;
    };
    // One Down highlights album, and Enter is used up by taking it: no OK. With no Down nothing is
    // highlighted, the text stays "al" and the dialog gets one OK.
    for (const Case& c : {Case{1, "album", 0}, Case{0, "al", 1}}) {
        Type("al");
        ASSERT_NE(marlevo::shell::GetAutoSuggestList(edit), nullptr);
        for (int i = 0; i < c.downs; ++i) marlevo::testkit::PressKey(VK_DOWN);
        PumpUntilIdle();
        // Reset after the Down keys, so the count covers Enter alone.
        okPresses = 0;
        // Enter takes the way of a dialog's message loop: IsDialogMessage sees it first, and only
        // a key it does not handle is translated and dispatched. It may change the message, so
        // each round gets its own copy.
        MSG key = enter;
        if (!::IsDialogMessageA(window, &key)) {
            ::TranslateMessage(&key);
            ::DispatchMessageA(&key);
        }
        PumpUntilIdle();
        EXPECT_EQ(Text(), In(c.text)) << c.downs;
        EXPECT_EQ(marlevo::shell::GetAutoSuggestList(edit), nullptr) << c.downs;
        EXPECT_EQ(okPresses, c.okPresses) << c.downs;
    }
}

// An edit destroyed on its own while its suggestions show takes the list
// along, and the list frees what it holds (clean under the sanitizer).
TEST_F(KTGlobalUtilsAutoComplete, AnEditDestroyedAloneTakesItsShownListAlong)
{
    ASSERT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    Type("al");
    const HWND list = marlevo::shell::GetAutoSuggestList(edit);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(::DestroyWindow(edit));
    // The handle is dead now. TearDown destroys just the dialog, so the edit is not destroyed
    // twice.
    edit = nullptr;
    EXPECT_FALSE(::IsWindow(list));
}

TEST_F(KTGlobalUtilsAutoComplete, TheShellObjectIsTakenWhenItIsThere)
{
    // The objects are made in the thread's apartment, as the program's
    // user-interface thread has one.
    ASSERT_GE(CoInitialize(nullptr), 0);
    RegisterComClass(CLSID_AutoComplete, &Make<RecordingAutoComplete, IAutoComplete2>);
    RegisterComClass(CLSID_ACListISF, &Make<RecordingList, IACList2>);
    // The same decimal form in which Init logs the edit, so the two strings can be compared.
    const std::string handle = std::to_string(reinterpret_cast<ULONG_PTR>(edit));
    // Asking for folders only adds 32 to the list's options: 1 + 32 = 33. The options of the
    // completion object stay the same in both rows.
    const struct {
        BOOL foldersOnly;
        const char* listOptions;
    } rows[] = {{TRUE, "list options 33"}, {FALSE, "list options 1"}};
    for (const auto& row : rows) {
        g_completionCalls.clear();
        EXPECT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, row.foldersOnly, "C:\\Streams"));
        // The whole log is compared, so the order counts too: the list has its options and folder
        // before it is handed to Init, and the object's options come last.
        EXPECT_EQ(g_completionCalls, (std::vector<std::string>{row.listOptions, "folder C:\\Streams", "init with list " + handle,
                                                     "options 17"}));
    }
    Type("al");
    // The recording objects show nothing, so a list here could only come from the plain completion
    // running beside them.
    EXPECT_EQ(marlevo::shell::GetAutoSuggestList(edit), nullptr) << "the plain completion was not attached";
    g_completionCalls.clear();
    EXPECT_TRUE(CKTGlobalUtils::EnableEditAutoComplete(edit, FALSE, nullptr));
    // The classes are still registered at this point, so the empty log shows that the missing
    // folder decided, not missing classes.
    EXPECT_TRUE(g_completionCalls.empty()) << "without a folder the plain completion serves";
    CoUninitialize();
}

}  // namespace
