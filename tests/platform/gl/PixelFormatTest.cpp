// Pixel formats: the matching of ChoosePixelFormat over the fixed list,
// setting a format once, and describing what is given.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/gl/PixelFormat.h"

namespace marlevo::gl_test {
namespace {

// Exercises the pixel format calls on a memory device context. The context is made anew for each
// test because a format, once set, stays with it, and a shared one would carry the choice into the
// next test. Request builds what is asked for, ChoosePixelFormat turns it into an index, and
// Described reads the format at that index back for checking. Index 0 means no format throughout.
class PixelFormatTest : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(dc); }
    // Uses EXPECT because ASSERT cannot return from a function with a result. If the call fails,
    // the zeroed descriptor is returned and the caller's own checks fail as well.
    PIXELFORMATDESCRIPTOR Described(int format)
    {
        PIXELFORMATDESCRIPTOR f{};
        EXPECT_GT(DescribePixelFormat(dc, format, sizeof f, &f), 0);
        return f;
    }
    HDC dc = nullptr;
};

// Fields not set here stay zero, so a request states only its flags, type, colour bits and depth.
PIXELFORMATDESCRIPTOR Request(DWORD flags, BYTE colour, BYTE depth, BYTE type = PFD_TYPE_RGBA)
{
    PIXELFORMATDESCRIPTOR r{};
    r.nSize = sizeof r;
    r.nVersion = 1;
    r.dwFlags = flags;
    r.iPixelType = type;
    r.cColorBits = colour;
    r.cDepthBits = depth;
    return r;
}

TEST_F(PixelFormatTest, ChoosingMatchesFlagsThenBits)
{
    struct Case {
        const char* name;
        PIXELFORMATDESCRIPTOR request;
        DWORD mustHave;    // flags the chosen format has (0: none is chosen)
        // The exact depth of the chosen format, not a minimum: a request for 16 expects 24. Not
        // read when no format is expected.
        BYTE depth;
    } cases[] = {
        {"window, double buffered", Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 32, 24),
         PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 24},
        {"deeper depth asked", Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 24, 32),
         PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 32},
        {"small depth rounds up", Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 16, 16),
         PFD_DRAW_TO_WINDOW, 24},
        {"bitmap with GDI", Request(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI, 32, 24),
         PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 24},
        {"buffering not cared for", Request(PFD_DRAW_TO_BITMAP | PFD_DOUBLEBUFFER_DONTCARE, 32, 32),
         PFD_DRAW_TO_BITMAP, 32},
        {"double-buffered bitmap", Request(PFD_DRAW_TO_BITMAP | PFD_DOUBLEBUFFER, 32, 24), 0, 0},
        {"single-buffered window", Request(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 32, 24), 0, 0},
        {"stereo", Request(PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER | PFD_STEREO, 32, 24), 0, 0},
        {"colour index", Request(PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 8, 24, PFD_TYPE_COLORINDEX), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int chosen = ChoosePixelFormat(dc, &c.request);
        // Index 0 cannot be described, so the row ends here.
        if (c.mustHave == 0) {
            EXPECT_EQ(chosen, 0);
            continue;
        }
        ASSERT_GT(chosen, 0);
        const PIXELFORMATDESCRIPTOR f = Described(chosen);
        // Masked, so the format may have further flags beyond those the row names.
        EXPECT_EQ(f.dwFlags & c.mustHave, c.mustHave);
        // Checked for each chosen format, even for the row that leaves buffering open and does not
        // ask for OpenGL.
        EXPECT_TRUE(f.dwFlags & PFD_SUPPORT_OPENGL);
        EXPECT_EQ(f.iPixelType, PFD_TYPE_RGBA);
        // The colour depth is 32 even where the request said 24 or 16.
        EXPECT_EQ(f.cColorBits, 32);
        EXPECT_EQ(f.cDepthBits, c.depth);
    }
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);
}

TEST_F(PixelFormatTest, DescribingTellsTheCountAndEachFormat)
{
    // With no descriptor and a size of 0 the call only returns the highest format index.
    const int count = DescribePixelFormat(dc, 1, 0, nullptr);
    ASSERT_GE(count, 4);
    // Formats are numbered from 1, so the count itself is a valid index and the loop includes it.
    for (int i = 1; i <= count; ++i) {
        const PIXELFORMATDESCRIPTOR f = Described(i);
        EXPECT_EQ(f.nSize, sizeof f);
        EXPECT_EQ(f.cRedBits + f.cGreenBits + f.cBlueBits + f.cAlphaBits, 32);
        EXPECT_EQ(f.cRedShift, 16) << "B, G, R, A bytes as in a DIB";
        EXPECT_NE(f.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP), 0u);
    }
    PIXELFORMATDESCRIPTOR f{};
    EXPECT_EQ(DescribePixelFormat(dc, count + 1, sizeof f, &f), 0);
    // A size one byte too small is refused outright instead of being filled in part.
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof f - 1, &f), 0);
}

TEST_F(PixelFormatTest, AFormatIsSetOnce)
{
    EXPECT_EQ(GetPixelFormat(dc), 0);
    const PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI, 32, 24);
    const int chosen = ChoosePixelFormat(dc, &request);
    ASSERT_GT(chosen, 0);
    // Relies on 99 lying beyond the list of formats. The refused call must leave the context
    // without a format, so that a valid one can still be set.
    EXPECT_FALSE(SetPixelFormat(dc, 99, &request));
    EXPECT_EQ(GetPixelFormat(dc), 0);
    ASSERT_TRUE(SetPixelFormat(dc, chosen, &request));
    EXPECT_EQ(GetPixelFormat(dc), chosen);
    // Picks an index other than the chosen one: 4 if that was 3, otherwise 3. Both exist, as the
    // list has at least four formats, so the refusal comes from the earlier setting and not from a
    // bad index.
    EXPECT_FALSE(SetPixelFormat(dc, chosen == 3 ? 4 : 3, &request));
    // Read before another API call can replace the error code.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(GetPixelFormat(dc), chosen);
    // Made while the first context still holds its format, so a setting shared between contexts
    // would show up here.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetPixelFormat(other), 0) << "each memory DC has its own";
    DeleteDC(other);
}

}  // namespace
}  // namespace marlevo::gl_test
