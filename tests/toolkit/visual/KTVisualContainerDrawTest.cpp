// How a visual container paints (passes, cache, grid, frame and corner)
// on the recording graphics manager, and its pictures: the size of a
// full-extent export, PNG and BMP files, refused extensions and sizes, the
// clipboard, and a container that is the same after its picture was taken.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "VisualTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;

// The passes an object was drawn in by one paint of the container through
// the GDI back end (whose off-screen manager fills the cached picture).
std::vector<DWORD> DrawPasses(CKTVisualContainer& container, RecordingObject& object)
{
    // Emptied first, so the list returned holds the flags of this one paint, a value for each call
    // of the object's OnDraw.
    object.draws.clear();
    PixelCanvas canvas(200, 100);
    CDC dc;
    dc.Attach(canvas.dc());
    {
        // A new manager on each call, so a picture cached with an earlier manager cannot be reused
        // here. The scope ends the manager before its device context is detached.
        CKTGraphicsManagerGDI gm(&dc, FALSE);
        container.OnDraw(&gm, container.GetRect());
        gm.EndDraw();
    }
    // The device context belongs to the canvas; detaching keeps the CDC destructor from deleting
    // it.
    dc.Detach();
    return object.draws;
}

TEST(KTVisualContainerDraw, PassTable)
{
    HeadlessDesktop desktop;
    // The passes are flags: 1 is the static part, 2 the dynamic part. {1, 2} means two calls of
    // OnDraw, while {3} is a single call with both bits set.
    const struct {
        BOOL dynamicOnTop;
        BOOL cache;
        BOOL editMode;
        std::vector<DWORD> passes;
        const char* why;
    } rows[] = {
        {TRUE, FALSE, FALSE, {1, 2}, "static, then dynamic on top"},
        {FALSE, FALSE, FALSE, {3}, "everything in one pass"},
        {TRUE, TRUE, TRUE, {1, 2}, "no cache in edit mode"},
    };
    // The container is new in each row, so no cached picture or mode carries over.
    for (const auto& row : rows) {
        CKTVisualContainer container;
        container.SetRect(CKTRect(0, 200, 0, 100));
        RecordingObject* object = new RecordingObject(CKTRect(10, 50, 10, 50));
        container.Add(object);
        container.SetDynamicObjectsOnTop(row.dynamicOnTop);
        container.SetImageCache(row.cache);
        container.SetEditMode(row.editMode);
        EXPECT_EQ(DrawPasses(container, *object), row.passes) << row.why;
    }
}

// With the cache on, the first paint draws the static part into the cached
// picture; a second paint of clean objects reuses the picture and draws only
// the dynamic part; a dirty object remakes it.
TEST(KTVisualContainerDraw, CleanCachedPictureIsReused)
{
    HeadlessDesktop desktop;
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, 200, 0, 100));
    RecordingObject* object = new RecordingObject(CKTRect(10, 50, 10, 50));
    container.Add(object);
    container.SetImageCache(TRUE);
    PixelCanvas canvas(200, 100);
    CDC dc;
    dc.Attach(canvas.dc());
    {
        CKTGraphicsManagerGDI gm(&dc, FALSE);  // kept between paints, as a window keeps its own
        // One paint as a window would do it: the same manager is bound again, draws, and the
        // passes seen by the object are returned. Clearing the list first keeps the paints apart.
        const auto paint = [&] {
            object->draws.clear();
            gm.BindDC(&dc, FALSE);
            gm.BeginDraw();
            container.OnDraw(&gm, container.GetRect());
            gm.EndDraw();
            return object->draws;
        };
        EXPECT_EQ(paint(), (std::vector<DWORD>{1, 2})) << "the picture is made";
        // Making the picture has to clear the dirty mark; if it stayed set, the next paint would
        // remake the picture and return both passes again.
        EXPECT_FALSE(object->IsDirty());
        EXPECT_EQ(paint(), (std::vector<DWORD>{2})) << "the clean picture is reused";
        object->SetDirty(TRUE, FALSE);
        EXPECT_EQ(paint(), (std::vector<DWORD>{1, 2})) << "a dirty object remakes it";
    }
    // The manager of the inner scope is gone, and DrawPasses brings its own. The object is clean
    // by now, so the static pass can only come from the lost picture.
    EXPECT_EQ(DrawPasses(container, *object), (std::vector<DWORD>{1, 2}))
        << "a picture whose manager is gone is made again";
    dc.Detach();
}

TEST(KTVisualContainerDraw, GridLinesAndDots)
{
    // With steps of 10, lines leave out the edges: 10 to 90 gives 9 and 10 to 40 gives 4. Dots
    // include them: 0 to 100 gives 11 and 0 to 50 gives 6, so 66 dots. At scale 0.5 the step is 5
    // in an area that stays 100 by 50: 5 to 95 gives 19 lines and 5 to 45 gives 9.
    const struct {
        int style;
        BOOL scaleBackground;
        const char* primitive;
        int count;
        const char* why;
    } rows[] = {
        {0, TRUE, "DrawLine", 9 + 4, "lines at every step inside a 100 x 50 area at scale 1"},
        {1, TRUE, "FillEllipse", 11 * 6, "dots on every crossing, edges included"},
        {0, FALSE, "DrawLine", 19 + 9, "scale 0.5 with a fixed area: half steps"},
    };
    for (const auto& row : rows) {
        CKTVisualContainer container;
        container.SetRect(CKTRect(0, 100, 0, 50));
        container.SetEditMode(TRUE);
        container.SetEditOptions(CKTVisualContainer::kShowGrid);
        container.SetGrid(CKTSize(10, 10), row.style);
        container.SetScaleBackground(row.scaleBackground);
        if (!row.scaleBackground) container.SetScaleRatio(CKTSize(0.5, 0.5));
        RecordingGraphicsManager gm;
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        container.OnDrawGrid(&gm);
        gm.EndDraw();
        EXPECT_EQ(gm.CountOf(row.primitive), row.count) << row.why;
    }
}

// Paints the same container twice, first with bars that stay visible and then with auto-hiding
// ones, and compares the logs of two separate managers.
TEST(KTVisualContainerDraw, FrameAndCornerWhileABarAutoHides)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, 200, 0, 100));
    container.EnableScrollBars(TRUE);
    // Reaches 400 by 300 in an area of 200 by 100, so both bars are needed. The corner box exists
    // only where they meet.
    container.Add(new RecordingObject(CKTRect(10, 400, 10, 300)));
    ASSERT_FALSE(container.GetScrollCorner().IsNull());
    // The log entry to look for, from the primitive's name and the rectangle in the manager's own
    // notation.
    const std::string corner = "FillRectangle " + RecordingGraphicsManager::Describe(container.GetScrollCorner());
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    container.OnDraw(&gm, container.GetRect());
    EXPECT_EQ(gm.CountOf(corner), 1) << "the corner box is filled";
    // The frame's right and bottom are one less than the container's, 199 and 99, so the line
    // falls inside the area.
    EXPECT_EQ(gm.CountOf("DrawRectangle " + RecordingGraphicsManager::Describe(CKTRect(0, 199, 0, 99))), 1)
        << "a visible bar gets a frame in an opaque colour";
    gm.EndDraw();
    // Auto-hiding is switched on globally as well as on the container. The global value is shared
    // with other tests, so it is put back at the end.
    globalData.bAutoHideScrollBars = TRUE;
    container.SetScrollBarsAutoHide(TRUE);
    RecordingGraphicsManager hidden;
    hidden.BindDC(reinterpret_cast<CDC*>(&hidden));  // only compared with null
    hidden.BeginDraw();
    container.OnDraw(&hidden, container.GetRect());
    EXPECT_EQ(hidden.CountOf(corner), 0) << "left unpainted while the bar auto-hides";
    hidden.EndDraw();
    globalData.bAutoHideScrollBars = FALSE;
}

// Takes a full-extent picture without and with scroll bars and checks that rectangles, offsets and
// bar state are afterwards as they were before.
TEST(KTVisualContainerExport, FullExtentSizeAndRestoredState)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, 300, 0, 200));
    RecordingObject* object = new RecordingObject(CKTRect(20, 500, 10, 100));
    // Left and right are swapped, as are top and bottom. Such an object must come back inverted
    // and with its own scroll offset intact.
    RecordingObject* connector = new RecordingObject(CKTRect(400, 30, 150, 20));
    connector->connector = TRUE;
    container.Add(object);
    container.Add(connector);
    RecordingGraphicsManager gm;
    // The round with bars comes last, so they are still on for the final check of the test.
    for (BOOL bars : {FALSE, TRUE}) {
        container.EnableScrollBars(bars);
        CKTSize over;
        // Drags the content 50 to the left, so that the picture is taken from a scrolled container
        // and there is an offset to restore.
        if (bars) container.OnGestureEventPan(CKTPoint(10, 10), CKTPoint(-40, 10), over);
        const CKTPoint offset = container.GetScrollOffset();
        HBITMAP bitmap = container.CopyToBitmap(&gm, TRUE);
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        // Without bars the picture has the container's width, 300. With them it covers the
        // content: the object's right edge at 500 and a margin of 10.
        EXPECT_EQ(info.bmWidth, bars ? 510 : 300);
        DeleteObject(bitmap);
        EXPECT_EQ(container.GetRect(), CKTRect(0, 300, 0, 200));
        EXPECT_EQ(object->GetRect(), CKTRect(20, 500, 10, 100));
        EXPECT_EQ(container.GetScrollOffset(), offset);
        EXPECT_EQ(connector->GetScrollOffset(), offset) << "connector offsets as before";
        EXPECT_EQ(container.IsScrollBarsEnabled(), bars);
        EXPECT_FALSE(container.IsExporting());
    }
    // A manager that cannot draw leaves everything as it was too.
    gm.SetAvailable(FALSE);
    // Whether a bitmap comes back is left open here and it is merely released; what matters is
    // that the container's state survives the failure.
    HBITMAP failed = container.CopyToBitmap(&gm, TRUE);
    if (failed != nullptr) DeleteObject(failed);
    EXPECT_EQ(object->GetRect(), CKTRect(20, 500, 10, 100));
    EXPECT_TRUE(container.IsScrollBarsEnabled());
}

TEST(KTVisualContainerExport, FilesClipboardAndRefusals)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, 60, 0, 40));
    container.SetFillBrush(CKTBrush(CKTColor::FromColorRef(RGB(0, 128, 255))));
    container.Add(new RecordingObject(CKTRect(5, 20, 5, 20)));
    CKTGraphicsManagerGDI gm;
    const std::string folder = ::testing::TempDir();
    // The extension is compared without regard to case. Another extension, or none, is refused,
    // and then no file may appear. The signature is what the file has to begin with.
    const struct {
        const char* name;
        BOOL written;
        const char* signature;
    } rows[] = {
        {"picture.PNG", TRUE, "\x89PNG"},
        {"picture.png", TRUE, "\x89PNG"},
        {"picture.Bmp", TRUE, "BM"},
        {"picture.jpg", FALSE, ""},
        {"picture", FALSE, ""},
    };
    for (const auto& row : rows) {
        const std::string path = folder + row.name;
        // A file left by an earlier run would make a refused export look as if it had written
        // something.
        std::remove(path.c_str());
        EXPECT_EQ(container.ExportToFile(path.c_str(), &gm), row.written) << row.name;
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(file.good(), row.written != FALSE) << row.name;
        if (!row.written) continue;
        // Four bytes are read, but just as many are compared as the signature is long: 4 for PNG,
        // 2 for BMP.
        std::string head(4, '\0');
        file.read(head.data(), 4);
        EXPECT_EQ(head.substr(0, std::string(row.signature).size()), row.signature) << row.name;
        std::remove(path.c_str());
    }

    ASSERT_TRUE(container.CopyToClipboard(&gm));
    // Opened here just to look at the formats. It has to be closed again, since an open clipboard
    // is shut to other programs.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();

    // 20000 is over the limit in width alone; the height of 40 does not help. The file export
    // fails for the same reason.
    container.SetRect(CKTRect(0, 20000, 0, 40));
    EXPECT_EQ(container.CopyToBitmap(&gm), nullptr) << "beyond 16384 pixels";
    EXPECT_FALSE(container.ExportToFile((folder + "huge.png").c_str(), &gm));
}

// An object that fills its rectangle, so its place in the log shows.
class FilledRecording : public RecordingObject {
public:
    using RecordingObject::RecordingObject;
    // The base class still records the pass; the added fill gives the manager's log an entry that
    // can be compared with the rubber band's.
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override
    {
        RecordingObject::OnDraw(gm, clip, flags);
        gm->FillRectangle(GetRect(), CKTBrush(CKTColor::FromColorRef(RGB(255, 0, 0))));
    }
};

// Position of the first log entry that begins with the prefix, or -1 if there is none. A smaller
// index means drawn earlier, hence lying underneath.
int IndexOf(const std::vector<std::string>& log, const std::string& prefix)
{
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].starts_with(prefix)) return static_cast<int>(i);
    return -1;
}

// The manager's drawing-order flag puts the rubber band over the objects.
TEST(KTVisualContainerDraw, RubberBandBeforeOrAfterTheObjects)
{
    for (DWORD flags : {0u, 1u}) {
        CKTVisualContainer container;
        container.SetRect(CKTRect(0, 200, 0, 100));
        FilledRecording* object = new FilledRecording(CKTRect(10, 50, 10, 50));
        container.Add(object);
        container.SetEditMode(TRUE);
        // The press lands on empty ground, right of the object that ends at 50, so it starts a
        // rubber band and not a move. Dragging up to (100, 80) spans 100 to 150 across and 5 to 80
        // down, the rectangle searched for below.
        container.OnMouseDown(0, CKTPoint(150, 5));
        container.OnMouseMove(CKTPoint(100, 80));
        RecordingGraphicsManager gm;
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.SetDrawFlags(flags);
        gm.BeginDraw();
        container.OnDraw(&gm, container.GetRect());
        gm.EndDraw();
        const int band = IndexOf(gm.Log(), "FillRectangle " + RecordingGraphicsManager::Describe(CKTRect(100, 150, 5, 80)));
        const int filled = IndexOf(gm.Log(), "FillRectangle " + RecordingGraphicsManager::Describe(object->GetRect()));
        // Both entries must exist first; an index of -1 would make the comparison below
        // meaningless.
        ASSERT_GE(band, 0);
        ASSERT_GE(filled, 0);
        // Tests both directions: with flag 1 the band comes after the object, with 0 before it.
        EXPECT_EQ(band > filled, flags == 1) << "flags " << flags;
        // The picture had to be taken in mid-drag, while the band exists. The release ends the
        // drag before the container goes.
        container.OnMouseUp(0, CKTPoint(100, 80));
    }
}

// A full-extent picture has no frame, selection or bars; a plain one has its frame.
TEST(KTVisualContainerExport, NoDecorationsInAFullExtentPicture)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    for (BOOL full : {FALSE, TRUE}) {
        CKTVisualContainer container;
        container.SetRect(CKTRect(0, 100, 0, 80));
        // Gives the container a visible frame, so that its absence from the full-extent picture
        // means something.
        container.SetOutlineBrush(CKTBrush(CKTColor::FromColorRef(RGB(0, 0, 0))));
        RecordingObject* object = new RecordingObject(CKTRect(10, 40, 10, 40));
        container.Add(object);
        container.SetEditMode(TRUE);
        // A selected object in edit mode is the case in which a selection could be drawn. The
        // count covers all rectangle outlines whatever their place, so one for the selection would
        // show up as a surplus.
        container.Select(object);
        RecordingGraphicsManager gm;
        HBITMAP bitmap = container.CopyToBitmap(&gm, full);
        ASSERT_NE(bitmap, nullptr);
        DeleteObject(bitmap);
        EXPECT_EQ(gm.CountOf("DrawRectangle"), full ? 0 : 1) << "the frame only; never the selection";
    }
}

}  // namespace
