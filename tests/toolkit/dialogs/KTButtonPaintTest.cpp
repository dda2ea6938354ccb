// What the themed button draws: push buttons in each state and flat style,
// check boxes and radios in each state with the text on either side, at 96
// and 144 DPI, in the classic painting and in a look's; and the size that
// fits its content.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

// Fills and frames are exact; antialiased text may differ by a few levels
// per channel between font rasterisers.
constexpr int kButtonTextTolerance = 16;

// The path starts from the source directory, so the tests find their pictures from any working
// directory.
std::string ButtonGolden(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png";
}

// A themed button whose hot and pressed states a picture can set.
class PosedButton : public CKTButton {
public:
    // Sets the flags directly, without mouse input and without asking for a repaint, so the pose
    // is seen only at the next paint. Render does that paint by printing the button.
    void Pose(bool hot, bool pushed)
    {
        m_bHighlighted = hot;
        m_bPushed = pushed;
    }
};

// One button of a picture: its style, text, state and settings.
struct Pose {
    DWORD style;
    const char* text;
    int x, y, width, height;  // at 96 DPI
    bool hot = false;
    bool pushed = false;
    bool disabled = false;
    bool focused = false;
    // The BM_SETCHECK value: 0 unchecked, 1 checked, 2 indeterminate, the last only for
    // three-state boxes.
    WPARAM check = 0;
    int flatStyle = CKTButton::BUTTONSTYLE_3D;
};

// A parent with the dialog face and the posed buttons on it.
class Picture {
public:
    // The desktop is made in the initialiser list, so it already has the wanted DPI when the body
    // rebuilds the global data and creates the parent window.
    Picture(int dpi, int width, int height)
        : m_desktop(std::make_unique<HeadlessDesktop>(640, 480, dpi)), m_dpi(dpi)
    {
        KTRebuildGlobalDataForTest();
        const CRect rect(0, 0, Scaled(width), Scaled(height));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)),
                                      "picture", WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
    }
    // The order matters: buttons before their parent, windows before the desktop they stand on,
    // and the desktop before the rebuild, so that the global data does not keep this picture's
    // DPI.
    ~Picture()
    {
        m_buttons.clear();
        m_parent.DestroyWindow();
        // A pose may have set the focus, and that input state must not reach the next picture.
        marlevo::user::ResetInputState();
        m_desktop.reset();
        KTRebuildGlobalDataForTest();
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // MulDiv rounds to the nearest integer: at 144 DPI 84 becomes 126, and 5 becomes 7.5 and so 8.
    int Scaled(int value) const { return MulDiv(value, m_dpi, 96); }

    // Returns a reference that stays valid when more buttons are added, because the vector holds
    // pointers and growing it does not move the buttons.
    PosedButton& Add(const Pose& pose, BOOL lookMode)
    {
        m_buttons.push_back(std::make_unique<PosedButton>());
        PosedButton& button = *m_buttons.back();
        // The edges are scaled, not the width and height: at 144 DPI a button at 8 with width 84
        // runs from 12 to 138.
        const CRect rect(Scaled(pose.x), Scaled(pose.y), Scaled(pose.x + pose.width), Scaled(pose.y + pose.height));
        // The button is already in the vector, so ids start at 101 and differ within a picture.
        EXPECT_TRUE(button.Create(pose.text, WS_CHILD | WS_VISIBLE | pose.style, rect, &m_parent,
                                  UINT(100 + m_buttons.size())));
        button.SendMessage(VIVI_ONSETCONTROLVMMODE, lookMode);
        button.m_nFlatStyle = pose.flatStyle;
        button.SendMessage(BM_SETCHECK, pose.check);
        if (pose.disabled) button.EnableWindow(FALSE);
        // Only one window has the focus, so if several poses ask for it the last one added keeps
        // it.
        if (pose.focused) button.SetFocus();
        // Comes last, so that none of the messages, the disabling or the focus change above can
        // overwrite the posed flags.
        button.Pose(pose.hot, pose.pushed);
        return button;
    }

    // Every button printed at its place over the parent's face.
    void Render(PixelCanvas& canvas)
    {
        // focus frames show, as after keyboard use
        m_parent.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
        // Lets queued work finish first, so that it cannot change a button between the prints
        // below.
        PumpAppUntilIdle();
        ::PrintWindow(m_parent.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
        // The parent's print supplies the face; each button is then printed into a canvas of its
        // own size and copied over it, at its window rectangle turned into the parent's client
        // coordinates.
        for (auto& button : m_buttons) {
            CRect rect;
            button->GetWindowRect(rect);
            m_parent.ScreenToClient(rect);
            PixelCanvas part(rect.Width(), rect.Height());
            ::PrintWindow(button->GetSafeHwnd(), part.dc(), PW_CLIENTONLY);
            ::BitBlt(canvas.dc(), rect.left, rect.top, rect.Width(), rect.Height(), part.dc(), 0, 0, SRCCOPY);
        }
    }
    CWnd& Parent() { return m_parent; }

private:
    // Held by pointer so that the destructor can end the desktop early, before it rebuilds the
    // global data. As an ordinary member it would last until after the destructor's body.
    std::unique_ptr<HeadlessDesktop> m_desktop;
    int m_dpi;
    CWnd m_parent;
    std::vector<std::unique_ptr<PosedButton>> m_buttons;
};

// Its pixels are left undefined, which is enough for tests that look only at sizes and rectangles.
// The screen DC gives it the screen's colour format; a new memory DC would give a monochrome
// bitmap.
HBITMAP MakeBitmap(CSize size)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// Lays the buttons out in three columns and four rows, with steps of 92 and 32 for buttons of 84 x
// 24. The picture size in DrawsEachKindAndState follows from this: 8 + 2 * 92 + 84 + 8 = 284 wide
// and 8 + 3 * 32 + 24 + 8 = 136 high. A new row or column needs a larger picture there and new
// golden files.
std::vector<Pose> PushButtonPoses()
{
    std::vector<Pose> poses;
    // Starts from a plain push button in the given cell and lets the callback change only what the
    // pose is about, before the pose is copied into the list.
    auto push = [&poses](const char* text, int column, int row, auto change) {
        Pose pose{BS_PUSHBUTTON, text, 8 + column * 92, 8 + row * 32, 84, 24};
        change(pose);
        poses.push_back(pose);
    };
    push("Normal", 0, 0, [](Pose&) {});
    push("Hot", 1, 0, [](Pose& p) { p.hot = true; });
    push("Pressed", 2, 0, [](Pose& p) { p.hot = p.pushed = true; });
    push("Default", 0, 1, [](Pose& p) { p.style = BS_DEFPUSHBUTTON; });
    push("Focused", 1, 1, [](Pose& p) { p.focused = true; });
    push("&Disabled", 2, 1, [](Pose& p) { p.disabled = true; });
    // Styles 0 to 2 fill the third row and style 3 starts the fourth, as 3 % 3 is 0 and 2 + 3 / 3
    // is 3. The two hot buttons below take the rest of that row.
    for (int flat = 0; flat < 4; ++flat) {
        push("Flat", flat % 3, 2 + flat / 3, [flat](Pose& p) { p.flatStyle = flat; });
    }
    push("Flat hot", 1, 3, [](Pose& p) {
        p.flatStyle = CKTButton::BUTTONSTYLE_FLAT;
        p.hot = true;
    });
    push("Semi hot", 2, 3, [](Pose& p) {
        p.flatStyle = CKTButton::BUTTONSTYLE_SEMIFLAT;
        p.hot = true;
    });
    return poses;
}

// Two columns with a step of 120 and five rows with a step of 24, for boxes of 112 x 20. That
// gives the picture of 248 x 132 used by the test: 8 + 120 + 112 + 8 and 8 + 4 * 24 + 20 + 8.
std::vector<Pose> BoxPoses()
{
    std::vector<Pose> poses;
    auto box = [&poses](DWORD style, const char* text, int column, int row, auto change) {
        Pose pose{style, text, 8 + column * 120, 8 + row * 24, 112, 20};
        change(pose);
        poses.push_back(pose);
    };
    // The three-state style is used for every check box here, so the same kind can also show the
    // mixed state.
    box(BS_AUTO3STATE, "Unchecked", 0, 0, [](Pose&) {});
    box(BS_AUTO3STATE, "Checked", 0, 1, [](Pose& p) { p.check = 1; });
    box(BS_AUTO3STATE, "Mixed", 0, 2, [](Pose& p) { p.check = 2; });
    // In these captions "off" means disabled, not unchecked: the next box is both off and checked.
    box(BS_AUTO3STATE, "Off", 1, 0, [](Pose& p) { p.disabled = true; });
    box(BS_AUTO3STATE, "Off checked", 1, 1, [](Pose& p) { p.check = 1, p.disabled = true; });
    box(BS_AUTO3STATE | BS_LEFTTEXT | BS_RIGHT, "Text left", 1, 2, [](Pose& p) { p.check = 1; });
    // Each radio starts a group of its own, so that several can stand checked in one picture.
    box(BS_AUTORADIOBUTTON | WS_GROUP, "Radio", 0, 3, [](Pose&) {});
    box(BS_AUTORADIOBUTTON | WS_GROUP, "Radio on", 0, 4, [](Pose& p) { p.check = 1; });
    box(BS_AUTORADIOBUTTON | WS_GROUP, "Radio off", 1, 3, [](Pose& p) { p.disabled = true; });
    box(BS_AUTORADIOBUTTON | WS_GROUP | BS_LEFTTEXT, "Radio left", 1, 4,
        [](Pose& p) { p.check = 1, p.disabled = true; });
    return poses;
}

// The name is both the golden file's name and the trace shown on failure. The flag boxes picks the
// list of poses and, with it, the picture's size.
struct PictureCase {
    const char* name;
    int dpi;
    CRuntimeClass* look;
    BOOL lookMode;
    bool boxes;
};

TEST(KTButtonPaintTest, DrawsEachKindAndState)
{
    const PictureCase cases[] = {
        {"button_push_classic", 96, RUNTIME_CLASS(CKTVisualManager), FALSE, false},
        {"button_push_classic_144", 144, RUNTIME_CLASS(CKTVisualManager), FALSE, false},
        {"button_push_look2003", 96, RUNTIME_CLASS(CKTVisualManager2003), TRUE, false},
        {"button_boxes_classic", 96, RUNTIME_CLASS(CKTVisualManager), FALSE, true},
        {"button_boxes_classic_144", 144, RUNTIME_CLASS(CKTVisualManager), FALSE, true},
        {"button_boxes_look2003", 96, RUNTIME_CLASS(CKTVisualManager2003), TRUE, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the picture is built, so its buttons are created, posed and painted under the
        // case's look.
        CKTVisualManager::SetDefaultManager(c.look);
        const std::vector<Pose> poses = c.boxes ? BoxPoses() : PushButtonPoses();
        Picture picture(c.dpi, c.boxes ? 248 : 284, c.boxes ? 132 : 136);
        for (const Pose& pose : poses) picture.Add(pose, c.lookMode);
        CRect client;
        picture.Parent().GetClientRect(client);
        PixelCanvas canvas(client.Width(), client.Height());
        picture.Render(canvas);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, ButtonGolden(c.name), kButtonTextTolerance, c.name));
    }
    // The default look outlives the test, so the base look is put back for the tests that follow.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

TEST(KTButtonPaintTest, DrawsACommandLinkWithItsNote)
{
    for (int dpi : {96, 144}) {
        const std::string name = dpi == 96 ? "button_command_link" : "button_command_link_144";
        SCOPED_TRACE(name);
        Picture picture(dpi, 236, 132);
        // Add returns the button, so the note can be sent in the same statement. The text is a
        // UTF-16 literal because BCM_SETNOTE takes a pointer to wide characters.
        picture.Add(Pose{BS_COMMANDLINK, "Open a stream", 8, 8, 220, 56}, FALSE)
            .SendMessage(BCM_SETNOTE, 0, LPARAM(u"Reads a stream from a file."));
        // The seventh value of the pose is hot, so this link is drawn as if the pointer were over
        // it. The two links fill the height: 8 + 56 + 4 + 56 + 8 = 132.
        picture.Add(Pose{BS_COMMANDLINK, "Connect", 8, 68, 220, 56, true}, FALSE)
            .SendMessage(BCM_SETNOTE, 0, LPARAM(u"Framed under the pointer."));
        CRect client;
        picture.Parent().GetClientRect(client);
        PixelCanvas canvas(client.Width(), client.Height());
        picture.Render(canvas);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, ButtonGolden(name), kButtonTextTolerance, name));
    }
}

TEST(KTButtonPaintTest, TheLookModeMessageSwitchesBetweenClassicAndLookPainting)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    Picture picture(96, 100, 40);
    PosedButton& button = picture.Add(Pose{BS_PUSHBUTTON, "Apply", 8, 8, 84, 24}, FALSE);
    PixelCanvas classic(100, 40);
    picture.Render(classic);
    // The same button is printed again with nothing changed but its mode, so a differing pixel
    // comes from the switch and not from another window or caption.
    button.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    PixelCanvas look(100, 40);
    picture.Render(look);
    int differing = 0;
    // Compares only the button's own rectangle, from 8 to 92 across and 8 to 32 down, so the
    // parent's face cannot add to the count.
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 92; ++x) differing += classic.rgb(x, y) != look.rgb(x, y) ? 1 : 0;
    EXPECT_GT(differing, 0);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

TEST(KTButtonPaintTest, TheUnderlineMessageShowsAndHidesTheMnemonic)
{
    Picture picture(96, 100, 40);
    PosedButton& button = picture.Add(Pose{BS_PUSHBUTTON, "&Apply", 8, 8, 84, 24}, FALSE);
    // Render clears only the flag that hides focus frames, not the one for accelerators, so its UI
    // state message does not bring the underline back.
    button.SendMessage(VIVI_ONCHANGEUNDERLINE, FALSE, 1);
    PixelCanvas hidden(100, 40);
    picture.Render(hidden);
    button.SendMessage(VIVI_ONCHANGEUNDERLINE, TRUE, 1);
    PixelCanvas shown(100, 40);
    picture.Render(shown);
    // Counts exact matches with the text colour. The glyphs are the same in both pictures, so the
    // extra matches come from the underline.
    const uint32_t text = marlevo::testkit::PixelOf(globalData.clrBtnText);
    EXPECT_GT(shown.count(text), hidden.count(text)) << "the underline adds text-coloured pixels";
}

// A look that may leave disabled text flat, in its own colour, and notes
// the text it draws on glass.
class TextLook : public CKTVisualManager {
    // The look is created from its runtime class when it becomes the default, so the tests never
    // hold the object themselves.
    DECLARE_DYNCREATE(TextLook)

public:
    struct Glow {
        std::string text;
        int size;
        COLORREF color;
        // Compares every field, which lets a test compare a whole list of glows, order included,
        // with one EXPECT_EQ.
        bool operator==(const Glow&) const = default;
    };
    // Static, because the tests set and read these without having the look object. They keep their
    // values between tests, so a test that changes emboss sets it back, and glows is cleared
    // before a measured paint.
    static inline BOOL emboss = TRUE;
    static inline COLORREF disabled = RGB(200, 0, 0);
    static inline std::vector<Glow> glows;

    BOOL IsEmbossDisabledButtonText() override { return emboss; }
    COLORREF GetDisabledTextColor() override { return disabled; }
    void DrawTextWithGlow(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                          COLORREF color) override
    {
        // Notes the call first and then hands it to the base look, so the text is still drawn as
        // usual.
        glows.push_back(Glow{std::string(text), glowSize, color});
        CKTVisualManager::DrawTextWithGlow(dc, text, rect, format, glowSize, color);
    }
};
IMPLEMENT_DYNCREATE(TextLook, CKTVisualManager)

// Pixels of a colour inside the button's face, away from its frame.
int FaceCount(const PixelCanvas& canvas, COLORREF color)
{
    // PixelOf gives a value with a high byte that rgb() does not carry, so that byte is masked off
    // before comparing.
    const uint32_t wanted = marlevo::testkit::PixelOf(color) & 0x00FFFFFFu;
    int count = 0;
    // Fits a button of 84 x 24 placed at 8, 8 at 96 DPI, inset by 4 on each side: 12 to 88 across
    // and 12 to 28 down. A test that places its button elsewhere cannot use this count.
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 88; ++x) count += canvas.rgb(x, y) == wanted ? 1 : 0;
    return count;
}

// A disabled button's text: embossed (a highlight copy under the grey) when
// the look says so, in the look's disabled colour when the button paints
// through the look, in the system's grey otherwise.
TEST(KTButtonPaintTest, DisabledTextIsEmbossedAndColouredAsTheLookSays)
{
    // notText guards against the wrong source of the colour: the look's and the system's disabled
    // colours swap places between the rows, and the one not expected must not occur at all.
    struct Case {
        const char* why;
        CRuntimeClass* look;
        BOOL lookMode;
        bool highlight;     // the embossed copy shows
        COLORREF text;      // the text's colour
        COLORREF notText;   // a colour the text must not have
    } cases[] = {
        {"the base look embosses, its grey", RUNTIME_CLASS(CKTVisualManager), TRUE, true, globalData.clrGrayText,
         TextLook::disabled},
        {"a flat look: its own disabled colour", RUNTIME_CLASS(TextLook), TRUE, false, TextLook::disabled,
         globalData.clrGrayText},
        {"classic painting: the system's grey", RUNTIME_CLASS(TextLook), FALSE, false, globalData.clrGrayText,
         TextLook::disabled},
    };
    // Turned off before a TextLook is used, so in the last two rows missing highlight pixels
    // follow from the look's answer. The first row uses the base look, which this does not touch.
    TextLook::emboss = FALSE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTVisualManager::SetDefaultManager(c.look);
        Picture picture(96, 100, 40);
        Pose pose{BS_PUSHBUTTON, "Disabled", 8, 8, 84, 24};
        pose.disabled = true;
        picture.Add(pose, c.lookMode);
        PixelCanvas canvas(100, 40);
        picture.Render(canvas);
        // Highlight pixels count only as present or absent, since their number depends on how the
        // font is rasterised.
        EXPECT_EQ(FaceCount(canvas, globalData.clrBtnHilite) > 0, c.highlight);
        EXPECT_GT(FaceCount(canvas, c.text), 0);
        EXPECT_EQ(FaceCount(canvas, c.notText), 0);
    }
    TextLook::emboss = TRUE;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// On glass the caption and the note go through the look with a glow of 6,
// in the bar text colour, grey when disabled; off glass the look draws none.
TEST(KTButtonPaintTest, OnGlassTheTextGoesThroughTheLookWithAGlow)
{
    using Glow = TextLook::Glow;
    // expected lists the glow calls in drawing order, and the lists are compared element by
    // element, so a command link must draw its caption before its note. An empty list means that
    // no text may go through the glow call.
    struct Case {
        const char* why;
        DWORD style;
        bool onGlass;
        bool disabled;
        const char16_t* note;
        std::vector<Glow> expected;
    } cases[] = {
        {"a push button", BS_PUSHBUTTON, true, false, nullptr, {{"Apply", 6, globalData.clrBarText}}},
        {"disabled: grey, never embossed", BS_PUSHBUTTON, true, true, nullptr, {{"Apply", 6, globalData.clrGrayText}}},
        {"a command link's caption and note", BS_COMMANDLINK, true, false, u"Reads a file",
         {{"Apply", 6, globalData.clrBarText}, {"Reads a file", 6, globalData.clrBarText}}},
        {"off glass", BS_PUSHBUTTON, false, false, nullptr, {}},
    };
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(TextLook));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Picture picture(96, 236, 72);
        Pose pose{c.style, "Apply", 8, 8, 220, 56};
        pose.disabled = c.disabled;
        // The button paints through the look in every row, so only the glass setting separates the
        // last row from the first.
        PosedButton& button = picture.Add(pose, TRUE);
        if (c.note != nullptr) button.SendMessage(BCM_SETNOTE, 0, LPARAM(c.note));
        button.SendMessage(VIVI_ONSETCONTROLAERO, c.onGlass ? 1 : 0);
        PumpAppUntilIdle();
        // The list is static and may hold calls from the previous case or from paints that the
        // pump has just run. Clearing it here leaves only what the print below draws.
        TextLook::glows.clear();
        // As large as the button alone, 220 x 56, because the button is printed directly and not
        // through Render.
        PixelCanvas canvas(220, 56);
        ::PrintWindow(button.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
        EXPECT_EQ(TextLook::glows, c.expected);
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// ---------------------------------------------------------------- size

struct SizeRow {
    int dpi;
    DWORD style;
    const char* text;
    const char* why;
    bool imageAbove = false;  // a 16 x 16 image above the text
};

// The text's extent is measured here and not written down, so the expected size holds for the font
// in use. Only the margins and the way they add up are fixed.
TEST(KTButtonPaintTest, SizeToContentFitsTextMarginsAndBox)
{
    const SizeRow rows[] = {
        {96, BS_PUSHBUTTON, "Connect", "a push button: text and margins"},
        {144, BS_PUSHBUTTON, "Connect", "margins grow with the DPI"},
        {96, BS_AUTOCHECKBOX, "Loop the file", "a check box adds its box and a margin"},
        {144, BS_AUTOCHECKBOX, "Loop the file", "the same at 144 DPI"},
        {96, BS_AUTORADIOBUTTON, "", "a box without text"},
        {96, BS_PUSHBUTTON, "Connect", "an image above: its height and one more margin", true},
        {144, BS_PUSHBUTTON, "Connect", "the same at 144 DPI", true},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.why);
        Picture picture(row.dpi, 200, 60);
        PosedButton& button = picture.Add(Pose{row.style, row.text, 4, 4, 150, 30}, FALSE);
        const int H = KTGetGlobalUtils().ScaleIntForWindow(10, button.GetSafeHwnd());
        const int V = KTGetGlobalUtils().ScaleIntForWindow(5, button.GetSafeHwnd());
        EXPECT_EQ(H, row.dpi == 96 ? 10 : 15);
        // 5 * 144 / 96 is 7.5, so this also pins the rounding up to 8.
        EXPECT_EQ(V, row.dpi == 96 ? 5 : 8);
        CSize text(0, 0);
        {
            // Measures with the font the button itself selects. The old font goes back before the
            // DC is released at the end of the block.
            CClientDC dc(&button);
            CFont* old = button.SelectFont(&dc);
            text = dc.GetTextExtent(CString(row.text));
            dc.SelectObject(old);
        }
        // The right-hand margin is added only when there is text. At 96 DPI a caption w wide and h
        // high gives w + 20 by h + 10, while an empty one is 10 wide before its box is added.
        CSize expected(H + text.cx + (text.cx > 0 ? H : 0), text.cy + 2 * V);
        if (row.imageAbove) {
            button.m_bTopImage = TRUE;
            button.SetImagesFromBitmaps(MakeBitmap(CSize(16, 16)), TRUE);
            // The wider of image and text sets the width. The height adds the image and one more
            // V: at 96 DPI text.cy + 10 + 16 + 5, at 144 DPI text.cy + 16 + 16 + 8, with the image
            // counted at 16 both times.
            expected = CSize(H + std::max<int>(16, text.cx) + H, text.cy + 2 * V + 16 + V);
        }
        // The other styles in this table are check boxes and radios. They add the look's box and
        // one H to the width, and the box sets the height only if it is taller than the text with
        // its margins.
        if (row.style != BS_PUSHBUTTON) {
            CSize box;
            CKTVisualManager::Current()->GetCheckBoxSize(box);
            expected.cx += box.cx + H;
            expected.cy = std::max<int>(expected.cy, box.cy);
        }
        EXPECT_EQ(button.SizeToContent(TRUE), expected);
        CRect before;
        button.GetWindowRect(before);
        // Scaling the edges in Add gives the same size here: at 144 DPI the button runs from 6 to
        // 231, which is 225, the scaled 150.
        EXPECT_EQ(before.Size(), CSize(picture.Scaled(150), picture.Scaled(30))) << "calculate only";
        // Now the same size must be applied to the window and not just returned.
        button.SizeToContent(FALSE);
        CRect after;
        button.GetWindowRect(after);
        EXPECT_EQ(after.Size(), expected);
    }
}

// ---------------------------------------------------------------- image and text rectangles

// A button that notes where its image and text go.
class LayoutButton : public CKTButton {
public:
    // Both rectangles keep the values of the last paint and stay empty until the matching draw
    // method has been called.
    CRect imageRect;
    CRect textRect;

    // Notes the rectangle exactly as the button's layout hands it over, then lets the base class
    // draw, so the painting itself is unchanged.
    void OnDrawImage(CDC* dc, CRect rect, UINT state) override
    {
        imageRect = rect;
        CKTButton::OnDrawImage(dc, rect, state);
    }
    void OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format) override
    {
        textRect = rect;
        CKTButton::OnDrawText(dc, rect, text, format);
    }
};

struct LayoutRow {
    int dpi;
    const char* text;
    CSize image;
    // With both false the image stands to the left of the text.
    bool above, right;
    CRect imageRect;  // empty: no text rectangle is checked
    CRect textRect;
    const char* why;
};

TEST(KTButtonPaintTest, ImageAndTextRectanglesFollowTheMarginsAndTheImagePlace)
{
    // Borderless buttons of 100 x 40 (150 x 60 at 144 DPI): the content is
    // the client area less 2 (3) pixels; margins 10/5 (15/8).
    const LayoutRow rows[] = {
        {96, "Go", {16, 16}, false, false, {7, 12, 23, 28}, {23, 2, 98, 38}, "image left of the text"},
        {96, "Go", {16, 16}, false, true, {77, 12, 93, 28}, {2, 2, 77, 38}, "image right of the text"},
        {96, "Go", {16, 16}, true, false, {42, 4, 58, 21}, {2, 23, 98, 33}, "image above the text"},
        {96, "", {16, 16}, false, false, {42, 12, 58, 28}, {}, "no text: centred in the button"},
        {96, "", {120, 16}, false, false, {-10, 12, 110, 28}, {}, "wider: centred, equal overflow"},
        {96, "", {16, 50}, false, false, {42, 2, 58, 38}, {}, "taller: kept at the top"},
        {144, "Go", {16, 16}, false, false, {10, 22, 26, 38}, {26, 3, 147, 57}, "image left at 144 DPI"},
        {144, "Go", {16, 16}, true, false, {67, 7, 83, 23}, {3, 27, 147, 49}, "image above at 144 DPI"},
    };
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row gets its own desktop, and the rebuild after it makes the global data follow
        // that row's DPI before a window is created.
        HeadlessDesktop desktop(320, 240, row.dpi);
        KTRebuildGlobalDataForTest();
        {
            CWnd parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                                        CRect(0, 0, 200, 100), nullptr, 0));
            LayoutButton button;
            const CRect rect(0, 0, MulDiv(100, row.dpi, 96), MulDiv(40, row.dpi, 96));
            ASSERT_TRUE(button.Create(row.text, WS_CHILD | WS_VISIBLE, rect, &parent, 1));
            // The flat style, the image's place and the image are set before the print, because
            // the layout under test is worked out while painting.
            button.m_nFlatStyle = CKTButton::BUTTONSTYLE_NOBORDERS;
            button.m_bTopImage = row.above;
            button.m_bRightImage = row.right;
            button.SetImagesFromBitmaps(MakeBitmap(row.image), TRUE);
            PixelCanvas canvas(rect.Width(), rect.Height());
            ::PrintWindow(button.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
            // At 96 DPI the left image starts at 2 + 5 = 7 and is centred down the button at (40 -
            // 16) / 2 = 12; the text takes over at its right edge, 23. On the right it ends at 98
            // - 5 = 93. The image 120 wide starts at (100 - 120) / 2 = -10 and so overflows by 10
            // on both sides. At 144 DPI the left image starts at 3 + 7 = 10.
            EXPECT_EQ(button.imageRect, row.imageRect);
            if (!row.textRect.IsRectEmpty()) {
                EXPECT_EQ(button.textRect, row.textRect);
            }
            button.DestroyWindow();
            parent.DestroyWindow();
        }
        KTRebuildGlobalDataForTest();
    }
}

}  // namespace
