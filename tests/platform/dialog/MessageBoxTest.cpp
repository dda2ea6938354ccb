// Message boxes: presented as modal dialogs only where someone can answer
// them (here a scripted answerer); buttons, default and Esc per type; help,
// icons and beeps, owners; and boxes that are not presented (another
// thread, no answerer) answering their default at once. Every box reaches
// the notifier.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <thread>

#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::ScriptedMessageBoxAnswerer;

namespace {

// Opens message boxes and has them answered by script, checking what was shown, what was returned
// and what happened to other windows meanwhile. A test puts a ScriptedMessageBoxAnswerer on its
// stack and queues answers with Expect; MessageBoxA then returns once an answer has ended the box,
// and Presented tells what it looked like. Tests that need to look at the live box derive from the
// answerer, inspect it in Answer and pass on to the base for the scripted reply. Each box also
// goes to Notify, which collects texts in this one list; SetUp empties it, as it lives across
// tests.
std::vector<std::string>& Notified()
{
    static std::vector<std::string> texts;
    return texts;
}

// A null caption is recorded as empty text, so such a box reads "|headless". Being a plain
// function pointer, the notifier can carry no state and writes to the shared list.
void Notify(const char* text, const char* caption, UINT)
{
    Notified().push_back(std::string(caption ? caption : "") + "|" + text);
}

// The notifier is set for the whole process, so it is installed after the list is cleared and
// removed before the base fixture tears down.
class MessageBoxTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Notified().clear();
        SetMessageBoxNotifier(&Notify);
    }
    void TearDown() override
    {
        SetMessageBoxNotifier(nullptr);
        DialogTest::TearDown();
    }
};

// Answers with a key press; the id of 0 means that no button is named.
MessageBoxAnswer Key(UINT key)
{
    return MessageBoxAnswer{0, key};
}

// The counterpart of Key: names the button to press and leaves the key at 0.
MessageBoxAnswer Button(int id)
{
    return MessageBoxAnswer{id, 0};
}

// One message box type with the buttons expected from left to right, their texts including the
// mnemonic mark. defaultId is the button that Enter presses.
struct TypeCase {
    const char* why;
    UINT type;
    std::vector<std::string> buttons;
    int defaultId;
    int escapeAnswer;  // 0: Esc does nothing
};

// Esc works where a Cancel button exists, or where OK stands alone and is the only possible
// answer. Adding Help to an OK box therefore takes Esc away. A default beyond the last button
// falls back to the first: MB_DEFBUTTON3 with Yes and No gives Yes.
const TypeCase kTypes[] = {
    {"OK alone: Esc answers OK", MB_OK, {"OK"}, IDOK, IDOK},
    {"OK, Cancel with the second default", MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, IDCANCEL, IDCANCEL},
    {"abort, retry, ignore: no Esc", MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, IDABORT, 0},
    {"yes, no, cancel", MB_YESNOCANCEL | MB_DEFBUTTON3, {"&Yes", "&No", "Cancel"}, IDCANCEL, IDCANCEL},
    {"yes, no: no Esc", MB_YESNO | MB_DEFBUTTON2, {"&Yes", "&No"}, IDNO, 0},
    {"retry, cancel", MB_RETRYCANCEL, {"&Retry", "Cancel"}, IDRETRY, IDCANCEL},
    {"cancel, try again, continue", MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, {"Cancel", "&Try Again", "&Continue"},
     IDTRYAGAIN, IDCANCEL},
    {"an unknown type shows OK", 0x0000000Eu, {"OK"}, IDOK, IDOK},
    {"a default past the last button is the first", MB_YESNO | MB_DEFBUTTON3, {"&Yes", "&No"}, IDYES, 0},
    {"help adds a button; OK is no longer alone", MB_OK | MB_HELP, {"OK", "&Help"}, IDOK, 0},
};

TEST_F(MessageBoxTest, ButtonsDefaultAndEscapePerType)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.why);
        ScriptedMessageBoxAnswerer answerer;
        answerer.Expect("Enter", Key(VK_RETURN));
        // Enter should press the default button, so the answer shows which one it is; the record
        // of the box is then checked against the same id.
        EXPECT_EQ(MessageBoxA(nullptr, "Enter", "Box", c.type), c.defaultId);
        ASSERT_EQ(answerer.Presented().size(), 1u);
        const PresentedMessageBox& shown = answerer.Presented()[0];
        std::vector<std::string> texts;
        for (const auto& [id, text] : shown.buttons)
            texts.push_back(text);
        EXPECT_EQ(texts, c.buttons);
        EXPECT_EQ(shown.defaultId, c.defaultId);
        EXPECT_EQ(shown.focusId, c.defaultId);
        EXPECT_EQ(shown.caption, "Box");

        answerer.Expect("Escape", Key(VK_ESCAPE));
        // Where Esc does nothing the box stays open and asks for another answer, which needs a
        // second entry or the box would never be ended by the script.
        if (c.escapeAnswer == 0)
            answerer.Expect("Escape", Button(c.defaultId));  // still there: a button ends it
        EXPECT_EQ(MessageBoxA(nullptr, "Escape", "Box", c.type), c.escapeAnswer ? c.escapeAnswer : c.defaultId);
        // Nothing left over shows that the second answer was really needed, so Esc alone did not
        // close the box.
        EXPECT_EQ(answerer.Remaining(), 0u);
    }
}

TEST_F(MessageBoxTest, ButtonTextsAreStringsOfTheBuiltInUser32Module)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    ASSERT_TRUE(user32);
    // String resources come in blocks of 16, so ids 800 to 815 share block 800 / 16 + 1 = 51, the
    // one looked up directly at the end.
    const std::pair<UINT, const char*> strings[] = {{800, "OK"},      {801, "Cancel"},     {802, "&Abort"},
                                                    {805, "&Yes"},    {806, "&No"},        {808, "&Help"},
                                                    {809, "&Try Again"}, {810, "&Continue"}};
    for (const auto& [id, text] : strings) {
        char loaded[32] = {};
        EXPECT_GT(LoadStringA(user32, id, loaded, sizeof loaded), 0) << id;
        EXPECT_STREQ(loaded, text) << id;
    }
    // The block a caller finds by hand, as the toolkit's box does.
    EXPECT_TRUE(FindResourceExA(user32, RT_STRING, MAKEINTRESOURCEA(800 / 16 + 1), 0));
}

TEST_F(MessageBoxTest, AnUnexpectedBoxFailsTheTestAndGetsItsDefaultAnswer)
{
    // Passes only if the block raises exactly one failure containing this text. The inner
    // comparison must hold too, since its failure would be a second one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxAnswerer answerer;
            EXPECT_EQ(MessageBoxA(nullptr, "surprise", "Box", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
        },
        "unexpected message box: \"surprise\"");
}

TEST_F(MessageBoxTest, EveryBoxReachesTheNotifierPresentedOrNot)
{
    {
        // The braces end the answerer's life before the next box, which then has nobody to answer
        // it.
        ScriptedMessageBoxAnswerer answerer({{"shown", Button(IDNO)}});
        EXPECT_EQ(MessageBoxA(nullptr, "shown", "Title", MB_YESNO), IDNO);
    }
    EXPECT_EQ(MessageBoxA(nullptr, "headless", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);  // no answerer: at once
    EXPECT_EQ(Notified(), (std::vector<std::string>{"Title|shown", "|headless"}));
}

TEST_F(MessageBoxTest, ABoxAskedForOnAnotherThreadIsNeverPresented)
{
    ScriptedMessageBoxAnswerer answerer;  // this thread may present boxes, the worker may not
    int answer = 0;
    std::thread worker([&] { answer = MessageBoxA(nullptr, "Could not open output file!", nullptr, MB_OKCANCEL); });
    // Joining first makes it sound to read answer and the notified texts, both written by the
    // worker.
    worker.join();
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(answerer.Presented().empty());
    EXPECT_EQ(Notified(), (std::vector<std::string>{"|Could not open output file!"}));
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledMeanwhileAndHelpGoesToIt)
{
    MessageSpy spy;
    HWND owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    // Starts as true, so the test fails if Answer never runs to look at the owner.
    bool ownerEnabledDuringBox = true;
    // Answer is called while the box is up, the one moment when the owner's disabled state can be
    // seen.
    struct HelpThenOk : ScriptedMessageBoxAnswerer {
        bool* enabled;
        HWND owner;
        MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& shown) override
        {
            *enabled = IsWindowEnabled(owner);
            return ScriptedMessageBoxAnswerer::Answer(box, shown);
        }
    } answerer;
    answerer.enabled = &ownerEnabledDuringBox;
    answerer.owner = owner;
    // Help does not end the box: it sends WM_HELP to the owner and the box waits on, so a second
    // answer is needed.
    answerer.Expect("help", Button(IDHELP));
    answerer.Expect("help", Button(IDOK));
    // Creating the owner sent messages to the spy as well; they are dropped so that the counts
    // cover just the box.
    spy.Clear();
    EXPECT_EQ(MessageBoxA(owner, "help me", "Box", MB_OKCANCEL | MB_HELP), IDOK);
    EXPECT_FALSE(ownerEnabledDuringBox);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(spy.Count("owner", WM_HELP), 1);
    EXPECT_GE(spy.Count("owner", WM_CANCELMODE), 1);
    DestroyWindow(owner);
}

TEST_F(MessageBoxTest, IconsBeepAndTopmostFollowTheType)
{
    // MB_SYSTEMMODAL puts a box on top just as MB_TOPMOST does, so the last row expects it without
    // that flag.
    struct Case {
        UINT type;
        bool icon;
        bool topmost;
    } cases[] = {
        {MB_OK, false, false},
        {MB_OK | MB_ICONHAND, true, false},
        {MB_OK | MB_ICONQUESTION | MB_TOPMOST, true, true},
        {MB_OK | MB_ICONASTERISK | MB_SYSTEMMODAL, true, true},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxAnswerer answerer({{"icon", Key(VK_RETURN)}});
        // The list of sounds keeps growing from case to case, so each box is checked for adding
        // exactly one.
        const size_t soundsBefore = RecordedSounds().size();
        MessageBoxA(nullptr, "icon", "Box", c.type);
        ASSERT_EQ(answerer.Presented().size(), 1u);
        EXPECT_EQ(answerer.Presented()[0].hasIcon, c.icon) << c.type;
        EXPECT_EQ(answerer.Presented()[0].topmost, c.topmost) << c.type;
        const std::vector<SoundRecord> sounds = RecordedSounds();
        ASSERT_EQ(sounds.size(), soundsBefore + 1);
        EXPECT_TRUE(sounds.back().beep);
        // The beep is given the icon bits of the type alone; for a plain box that is 0.
        EXPECT_EQ(sounds.back().type, c.type & MB_ICONMASK);
    }
}

TEST_F(MessageBoxTest, TaskModalWithoutOwnerDisablesTheThreadsWindows)
{
    HWND first = CreateWindowExA(0, WC_DIALOG, "one", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND second = CreateWindowExA(0, WC_DIALOG, "two", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    m_made = {first, second};
    struct Checking : ScriptedMessageBoxAnswerer {
        std::vector<HWND> windows;
        // Starts as true for the same reason as a failing default: if the box is never answered,
        // the test does not pass by accident.
        bool anyEnabled = true;
        MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& shown) override
        {
            anyEnabled = std::any_of(windows.begin(), windows.end(), [](HWND w) { return IsWindowEnabled(w) != 0; });
            return ScriptedMessageBoxAnswerer::Answer(box, shown);
        }
    } answerer;
    answerer.windows = {first, second};
    answerer.Expect("task", Key(VK_RETURN));
    // With no owner to disable, MB_TASKMODAL disables the thread's top-level windows instead, and
    // both must be enabled again afterwards.
    EXPECT_EQ(MessageBoxA(nullptr, "task", "Box", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_FALSE(answerer.anyEnabled);
    EXPECT_TRUE(IsWindowEnabled(first));
    EXPECT_TRUE(IsWindowEnabled(second));
}

TEST_F(MessageBoxTest, LongTextWrapsAtAThirdOfTheWorkArea)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "word ";
    struct Measuring : ScriptedMessageBoxAnswerer {
        RECT textRect{};
        MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& shown) override
        {
            // Measured while the box exists; its text is the control with id 0xFFFF. If that were
            // not found, textRect would stay empty and the height check below would fail.
            GetWindowRect(GetDlgItem(box, 0xFFFF), &textRect);
            return ScriptedMessageBoxAnswerer::Answer(box, shown);
        }
    } answerer;
    answerer.Expect("word", Key(VK_RETURN));
    MessageBoxA(nullptr, text.c_str(), "Box", MB_OK);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // On a work area 1200 pixels wide the text may take up at most 400; the 200 characters have to
    // wrap to fit.
    EXPECT_LE(answerer.textRect.right - answerer.textRect.left, (work.right - work.left) / 3);
    EXPECT_GT(answerer.textRect.bottom - answerer.textRect.top, 30);  // several lines
}

TEST_F(MessageBoxTest, AfxMessageBoxNamesTheApplicationAndItsMainWindow)
{
    CWinApp app("Marlevo Boxes");
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    // The CWnd merely wraps the spy's window, which makes it the application's main window and so
    // the expected owner.
    CWnd main;
    main.Attach(frame);
    app.m_pMainWnd = &main;
    struct OwnerCheck : ScriptedMessageBoxAnswerer {
        HWND owner = nullptr;
        MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& shown) override
        {
            // The owner can be asked for only while the box exists, so it is stored here and
            // compared after the call.
            owner = GetWindow(box, GW_OWNER);
            return ScriptedMessageBoxAnswerer::Answer(box, shown);
        }
    } answerer;
    answerer.Expect("Please enter", Button(IDOK));
    EXPECT_EQ(AfxMessageBox("Please enter a unique ID above zero...", MB_OK), IDOK);
    ASSERT_EQ(answerer.Presented().size(), 1u);
    EXPECT_EQ(answerer.Presented()[0].caption, "Marlevo Boxes");
    EXPECT_EQ(answerer.owner, frame);
    // The order matters: the application lets go of the wrapper first, then Detach releases the
    // handle, so the CWnd's destructor does not destroy a window that is destroyed here.
    app.m_pMainWnd = nullptr;
    main.Detach();
    DestroyWindow(frame);
}

// The box as it shows: icon, text and buttons in the classic look.
TEST_F(MessageBoxTest, AQuestionBoxLooksAsItShould)
{
    struct Printing : ScriptedMessageBoxAnswerer {
        std::unique_ptr<PixelCanvas> image;
        MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& shown) override
        {
            // Painting normally waits for the message loop; this forces it, so the picture is
            // taken of a finished box. It must be taken before the answer, which closes the box.
            UpdateWindow(box);
            image = ScreenImageOf(box);
            return ScriptedMessageBoxAnswerer::Answer(box, shown);
        }
    } answerer;
    answerer.Expect("Save", Key(VK_RETURN));
    EXPECT_EQ(MessageBoxA(nullptr, "Save the changes to the input list before closing?", "Marlevo",
                          MB_YESNOCANCEL | MB_ICONQUESTION),
              IDYES);
    ASSERT_TRUE(answerer.image);
    const auto surface = marlevo::gdi::BitmapSurface(answerer.image->bitmap());
    ASSERT_NE(surface, nullptr);
    // Text is drawn by the font engine: a little room for its antialiasing.
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *surface, std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/dialog/golden/messagebox_question.png", 8,
        "messagebox_question"));
}

}  // namespace
