/*
 * Exercises OLE data transfer from end to end in one process: a data source offers formats, and
 * they are read back directly, through the clipboard, or by a drop target during a drag. Global
 * blocks carry most of the data, and who frees one depends on the call it passed through. The
 * clipboard tests put heap sources up and watch them being rendered, flushed and deleted. The drag
 * tests queue pointer input first and then call DoDragDrop, which works through that input in its
 * own loop until the drag ends; a log of handler calls shows what reached the target.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

namespace {

// The block holds just the bytes, with no terminator added. It belongs to the caller until a
// source or the clipboard takes it over.
HGLOBAL Block(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Copies the whole block, zero bytes included, and does not free it. The comparisons in the tests
// need GlobalSize to report the size asked for, not a rounded one.
std::string BytesOf(HGLOBAL block)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    std::string text(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return text;
}

// No target device and index -1, which stands for all of the data.
FORMATETC Format(CLIPFORMAT format, DWORD media)
{
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, media};
}

// GetInterface adds no reference, so the pointer must not be released and is good only as long as
// the source.
IDataObject* DataOf(COleDataSource& source)
{
    return reinterpret_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
}

// A source that renders on demand, counting the requests per format, and
// tells when it is deleted.
class CountingSource : public COleDataSource {
public:
    // Must be set before anything is rendered, because OnRenderGlobalData uses it unchecked;
    // deleted may stay null.
    std::map<CLIPFORMAT, int>* asked = nullptr;
    bool* deleted = nullptr;
    ~CountingSource() override
    {
        if (deleted) *deleted = true;
    }
    // Each call makes a new block for the requester. The text names the format, so a reader can
    // tell which request produced it.
    BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* data) override
    {
        ++(*asked)[format->cfFormat];
        *data = Block("rendered " + std::to_string(format->cfFormat));
        return TRUE;
    }
};

class OleData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override
    {
        // Nothing of one test stays on the clipboard for the next.
        if (OpenClipboard(nullptr)) {
            // Emptying also drops a source that a test left on the clipboard, and it has to happen
            // before OLE is shut down.
            EmptyClipboard();
            CloseClipboard();
        }
        OleUninitialize();
    }
    HeadlessDesktop desktop;
    MessageSpy spy;
};

TEST_F(OleData, AnEmptySourceIsAValidObjectOfferingNothing)
{
    COleDataSource source;
    IDataObject* data = DataOf(source);
    ASSERT_NE(data, nullptr);
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
    // A refused request leaves the medium empty, so there is nothing to release.
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_TRUE(marlevo::ole::FormatsOf(data).empty());
    IUnknown* unknown = nullptr;
    ASSERT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // COM asks that IUnknown be the same pointer whichever interface it is asked through.
    EXPECT_EQ(unknown, source.GetInterface(&IID_IUnknown)) << "one identity";
    unknown->Release();
    // Back to the one reference the source was built with: the query's own was released, and
    // DataOf took none.
    EXPECT_EQ(source.m_dwRef, 1);
}

TEST_F(OleData, GetDataHandsOutACopyAndRefusesWhatIsNotOfferedWithTheRightError)
{
    const UINT html = RegisterClipboardFormatA("HTML Format");
    COleDataSource source;
    // The source owns the block from here on, so the test does not free it.
    source.CacheGlobalData(CLIPFORMAT(html), Block("<b>x</b>"));
    IDataObject* data = DataOf(source);
    struct Case {
        const char* why;
        FORMATETC format;
        HRESULT result;
    } cases[] = {
        {"offered", Format(CLIPFORMAT(html), TYMED_HGLOBAL), S_OK},
        {"any medium that includes the offered one", Format(CLIPFORMAT(html), TYMED_HGLOBAL | TYMED_ISTREAM), S_OK},
        {"a format not offered", Format(CF_TEXT, TYMED_HGLOBAL), DV_E_FORMATETC},
        {"the format in another medium", Format(CLIPFORMAT(html), TYMED_GDI), DV_E_TYMED},
        {"another aspect", FORMATETC{CLIPFORMAT(html), nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
    };
    for (Case& c : cases) {
        // QueryGetData and GetData have to agree on each case, so a caller can rely on the first
        // before asking for the second.
        EXPECT_EQ(data->QueryGetData(&c.format), c.result) << c.why;
        STGMEDIUM medium{};
        EXPECT_EQ(data->GetData(&c.format, &medium), c.result) << c.why;
        if (c.result != S_OK) {
            EXPECT_EQ(medium.hGlobal, nullptr) << c.why;
            continue;
        }
        ASSERT_EQ(medium.tymed, TYMED_HGLOBAL) << c.why;
        EXPECT_EQ(BytesOf(medium.hGlobal), "<b>x</b>") << c.why;
        // The second case reads "<b>x</b>" again after the first copy was overwritten, which shows
        // that the cached block was not touched.
        std::memset(GlobalLock(medium.hGlobal), 'Z', 3);  // the copy is the caller's to change and free
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        EXPECT_EQ(medium.tymed, TYMED_NULL);
    }
    EXPECT_EQ(data->GetData(nullptr, nullptr), E_INVALIDARG);
    const std::vector<FORMATETC> offered = marlevo::ole::FormatsOf(data);
    ASSERT_EQ(offered.size(), 1u) << "only what is offered is enumerated";
    EXPECT_EQ(offered[0].cfFormat, html);
}

TEST_F(OleData, FormatsRegisteredByNameKeepTheirIds)
{
    const char* names[] = {"HTML Format", "DAVIPlannerManagerClpFmt", "KTToolbarButton"};
    std::vector<UINT> ids;
    for (const char* name : names) {
        const UINT id = RegisterClipboardFormatA(name);
        // Registered formats have ids from 0xC000 up, clear of the predefined ones such as
        // CF_TEXT.
        EXPECT_GE(id, 0xC000u) << name;
        EXPECT_EQ(RegisterClipboardFormatA(name), id) << name << ": the same id for the process";
        char buffer[64] = {};
        EXPECT_GT(GetClipboardFormatNameA(id, buffer, sizeof buffer), 0) << name;
        EXPECT_STREQ(buffer, name);
        ids.push_back(id);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

TEST_F(OleData, AStreamMediumIsReadAsAStreamFile)
{
    // 12 is the length of the text without its terminator.
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>("stream bytes"), 12);
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    COleDataSource source;
    // The source takes the medium over, stream included, so the test releases neither.
    source.CacheData(CF_TEXT, &medium);
    COleDataObject object;
    // FALSE means that object does not release the data object when it goes; source lives on the
    // stack and sees to itself.
    object.Attach(DataOf(source), FALSE);
    CFile* file = object.GetFileData(CF_TEXT);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsKindOf(RUNTIME_CLASS(COleStreamFile)));
    // Zeroed and longer than the 12 bytes read, so the text is terminated for the comparison.
    char read[32] = {};
    EXPECT_EQ(file->Read(read, sizeof read), 12u);
    EXPECT_STREQ(read, "stream bytes");
    // The file object is made for the caller, who deletes it.
    delete file;
    // The whole text comes again, although the file above has already read its way to the end.
    HGLOBAL copy = object.GetGlobalData(CF_TEXT);
    EXPECT_EQ(BytesOf(copy), "stream bytes") << "a stream becomes a block for GetGlobalData";
    GlobalFree(copy);
    EXPECT_EQ(object.GetFileData(CF_UNICODETEXT), nullptr);
}

// ---- The clipboard ----

TEST_F(OleData, AnHtmlBlockOnTheOleClipboardIsReadThroughTheUserClipboard)
{
    const UINT html = RegisterClipboardFormatA("HTML Format");
    const std::string fragment = "Version:0.9\r\nStartHTML:0\r\n<html><body>grid</body></html>";
    bool deleted = false;
    // On the heap, because the clipboard's last release deletes it.
    auto* source = new CountingSource;
    std::map<CLIPFORMAT, int> asked;
    source->asked = &asked;
    source->deleted = &deleted;
    source->CacheGlobalData(CLIPFORMAT(html), Block(fragment));
    // From here on the clipboard keeps the source alive, and the test's pointer is good only until
    // it lets go.
    source->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
    EXPECT_EQ(OleIsCurrentClipboard(DataOf(*source)), S_OK);
    EXPECT_TRUE(IsClipboardFormatAvailable(html));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle stays the clipboard's: it is read while the clipboard is open and not freed.
    HANDLE held = GetClipboardData(html);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(BytesOf(held), fragment);
    CloseClipboard();
    EXPECT_FALSE(deleted) << "the object lives while it is on the clipboard";
    HWND other = spy.Create("other", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(OpenClipboard(other));
    // Drops the OLE object, which deletes source; the pointer must not be used after this.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_TRUE(deleted) << "emptied by another window: the clipboard let it go";
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    DestroyWindow(other);
}

TEST_F(OleData, TextSetByTheUserClipboardIsSeenThroughAttachClipboard)
{
    HWND owner = spy.Create("owner", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // The text has 14 characters, so a length of 15 takes in the terminating zero that CF_TEXT
    // needs. The clipboard owns the block afterwards.
    SetClipboardData(CF_TEXT, Block(std::string("Date/Time\tID\r\n", 15)));
    CloseClipboard();
    COleDataObject object;
    ASSERT_TRUE(object.AttachClipboard());
    EXPECT_TRUE(object.IsDataAvailable(CF_TEXT));
    EXPECT_TRUE(object.IsDataAvailable(CF_UNICODETEXT)) << "the text's other form is made";
    EXPECT_FALSE(object.IsDataAvailable(CF_BITMAP));
    HGLOBAL text = object.GetGlobalData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(BytesOf(text), std::string("Date/Time\tID\r\n", 15));
    // GetGlobalData gives the caller a block to free, unlike the handle from GetClipboardData.
    GlobalFree(text);
    object.BeginEnumFormats();
    FORMATETC format{};
    ASSERT_TRUE(object.GetNextFormat(&format));
    // The format that was set comes first, ahead of the form made from it.
    EXPECT_EQ(format.cfFormat, CF_TEXT);
    DestroyWindow(owner);
}

TEST_F(OleData, DelayedFormatsAreAskedOncePerFormatAndFlushingRendersTheRest)
{
    const CLIPFORMAT first = CLIPFORMAT(RegisterClipboardFormatA("DAVIPlannerManagerClpFmt"));
    const CLIPFORMAT second = CLIPFORMAT(RegisterClipboardFormatA("HTML Format"));
    std::map<CLIPFORMAT, int> asked;
    bool deleted = false;
    auto* source = new CountingSource;
    source->asked = &asked;
    source->deleted = &deleted;
    // Only the promise of a format is recorded; its bytes come from OnRenderGlobalData when
    // someone asks.
    source->DelayRenderData(first);
    source->DelayRenderData(second);
    source->SetClipboard();
    EXPECT_TRUE(asked.empty()) << "nothing rendered before it is asked for";
    // Each round attaches a new object, so a count of 1 afterwards means that the first rendering
    // was kept outside the reader.
    for (int read = 0; read < 3; ++read) {
        COleDataObject object;
        ASSERT_TRUE(object.AttachClipboard());
        HGLOBAL data = object.GetGlobalData(first);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(BytesOf(data), "rendered " + std::to_string(first));
        GlobalFree(data);
    }
    EXPECT_EQ(asked[first], 1);
    EXPECT_EQ(asked[second], 0);
    // Leaves finished data on the clipboard in place of the live object, so the source is no
    // longer needed.
    EXPECT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_EQ(asked[second], 1) << "flushing renders what was not asked yet";
    EXPECT_EQ(asked[first], 1) << "and nothing twice";
    EXPECT_TRUE(deleted) << "then lets the object go";
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Read after the source was deleted, so the bytes can only come from the flushed copy.
    EXPECT_EQ(BytesOf(GetClipboardData(second)), "rendered " + std::to_string(second));
    CloseClipboard();
}

// The outside clipboard as the X11 selections see it.
class TextBridge : public marlevo::user::ClipboardBridge {
public:
    int changes = 0;
    void TextChanged() override { ++changes; }
    // With nothing outside to fetch, text on the clipboard can only be the program's own.
    bool OutsideTextAvailable() override { return false; }
    bool FetchText(std::string&) override { return false; }
};

TEST_F(OleData, TextOfAnOleSourceIsRenderedAtOnceForTheOutsideClipboard)
{
    TextBridge bridge;
    marlevo::user::SetClipboardBridge(&bridge);
    std::map<CLIPFORMAT, int> asked;
    auto* source = new CountingSource;
    source->asked = &asked;
    source->DelayRenderData(CF_TEXT);
    source->SetClipboard();
    // Already 1 without any reader: the text was rendered within SetClipboard, despite the delay
    // asked for.
    EXPECT_EQ(asked[CF_TEXT], 1);
    EXPECT_GE(bridge.changes, 1) << "the outside clipboard is claimed";
    std::string text;
    EXPECT_TRUE(marlevo::user::ClipboardTextSnapshot(text));
    // CF_TEXT is format 1, hence the number in the rendered text.
    EXPECT_EQ(text, "rendered 1");
    // The bridge lives on the stack, so it has to be taken out before the test returns.
    marlevo::user::SetClipboardBridge(nullptr);
}

// ---- Drags through the class library ----

// A drop target that records the handlers and reads the dragged file.
class FileDropTarget : public COleDropTarget {
public:
    // Has to be set before a drag arrives; both the answers to the drag and the drop look for this
    // format.
    CLIPFORMAT format = 0;
    std::vector<std::string> calls;
    std::string dropped;
    // Lets a test inject input in the middle of a drag, while DoDragDrop has control.
    std::function<void()> onEnter;
    DROPEFFECT answer = DROPEFFECT_MOVE;  // what the target asks for over the window
    // The point is logged in the window's client coordinates. The target window stands at 150,0,
    // so a pointer at 180,80 gives "enter 30,80".
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint point) override
    {
        calls.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
        if (onEnter) onEnter();
        return data->IsDataAvailable(format) ? answer : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        calls.push_back("over");
        return data->IsDataAvailable(format) ? answer : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
    // The effect is logged as a number: 1 is copy, 2 is move, 4 is link. Without the expected
    // format the drop is turned down.
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override
    {
        calls.push_back("drop " + std::to_string(effect));
        CFile* file = data->GetFileData(format);
        if (file == nullptr) return FALSE;
        std::string bytes(size_t(file->GetLength()), '\0');
        file->Read(bytes.data(), UINT(bytes.size()));
        dropped = bytes;
        delete file;
        return TRUE;
    }
};

// Sets the stage for a drag: a source window over 0..100, a target window over 150..250, and the
// left button already down at 50,50. Each test registers the drop target itself, on whichever
// window it needs.
class OleDrag : public OleData {
protected:
    void SetUp() override
    {
        OleData::SetUp();
        format = CLIPFORMAT(RegisterClipboardFormatA("KTToolbarButton"));
        sourceWindow = spy.Create("source", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        targetWindow = spy.Create("target", WS_POPUP | WS_VISIBLE, 150, 0, 100, 100);
        dropTarget.format = format;
        SetActiveWindow(sourceWindow);
        SetFocus(sourceWindow);
        // The pointer has to be over the source window before the press, or the press would go
        // elsewhere.
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        // Takes the press off the queue, so DoDragDrop finds only the input that a test adds
        // later.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Revoked while the window still exists.
        dropTarget.Revoke();
        DestroyWindow(sourceWindow);
        DestroyWindow(targetWindow);
        OleData::TearDown();
    }
    CLIPFORMAT format = 0;
    HWND sourceWindow = nullptr, targetWindow = nullptr;
    FileDropTarget dropTarget;
};

TEST_F(OleDrag, AnArchiveCachedAsABlockIsReadBackByteForByteInTheDrop)
{
    CSharedFile file;
    {
        // The archive buffers what is written; its destructor at the end of this block flushes it
        // into the file, so the length is right only after that.
        CArchive archive(&file, CArchive::store);
        archive << CString("Button") << 32771 << CString(std::string(3000, 'x').c_str());
    }
    const ULONGLONG length = file.GetLength();
    // Detach hands the block to the caller and leaves the file without it, which is why the length
    // was taken first.
    HGLOBAL block = file.Detach();
    const std::string written = BytesOf(block);
    ASSERT_EQ(written.size(), length);
    COleDataSource source;
    source.CacheGlobalData(format, block);
    ASSERT_TRUE(dropTarget.Register(CWnd::FromHandle(targetWindow)));
    // Queued before the call, because DoDragDrop does not return until the drag is over. The jump
    // from 50,50 also leaves the drag rectangle, which starts the drag.
    InjectMouseMove({180, 80});
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    // The release follows the first move into the window directly, so there is no "over" between
    // the two.
    EXPECT_EQ(dropTarget.calls, (std::vector<std::string>{"enter 30,80", "drop 2"})) << "client points";
    EXPECT_EQ(dropTarget.dropped, written);
}

// A target asks for what a plain drag means to it; what the source does not
// let go turns into the other of copy and move, or a link, never into nothing
// while the source allows something of the kind.
TEST_F(OleDrag, AnEffectTheSourceRefusesBecomesTheOneItAllows)
{
    // In each row, answer is what the target asks for, allowed what the source permits, and
    // dropped the outcome. A target asking to move from a copy-only source gets a copy; one asking
    // for a link from a source that allows copy and move gets nothing.
    const struct {
        DROPEFFECT answer, allowed, dropped;
    } cases[] = {
        {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_SCROLL, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {DROPEFFECT_MOVE, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {DROPEFFECT_LINK, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    ASSERT_TRUE(dropTarget.Register(CWnd::FromHandle(targetWindow)));
    for (const auto& c : cases) {
        dropTarget.calls.clear();
        dropTarget.answer = c.answer;
        // The round before ended with a release, so each round presses again over the source.
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        PumpUntilIdle();
        COleDataSource source;
        source.CacheGlobalData(format, Block("b"));
        InjectMouseMove({180, 80});
        InjectMouseButton(MouseButton::Left, false);
        EXPECT_EQ(source.DoDragDrop(c.allowed), c.dropped) << c.answer << " of " << c.allowed;
        const std::vector<std::string> dropped{"enter 30,80", "drop " + std::to_string(c.dropped)};
        const std::vector<std::string> refused{"enter 30,80", "leave"};
        // An effect of none ends in "leave" instead of a drop, although the button is released
        // over the target.
        EXPECT_EQ(dropTarget.calls, c.dropped != DROPEFFECT_NONE ? dropped : refused) << c.answer << " of " << c.allowed;
        PumpUntilIdle();
    }
}

TEST_F(OleDrag, AnEmptySourceIsRefusedAndNothingIsDropped)
{
    COleDataSource empty;
    ASSERT_TRUE(dropTarget.Register(CWnd::FromHandle(targetWindow)));
    InjectMouseMove({180, 80});
    // A second move inside the same window is what brings the "over" call.
    InjectMouseMove({185, 80});
    InjectMouseButton(MouseButton::Left, false);
    // The target is still entered, but finds no format and answers none, so the release ends in
    // "leave".
    EXPECT_EQ(empty.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_EQ(dropTarget.calls, (std::vector<std::string>{"enter 30,80", "over", "leave"}));
}

TEST_F(OleDrag, BeginDragStartsWhenThePointerLeavesTheRectangleAndEndsOnAReleaseEscOrALostCapture)
{
    struct Case {
        const char* why;
        std::function<void()> input;
        // Posts WM_APP ahead of the input, so cancel mode comes while DoDragDrop still waits for
        // the drag to begin.
        bool cancelModeWhileWaiting;
        DROPEFFECT effect;
        std::vector<std::string> calls;
    } cases[] = {
        {"the pointer leaves the drag rectangle", [] { InjectMouseMove({53, 50}); }, false, DROPEFFECT_MOVE,
         {"enter 30,80", "drop 2"}},
        {"a release inside the rectangle", [] { InjectMouseMove({51, 51}); InjectMouseButton(MouseButton::Left, false); },
         false, DROPEFFECT_NONE, {}},
        {"Esc", [] { marlevo::user::InjectKey(VK_ESCAPE, true); marlevo::user::InjectKey(VK_ESCAPE, false); }, false,
         DROPEFFECT_NONE, {}},
        {"cancel mode takes the capture", [] {}, true, DROPEFFECT_NONE, {}},
    };
    ASSERT_TRUE(dropTarget.Register(CWnd::FromHandle(targetWindow)));
    spy.SetHandler([](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_APP) return false;
        SendMessageA(window, WM_CANCELMODE, 0, 0);  // default handling frees the capture
        result = 0;
        return true;
    });
    for (const Case& c : cases) {
        dropTarget.calls.clear();
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        PumpUntilIdle();
        COleDataSource source;
        source.CacheGlobalData(format, Block("b"));
        // Posted rather than sent, so that it is handled inside the wait in DoDragDrop.
        if (c.cancelModeWhileWaiting) PostMessageA(sourceWindow, WM_APP, 0, 0);
        c.input();
        // Added in all cases: where the drag never began, this move and release over the target
        // must leave its log empty.
        InjectMouseMove({180, 80});
        InjectMouseButton(MouseButton::Left, false);
        EXPECT_EQ(source.DoDragDrop(), c.effect) << c.why;
        EXPECT_EQ(dropTarget.calls, c.calls) << c.why;
        EXPECT_EQ(GetCapture(), nullptr) << c.why;
        PumpUntilIdle();  // what the press left in the queue
    }
}

TEST_F(OleDrag, BeginDragIsAcceptedWhenTheDelayPassesWithoutMotion)
{
    COleDataSource source;
    source.CacheGlobalData(format, Block("b"));
    // The pointer stays where it is, so the source window has to be the target as well.
    ASSERT_TRUE(dropTarget.Register(CWnd::FromHandle(sourceWindow)));
    // Nothing else would end this drag; the release is injected once the target has been entered.
    dropTarget.onEnter = [] { InjectMouseButton(MouseButton::Left, false); };
    // Posted work runs while the press waits: the clock passes the delay there.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_APP) return false;
        // One millisecond past the delay of 200, without any real waiting.
        HeadlessDesktop::AdvanceTime(COleDropSource::nDragDelay + 1);
        result = 0;
        return true;
    });
    PostMessageA(sourceWindow, WM_APP, 0, 0);
    EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_MOVE);
    // The source window stands at 0,0, so client and screen points are the same.
    EXPECT_EQ(dropTarget.calls, (std::vector<std::string>{"enter 50,50", "drop 2"}));
}

TEST_F(OleDrag, OnDropExDecidesUnlessItAnswersMinusOne)
{
    struct ExTarget : FileDropTarget {
        // Hides the answer of FileDropTarget. The enter and over handlers go on using the base
        // member, which stays at move; this one is read only by OnDropEx.
        DROPEFFECT answer = DROPEFFECT(-1);
        DROPEFFECT OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) override
        {
            calls.push_back("dropex");
            return answer;
        }
    };
    // A copy from OnDropEx is final, and OnDrop is not called. With -1 the decision falls to
    // OnDrop, which gets 2, the move agreed on while entering.
    for (DROPEFFECT answer : {DROPEFFECT(DROPEFFECT_COPY), DROPEFFECT(-1)}) {
        ExTarget target;
        target.format = format;
        target.answer = answer;
        COleDataSource source;
        source.CacheGlobalData(format, Block("b"));
        ASSERT_TRUE(target.Register(CWnd::FromHandle(targetWindow)));
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        PumpUntilIdle();
        InjectMouseMove({180, 80});
        InjectMouseButton(MouseButton::Left, false);
        const DROPEFFECT result = source.DoDragDrop();
        if (answer == DROPEFFECT_COPY) {
            EXPECT_EQ(result, DROPEFFECT_COPY);
            EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 30,80", "dropex"}));
        } else {
            EXPECT_EQ(result, DROPEFFECT_MOVE);
            EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 30,80", "dropex", "drop 2"}));
        }
        // The target is local to this round, so its registration must end before it does.
        target.Revoke();
    }
}

// Uses no fixture: the defaults are static members, and neither call below is given a window.
TEST(OleDropTargetDefaults, ScrollingIsClassWideAndAnswersNone)
{
    EXPECT_EQ(COleDropTarget::nScrollInset, 11);
    EXPECT_EQ(COleDropTarget::nScrollDelay, 50u);
    EXPECT_EQ(COleDropTarget::nScrollInterval, 50u);
    EXPECT_EQ(COleDropSource::nDragDelay, 200u);
    COleDropTarget target;
    EXPECT_EQ(target.OnDragScroll(nullptr, 0, CPoint(0, 0)), DROPEFFECT_NONE);
    EXPECT_FALSE(target.Register(nullptr));
}

}  // namespace
