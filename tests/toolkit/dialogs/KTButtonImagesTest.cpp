// The themed button's images: the transparent colour a bitmap's depth
// gives, resources loaded in their order (SVG, then PNG, then bitmap), the
// one icon BM_GETIMAGE hands out, DPI scaling done once, and the
// application's pin bitmaps on a button without text.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/res/Resource.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "res/app/resource.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/themes/KTVisualManager.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"

// Checks how the button turns bitmaps, resources and icons into image lists and sizes, by driving
// real child windows on a headless desktop and reading back counts, sizes, key colours and painted
// pixels. The fixture makes the resources of the module declared here current before a button
// loads by id, and puts the earlier handle back afterwards. Tests that need another DPI build
// their own desktop, then rebuild the global data so that it follows. The global data, the image
// look options and the default look outlive a test, so what a test changes there has to be put
// back.
HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

// The key colour expected for 16 and 24 bits, and for 8 bits when the caller asks for the grey
// key.
constexpr COLORREF kSilver = RGB(192, 192, 192);

// A bitmap of the depth, filled with one colour.
HBITMAP MakeBitmap(int bits, CSize size, COLORREF fill)
{
    // BITMAPINFO itself has room for one colour only. An 8-bit DIB whose header leaves biClrUsed
    // at zero is read with a full table of 256 entries, so the room for them must follow the
    // header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = size.cx;
    info.header.biHeight = size.cy;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = BI_RGB;
    void* pixels = nullptr;
    // No DC is needed, because DIB_RGB_COLORS takes the table as plain colours and not as indices
    // into a DC's palette.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels,
                                        nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The earlier object goes back in before the DC is deleted, so the bitmap is returned selected
    // nowhere and can be selected into another DC.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT rect{0, 0, size.cx, size.cy};
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The handle passes to the caller; nothing here keeps it or frees it.
    return bitmap;
}

// A parent window and one themed button on it, with the test resources current.
class ImageButtonTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, so the resource
    // handle is saved before anything can fail.
    void SetUp() override
    {
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        // The class brush is a system colour index plus one, the Win32 convention that keeps index
        // zero apart from "no brush".
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "parent",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), nullptr, 0));
    }
    // Runs while the fixture's members still exist, so the windows go while the desktop is still
    // up, the child before its parent.
    void TearDown() override
    {
        // A test that builds only its own button never calls Make, so this call must also cope
        // with a button that has no window.
        button.DestroyWindow();
        parent.DestroyWindow();
        marlevo::user::ResetInputState();
        AfxSetResourceHandle(m_previousResources);
    }
    // The default rectangle gives a button of 30 x 26. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void Make(const char* text = "", CRect rect = CRect(8, 8, 38, 34))
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, &parent, 1));
        PumpAppUntilIdle();
    }

    // Declared first, so that it is constructed before the window objects and destroyed after
    // them.
    HeadlessDesktop desktop{320, 240};
    CWnd parent;
    CKTButton button;

private:
    HINSTANCE m_previousResources = nullptr;
};

// With buttonFace set, the expected colour is read from the global data at the time of the check
// and the transparent field is ignored; such rows hold 0 there.
struct DepthRow {
    int bits;
    BOOL greyKey;
    BOOL globalAlpha;
    bool buttonFace;       // keyed on the button face
    COLORREF transparent;  // else this colour; kNoColor: none (premultiplied)
    const char* why;
};

// One button takes all six bitmaps in turn, so a count of 1 in each row also shows that a new
// bitmap replaces the last one and is not appended to it.
TEST_F(ImageButtonTest, TheBitmapsDepthChoosesTheTransparentColour)
{
    const DepthRow rows[] = {
        {8, TRUE, TRUE, false, kSilver, "the grey key asked for"},
        {8, FALSE, TRUE, true, 0, "a palette bitmap keys the button face"},
        {16, FALSE, TRUE, false, kSilver, "9 to 31 bits key silver"},
        {24, FALSE, TRUE, false, kSilver, "24 bits as well"},
        {32, FALSE, TRUE, false, CKTToolBarImages::kNoColor, "32 bits with alpha: premultiplied, no key"},
        {32, FALSE, FALSE, true, 0, "32 bits without the alpha option: the button face"},
    };
    Make();
    const BOOL alpha = globalData.bUseAlphaIcons;
    for (const DepthRow& row : rows) {
        SCOPED_TRACE(row.why);
        globalData.bUseAlphaIcons = row.globalAlpha;
        button.SetImagesFromBitmaps(MakeBitmap(row.bits, CSize(16, 12), RGB(10, 120, 200)), TRUE, nullptr, row.greyKey);
        const CKTToolBarImages& normal = button.GetImages(FALSE, CKTButton::IMAGE_NORMAL);
        EXPECT_EQ(normal.GetCount(), 1);
        EXPECT_EQ(button.GetImageSize(), CSize(16, 12));
        EXPECT_EQ(normal.GetTransparentColor(),
                  row.buttonFace ? globalData.clrBtnFace : row.transparent);
    }
    // The loop uses only EXPECT checks, so a failing row still gets here and later tests find the
    // option as it was.
    globalData.bUseAlphaIcons = alpha;
}

TEST_F(ImageButtonTest, ResourcesAreAskedAsSvgFirstThenLoadedFromPngOrBitmap)
{
    Make();
    struct Row {
        UINT id;
        CSize size;
        const char* why;
    } rows[] = {
        {IDB_PIN_RED, CSize(16, 16), "a bitmap resource"},
        {IDB_PREFERENCES_HEADERS, CSize(0, 0), "a PNG resource"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The counter belongs to the class and not to this button, so only its growth over one
        // load tells anything.
        const int requests = CKTSVGImageList::GetLoadRequestCount();
        button.SetImageFromResource(row.id);
        EXPECT_EQ(CKTSVGImageList::GetLoadRequestCount(), requests + 1) << "SVG was asked first";
        EXPECT_EQ(CKTSVGImageList::GetLastRequestedId(), row.id);
        EXPECT_EQ(button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetCount(), 1);
        // A row with a zero size does not pin the image's size; only the check for a width above
        // zero applies to it.
        if (row.size.cx > 0) {
            EXPECT_EQ(button.GetImageSize(), row.size);
        }
        EXPECT_GT(button.GetImageSize().cx, 0);
    }
    // The PNG of the last row is still loaded at this point, so the zero count and size show that
    // a failed load clears the old image.
    button.SetImageFromResource(4242);  // no resource of that id
    EXPECT_EQ(button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetCount(), 0);
    EXPECT_EQ(button.GetImageSize(), CSize(0, 0));
}

TEST_F(ImageButtonTest, GetImageHandsOutOneIconThatTheButtonKeeps)
{
    Make();
    button.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(MakeBitmap(24, CSize(16, 16), RGB(200, 0, 0))));
    ASSERT_NE(button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP), 0);
    // Only a bitmap was set, yet an icon is asked for, so the button has to make one from its
    // image.
    const LRESULT first = button.SendMessage(BM_GETIMAGE, IMAGE_ICON);
    ASSERT_NE(first, 0);
    // Taken after the first query, so the one icon is already counted. If each query made a new
    // icon, the hundred below would raise the count.
    const size_t objects = marlevo::gdi::LiveObjectCount();
    for (int query = 0; query < 100; ++query) EXPECT_EQ(button.SendMessage(BM_GETIMAGE, IMAGE_ICON), first);
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), objects);
    EXPECT_EQ(button.SendMessage(BM_GETIMAGE, 7), 0) << "no other kind of image";

    // A system icon loaded without a module is shared, so the test does not destroy it.
    HICON icon = ::LoadIcon(nullptr, IDI_INFORMATION);
    button.SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(icon));
    EXPECT_EQ(button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetCount(), 1);
    EXPECT_GT(button.GetImageSize().cx, 0);
}

TEST(KTButtonImagesTest, ScalingForDpiHappensOnce)
{
    // The desktop with its DPI has to exist before the global data is rebuilt, or the rebuild
    // would miss the 144.
    HeadlessDesktop desktop(320, 240, 144);
    KTRebuildGlobalDataForTest();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60),
                                nullptr, 0));
    CKTButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &parent, 1));
    // This test does not choose the awareness, so it reads the mode and accepts the list size that
    // goes with it.
    const BOOL perMonitor = globalData.IsPerMonitorDpiAware();
    button.SetImagesFromBitmaps(MakeBitmap(24, CSize(16, 16), RGB(0, 0, 0)), TRUE);
    button.ScaleImagesForDpi();
    const CSize once = button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetImageSize();
    // 16 pixels at 144 DPI become 16 * 144 / 96 = 24. A second scaling would give 36, which the
    // comparison with the first size would catch.
    button.ScaleImagesForDpi();
    EXPECT_EQ(button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetImageSize(), once);
    EXPECT_EQ(once, perMonitor ? CSize(16, 16) : CSize(24, 24));
    EXPECT_EQ(button.GetImageSize(), CSize(24, 24)) << "the size for the window's DPI either way";
    button.DestroyWindow();
    parent.DestroyWindow();
    KTRebuildGlobalDataForTest();
}

TEST_F(ImageButtonTest, ThePinBitmapsShowOnAButtonWithoutText)
{
    Make();
    // Both pins go through the same button, so the second picture also shows that nothing of the
    // first is left.
    for (UINT id : {UINT(IDB_PIN_RED), UINT(IDB_PIN_GREEN)}) {
        const std::string name = id == IDB_PIN_RED ? "button_pin_red" : "button_pin_green";
        button.SetImageFromResource(id);
        PumpAppUntilIdle();
        CRect client;
        button.GetClientRect(client);
        PixelCanvas canvas(client.Width(), client.Height());
        ::PrintWindow(button.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
        // a bitmap without text: fills and frames are exact
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png", 0, name));
    }
}

TEST_F(ImageButtonTest, AnImageBesideTextAndAGlyphButton)
{
    // The recorder's pin with a caption, and a text-less glyph button
    // (a pin glyph, red while hot) as the ribbon's customisation page uses.
    constexpr int kPinGlyph = 15;
    Make("Record", CRect(4, 4, 84, 30));
    button.SetImageFromResource(IDB_PIN_RED);
    CKTButton glyph;
    ASSERT_TRUE(glyph.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(88, 4, 112, 30), &parent, 2));
    glyph.SetGlyphImage(kPinGlyph, RGB(0, 0, 0), -1, COLORREF(-1), RGB(200, 0, 0));
    glyph.SetShowText(FALSE);
    PumpAppUntilIdle();
    // Smaller than the parent's client area: it holds both buttons and a margin of 4, as 112 + 4 =
    // 116 and 30 + 4 = 34.
    PixelCanvas canvas(116, 34);
    ::PrintWindow(parent.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
    // Each button is printed by itself and copied to its place, so the picture does not depend on
    // whether the parent's print includes its children.
    for (CWnd* child : {static_cast<CWnd*>(&button), static_cast<CWnd*>(&glyph)}) {
        CRect rect;
        child->GetWindowRect(rect);
        parent.ScreenToClient(rect);
        PixelCanvas part(rect.Width(), rect.Height());
        ::PrintWindow(child->GetSafeHwnd(), part.dc(), PW_CLIENTONLY);
        ::BitBlt(canvas.dc(), rect.left, rect.top, rect.Width(), rect.Height(), part.dc(), 0, 0, SRCCOPY);
    }
    // antialiased text: a stated tolerance per channel
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/button_image_and_glyph.png", 16,
        "button_image_and_glyph"));
    // The glyph button is local to this test, so its window is destroyed here, before TearDown
    // destroys the parent.
    glyph.DestroyWindow();
}

// The image size by DPI, awareness and auto-scaling, for a drawing (SVG,
// rendered at the window's scale unless the process scales per monitor) and
// a bitmap (its list scaled, or kept and the size scaled when asked).
TEST(KTButtonImagesTest, ImagesScaleOnceForTheDpiWithOrWithoutPerMonitorAwareness)
{
    constexpr UINT kSquareDrawing = 9201;  // 20 x 10
    // The two sizes are apart because per-monitor awareness keeps the list at its own size and
    // scales only what GetImageSize reports: 20 x 10 stays in the list and 30 x 15 is reported.
    struct Case {
        const char* why;
        int dpi;
        bool perMonitor;
        BOOL autoScale;
        UINT id;     // 0: a 24-bit bitmap of 16 x 16 given by the caller
        CSize list;  // the normal list's image size
        CSize size;  // GetImageSize
    } cases[] = {
        {"a drawing at 96 DPI", 96, false, TRUE, kSquareDrawing, CSize(20, 10), CSize(20, 10)},
        {"a drawing at 144 DPI without auto-scale", 144, false, FALSE, kSquareDrawing, CSize(20, 10), CSize(20, 10)},
        {"a drawing at 144 DPI: drawn at the scale, not scaled again", 144, false, TRUE, kSquareDrawing,
         CSize(30, 15), CSize(30, 15)},
        {"a drawing at 144 DPI per monitor: kept, its size scaled", 144, true, TRUE, kSquareDrawing, CSize(20, 10),
         CSize(30, 15)},
        {"a drawing per monitor without auto-scale", 144, true, FALSE, kSquareDrawing, CSize(20, 10), CSize(20, 10)},
        {"a bitmap at 144 DPI: the list scaled", 144, false, TRUE, 0, CSize(24, 24), CSize(24, 24)},
        {"a bitmap at 144 DPI per monitor: kept, its size scaled", 144, true, TRUE, 0, CSize(16, 16),
         CSize(24, 24)},
        {"a bitmap resource per monitor: kept, its size scaled", 144, true, TRUE, IDB_PIN_RED, CSize(16, 16),
         CSize(24, 24)},
    };
    // This test runs without the fixture, so it saves and restores the resource handle itself.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        {
            // The inner block ends this case's desktop before the rebuild that follows it, so the
            // global data does not keep the case's DPI.
            HeadlessDesktop desktop(320, 240, c.dpi);
            if (c.perMonitor)
                dlgtest::UseScreen({RECT{0, 0, 320, 240}}, {c.dpi});
            else
                KTRebuildGlobalDataForTest();
            // Stops at once if the setup did not give the wanted awareness, as the expected sizes
            // would then belong to another mode.
            ASSERT_EQ(globalData.IsPerMonitorDpiAware() != FALSE, c.perMonitor);
            CWnd parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                                        CRect(0, 0, 120, 60), nullptr, 0));
            CKTButton button;
            ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &parent, 1));
            // Set before the image is given, because scaling happens during the load; this test
            // never calls ScaleImagesForDpi.
            button.m_bAutoScaleImages = c.autoScale;
            if (c.id != 0)
                button.SetImageFromResource(c.id);
            else
                button.SetImagesFromBitmaps(MakeBitmap(24, CSize(16, 16), RGB(0, 0, 0)), TRUE);
            EXPECT_EQ(button.GetImages(FALSE, CKTButton::IMAGE_NORMAL).GetImageSize(), c.list);
            EXPECT_EQ(button.GetImageSize(), c.size);
            EXPECT_EQ(button.m_bAutoScaleImages, c.autoScale) << "the setting is given back";
            button.DestroyWindow();
            parent.DestroyWindow();
            // Undoes UseScreen, and so is needed only in the cases that called it.
            if (c.perMonitor) dlgtest::RestoreDefaultScreen();
        }
        KTRebuildGlobalDataForTest();
    }
    AfxSetResourceHandle(previous);
}

// A look that draws button images in the tinted mode.
class TintingLook : public CKTVisualManager {
    // The default look is chosen by its runtime class, so the class must be creatable from it.
    DECLARE_DYNCREATE(TintingLook)

public:
    BOOL GetImageDrawMode() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(TintingLook, CKTVisualManager)

// The image lists draw in the look's tinted mode (their light strip is made
// for it); a button that wants no tint keeps its normal images out of it,
// not its checked ones.
TEST_F(ImageButtonTest, ImagesDrawInTheLooksTintedModeUnlessTheButtonWantsNoTint)
{
    // tinted says whether the list that is drawn should have a light strip after painting; that
    // strip is the trace by which the test sees the draw mode.
    struct Case {
        const char* why;
        CRuntimeClass* look;
        BOOL noTint;
        bool checked;
        bool tinted;
    } cases[] = {
        {"the base look draws plain", RUNTIME_CLASS(CKTVisualManager), FALSE, false, false},
        {"a tinting look", RUNTIME_CLASS(TintingLook), FALSE, false, true},
        {"no tint for the normal images", RUNTIME_CLASS(TintingLook), TRUE, false, false},
        {"the checked images follow the look", RUNTIME_CLASS(TintingLook), TRUE, true, true},
    };
    // A reference to the options the image lists share, not a copy, so the old value is saved and
    // written back below.
    KTImageLookOptions& options = CKTToolBarImages::LookOptions();
    const BOOL light = options.lightImages;
    options.lightImages = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTVisualManager::SetDefaultManager(c.look);
        // A new button for each case, so a strip made in an earlier case cannot be taken for this
        // one's.
        CKTButton box;
        ASSERT_TRUE(box.Create("", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(8, 8, 40, 40),
                               &parent, 3));
        box.m_bNoImageTint = c.noTint;
        box.SetImagesFromBitmaps(MakeBitmap(24, CSize(16, 16), RGB(10, 120, 200)), TRUE);
        // The last argument files this bitmap under the checked images, the list that GetImages
        // returns below when the case is checked.
        box.SetImagesFromBitmaps(MakeBitmap(24, CSize(16, 16), RGB(200, 120, 10)), TRUE, nullptr, FALSE, TRUE);
        box.SendMessage(BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED);
        // Painting must come before the strip is looked for, since the strip comes from the
        // drawing. The canvas has the button's own size, 40 - 8 = 32 each way.
        PixelCanvas canvas(32, 32);
        ::PrintWindow(box.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
        const CKTToolBarImages& drawn = box.GetImages(c.checked, CKTButton::IMAGE_NORMAL);
        EXPECT_EQ(drawn.GetDerivedBitmap(CKTToolBarImages::kLightStrip) != nullptr, c.tinted);
        box.DestroyWindow();
    }
    options.lightImages = light;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

}  // namespace
