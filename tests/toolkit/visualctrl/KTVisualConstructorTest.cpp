// Descriptions built into containers without a window: the kinds made and
// their order, the container's frame (scale, rectangle, themes), images,
// tree maps, and descriptions that must not load or must leave records out,
// each with its one diagnostic line and the container as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/UnprivilegedChild.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

using marlevo::testkit::NoAccessOverride;

// An edit class of the application's own, and a window that is no edit.
class AppEdit : public CKTEdit {
    // The runtime class made by this macro pair carries the name "AppEdit" and a way to create the
    // object. FindClass needs the name to turn a string from a description into a class.
    DECLARE_DYNCREATE(AppEdit)
};
IMPLEMENT_DYNCREATE(AppEdit, CKTEdit)

class NotAnEdit : public CWnd {
    // Registered by name just like AppEdit but not derived from CKTEdit, so a lookup can find it
    // and must still refuse it.
    DECLARE_DYNCREATE(NotAnEdit)
};
IMPLEMENT_DYNCREATE(NotAnEdit, CWnd)

CString Document(const CString& container)
{
    // The argument goes directly inside CONTAINER, so a test can give the container's own fields,
    // such as RECT, ahead of the ELEMENTS list.
    return "<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER>" + container +
           "</CONTAINER></DAVI_CONTAINER>";
}

// One element record: the kind first, then `rest` as ready-made XML for the element's fields.
// Nothing is escaped, so callers must pass well-formed text.
CString Element(const CString& kind, const CString& rest = CString())
{
    return "<ELEMENT><ELEMENT_NAME>" + kind + "</ELEMENT_NAME>" + rest + "</ELEMENT>";
}

CString Elements(const CString& elements)
{
    return "<ELEMENTS>" + elements + "</ELEMENTS>";
}

// Loads text into the container and answers the diagnostic lines written.
std::string LoadText(CKTVisualContainer& container, const CString& text, BOOL* loaded = nullptr)
{
    // The capture must be closed on each path, so the result is kept in a local first and the
    // captured text is fetched last. Callers that do not need the load's answer leave `loaded`
    // null.
    testing::internal::CaptureStderr();
    const BOOL result = container.LoadFromBuffer(text);
    if (loaded != nullptr) *loaded = result;
    return testing::internal::GetCapturedStderr();
}

CKTRect RectOf(const CKTBaseVisualObject& object)
{
    return object.GetRect();
}

// The unknown kind stands between two known ones. The edit must therefore close the gap and land
// at index 1, with the order of the records kept.
TEST(KTVisualConstructorTest, ChartUnknownKindAndEditBuildTwoObjectsInOrder)
{
    CKTVisualContainer container;
    BOOL loaded = FALSE;
    const std::string lines = LoadText(container,
                                       Document(Elements(Element("Chart") + Element("Gauge") + Element("ControlEdit"))),
                                       &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(container.GetCount(), 2);
    EXPECT_NE(dynamic_cast<CKTChartVisualObject*>(container.GetAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<CKTEditVisualObject*>(container.GetAt(1)), nullptr);
    EXPECT_EQ(lines, "visual container: description text: the kind \"Gauge\" is unknown: left out\n");
}

TEST(KTVisualConstructorTest, RecordsThatGiveNoObjectAreCountedInOneLine)
{
    // A custom diagram item outside a diagram container gives no object.
    CKTVisualContainer container;
    // Both refused records are of kinds the reader knows, so no "unknown" line appears for them.
    // They are summed up as 2 in one line, and the edit after them is still built.
    const std::string lines = LoadText(
        container, Document(Elements(Element("DiagramCustom") + Element("DiagramShape", "<CUSTOM_NAME>Mine</CUSTOM_NAME>") +
                                     Element("ControlEdit"))));
    EXPECT_EQ(container.GetCount(), 1);
    EXPECT_EQ(lines, "visual container: description text: 2 records left out\n");
}

TEST(KTVisualConstructorTest, ElementRectanglesAreRelativeToTheContainer)
{
    // The text gives left, top, right, bottom, while CKTRect takes left, right, top, bottom. So
    // "100, 50, 400, 300" is compared with CKTRect(100, 400, 50, 300).
    const CString text =
        Document("<RECT>100, 50, 400, 300</RECT>" + Elements(Element("ControlEdit", "<RECT>10, 10, 110, 60</RECT>")));
    // The container's rectangle before the load must not affect the result. The second case starts
    // at the final place, where moving the container changes nothing, yet the element still has to
    // be shifted.
    struct Case {
        const char* name;
        CKTRect before;
    } cases[] = {{"empty container", CKTRect()}, {"already at its place", CKTRect(100, 400, 50, 300)}};
    for (const Case& c : cases) {
        CKTVisualContainer container;
        container.SetRect(c.before);
        LoadText(container, text);
        ASSERT_EQ(container.GetCount(), 1) << c.name;
        EXPECT_EQ(container.GetRect(), CKTRect(100, 400, 50, 300)) << c.name;
        // The container's corner (100, 50) is added to the element's 10, 10, 110, 60: left 110,
        // right 210, top 60, bottom 110.
        EXPECT_EQ(RectOf(*container.GetAt(0)), CKTRect(110, 210, 60, 110)) << c.name;
    }
}

TEST(KTVisualConstructorTest, BuildsAtUnitScaleAndRestoresTheScale)
{
    CKTVisualContainer container;
    // The ratio is set before the load, so the build meets a container that is already scaled.
    container.SetScaleRatio(CKTSize(2.0, 2.0));
    LoadText(container, Document(Elements(Element("ControlEdit", "<RECT>0, 0, 100, 40</RECT>"))));
    EXPECT_EQ(container.GetScaleRatio(), CKTSize(2.0, 2.0));
    ASSERT_EQ(container.GetCount(), 1);
    // The record's width of 100 is taken at unit scale and doubled when the ratio of 2 comes back:
    // 100 x 2 = 200. Building at the container's own ratio without that step would leave a
    // different width.
    EXPECT_DOUBLE_EQ(RectOf(*container.GetAt(0)).Width(), 200.0);
}

TEST(KTVisualConstructorTest, HostedEditTakesOnlyEditClasses)
{
    // Three outcomes of a lookup limited to CKTEdit: a class derived from it is returned, a
    // registered class outside that family gives null, and so does a name nobody registered.
    struct Case {
        const char* name;
        CRuntimeClass* expected;
    } cases[] = {{"AppEdit", RUNTIME_CLASS(AppEdit)}, {"NotAnEdit", nullptr}, {"NoSuchClass", nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKTVisualConstructor::FindClass(c.name, RUNTIME_CLASS(CKTEdit)), c.expected) << c.name;
    }
    CKTVisualContainer container;
    // No window exists here, so the text and the prompt have to be readable from the visual object
    // itself.
    LoadText(container, Document(Elements(Element("ControlEdit", "<TEXT_VALUE>abc</TEXT_VALUE>"
                                                                 "<TEXT_PROMPT>type</TEXT_PROMPT>"))));
    ASSERT_EQ(container.GetCount(), 1);
    auto* edit = dynamic_cast<CKTEditVisualObject*>(container.GetAt(0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(edit->GetPrompt(), "type");
}

TEST(KTVisualConstructorTest, LightRatioChoosesTheEffect)
{
    // A fresh image supplies the expected value for ratios that set no effect, so the table does
    // not depend on what the default is.
    CKTImage neutral;
    // Ratios of -1.0 and 0.0 leave the image's default alone. In the other rows 0.5 and 1.0 gain
    // one (1.5 and 2.0), 1.5 loses one (0.5), and 2.5 passes through unchanged.
    struct Case {
        double ratio;
        double effect;
    } cases[] = {{-1.0, neutral.GetEffectValue()}, {0.0, neutral.GetEffectValue()}, {0.5, 1.5},
                 {1.0, 2.0},   {1.5, 0.5},   {2.5, 2.5}};
    CKTVisualInfo info;
    CKTVisualConstructor constructor(info);
    for (const Case& c : cases) {
        CKTVisualInfo::XImage record;
        record.m_dblLightRatio = c.ratio;
        // A new image for each row, because a ratio that sets nothing would otherwise show the
        // effect left by the row before.
        CKTImage image;
        constructor.ApplyImage(image, record);
        EXPECT_DOUBLE_EQ(image.GetEffectValue(), c.effect) << c.ratio;
    }
}

TEST(KTVisualConstructorTest, ImageResourceWinsOverPath)
{
    CKTVisualInfo info;
    CKTVisualConstructor constructor(info);
    CKTVisualInfo::XImage record;
    // A non-zero resource ID decides the source: the ID and type are applied and the path is not,
    // although the record carries both.
    record.m_ID.m_Value = 7;
    record.m_strType = "PNG";
    record.m_strPath = "/tmp/picture.png";
    CKTImage image;
    constructor.ApplyImage(image, record);
    EXPECT_EQ(image.GetResourceId(), 7u);
    EXPECT_STREQ(image.GetResourceType(), "PNG");
    EXPECT_TRUE(image.GetPath().IsEmpty());
    // With ID 0 the same record falls back to its path. A second image is used so that the
    // resource set on the first cannot hide the result.
    record.m_ID.m_Value = 0;
    CKTImage fromFile;
    constructor.ApplyImage(fromFile, record);
    EXPECT_EQ(fromFile.GetPath(), "/tmp/picture.png");
}

// Sends the flag both ways: ApplyImage turns it into the image's image-list option, and
// CollectImage turns that option back into a record. A change to one direction has to be matched
// in the other.
TEST(KTVisualConstructorTest, MapTo3DFlagReachesTheImageAndItsSavedRecord)
{
    CKTVisualInfo info;
    CKTVisualConstructor constructor(info);
    CKTVisualCollector collector(info, CKTVisualCollector::kEverything);
    for (const BOOL mapped : {TRUE, FALSE}) {
        CKTVisualInfo::XImage record;
        record.m_bMapTo3D = mapped;
        record.m_strPath = "/tmp/picture.bmp";
        CKTImage image;
        constructor.ApplyImage(image, record);
        // The option is compared with zero and not with a particular value; non-zero is what
        // counts as mapped.
        EXPECT_EQ(image.GetImageListOption() != 0, mapped != FALSE) << mapped;
        CKTVisualInfo::XImage saved;
        // The saved record starts with the opposite value, so the last check passes only if the
        // collector really writes the field.
        saved.m_bMapTo3D = !mapped;
        collector.CollectImage(image, saved);
        EXPECT_EQ(saved.m_bMapTo3D, mapped);
    }
}

namespace {

// A hosted-control record of the kind with two colour themes.
template <typename Record, typename Colors>
Record* ControlRecordWithTwoThemes()
{
    // The caller takes ownership of the record. Its current colours equal the second theme, so the
    // record has both a list of themes and a current choice found in that list.
    auto* record = new Record;
    Colors first;
    first.backgroundColor = RGB(10, 20, 30);
    Colors second;
    second.backgroundColor = RGB(200, 210, 220);
    record->m_arColorThemes.Add(first);
    record->m_arColorThemes.Add(second);
    record->m_Colors = second;
    return record;
}

}  // namespace

TEST(KTVisualConstructorTest, HostedControlsTakeTheRecordsThemesOnceHoweverOftenApplied)
{
    CKTVisualInfo info;
    CKTVisualConstructor constructor(info);
    CKTVisualCollector collector(info, CKTVisualCollector::kEverything);
    // Each row pairs a record type with the colours type its theme array holds. The host, the edit
    // and the grid are checked in one loop through their common base XElement.
    std::unique_ptr<CKTVisualInfo::XElement> records[] = {
        std::unique_ptr<CKTVisualInfo::XElement>(
            ControlRecordWithTwoThemes<CKTVisualInfo::XElementControlHost, CKTWndHostColors>()),
        std::unique_ptr<CKTVisualInfo::XElement>(
            ControlRecordWithTwoThemes<CKTVisualInfo::XElementControlEdit, CKTEditColors>()),
        std::unique_ptr<CKTVisualInfo::XElement>(
            ControlRecordWithTwoThemes<CKTVisualInfo::XElementControlGrid, CKTGridColors>()),
    };
    for (const auto& record : records) {
        // Names the record's kind in any failure message, since the three share the same checks.
        SCOPED_TRACE(static_cast<LPCSTR>(record->GetElementName()));
        // The new object belongs to the caller, here through the unique_ptr, because no container
        // takes it. The same goes for the element collected below.
        std::unique_ptr<CKTBaseVisualObject> object(constructor.CreateObject(*record, nullptr));
        ASSERT_NE(object, nullptr);
        constructor.ApplyObject(*object, *record);
        // The second pass is the point of the test: if applying a record appended its themes to
        // those already there, the count read back would be 4 instead of 2.
        constructor.ApplyObject(*object, *record);
        std::unique_ptr<CKTVisualInfo::XElement> saved(collector.CollectElement(*object));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetColorThemeCount(), 2);
    }
}

// The root is given a leaf of value 3 and a group. Only the group may remain under the root, while
// the leaf of value 5 inside the group stays.
TEST(KTVisualConstructorTest, TreeMapDropsRootLeavesAndRaisesNegativeMargins)
{
    CKTVisualContainer container;
    LoadText(container,
             Document(Elements(Element(
                 "TreeMap", "<ROOT><NODES>"
                            "<NODE><NAME>TreeMapNode</NAME><VALUE>3</VALUE></NODE>"
                            "<NODE><NAME>TreeMapGroup</NAME><LABEL>g</LABEL><MARGIN_HORZ>-3</MARGIN_HORZ>"
                            "<MARGIN_VERT>2</MARGIN_VERT><NODES><NODE><NAME>TreeMapNode</NAME><VALUE>5</VALUE>"
                            "</NODE></NODES></NODE></NODES></ROOT>"))));
    ASSERT_EQ(container.GetCount(), 1);
    auto* map = dynamic_cast<CKTTreeMap*>(container.GetAt(0));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetRoot().GetChildCount(), 1);
    auto* group = dynamic_cast<CKTTreeMapGroup*>(map->GetRoot().GetChild(0));
    ASSERT_NE(group, nullptr);
    // Each margin is treated by itself: the horizontal -3 is raised to 0, and the vertical 2 is
    // kept.
    EXPECT_EQ(group->GetMargin(), CKTSize(0.0, 2.0));
    EXPECT_EQ(group->GetChildCount(), 1);
}

TEST(KTVisualConstructorTest, DiagramItemsAreOwnedByTheContainer)
{
    // Under LSan a leaked item fails the run.
    CKTDiagramVisualContainer container;
    LoadText(container, Document(Elements(Element("DiagramShape", "<AUTO_DESTROY>FALSE</AUTO_DESTROY>"))));
    ASSERT_EQ(container.GetCount(), 1);
    // The record asks for AUTO_DESTROY FALSE, yet the built item must report TRUE. The container
    // is the one that frees it; an item that kept the record's wish would have no owner to delete
    // it.
    EXPECT_TRUE(container.GetAt(0)->IsAutoDestroy());
}

TEST(KTVisualConstructorTest, DisabledScrollBarsStillTakeTheirStyle)
{
    // The description is filled in by hand and given straight to Build, with no XML read on the
    // way.
    CKTVisualInfo info;
    info.GetContainer().m_ScrollBars.m_bIsEnabled = FALSE;
    info.GetContainer().m_ScrollBars.m_nStyle = 3;
    CKTVisualContainer container;
    CKTVisualConstructor(info).Build(container);
    EXPECT_FALSE(container.IsScrollBarsEnabled());
    // The style is set apart from the enabled flag, so bars that are switched on later already
    // look as described.
    EXPECT_EQ(container.GetHorzScrollBar().GetStyle(), 3);
}

// Two themes give the valid indexes 0 and 1. Index 1 is selected; 5 and -1 leave the current theme
// at -1, meaning none, while both themes are still added.
TEST(KTVisualConstructorTest, SelectedThemeOutsideTheThemesIsIgnored)
{
    struct Case {
        int selected;
        int current;
    } cases[] = {{1, 1}, {5, -1}, {-1, -1}};
    for (const Case& c : cases) {
        CKTVisualInfo info;
        info.GetContainer().m_arColorThemes.Add(CKTVisualContainerColorTheme());
        info.GetContainer().m_arColorThemes.Add(CKTVisualContainerColorTheme());
        info.GetContainer().m_nSelectedTheme = c.selected;
        CKTVisualContainer container;
        CKTVisualConstructor(info).Build(container);
        EXPECT_EQ(container.GetColorThemeCount(), 2) << c.selected;
        EXPECT_EQ(container.GetCurrentColorTheme(), c.current) << c.selected;
    }
}

// A scratch folder that lasts as long as the object. The paths it hands out stop being valid when
// it goes out of scope, so it must outlive the loads that use them.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the chosen name over the X characters in place, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/visual-build-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        // Removing a file needs rights on its folder and not on the file, so the file made with
        // mode 0 goes too.
        const std::string command = "rm -rf '" + m_path + "'";
        (void)std::system(command.c_str());
    }
    const std::string& Path() const { return m_path; }
    std::string File(const char* name, const CString& text, mode_t mode = 0644) const
    {
        const std::string path = m_path + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs(text, file);
        std::fclose(file);
        // The mode is set after the contents are written and the file is closed. That lets a file
        // of mode 0 have contents, and chmod, unlike the mode given at creation, is not altered by
        // the umask.
        chmod(path.c_str(), mode);
        return path;
    }

private:
    std::string m_path;
};

TEST(KTVisualConstructorTest, HostileDescriptionsLeaveTheContainerAsItWas)
{
    TempFolder folder;
    const std::string noRoot = folder.File("no-root.xml", "<CONTAINER></CONTAINER>");
    const std::string noHeader = folder.File("no-header.xml", "<DAVI_CONTAINER><CONTAINER></CONTAINER></DAVI_CONTAINER>");
    const std::string unreadable = folder.File("unreadable.xml", Document(""), 0);
    // The path of a real file with a suffix added, a name that is never created in this folder, so
    // opening it has to fail.
    const std::string missing = folder.File("x", "") + "-missing.xml";
    // The first two files are readable but lack a required part. The others fail in the file
    // system: a folder can be opened for reading on Linux and fails at the read, while a path
    // through a plain file fails at the open.
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {{"no root", noRoot, "no \"DAVI_CONTAINER\" root"},
                 {"no header", noHeader, "no \"HEADER\""},
                 {"missing file", missing, "the file cannot be opened: No such file or directory"},
                 {"unreadable file", unreadable, "the file cannot be opened: Permission denied"},
                 // These two fail for root as well.
                 {"a folder", folder.Path(), "the file cannot be read: Is a directory"},
                 {"a path through a file", noRoot + "/inner.xml", "the file cannot be opened: Not a directory"}};
    // As root the thread gives up its file-access overrides, so the
    // unreadable file is refused as it is to a user.
    NoAccessOverride asAUser;
    for (const Case& c : cases) {
        CKTVisualContainer container;
        // Something worth losing is loaded first: one edit and a rectangle of its own. A failed
        // load must change neither.
        LoadText(container, Document("<RECT>5, 5, 50, 50</RECT>" + Elements(Element("ControlEdit"))));
        const CKTRect rect = container.GetRect();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(container.LoadFromFile(c.path.c_str())) << c.name;
        const std::string lines = testing::internal::GetCapturedStderr();
        // The whole output is compared, so a second line or a missing path fails the test. For the
        // file-system cases the reason ends in the system's own error text.
        EXPECT_EQ(lines, "visual container: description file \"" + c.path + "\": " + c.reason + "\n") << c.name;
        EXPECT_EQ(container.GetCount(), 1) << c.name;
        EXPECT_EQ(container.GetRect(), rect) << c.name;
    }
}

TEST(KTVisualConstructorTest, TruncatedTextDoesNotLoad)
{
    // Text cut off inside an element, text cut off inside the header, and no text at all. None of
    // them may leave an object in the container.
    const char* texts[] = {"<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER><ELEMENTS><ELEMENT>",
                           "<DAVI_CONTAINER><HEADER>", ""};
    for (const char* text : texts) {
        CKTVisualContainer container;
        BOOL loaded = TRUE;
        const std::string lines = LoadText(container, text, &loaded);
        EXPECT_EQ(container.GetCount(), 0) << text;
        // rfind with position 0 can match only at the very start, so this tests for a prefix. The
        // reason after it may differ from text to text.
        if (!loaded) EXPECT_EQ(lines.rfind("visual container: description text: ", 0), 0u) << text;
    }
}

}  // namespace
