/*
 * Tests whole documents: the root, the header, the container and the elements in it, read from
 * text, from buffers and from files. Most tests build an Info, turn it into text with Written,
 * read that into a second Info and compare the two texts, with field checks for what text alone
 * would not show. AddMixedElements supplies a container with one element of several families for
 * the larger tests. Others feed in broken or odd texts and check whether the document is refused,
 * what is left out and which messages the reader or the loader keeps.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visual/description/KTVisualInfoLoader.h"
#include "toolkit/visual/description/KTVisualInfoWriter.h"

namespace {

using Info = CKTVisualInfo;

// Two documents are compared through this text. Equal texts do not prove that a field was written
// at all, so the tests add checks on single fields where that matters.
CString Written(const Info& info)
{
    CString text;
    info.WriteToXml(text);
    return text;
}

// Wraps the inside of a container in the root and header, without which the reader refuses a
// document.
CString Document(const char* container)
{
    CString text;
    text.Format("<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER>%s</CONTAINER></DAVI_CONTAINER>",
                container);
    return text;
}

// Puts the names in a row with commas, so one comparison covers the number, the kinds and the
// order of the elements.
CString ElementNames(const Info& info)
{
    CString names;
    const auto& elements = info.GetContainer().m_arElements;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        names += (i == 0 ? "" : ",") + elements[i]->GetElementName();
    return names;
}

// Gives a test its own folder and removes it with its contents when the object goes out of scope,
// also when an ASSERT leaves the test early.
class TempFolder {
public:
    TempFolder()
    {
        // A writable array is needed because mkdtemp puts the real name in place of the X
        // characters.
        char pattern[] = "/tmp/visual-info-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        // The forms with an error code do not report failures by throwing, which a destructor must
        // not do. The owner's rights on the folder are restored first, since removing entries
        // needs them.
        std::error_code error;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(m_path, error);
    }
    // Builds the path and creates nothing, which lets a test name a file that does not exist.
    CString File(const char* name) const { return CString((m_path / name).string().c_str()); }

private:
    std::filesystem::path m_path;
};

std::string FileBytes(const CString& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream file(path.GetString(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// One element of every family: a grid, a gauge holding a gauge, a diagram
// connector, a tree map three levels deep and a tile board.
void AddMixedElements(Info& info)
{
    auto* grid = new Info::XElementControlGrid;
    // A few values away from the defaults are set so that the tests can tell this grid from a new
    // one.
    grid->m_Colors.groupSelInactiveColors.gradientAngle = -30;
    grid->m_Header.m_nFlags = 3;
    info.GetContainer().m_arElements.Add(grid);
    auto* gauge = new Info::XElementCircular;
    auto* nested = new Info::XElementCircular;
    // The position is set on the inner gauge alone; the outer one keeps 0, so a reader that mixes
    // up the levels is caught.
    nested->m_Pos = 3;
    nested->m_arSubGauges.Add(new Info::XElementLinear);
    gauge->m_arSubGauges.Add(nested);
    gauge->m_arPointers.Add(new Info::XCircularPointer);
    gauge->m_arScales.Add(new Info::XCircularScale);
    info.GetContainer().m_arElements.Add(gauge);
    auto* connector = new Info::XElementDiagramConnector;
    connector->m_idItem.m_nID = 9;
    connector->m_arPoints.Add(new Info::XDiagramAnchorPoint);
    info.GetContainer().m_arElements.Add(connector);
    // The leaf sits below two groups, which themselves hang under the map's own root group.
    auto* map = new Info::XElementTreeMap;
    auto* level1 = new Info::XTreeMapGroup;
    auto* level2 = new Info::XTreeMapGroup;
    auto* leaf = new Info::XTreeMapNode;
    leaf->m_dblValue = 5;
    level2->m_arNodes.Add(leaf);
    level1->m_arNodes.Add(level2);
    map->m_Root.m_arNodes.Add(level1);
    info.GetContainer().m_arElements.Add(map);
    auto* board = new Info::XElementWinUITiles;
    board->m_arTiles.Add(new Info::XWinUITile);
    info.GetContainer().m_arElements.Add(board);
}

TEST(KTVisualInfoDocumentTest, DefaultDocumentComesBackEqual)
{
    Info info;
    const CString text = Written(info);
    EXPECT_GE(text.Find("<VERSION>1</VERSION>"), 0) << text.GetString();
    EXPECT_GE(text.Find("<ELEMENT_NAME>Container</ELEMENT_NAME>"), 0);
    // Empty lists leave no block behind, neither for elements nor for themes.
    EXPECT_LT(text.Find("<ELEMENTS>"), 0);
    EXPECT_LT(text.Find("<VISUAL_THEMES>"), 0);

    Info read;
    ASSERT_TRUE(read.ReadFromXml(text));
    // Equal text says that nothing changed on the way; the three checks after it pin the actual
    // defaults.
    EXPECT_EQ(Written(read), text);
    EXPECT_EQ(read.GetContainer().m_nDPI, 96);
    EXPECT_EQ(read.GetContainer().m_nSelectedTheme, -1);
    EXPECT_TRUE(read.GetContainer().m_bDynamicObjectsOnTop);
}

TEST(KTVisualInfoDocumentTest, EveryKindAtItsDefaultsComesBackAsWritten)
{
    const char* kinds[] = {"CircularGauge", "Knob", "AnalogClock", "CircularProgressIndicator", "LinearGauge",
                           "NumericIndicator", "NumericDateTimeIndicator", "ColorIndicator", "TextIndicator",
                           "Image", "Switch", "Frame", "DigitalClock", "TagCloud", "TreeMap", "WinUITiles",
                           "DiagramConnector", "DiagramConnectorShelf", "DiagramConnectorElbow", "DiagramShape",
                           "DiagramTable", "DiagramImage", "DiagramCustom", "ControlHost", "ControlEdit",
                           "ControlGrid", "Chart"};
    Info info;
    CString names;
    for (const char* kind : kinds) {
        // The factory returns the wider base type while the container holds elements, so the cast
        // also checks that each kind really is an element.
        auto* element = dynamic_cast<Info::XElement*>(Info::CreateElementByName(kind));
        ASSERT_NE(element, nullptr) << kind;
        // From here the container owns the element and deletes it, so there is no clean-up in the
        // loop.
        info.GetContainer().m_arElements.Add(element);
        names += (names.IsEmpty() ? "" : ",") + CString(kind);
    }
    const CString text = Written(info);
    Info read;
    ASSERT_TRUE(read.ReadFromXml(text));
    // The names are compared first, since a kind that was dropped or read as another is easier to
    // see there than in the long text.
    EXPECT_STREQ(ElementNames(read).GetString(), names.GetString());
    EXPECT_STREQ(Written(read).GetString(), text.GetString());
}

TEST(KTVisualInfoDocumentTest, RefusesDocumentsWithoutRootOrHeader)
{
    // The header must stand directly in the root, and the root must be outermost: a header inside
    // the container does not count, and neither does a root wrapped in another tag.
    const char* refused[] = {"", "<CONTAINER></CONTAINER>", "<DAVI_CONTAINER></DAVI_CONTAINER>",
                             "<DAVI_CONTAINER><CONTAINER><HEADER></HEADER></CONTAINER></DAVI_CONTAINER>",
                             "<X><DAVI_CONTAINER><HEADER></HEADER></DAVI_CONTAINER></X>"};
    for (const char* text : refused) {
        Info info;
        EXPECT_FALSE(info.ReadFromXml(text)) << text;
    }
    Info accepted;
    // An XML declaration before the root is allowed, and a document without a container is
    // accepted as an empty one.
    EXPECT_TRUE(accepted.ReadFromXml("<?xml version=\"1.0\"?>\r\n<DAVI_CONTAINER><HEADER></HEADER></DAVI_CONTAINER>"));
    EXPECT_EQ(accepted.GetContainer().m_arElements.GetSize(), 0);
}

TEST(KTVisualInfoDocumentTest, VersionZeroKeepsItsHeader)
{
    Info info;
    // If version 0 were left out together with its header, the document just written would be
    // refused on reading.
    info.SetVersion(0);
    const CString text = Written(info);
    Info read;
    ASSERT_TRUE(read.ReadFromXml(text)) << text.GetString();
    EXPECT_EQ(read.GetVersion(), 0);
    EXPECT_EQ(Written(read), text);
}

TEST(KTVisualInfoDocumentTest, UnknownKindsAreSkippedWithNeighboursInOrder)
{
    Info info;
    // Three of the seven elements stay. "Gauge" is no kind, "controlhost" fails because case
    // counts, and the other two have a missing or an empty name.
    ASSERT_TRUE(info.ReadFromXml(Document("<ELEMENTS>"
                                          "<ELEMENT><ELEMENT_NAME>ControlEdit</ELEMENT_NAME></ELEMENT>"
                                          "<ELEMENT><ELEMENT_NAME>Gauge</ELEMENT_NAME></ELEMENT>"
                                          "<ELEMENT><ELEMENT_NAME>controlhost</ELEMENT_NAME></ELEMENT>"
                                          "<ELEMENT><RECT>1, 2, 3, 4</RECT></ELEMENT>"
                                          "<ELEMENT><ELEMENT_NAME></ELEMENT_NAME></ELEMENT>"
                                          "<ELEMENT><ELEMENT_NAME>ControlGrid</ELEMENT_NAME></ELEMENT>"
                                          "<ELEMENT><ELEMENT_NAME>ControlHost</ELEMENT_NAME></ELEMENT>"
                                          "</ELEMENTS>")));
    EXPECT_STREQ(ElementNames(info).GetString(), "ControlEdit,ControlGrid,ControlHost");
}

TEST(KTVisualInfoDocumentTest, HostedGridBlocksNeverStandInForTheContainers)
{
    Info info;
    // The grid uses the same tag names as the container and the root, and its blocks come first in
    // the text. A reader that took the first match at any depth would find no version in the
    // grid's header and would give the container the grid's style 3, DPI 120 and rectangle.
    ASSERT_TRUE(info.ReadFromXml(
        "<DAVI_CONTAINER><CONTAINER><ELEMENTS><ELEMENT><ELEMENT_NAME>ControlGrid</ELEMENT_NAME>"
        "<HEADER><ENABLE>FALSE</ENABLE></HEADER>"
        "<SCROLLBARS><STYLE>3</STYLE></SCROLLBARS><DPI>120</DPI><RECT>1, 2, 3, 4</RECT>"
        "</ELEMENT></ELEMENTS></CONTAINER><HEADER><VERSION>7</VERSION></HEADER></DAVI_CONTAINER>"));
    EXPECT_EQ(info.GetVersion(), 7);
    const Info::XContainer& container = info.GetContainer();
    EXPECT_EQ(container.m_ScrollBars.m_nStyle, 0);
    EXPECT_FALSE(container.m_ScrollBars.m_bIsEnabled);
    EXPECT_EQ(container.m_nDPI, 96);
    EXPECT_EQ(container.m_rect, CRect());
    ASSERT_EQ(container.m_arElements.GetSize(), 1);
    // The same blocks do reach the grid, so they were read at their own level and not just
    // ignored.
    const auto* grid = static_cast<const Info::XElementControlGrid*>(container.m_arElements[0]);
    EXPECT_FALSE(grid->m_Header.m_bIsEnabled);
    EXPECT_EQ(grid->m_rect, CRect(1, 2, 3, 4));
}

TEST(KTVisualInfoDocumentTest, ContainerFieldsComeBackFieldByField)
{
    Info info;
    Info::XContainer& container = info.GetContainer();
    container.m_strAccTestingName = "board <1>";
    container.m_nDPI = 144;
    container.m_bDynamicObjectsOnTop = FALSE;
    container.m_rect = CRect(-5, 6, 700, 800);
    container.m_brFill.SetColor(CKTColor(0.25, 0.5, 0.75));
    container.m_brOutline.SetColor(CKTColor(1, 0, 0), 0.5);
    container.m_ScrollBars.m_bIsEnabled = TRUE;
    container.m_ScrollBars.m_nAutoHide = -1;
    container.m_ScrollBars.m_nStyle = 3;
    container.m_ScrollBars.m_ColorTheme.m_brCollapsedFill.SetColor(CKTColor(0, 1, 0));
    CKTVisualContainerColorTheme theme;
    theme.m_brFill.SetColor(CKTColor(0, 0, 1));
    container.m_arColorThemes.Add(theme);
    container.m_arThemeNames.Add("Night & day");
    // Themes and names are two lists that belong together by index. The second theme is empty and
    // has an empty name, and both must keep their place or the lists drift apart.
    container.m_arColorThemes.Add(CKTVisualContainerColorTheme());
    container.m_arThemeNames.Add("");
    // Index 1 is valid because two themes were added; a selection past the end would be read as
    // -1.
    container.m_nSelectedTheme = 1;

    const CString text = Written(info);
    Info read;
    ASSERT_TRUE(read.ReadFromXml(text));
    const Info::XContainer& back = read.GetContainer();
    EXPECT_STREQ(back.m_strAccTestingName.GetString(), "board <1>");
    EXPECT_EQ(back.m_nDPI, 144);
    EXPECT_FALSE(back.m_bDynamicObjectsOnTop);
    EXPECT_EQ(back.m_rect, CRect(-5, 6, 700, 800));
    // Fractions such as 0.25 do not fall on a whole step of 0 to 255, so this colour is compared
    // after rounding to bytes. The colours made of 0 and 1 are compared directly.
    EXPECT_EQ(back.m_brFill.GetColor().ToColorRef(), CKTColor(0.25, 0.5, 0.75).ToColorRef());
    EXPECT_EQ(back.m_brOutline.GetColor(), CKTColor(1, 0, 0));
    EXPECT_TRUE(back.m_ScrollBars.m_bIsEnabled);
    EXPECT_EQ(back.m_ScrollBars.m_nAutoHide, -1);
    EXPECT_EQ(back.m_ScrollBars.m_nStyle, 3);
    EXPECT_EQ(back.m_ScrollBars.m_ColorTheme.m_brCollapsedFill.GetColor(), CKTColor(0, 1, 0));
    ASSERT_EQ(back.m_arColorThemes.GetSize(), 2);
    ASSERT_EQ(back.m_arThemeNames.GetSize(), 2);
    EXPECT_STREQ(back.m_arThemeNames[0].GetString(), "Night & day");
    EXPECT_STREQ(back.m_arThemeNames[1].GetString(), "");
    EXPECT_EQ(back.m_arColorThemes[0].m_brFill.GetColor(), CKTColor(0, 0, 1));
    EXPECT_EQ(back.m_nSelectedTheme, 1);
    // Covers what is not checked by field, such as the second argument given with the outline
    // colour.
    EXPECT_EQ(Written(read), text);
}

// One text to put inside a container and the three values expected after reading it. Each case
// gives all three, so a bad item must not disturb the other two either.
struct ClampCase {
    const char* container;
    int dpi;
    int scrollStyle;
    int selected;
};

class KTVisualInfoClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(KTVisualInfoClampTest, OutOfRangeValuesKeepSafeValues)
{
    Info info;
    ASSERT_TRUE(info.ReadFromXml(Document(GetParam().container)));
    EXPECT_EQ(info.GetContainer().m_nDPI, GetParam().dpi);
    EXPECT_EQ(info.GetContainer().m_ScrollBars.m_nStyle, GetParam().scrollStyle);
    EXPECT_EQ(info.GetContainer().m_nSelectedTheme, GetParam().selected);
}

// DPI runs from 48 to 960, and anything outside or empty gives the default 96 instead of the
// nearest limit. The scroll bar style is clamped to 0 to 4, so 7 gives 4. 4294967293 has the same
// 32 bits as -3 and gives 0 like it, not 4. A selected theme counts when it is below the number of
// themes: with two, 1 is kept and 2 becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, KTVisualInfoClampTest,
    ::testing::Values(ClampCase{"<DPI>0</DPI>", 96, 0, -1}, ClampCase{"<DPI>47</DPI>", 96, 0, -1},
                      ClampCase{"<DPI>48</DPI>", 48, 0, -1}, ClampCase{"<DPI>960</DPI>", 960, 0, -1},
                      ClampCase{"<DPI>961</DPI>", 96, 0, -1}, ClampCase{"<DPI>-120</DPI>", 96, 0, -1},
                      ClampCase{"<DPI></DPI>", 96, 0, -1},
                      ClampCase{"<SCROLLBARS><STYLE>7</STYLE></SCROLLBARS>", 96, 4, -1},
                      ClampCase{"<SCROLLBARS><STYLE>-3</STYLE></SCROLLBARS>", 96, 0, -1},
                      ClampCase{"<SCROLLBARS><STYLE>4294967293</STYLE></SCROLLBARS>", 96, 0, -1},
                      ClampCase{"<VISUAL_THEMES><SELECTED>0</SELECTED></VISUAL_THEMES>", 96, 0, -1},
                      ClampCase{"<VISUAL_THEMES><SELECTED>1</SELECTED><VISUAL_THEME></VISUAL_THEME>"
                                "<VISUAL_THEME></VISUAL_THEME></VISUAL_THEMES>",
                                96, 0, 1},
                      ClampCase{"<VISUAL_THEMES><SELECTED>2</SELECTED><VISUAL_THEME></VISUAL_THEME>"
                                "<VISUAL_THEME></VISUAL_THEME></VISUAL_THEMES>",
                                96, 0, -1}));

TEST(KTVisualInfoDocumentTest, FileRoundTripGivesIdenticalText)
{
    TempFolder folder;
    Info info;
    info.GetContainer().m_rect = CRect(0, 0, 320, 200);
    auto* edit = new Info::XElementControlEdit;
    // Mixes a two-byte UTF-8 letter, markup, quotes and a line break, each of which could be
    // altered on the way through the file.
    edit->m_strText = "caf\xc3\xa9 <&> \"quoted\"\r\nsecond line";
    info.GetContainer().m_arElements.Add(edit);
    const CString path = folder.File("board.xml");
    CKTVisualInfoWriter writer(info);
    ASSERT_TRUE(writer.Save(path));
    const std::string bytes = FileBytes(path);
    // Searching backwards from position 0 can match at the very start alone, so this says that the
    // file begins with the declaration and the root.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<DAVI_CONTAINER>", 0), 0u);

    Info loaded;
    CKTVisualInfoLoader loader(loaded);
    ASSERT_TRUE(loader.LoadFromFile(path));
    ASSERT_EQ(loaded.GetContainer().m_arElements.GetSize(), 1);
    const auto* back = static_cast<const Info::XElementControlEdit*>(loaded.GetContainer().m_arElements[0]);
    EXPECT_STREQ(back->m_strText.GetString(), edit->m_strText.GetString());
    EXPECT_EQ(Written(loaded), Written(info));

    // Saving the loaded document must give the same bytes, so repeated loading and saving does not
    // slowly change a file.
    const CString second = folder.File("again.xml");
    CKTVisualInfoWriter again(loaded);
    ASSERT_TRUE(again.Save(second));
    EXPECT_EQ(FileBytes(second), bytes);
}

TEST(KTVisualInfoDocumentTest, ReadOnlyTargetIsRefusedAndLeftAlone)
{
    TempFolder folder;
    const CString path = folder.File("locked.xml");
    {
        // The stream lives in its own block so that it is closed, and its text is on disk, before
        // the file is made read-only.
        std::ofstream file(path.GetString());
        file << "keep me";
    }
    ASSERT_EQ(chmod(path.GetString(), 0444), 0);
    Info info;
    CKTVisualInfoWriter writer(info);
    EXPECT_FALSE(writer.Save(path));
    // The old content must still be there: Save may not empty the file before it finds out that it
    // cannot write.
    EXPECT_EQ(FileBytes(path), "keep me");
    EXPECT_FALSE(writer.Save(""));
}

TEST(KTVisualInfoDocumentTest, LoaderRefusesMissingInput)
{
    TempFolder folder;
    Info info;
    CKTVisualInfoLoader loader(info);
    EXPECT_FALSE(loader.LoadFromFile(folder.File("missing.xml")));
    // A null path and a null buffer are refused with FALSE like a missing file.
    EXPECT_FALSE(loader.LoadFromFile(nullptr));
    EXPECT_FALSE(loader.LoadFromBuffer(nullptr));
    EXPECT_FALSE(loader.LoadFromResource("NO_SUCH_VISUAL"));
    // The last call shows that the same loader still works after four refusals. The short form of
    // an empty header does not get in the way of the full one after it.
    EXPECT_TRUE(loader.LoadFromBuffer("<DAVI_CONTAINER><HEADER/><HEADER></HEADER></DAVI_CONTAINER>"));
}

// A written document changed in one place. Damage (an item never closed, a
// number past 32 bits or of letters, an id that names nothing, a rectangle
// that is none) refuses it with the reason; an element of a kind nothing
// makes and an item no reader knows are left out and said. The same through
// the loader and through the document's own reading, whoever calls it.
TEST(KTVisualInfoDocumentTest, DamagedDocumentsAreRefusedAndLeftOutElementsSaid)
{
    Info sample;
    AddMixedElements(sample);
    // The host is added once and has no items beyond its name, which gives the cases a single
    // known spot to insert damage.
    sample.GetContainer().m_arElements.Add(new Info::XElementControlHost);
    const std::string whole = Written(sample).GetString();
    const std::string kHost = "<ELEMENT_NAME>ControlHost</ELEMENT_NAME>";
    // Changes the first match and nothing else. If the wanted text is missing, the failure is
    // recorded and the text stays as it was, because replacing at npos would throw.
    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string text = whole;
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos) text.replace(at, what.size(), with);
        return text;
    };
    // The sample has six elements, so an unknown kind leaves five while an unknown item leaves
    // six. 4294967295 still fits in 32 bits when unsigned and is accepted; -2147483649 is one
    // below the smallest signed value and is refused. For refused texts the element count in the
    // table is not compared.
    const struct {
        const char* why;
        std::string text;
        BOOL loads;
        INT_PTR elements;
        const char* line;  // a part of the first problem, or of the first left-out line
    } cases[] = {
        {"the text as written", whole, TRUE, 6, nullptr},
        {"a number written unsigned", replaced("<CONTAINER>", "<CONTAINER><DPI>4294967295</DPI>"), TRUE, 6, nullptr},
        {"the container's element list never closed", replaced("</ELEMENTS>", ""), FALSE, 0,
         "\"ELEMENTS\" is never closed"},
        {"an element never closed", replaced("</ELEMENT>", ""), FALSE, 0, "\"ELEMENT\" is never closed"},
        {"a number beyond 32 bits", replaced("<CONTAINER>", "<CONTAINER><DPI>99999999999</DPI>"), FALSE, 0,
         "99999999999"},
        {"a negative number beyond 32 bits", replaced("<CONTAINER>", "<CONTAINER><DPI>-2147483649</DPI>"), FALSE, 0,
         "-2147483649"},
        {"an element of an unknown kind", replaced("ControlHost", "ControlHoist"), TRUE, 5,
         "\"ControlHoist\" is unknown: left out"},
        {"an item no reader knows", replaced(kHost, kHost + "<SPARKLE>1</SPARKLE>"), TRUE, 6,
         "the item \"SPARKLE\" is read by nothing: left out"},
        {"an id of letters", replaced(kHost, kHost + "<ID><VALUE>abc</VALUE></ID>"), FALSE, 0,
         "the number \"abc\" is no whole number"},
        {"an id that names nothing", replaced(kHost, kHost + "<ID>abc</ID>"), FALSE, 0,
         "the id \"abc\" of \"ID\" holds no \"NAME\" or \"VALUE\""},
        {"a rectangle of three numbers", replaced(kHost, kHost + "<RECT>1, 2, 3</RECT>"), FALSE, 0,
         "the value \"1, 2, 3\" of \"RECT\" cannot be read"},
        {"a rectangle with a letter", replaced(kHost, kHost + "<RECT>1, 2, x, 4</RECT>"), FALSE, 0,
         "the number \"x\" is no whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const bool throughLoader : {true, false}) {
            SCOPED_TRACE(throughLoader ? "through the loader" : "through the document's own reading");
            Info info;
            CKTVisualInfoLoader loader(info);
            // Both ways get the same text and must agree. The loader has its own lists of
            // messages, so the lines are fetched from whichever object did the reading.
            const BOOL loaded = throughLoader ? loader.LoadFromBuffer(c.text.c_str()) : info.ReadFromXml(c.text.c_str());
            EXPECT_EQ(loaded, c.loads);
            if (c.loads) EXPECT_EQ(info.GetContainer().m_arElements.GetSize(), c.elements);
            const std::vector<CString>& problems = throughLoader ? loader.GetProblems() : info.GetProblems();
            const std::vector<CString>& leftOut = throughLoader ? loader.GetLeftOut() : info.GetLeftOut();
            if (c.loads) EXPECT_TRUE(problems.empty());
            // A loaded document reports what it left out, a refused one reports its problems; the
            // expected line belongs to one of these lists.
            const std::vector<CString>& lines = c.loads ? leftOut : problems;
            // No expected line means that the list has to be empty. The jump goes on with the
            // other way of reading, not with the next case.
            if (c.line == nullptr) {
                EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front().GetString());
                continue;
            }
            // Stops here when there is no message, because front on an empty vector is not
            // allowed.
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.front().Find(c.line), -1) << lines.front().GetString();
        }
    }
}

TEST(KTVisualInfoDocumentTest, MixedContainerComesBackEqual)
{
    Info info;
    AddMixedElements(info);
    info.GetContainer().m_arElements.Add(new Info::XElementControlHost);

    const CString text = Written(info);
    Info read;
    ASSERT_TRUE(read.ReadFromXml(text));
    // The order in the list is the order of adding, and the casts by index below depend on it.
    EXPECT_STREQ(ElementNames(read).GetString(),
                 "ControlGrid,CircularGauge,DiagramConnector,TreeMap,WinUITiles,ControlHost");
    EXPECT_STREQ(Written(read).GetString(), text.GetString());
    const auto* back = static_cast<const Info::XElementControlGrid*>(read.GetContainer().m_arElements[0]);
    EXPECT_EQ(back->m_Colors.groupSelInactiveColors.gradientAngle, -30);
    // The neighbouring part keeps its default of 90, so the -30 went to the right part.
    EXPECT_EQ(back->m_Colors.groupSelColors.gradientAngle, 90);
    const auto* backGauge = static_cast<const Info::XElementCircular*>(read.GetContainer().m_arElements[1]);
    ASSERT_EQ(backGauge->m_arSubGauges.GetSize(), 1);
    EXPECT_EQ(backGauge->m_arSubGauges[0]->m_Pos, 3);
    EXPECT_EQ(backGauge->m_Pos, 0);
}

TEST(KTVisualInfoDocumentTest, ContainerDeletesEachElementOnce)
{
    // A static is needed because the local struct cannot use an ordinary variable of the function.
    // It is set to 0 again below so that a repeated run starts fresh.
    static int deleted = 0;
    struct Counted : Info::XElement {
        Counted() : XElement("Counted") {}
        ~Counted() override { ++deleted; }
    };
    deleted = 0;
    {
        // The document dies at the end of this block, before the count is checked. Three means one
        // deletion for each element; fewer would be a leak and more a double deletion.
        Info info;
        for (int i = 0; i < 3; ++i)
            info.GetContainer().m_arElements.Add(new Counted);
    }
    EXPECT_EQ(deleted, 3);
}

TEST(KTVisualInfoDocumentTest, HostileDocumentsAreReadWithoutHarm)
{
    std::vector<std::string> texts;
    std::string deep = "<DAVI_CONTAINER><HEADER></HEADER><CONTAINER><ELEMENTS>";
    for (int i = 0; i < 10000; ++i)
        deep += "<ELEMENT><ELEMENT_NAME>ControlGrid</ELEMENT_NAME><HEADER>";
    // The text is added twice: here with 10000 levels left open, and further down with all of them
    // closed. Deep nesting must not exhaust the stack in either form.
    texts.push_back(deep);
    for (int i = 0; i < 10000; ++i)
        deep += "</HEADER></ELEMENT>";
    texts.push_back(deep + "</ELEMENTS></CONTAINER></DAVI_CONTAINER>");
    Info sample;
    AddMixedElements(sample);
    sample.GetContainer().m_arElements.Add(new Info::XElementControlEdit);
    const std::string whole = Written(sample).GetString();
    // Cuts the text every 31 characters, beginning with an empty text, so that it ends inside
    // tags, names and values.
    for (size_t cut = 0; cut < whole.size(); cut += 31)
        texts.push_back(whole.substr(0, cut));
    // The fixed seed gives the same changes on each run, so a failure can be repeated.
    std::mt19937 random(53);
    for (int round = 0; round < 200; ++round) {
        std::string mutated = whole;
        // Eight random places get one of ten characters that matter to the reader: brackets, a
        // slash, letters from tag names, a digit, a minus sign, a carriage return or a zero
        // character.
        for (int change = 0; change < 8; ++change)
            mutated[random() % mutated.size()] = "<>/ENA1-\r\0"[random() % 10];
        texts.push_back(mutated);
    }
    for (const std::string& text : texts) {
        Info info;
        // The result is ignored, since refusing and accepting are both fine here. The text is
        // passed as a C string, so one with a zero character ends there. Writing afterwards checks
        // that a document left by a failed read can still be used.
        info.ReadFromXml(CString(text.c_str()));
        CString out;
        info.WriteToXml(out);
    }
    // No values are compared; the test fails by crashing, throwing or not coming to an end.
    SUCCEED();
}

}  // namespace
