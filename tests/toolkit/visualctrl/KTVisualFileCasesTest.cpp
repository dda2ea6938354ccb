// Files and texts a container cannot use: a folder where the description
// should be, crossed tags, a read-only or unreachable target for a save; and
// the back button's class, used only when it is a back button's. Each leaves
// the container (or the file) as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/diagrams/KTWinUITilesNavigationButton.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

// A back button of the application's own class.
class OwnBackButton : public CKTWinUITilesNavigationButton {
    // The run-time class made here lets the last test hand this class over as a CRuntimeClass
    // pointer and compare it with the class of the button the board ends up with.
    DECLARE_DYNCREATE(OwnBackButton)
};
IMPLEMENT_DYNCREATE(OwnBackButton, CKTWinUITilesNavigationButton)

struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        // mkdtemp writes the final name over the six X characters, so the pattern has to be a
        // writable array, not a string literal.
        char pattern[] = "/tmp/visual-files-XXXXXX";
        path = mkdtemp(pattern);
    }
    // Takes whatever the test wrote along with the folder. The file made read-only goes too,
    // because deleting needs write permission on the folder and not on the file.
    ~ScratchFolder() { (void)std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string here, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A container holding one text indicator at (5, 5).
void FillOne(CKTVisualContainer& container)
{
    auto* text = new CKTTextGaugeImpl("kept");
    // CKTRect takes left, right, top, bottom, so this is 100 wide and 24 high. The tests recognise
    // the untouched object by this same rectangle.
    text->SetRect(CKTRect(5, 105, 5, 29));
    container.Add(text, TRUE);
}

TEST(KTVisualFileCases, FolderInPlaceOfTheFileIsOneLineAndChangesNothing)
{
    ScratchFolder folder;
    CKTVisualContainer container;
    FillOne(container);
    // Capture begins after the container is filled, so the text compared below comes from the load
    // alone.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(container.LoadFromFile(folder.path.c_str()));
    const std::string lines = testing::internal::GetCapturedStderr();
    // The whole output is compared, so a second diagnostic line would fail the test as surely as a
    // wrong one. The tail is the system's own text for EISDIR.
    EXPECT_EQ(lines, "visual container: description file \"" + folder.path +
                         "\": the file cannot be read: Is a directory\n");
    ASSERT_EQ(container.GetCount(), 1);
    EXPECT_EQ(container.GetAt(0)->GetRect(), CKTRect(5, 105, 5, 29));
}

TEST(KTVisualFileCases, CrossedTagsLoadNothingOrWhatParsesWithoutHarm)
{
    struct Case {
        const char* why;
        const char* text;
        BOOL loads;
        const char* line;
    } cases[] = {
        {"an element closed after its list: no element is found, nothing is added, and what went unread is said",
         "<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER><ELEMENTS><ELEMENT>"
         "<ELEMENT_NAME>Switch</ELEMENT_NAME></ELEMENTS></ELEMENT></CONTAINER></DAVI_CONTAINER>",
         TRUE, "visual container: description text: the item \"ELEMENT_NAME\" is read by nothing: left out\n"},
        {"the header crossed with the container",
         "<DAVI_CONTAINER><CONTAINER><HEADER></CONTAINER><VERSION>1</HEADER></VERSION></DAVI_CONTAINER>", FALSE,
         "visual container: description text: the text does not parse\n"},
        {"the root closed before it opens", "</DAVI_CONTAINER><DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER>",
         FALSE, "visual container: description text: the item \"DAVI_CONTAINER\" is never closed\n"},
    };
    // Each row starts from a fresh container with one object, so a row cannot pass or fail because
    // of what an earlier one loaded.
    for (const Case& c : cases) {
        CKTVisualContainer container;
        FillOne(container);
        testing::internal::CaptureStderr();
        // The first row answers TRUE although it adds nothing: text that parses but holds no
        // element counts as loaded. The count of 1 below then shows that such a load does not
        // clear the container either.
        EXPECT_EQ(container.LoadFromBuffer(c.text), c.loads) << c.why;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.why;
        ASSERT_EQ(container.GetCount(), 1) << c.why;
        EXPECT_EQ(container.GetAt(0)->GetRect(), CKTRect(5, 105, 5, 29)) << c.why;
    }
}

TEST(KTVisualFileCases, SaveRefusesAReadOnlyOrUnreachableTarget)
{
    ScratchFolder folder;
    const std::string readOnly = folder.path + "/read-only.xml";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // chmod takes the write permission away.
    std::ofstream(readOnly) << "kept";
    chmod(readOnly.c_str(), 0444);
    CKTVisualContainer container;
    FillOne(container);
    EXPECT_FALSE(container.SaveToFile(readOnly.c_str()));
    // A description would begin with tags, so finding exactly the old text proves that the refused
    // save neither truncated nor replaced the file.
    EXPECT_EQ(FileText(readOnly), "kept");
    EXPECT_FALSE(container.SaveToFile((folder.path + "/no-such-folder/panel.xml").c_str()));
    const std::string written = folder.path + "/panel.xml";
    // The same container saves normally after two refusals, so a failed save leaves it usable.
    EXPECT_TRUE(container.SaveToFile(written.c_str()));
    EXPECT_NE(FileText(written).find("<DATA_VALUE>kept</DATA_VALUE>"), std::string::npos);
}

TEST(KTVisualFileCases, BackButtonClassIsUsedOnlyWhenItIsABackButtons)
{
    struct Case {
        const char* why;
        CRuntimeClass* given;
        CRuntimeClass* made;
    } cases[] = {
        {"none", nullptr, RUNTIME_CLASS(CKTWinUITilesNavigationButton)},
        {"a caption button's class", RUNTIME_CLASS(CKTWinUITilesCaptionButton),
         RUNTIME_CLASS(CKTWinUITilesNavigationButton)},
        {"a class of no button kind", RUNTIME_CLASS(CObject), RUNTIME_CLASS(CKTWinUITilesNavigationButton)},
        {"the application's back button", RUNTIME_CLASS(OwnBackButton), RUNTIME_CLASS(OwnBackButton)},
    };
    for (const Case& c : cases) {
        // The record asks for a back button in every row; only the class given for it differs. An
        // unsuitable class, or none, must fall back to the standard button and not leave the board
        // without one.
        CKTVisualInfo::XElementWinUITiles record;
        record.m_bHasNavigationBackButton = TRUE;
        record.m_pRTINavigationBackButton = c.given;
        const CKTVisualInfo info;
        CKTWinUITiles board;
        CKTVisualConstructor(info).ApplyObject(board, record);
        // Both checks are ASSERTs because the comparison below dereferences the button at index 0.
        ASSERT_TRUE(board.HasNavigationBackButton()) << c.why;
        ASSERT_EQ(board.GetCaptionButtonCount(), 1) << c.why;
        // The exact class is compared, since IsKindOf would also accept the standard button's
        // subclasses. In the second row the given class is the more general caption button, and
        // the board must still get CKTWinUITilesNavigationButton.
        EXPECT_EQ(board.GetCaptionButton(0)->GetRuntimeClass(), c.made) << c.why;
    }
}

}  // namespace
