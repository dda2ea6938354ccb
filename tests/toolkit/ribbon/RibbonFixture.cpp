/*
 * Builds one ribbon description with a wide spread of field values, and compares two descriptions
 * field by field with GoogleTest checks. FillRich works down through the bar, its categories,
 * contexts and status bar, giving the fill helpers different seeds so that texts and command IDs
 * differ between elements. ExpectSameDescription walks the same tree and recurses through nested
 * element lists. A field added to the fill code needs a matching line in the comparison, or a
 * difference in it goes unseen. Sizes and presence are asserted before anything is indexed or
 * dereferenced.
 */
#include "tests/toolkit/ribbon/RibbonFixture.h"

#include <gtest/gtest.h>

namespace ribbon_fixture {

namespace {

using Info = CKTBaseRibbonInfo;

// Sets both the resource name and the loaded picture. The name is the part ExpectSameImage can see
// later; the numeric m_ID.m_Value is left as it was.
void Load(Info::XImage& image, LPCSTR name)
{
    image.m_ID.m_Name = name;
    image.m_Image.LoadResource(name, MarlevoResources_ribbontests());
}

// Derives the common fields from the seed, so two elements with different seeds cannot be swapped
// unnoticed. Seed 5, for example, gives ID_COMMAND_5 with value 32005, the text Text 5 "quoted"
// and the keys K5 and M5. The strings carry angle brackets, an ampersand, quotes, a tab and a line
// break on purpose: a writer that drops or fails to escape them produces a visible difference.
void FillElement(Info::XElement& e, int seed)
{
    e.m_strAccTestingName.Format("acc %d <&>", seed);
    e.m_ID.m_Name.Format("ID_COMMAND_%d", seed);
    e.m_ID.m_Value = 32000 + seed;
    e.m_strText.Format("Text %d \"quoted\"", seed);
    e.m_strToolTip.Format("Tip\t%d", seed);
    e.m_strDescription.Format("Line one\r\nline %d", seed);
    e.m_strKeys.Format("K%d", seed);
    e.m_strMenuKeys.Format("M%d", seed);
    e.m_bIsOnPaletteTop = TRUE;
    e.m_bIsAlwaysLarge = TRUE;
    // Keeps the top bit set: seed 1 gives 0xFFFFFFFD. A trip through a signed or narrower number
    // that loses the upper bits would show up.
    e.m_dwApplicationModes = 0xFFFFFFFEu - static_cast<DWORD>(seed);
    // Seeds divisible by 3 get 0 and the others 2, so both values occur among the elements: seed 3
    // gives 0, seed 4 gives 2.
    e.m_nSimplifiedModeType = seed % 3 == 0 ? 0 : 2;
    e.m_bHideInFullMode = TRUE;
}

// Adds the button fields on top of FillElement. It takes the base type, so the derived kinds pass
// through it too and their own fields are set by the caller afterwards.
void FillButton(Info::XElementButton& b, int seed)
{
    FillElement(b, seed);
    b.m_nSmallImageIndex = seed;
    // One above the small index, so that a mix-up of the two indexes is noticed.
    b.m_nLargeImageIndex = seed + 1;
    b.m_bIsDefaultCommand = FALSE;
    // Goes by the element's name, not its C++ type, so derived kinds with another name keep the
    // value they were constructed with. The comparison checks the flag for them as well.
    if (b.m_strElementName == "Button")
        b.m_bIsAlwaysShowDescription = TRUE;
    b.m_QATType = 3;
    b.m_bDontCloseParentPopupOnClick = TRUE;
}

// Runs FillButton first and then sets the palette fields. Callers that need other values, as the
// colour button does, must overwrite them after this call.
void FillPalette(Info::XElementButtonPalette& p, int seed)
{
    FillButton(p, seed);
    p.m_bIsButtonMode = FALSE;
    p.m_bEnableMenuResize = TRUE;
    p.m_bMenuResizeVertical = TRUE;
    p.m_bDrawDisabledItems = TRUE;
    p.m_nIconsInRow = 7;
    // Width and height differ so that exchanging them cannot pass.
    p.m_sizeIcon = SIZE{24, 18};
    p.m_nInitialColumns = 3;
    p.m_bEnableCheckBoxes = TRUE;
    p.m_nCheckBoxLocation = 1;
    p.m_bCheckBoxOverlapsIcon = FALSE;
    p.m_bEnableLabels = TRUE;
    p.m_nLabelLocation = 0;
    p.m_clrLabel = RGB(10, 20, 30);
    // The empty string in the middle tests that position is kept: skipping it would move the third
    // tip to index 1 and shorten the list from 3 to 2.
    p.m_arToolTips.Add("first");
    p.m_arToolTips.Add("");
    p.m_arToolTips.Add("third & last");
    p.m_arIconKeys.Add("A");
    p.m_arIconKeys.Add("B");
    auto group = std::make_unique<Info::XElementButtonPalette::XPaletteGroup>();
    group->m_strName = "Group <1>";
    group->m_nItems = 4;
    p.m_arGroups.push_back(std::move(group));
    // The second group keeps its constructed values, so a group with nothing set has to survive
    // next to one that is filled.
    p.m_arGroups.push_back(std::make_unique<Info::XElementButtonPalette::XPaletteGroup>());
}

// Moves the element into the list and hands back a reference of its concrete type, so the caller
// can go on filling fields the base type lacks. The reference is good for as long as the list owns
// the element.
template <class T>
T& Add(Info::XElementArray& list, std::unique_ptr<T> element)
{
    // Taken before the move, since the pointer is empty afterwards. The object itself stays where
    // it is on the heap, so later growth of the list does not disturb the reference.
    T& ref = *element;
    list.push_back(std::move(element));
    return ref;
}

// Every element kind but the application and launch buttons, which have
// places of their own.
void AddEveryKind(Info::XElementArray& list)
{
    // Built in full before it joins the list, with a command button as its child, so the
    // comparison has to recurse through m_arSubItems. The seeds run from 1 to 20 in this function,
    // which gives the seeded elements the command values 32001 to 32020.
    auto button = std::make_unique<Info::XElementButton>();
    FillButton(*button, 1);
    auto sub = std::make_unique<Info::XElementButtonCommand>();
    FillButton(*sub, 2);
    sub->m_bIsMenuMode = TRUE;
    button->m_arSubItems.push_back(std::move(sub));
    Add(list, std::move(button));

    auto& check = Add(list, std::make_unique<Info::XElementButtonCheck>());
    FillButton(check, 3);
    check.m_nCheckBoxMode = 1;
    check.m_bTextAlignRight = FALSE;
    auto& radio = Add(list, std::make_unique<Info::XElementButtonRadio>());
    FillButton(radio, 4);
    radio.m_nCheckBoxMode = 1;

    auto& color = Add(list, std::make_unique<Info::XElementButtonColor>());
    FillPalette(color, 5);
    // Replaces the 24 by 18 icon size and the 7 icons per row that FillPalette has just set, so
    // this palette covers a zero size and a negative count.
    color.m_sizeIcon = SIZE{0, 0};
    color.m_nIconsInRow = -1;
    color.m_clrColor = RGB(1, 2, 3);
    color.m_bSimpleButtonLook = TRUE;
    color.m_strAutomaticBtnLabel = "Automatic";
    color.m_strAutomaticBtnToolTip = "Automatic colour";
    // The cast turns -1 into 0xFFFFFFFF, which lies outside the range RGB can produce. It must
    // come back unchanged and not be cut to 24 bits.
    color.m_clrAutomaticBtnColor = static_cast<COLORREF>(-1);
    color.m_bIsAutomaticBtnOnTop = FALSE;
    color.m_bIsAutomaticBtnBorder = TRUE;
    color.m_strOtherBtnLabel = "More colours...";
    color.m_strOtherBtnToolTip = "Other";

    FillPalette(Add(list, std::make_unique<Info::XElementButtonUndo>()), 6);
    auto& gallery = Add(list, std::make_unique<Info::XElementButtonPalette>());
    FillPalette(gallery, 7);
    Load(gallery.m_Images, "STRIP24");
    // Uses the 24 by 18 size from FillPalette, so it has to come after that call, and after Load
    // has put the strip into the image.
    gallery.m_Images.m_Image.SetImageSize(gallery.m_sizeIcon);

    auto& link = Add(list, std::make_unique<Info::XElementButtonHyperlink>());
    FillButton(link, 8);
    link.m_strLink = "https://example.invalid/a?b=1&c=2";
    FillButton(Add(list, std::make_unique<Info::XElementButtonMainPanel>()), 9);
    FillButton(Add(list, std::make_unique<Info::XElementLabel>()), 10);

    // Two edits are added because their settings differ: this one has spin buttons and a range
    // from -5 to 50 that includes a negative bound, the next one has search mode and completion
    // colours.
    auto& spin = Add(list, std::make_unique<Info::XElementEdit>());
    FillButton(spin, 11);
    spin.m_nWidth = 80;
    spin.m_nWidthFloaty = 60;
    spin.m_nTextAlign = 2;
    spin.m_bHasSpinButtons = TRUE;
    spin.m_nMin = -5;
    spin.m_nMax = 50;
    spin.m_strValue = "12";
    spin.m_strSearchPrompt = "Search...";
    auto& search = Add(list, std::make_unique<Info::XElementEdit>());
    FillButton(search, 12);
    search.m_bSearchMode = TRUE;
    search.m_bEnableAutoCompleteList = TRUE;
    search.m_clrAutoCompleteFill = RGB(1, 1, 1);
    search.m_clrAutoCompleteText = RGB(2, 2, 2);

    // Turns the drop-down list off while still giving it items, an empty one included, so the
    // items must be kept whatever the flag says.
    auto& combo = Add(list, std::make_unique<Info::XElementComboBox>());
    FillButton(combo, 13);
    combo.m_nWidth = 0;
    combo.m_bHasEditBox = TRUE;
    combo.m_bHasDropDownList = FALSE;
    combo.m_bResizeDropDownList = FALSE;
    combo.m_arItems.Add("one");
    combo.m_arItems.Add("");
    combo.m_arItems.Add("<three>");
    combo.m_bAutoComplete = TRUE;
    combo.m_nSortOrder = 2;
    combo.m_nDropDownHeight = 90;
    // A second combo box for the calculator fields, which are a list of numbers and are compared
    // one by one in order.
    auto& calculator = Add(list, std::make_unique<Info::XElementComboBox>());
    FillButton(calculator, 14);
    calculator.m_bCalculatorMode = TRUE;
    calculator.m_lstCalculatorExt.Add(12);
    calculator.m_lstCalculatorExt.Add(59);

    auto& font = Add(list, std::make_unique<Info::XElementFontComboBox>());
    FillButton(font, 15);
    font.m_bHasEditBox = FALSE;
    font.m_nDropDownHeight = 150;
    font.m_nFontType = 3;
    font.m_nCharSet = 204;
    font.m_nPitchAndFamily = 34;
    auto& fontSize = Add(list, std::make_unique<Info::XElementFontSizeComboBox>());
    FillButton(fontSize, 16);
    fontSize.m_bHasEditBox = FALSE;

    // Sliders get FillElement and not FillButton, as do progress bars, so no image indexes or
    // other button fields are set on them.
    auto& slider = Add(list, std::make_unique<Info::XElementSlider>());
    FillElement(slider, 17);
    // Has both the highest and the lowest bit set, so a signed conversion or a truncated value
    // shows.
    slider.m_dwStyle = 0x80000001u;
    slider.m_nWidth = 120;
    slider.m_nMin = -20;
    slider.m_nMax = 40;
    // Sits exactly on the negative minimum. A reader that clamps to zero, or puts the position in
    // before the range, could change it.
    slider.m_nPos = -20;
    slider.m_bZoomButtons = TRUE;
    slider.m_strZoomInToolTip = "In";
    slider.m_strZoomOutToolTip = "Out";
    slider.m_strTextExt = "100%";
    slider.m_strTextExtFixed = "999%";
    // The field is a signed int, unlike the COLORREF fields elsewhere, hence the cast. RGB(0, 128,
    // 0) is 0x8000, or 32768, and fits.
    slider.m_clrProgress = static_cast<int>(RGB(0, 128, 0));

    auto& progress = Add(list, std::make_unique<Info::XElementProgressBar>());
    FillElement(progress, 18);
    progress.m_nWidth = 150;
    progress.m_nHeight = 10;
    progress.m_nMin = -10;
    progress.m_nMax = 10;
    // As with the slider, the position equals the lower bound, here -10 in a range of -10 to 10.
    progress.m_nPos = -10;
    progress.m_bInfinite = TRUE;
    progress.m_bVertical = TRUE;

    // Takes no seed: its text, command ID and keys stay as constructed. It is hidden, which puts a
    // non-default style of visibility into the list through m_bIsVisible.
    auto& separator = Add(list, std::make_unique<Info::XElementSeparator>());
    separator.m_strAccTestingName = "separator";
    separator.m_bIsHoriz = TRUE;
    separator.m_bIsVisible = FALSE;
    separator.m_dwApplicationModes = 6;

    // Holds an element list of its own, so the button inside is reached only by recursion from the
    // group. Just m_Images is loaded; m_ImagesMedium stays unset and is compared in that state.
    auto& group = Add(list, std::make_unique<Info::XElementGroup>());
    group.m_strAccTestingName = "group";
    group.m_nSimplifiedModeType = 3;
    group.m_bHideInFullMode = TRUE;
    Load(group.m_Images, "STRIP24");
    auto inner = std::make_unique<Info::XElementButton>();
    FillButton(*inner, 19);
    group.m_arButtons.push_back(std::move(inner));

    auto& pane = Add(list, std::make_unique<Info::XElementStatusPane>());
    FillButton(pane, 20);
    pane.m_strAlmostLargeText = "Almost";
    pane.m_bIsStatic = FALSE;
    pane.m_nTextAlign = 1;
}

// Fills everything in a panel but its element list, which the caller supplies. The launch button
// is a member held by value, so it is filled in place and not pushed into a list.
void FillPanel(Info::XPanel& panel, int seed)
{
    panel.m_strAccTestingName.Format("panel %d", seed);
    panel.m_strName.Format("Panel %d", seed);
    panel.m_strKeys = "ZP";
    panel.m_nImageIndex = seed;
    panel.m_bJustifyColumns = TRUE;
    panel.m_bCenterColumnVert = TRUE;
    panel.m_nCollapseMode = 2;
    panel.m_dwApplicationModes = 3;
    panel.m_bAlwaysAlignByColumn = TRUE;
    panel.m_bPreserveElementOrder = TRUE;
    // The offsets 40 and 45 keep the launch button and its sub-item clear of the other seeds.
    // Panels are filled with seeds 1 to 3, which gives 41 to 43 here and 46 to 48 for the
    // sub-item.
    FillButton(panel.m_btnLaunch, 40 + seed);
    auto launchItem = std::make_unique<Info::XElementButtonCommand>();
    FillButton(*launchItem, 45 + seed);
    panel.m_btnLaunch.m_arSubItems.push_back(std::move(launchItem));
}

// Returns a category with two panels and one loose element, owned by the caller. The name and
// testing name carry the seed, while keys, modes and images are the same for each category.
std::unique_ptr<Info::XCategory> MakeCategory(int seed, bool everyKind)
{
    auto category = std::make_unique<Info::XCategory>();
    category->m_strAccTestingName.Format("category %d", seed);
    category->m_strName.Format("Category & %d", seed);
    category->m_strKeys = "C";
    category->m_dwApplicationModes = 5;
    Load(category->m_SmallImages, "STRIP24");
    Load(category->m_LargeImages, "MAIN");
    // Stored as 1 then 0, so a list that gets sorted or reversed on the way differs from this one.
    category->m_arCollapseOrder.Add(1);
    category->m_arCollapseOrder.Add(0);
    auto panel = std::make_unique<Info::XPanel>();
    FillPanel(*panel, seed);
    // Without everyKind the first panel has a launch button but an empty element list, which
    // covers that case too.
    if (everyKind)
        AddEveryKind(panel->m_arElements);
    category->m_arPanels.push_back(std::move(panel));
    // Only the name is set, so a panel made almost entirely of constructed values stands beside
    // the full one.
    auto second = std::make_unique<Info::XPanel>();
    second->m_strName = "Second";
    category->m_arPanels.push_back(std::move(second));
    auto loose = std::make_unique<Info::XElementButton>();
    // The offset of 50 gives seeds 51 to 53 for the three categories, free of the ranges used for
    // panels and for the bar.
    FillButton(*loose, 50 + seed);
    category->m_arElements.push_back(std::move(loose));
    return category;
}

}  // namespace

// Fills info from top to bottom. It expects a freshly constructed object: lists are appended to
// and not cleared, so a second call on the same object would double the categories, contexts and
// items, while the main button and the main and backstage categories would be replaced.
void FillRich(CKTRibbonInfo& info)
{
    info.SetVersionStamp(20261212);
    // The four sizes are 20, 40, 12 and 24, all different, so one stored under another's name is
    // noticed.
    info.m_sizeImageSmall = SIZE{20, 20};
    info.m_sizeImageLarge = SIZE{40, 40};
    info.m_sizeImageSBGroup = SIZE{12, 12};
    info.m_sizeImageMedium = SIZE{24, 24};
    info.m_ApplicationModes.m_arModeNames.Add("Edit & view");
    // An empty mode name at the end of the list must still count, leaving two names and not one.
    info.m_ApplicationModes.m_arModeNames.Add("");

    Info::XRibbonBar& bar = info.m_RibbonBar;
    bar.m_strAccTestingName = "ribbon";
    bar.m_bToolTip = FALSE;
    bar.m_bToolTipDescr = FALSE;
    bar.m_bKeyTips = FALSE;
    bar.m_bPrintPreview = FALSE;
    bar.m_bDrawUsingFont = TRUE;
    bar.m_bBackstageMode = TRUE;
    bar.m_bBackstagePageCaptions = TRUE;
    Load(bar.m_Images, "STRIP24");
    // The main button is optional and held by pointer, so it has to be created before it can be
    // filled. The two special categories below work the same way.
    bar.m_btnMain = std::make_unique<Info::XElementButtonMain>();
    FillButton(*bar.m_btnMain, 60);
    bar.m_btnMain->m_strScenicText = "File";
    Load(bar.m_btnMain->m_Image, "MAIN");

    // Fills the small images and leaves the large ones unset, so the comparison sees a loaded and
    // an unloaded image in one category.
    bar.m_MainCategory = std::make_unique<Info::XCategoryMain>();
    Info::XCategoryMain& main = *bar.m_MainCategory;
    main.m_strName = "Main";
    Load(main.m_SmallImages, "STRIP24");
    auto mainItem = std::make_unique<Info::XElementButton>();
    FillButton(*mainItem, 61);
    main.m_arElements.push_back(std::move(mainItem));
    main.m_bRecentListEnable = TRUE;
    main.m_strRecentListLabel = "Recent";
    main.m_nRecentListWidth = 250;
    main.m_bRecentListShowPins = TRUE;
    main.m_bSearchEnable = TRUE;
    main.m_strSearchLabel = "Find";
    main.m_strSearchKeys = "F";
    main.m_nSearchWidth = 90;

    // The backstage keeps two element lists, and each gets an element of a different kind, a
    // button and a label, so that merging or exchanging the lists fails on the element name.
    bar.m_BackstageCategory = std::make_unique<Info::XCategoryBackstage>();
    bar.m_BackstageCategory->m_strName = "Backstage";
    auto stageItem = std::make_unique<Info::XElementButton>();
    FillButton(*stageItem, 62);
    bar.m_BackstageCategory->m_arElements.push_back(std::move(stageItem));
    auto stageBottom = std::make_unique<Info::XElementLabel>();
    FillButton(*stageBottom, 63);
    bar.m_BackstageCategory->m_arBottomElements.push_back(std::move(stageBottom));

    bar.m_bHelpHint = TRUE;
    bar.m_strHelpHintText = "Press F1";
    bar.m_bCommandSearch = TRUE;
    bar.m_nCommandSearchWidth = 200;
    bar.m_strCommandSearchPrompt = "Tell me";
    bar.m_strCommandSearchToolTip = "Search";
    bar.m_strCommandSearchDescription = "Finds commands";
    bar.m_strCommandSearchKeys = "Q";
    // Sets the options but not clrHighlight1 and clrHighlight2, which keep their constructed
    // values and are still compared.
    bar.m_CommandSearchOptions.bSuppressDisabled = TRUE;
    bar.m_CommandSearchOptions.nMaxResults = 9;
    bar.m_CommandSearchOptions.bHiddenCategories = FALSE;
    bar.m_CommandSearchOptions.bAlwaysRebuild = TRUE;
    bar.m_CommandSearchOptions.nLocation = 2;
    bar.m_CommandSearchOptions.nIcon = 1;

    bar.m_QAT.m_strAccTestingName = "qat";
    bar.m_QAT.m_bOnTop = FALSE;
    bar.m_QAT.m_bAlwaysCreate = TRUE;
    bar.m_QAT.m_bVisible = FALSE;
    bar.m_QAT.m_bLabels = TRUE;
    // Uses the full 32 bits, so a value squeezed into a signed or shorter field does not come back
    // equal by luck.
    bar.m_QAT.m_dwEditFlags = 0xFFFFFFFFu;
    // Items are stored by value, so the local is copied in. The loop yields ID_QAT_0 with value
    // 100, visible, and ID_QAT_1 with value 101, hidden.
    for (int i = 0; i < 2; ++i) {
        Info::XQAT::XQATItem item;
        item.m_ID.m_Name.Format("ID_QAT_%d", i);
        item.m_ID.m_Value = 100 + i;
        item.m_bVisible = i == 0;
        bar.m_QAT.m_arItems.push_back(item);
    }

    auto tabButton = std::make_unique<Info::XElementButton>();
    FillButton(*tabButton, 64);
    // m_TabElements is an element group and not a bare list, which is why the comparison later
    // passes it to ExpectSameElement as a whole.
    bar.m_TabElements.m_arButtons.push_back(std::move(tabButton));

    // One category carries the full set of element kinds. The second, and the one in the context
    // below, are made without it, since repeating the set would also repeat seeds 1 to 20.
    bar.m_arCategories.push_back(MakeCategory(1, true));
    bar.m_arCategories.push_back(MakeCategory(2, false));
    // A context owns categories of its own, so they are compared separately from those of the bar.
    auto context = std::make_unique<Info::XContext>();
    context->m_strAccTestingName = "context";
    context->m_ID.m_Name = "ID_CONTEXT";
    context->m_ID.m_Value = 555;
    context->m_strText = "Picture tools";
    context->m_Color = 4;
    context->m_arCategories.push_back(MakeCategory(3, false));
    bar.m_arContexts.push_back(std::move(context));

    Info::XStatusBar& status = info.m_StatusBar;
    status.m_strAccTestingName = "status";
    Load(status.m_Images, "STRIP24");
    auto pane = std::make_unique<Info::XElementStatusPane>();
    FillButton(*pane, 70);
    // Add takes the element together with its label and a visible flag, which the comparison later
    // finds in three parallel lists. The calls below alternate between m_Elements and
    // m_ExElements: the first ends up with the pane and the separator, the second with the group
    // and the slider.
    status.m_Elements.Add(std::move(pane), "Ready <now>", FALSE);
    auto statusGroup = std::make_unique<Info::XElementGroup>();
    Load(statusGroup->m_Images, "STRIP24");
    status.m_ExElements.Add(std::move(statusGroup), "", TRUE);
    auto separator = std::make_unique<Info::XElementSeparator>();
    // Clears the separator's own flag while the list's flag passed to Add is TRUE. The two are
    // separate values, and taking one for the other shows up here.
    separator->m_bIsVisible = FALSE;
    status.m_Elements.Add(std::move(separator), "", TRUE);
    auto zoom = std::make_unique<Info::XElementSlider>();
    FillElement(*zoom, 71);
    status.m_ExElements.Add(std::move(zoom), "Zoom", TRUE);
}

// ---- comparison -------------------------------------------------------------------------

namespace {

// Checks name and number separately, so a failure tells which half of the ID differs.
void ExpectSameId(const Info::XID& a, const Info::XID& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.m_Value, b.m_Value);
}

// Compares which resource an image refers to, not its pixels or cell size. Two images with equal
// IDs pass even if one was never loaded.
void ExpectSameImage(const Info::XImage& a, const Info::XImage& b)
{
    ExpectSameId(a.m_ID, b.m_ID);
}

// The size check is an ASSERT because the loop indexes b with a's bounds. It leaves just this
// helper, so the caller goes on with its remaining checks.
void ExpectSameStrings(const CStringArray& a, const CStringArray& b)
{
    ASSERT_EQ(a.GetSize(), b.GetSize());
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        EXPECT_EQ(a[i], b[i]) << "item " << i;
}

// Declared ahead because elements and element lists refer to each other: an element compares its
// children through this function, which calls ExpectSameElement again.
void ExpectSameElements(const Info::XElementArray& a, const Info::XElementArray& b);

// Compares the common fields first, then one block for each kind that has fields of its own. The
// blocks are independent tests and not an else chain, since a derived element must pass through
// its base block as well: a colour button is checked as a button, as a palette and then as a
// colour button.
void ExpectSameElement(const Info::XElement& a, const Info::XElement& b)
{
    // Adds the element's name to failure messages. With nesting the traces pile up, giving the
    // path from the outer element to the failing one.
    SCOPED_TRACE(a.m_strElementName.GetString());
    // Stops before the casts below if the kinds differ. Those cast b by reference, and such a cast
    // throws std::bad_cast when b is not of the type found for a.
    ASSERT_EQ(a.m_strElementName, b.m_strElementName);
    EXPECT_EQ(a.m_strAccTestingName, b.m_strAccTestingName);
    ExpectSameId(a.m_ID, b.m_ID);
    EXPECT_EQ(a.m_strText, b.m_strText);
    EXPECT_EQ(a.m_strToolTip, b.m_strToolTip);
    EXPECT_EQ(a.m_strDescription, b.m_strDescription);
    EXPECT_EQ(a.m_strKeys, b.m_strKeys);
    EXPECT_EQ(a.m_strMenuKeys, b.m_strMenuKeys);
    EXPECT_EQ(a.m_bIsOnPaletteTop, b.m_bIsOnPaletteTop);
    EXPECT_EQ(a.m_bIsAlwaysLarge, b.m_bIsAlwaysLarge);
    EXPECT_EQ(a.m_dwApplicationModes, b.m_dwApplicationModes);
    EXPECT_EQ(a.m_nSimplifiedModeType, b.m_nSimplifiedModeType);
    EXPECT_EQ(a.m_bHideInFullMode, b.m_bHideInFullMode);
    EXPECT_EQ(a.m_bIsVisible, b.m_bIsVisible);

    if (auto* x = dynamic_cast<const Info::XElementSeparator*>(&a)) {
        EXPECT_EQ(x->m_bIsHoriz, dynamic_cast<const Info::XElementSeparator&>(b).m_bIsHoriz);
    }
    if (auto* x = dynamic_cast<const Info::XElementGroup*>(&a)) {
        auto& y = dynamic_cast<const Info::XElementGroup&>(b);
        ExpectSameImage(x->m_Images, y.m_Images);
        ExpectSameImage(x->m_ImagesMedium, y.m_ImagesMedium);
        // Goes one level deeper. Each nested group repeats this, so depth is bounded only by the
        // data.
        ExpectSameElements(x->m_arButtons, y.m_arButtons);
    }
    if (auto* x = dynamic_cast<const Info::XElementSlider*>(&a)) {
        auto& y = dynamic_cast<const Info::XElementSlider&>(b);
        EXPECT_EQ(x->m_dwStyle, y.m_dwStyle);
        EXPECT_EQ(x->m_nWidth, y.m_nWidth);
        EXPECT_EQ(x->m_nMin, y.m_nMin);
        EXPECT_EQ(x->m_nMax, y.m_nMax);
        EXPECT_EQ(x->m_nPos, y.m_nPos);
        EXPECT_EQ(x->m_bZoomButtons, y.m_bZoomButtons);
        EXPECT_EQ(x->m_strZoomInToolTip, y.m_strZoomInToolTip);
        EXPECT_EQ(x->m_strZoomOutToolTip, y.m_strZoomOutToolTip);
        EXPECT_EQ(x->m_strTextExt, y.m_strTextExt);
        EXPECT_EQ(x->m_strTextExtFixed, y.m_strTextExtFixed);
        EXPECT_EQ(x->m_clrProgress, y.m_clrProgress);
    }
    if (auto* x = dynamic_cast<const Info::XElementProgressBar*>(&a)) {
        auto& y = dynamic_cast<const Info::XElementProgressBar&>(b);
        EXPECT_EQ(x->m_nWidth, y.m_nWidth);
        EXPECT_EQ(x->m_nHeight, y.m_nHeight);
        EXPECT_EQ(x->m_nMin, y.m_nMin);
        EXPECT_EQ(x->m_nMax, y.m_nMax);
        EXPECT_EQ(x->m_nPos, y.m_nPos);
        EXPECT_EQ(x->m_bInfinite, y.m_bInfinite);
        EXPECT_EQ(x->m_bVertical, y.m_bVertical);
    }
    // The rest concerns buttons, so other kinds are finished here. A new block for a kind that
    // does not derive from XElementButton has to go above this line to be reached.
    auto* x = dynamic_cast<const Info::XElementButton*>(&a);
    if (x == nullptr)
        return;
    auto& y = dynamic_cast<const Info::XElementButton&>(b);
    EXPECT_EQ(x->m_nSmallImageIndex, y.m_nSmallImageIndex);
    EXPECT_EQ(x->m_nLargeImageIndex, y.m_nLargeImageIndex);
    EXPECT_EQ(x->m_bIsDefaultCommand, y.m_bIsDefaultCommand);
    EXPECT_EQ(x->m_bIsAlwaysShowDescription, y.m_bIsAlwaysShowDescription);
    EXPECT_EQ(x->m_QATType, y.m_QATType);
    EXPECT_EQ(x->m_bDontCloseParentPopupOnClick, y.m_bDontCloseParentPopupOnClick);
    // Covers menus of any depth, since each sub-item comes back through this same function.
    ExpectSameElements(x->m_arSubItems, y.m_arSubItems);
    if (auto* c = dynamic_cast<const Info::XElementButtonCheck*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementButtonCheck&>(b);
        EXPECT_EQ(c->m_nCheckBoxMode, d.m_nCheckBoxMode);
        EXPECT_EQ(c->m_bTextAlignRight, d.m_bTextAlignRight);
    }
    if (auto* c = dynamic_cast<const Info::XElementButtonHyperlink*>(&a)) {
        EXPECT_EQ(c->m_strLink, dynamic_cast<const Info::XElementButtonHyperlink&>(b).m_strLink);
    }
    if (auto* c = dynamic_cast<const Info::XElementButtonCommand*>(&a)) {
        EXPECT_EQ(c->m_bIsMenuMode, dynamic_cast<const Info::XElementButtonCommand&>(b).m_bIsMenuMode);
    }
    // The scenic image is compared although the fill code loads just m_Image, so an unset image
    // has to stay unset.
    if (auto* c = dynamic_cast<const Info::XElementButtonMain*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementButtonMain&>(b);
        ExpectSameImage(c->m_Image, d.m_Image);
        ExpectSameImage(c->m_ImageScenic, d.m_ImageScenic);
        EXPECT_EQ(c->m_strScenicText, d.m_strScenicText);
    }
    if (auto* c = dynamic_cast<const Info::XElementStatusPane*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementStatusPane&>(b);
        EXPECT_EQ(c->m_strAlmostLargeText, d.m_strAlmostLargeText);
        EXPECT_EQ(c->m_bIsStatic, d.m_bIsStatic);
        EXPECT_EQ(c->m_nTextAlign, d.m_nTextAlign);
    }
    if (auto* c = dynamic_cast<const Info::XElementEdit*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementEdit&>(b);
        EXPECT_EQ(c->m_nWidth, d.m_nWidth);
        EXPECT_EQ(c->m_nWidthFloaty, d.m_nWidthFloaty);
        EXPECT_EQ(c->m_nTextAlign, d.m_nTextAlign);
        EXPECT_EQ(c->m_bHasSpinButtons, d.m_bHasSpinButtons);
        EXPECT_EQ(c->m_nMin, d.m_nMin);
        EXPECT_EQ(c->m_nMax, d.m_nMax);
        EXPECT_EQ(c->m_strValue, d.m_strValue);
        EXPECT_EQ(c->m_bSearchMode, d.m_bSearchMode);
        EXPECT_EQ(c->m_strSearchPrompt, d.m_strSearchPrompt);
        EXPECT_EQ(c->m_bEnableAutoCompleteList, d.m_bEnableAutoCompleteList);
        EXPECT_EQ(c->m_clrAutoCompleteFill, d.m_clrAutoCompleteFill);
        EXPECT_EQ(c->m_clrAutoCompleteText, d.m_clrAutoCompleteText);
    }
    if (auto* c = dynamic_cast<const Info::XElementComboBox*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementComboBox&>(b);
        EXPECT_EQ(c->m_bHasEditBox, d.m_bHasEditBox);
        EXPECT_EQ(c->m_bHasDropDownList, d.m_bHasDropDownList);
        EXPECT_EQ(c->m_bResizeDropDownList, d.m_bResizeDropDownList);
        ExpectSameStrings(c->m_arItems, d.m_arItems);
        EXPECT_EQ(c->m_bCalculatorMode, d.m_bCalculatorMode);
        // Guards the index loop, but an ASSERT ends the whole function: if the counts differ, the
        // combo fields below and the later blocks are not checked for this element.
        ASSERT_EQ(c->m_lstCalculatorExt.GetSize(), d.m_lstCalculatorExt.GetSize());
        for (INT_PTR i = 0; i < c->m_lstCalculatorExt.GetSize(); ++i)
            EXPECT_EQ(c->m_lstCalculatorExt[i], d.m_lstCalculatorExt[i]);
        EXPECT_EQ(c->m_bAutoComplete, d.m_bAutoComplete);
        EXPECT_EQ(c->m_nSortOrder, d.m_nSortOrder);
        EXPECT_EQ(c->m_nDropDownHeight, d.m_nDropDownHeight);
    }
    if (auto* c = dynamic_cast<const Info::XElementFontComboBox*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementFontComboBox&>(b);
        EXPECT_EQ(c->m_nFontType, d.m_nFontType);
        EXPECT_EQ(c->m_nCharSet, d.m_nCharSet);
        EXPECT_EQ(c->m_nPitchAndFamily, d.m_nPitchAndFamily);
    }
    // Also handles the undo button, which is a palette and has no block of its own.
    if (auto* c = dynamic_cast<const Info::XElementButtonPalette*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementButtonPalette&>(b);
        EXPECT_EQ(c->m_bIsButtonMode, d.m_bIsButtonMode);
        EXPECT_EQ(c->m_bEnableMenuResize, d.m_bEnableMenuResize);
        EXPECT_EQ(c->m_bMenuResizeVertical, d.m_bMenuResizeVertical);
        EXPECT_EQ(c->m_bDrawDisabledItems, d.m_bDrawDisabledItems);
        EXPECT_EQ(c->m_nIconsInRow, d.m_nIconsInRow);
        EXPECT_EQ(c->m_sizeIcon.cx, d.m_sizeIcon.cx);
        EXPECT_EQ(c->m_sizeIcon.cy, d.m_sizeIcon.cy);
        EXPECT_EQ(c->m_nInitialColumns, d.m_nInitialColumns);
        ExpectSameImage(c->m_Images, d.m_Images);
        EXPECT_EQ(c->m_bEnableCheckBoxes, d.m_bEnableCheckBoxes);
        EXPECT_EQ(c->m_nCheckBoxLocation, d.m_nCheckBoxLocation);
        EXPECT_EQ(c->m_bCheckBoxOverlapsIcon, d.m_bCheckBoxOverlapsIcon);
        EXPECT_EQ(c->m_bEnableLabels, d.m_bEnableLabels);
        EXPECT_EQ(c->m_nLabelLocation, d.m_nLabelLocation);
        EXPECT_EQ(c->m_clrLabel, d.m_clrLabel);
        ExpectSameStrings(c->m_arToolTips, d.m_arToolTips);
        ExpectSameStrings(c->m_arIconKeys, d.m_arIconKeys);
        // Group counts must match before b's groups are indexed. A mismatch here also skips the
        // colour block for a colour button.
        ASSERT_EQ(c->m_arGroups.size(), d.m_arGroups.size());
        for (size_t i = 0; i < c->m_arGroups.size(); ++i) {
            EXPECT_EQ(c->m_arGroups[i]->m_strName, d.m_arGroups[i]->m_strName);
            EXPECT_EQ(c->m_arGroups[i]->m_nItems, d.m_arGroups[i]->m_nItems);
        }
    }
    if (auto* c = dynamic_cast<const Info::XElementButtonColor*>(&a)) {
        auto& d = dynamic_cast<const Info::XElementButtonColor&>(b);
        EXPECT_EQ(c->m_clrColor, d.m_clrColor);
        EXPECT_EQ(c->m_bSimpleButtonLook, d.m_bSimpleButtonLook);
        EXPECT_EQ(c->m_strAutomaticBtnLabel, d.m_strAutomaticBtnLabel);
        EXPECT_EQ(c->m_strAutomaticBtnToolTip, d.m_strAutomaticBtnToolTip);
        EXPECT_EQ(c->m_clrAutomaticBtnColor, d.m_clrAutomaticBtnColor);
        EXPECT_EQ(c->m_bIsAutomaticBtnOnTop, d.m_bIsAutomaticBtnOnTop);
        EXPECT_EQ(c->m_bIsAutomaticBtnBorder, d.m_bIsAutomaticBtnBorder);
        EXPECT_EQ(c->m_strOtherBtnLabel, d.m_strOtherBtnLabel);
        EXPECT_EQ(c->m_strOtherBtnToolTip, d.m_strOtherBtnToolTip);
    }
}

// Compares by position, so the same elements in another order fail. Entries are dereferenced
// without a test and must not be null.
void ExpectSameElements(const Info::XElementArray& a, const Info::XElementArray& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectSameElement(*a[i], *b[i]);
}

void ExpectSamePanel(const Info::XPanel& a, const Info::XPanel& b)
{
    EXPECT_EQ(a.m_strAccTestingName, b.m_strAccTestingName);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strKeys, b.m_strKeys);
    EXPECT_EQ(a.m_nImageIndex, b.m_nImageIndex);
    EXPECT_EQ(a.m_bJustifyColumns, b.m_bJustifyColumns);
    EXPECT_EQ(a.m_bCenterColumnVert, b.m_bCenterColumnVert);
    EXPECT_EQ(a.m_nCollapseMode, b.m_nCollapseMode);
    EXPECT_EQ(a.m_dwApplicationModes, b.m_dwApplicationModes);
    EXPECT_EQ(a.m_bAlwaysAlignByColumn, b.m_bAlwaysAlignByColumn);
    EXPECT_EQ(a.m_bPreserveElementOrder, b.m_bPreserveElementOrder);
    // The launch button is compared like a list element, including its sub-items, although the
    // panel holds it by value.
    ExpectSameElement(a.m_btnLaunch, b.m_btnLaunch);
    ExpectSameElements(a.m_arElements, b.m_arElements);
}

// Used for the bar's own categories and for those inside contexts. The main and backstage
// categories have different fields and are compared in ExpectSameDescription.
void ExpectSameCategory(const Info::XCategory& a, const Info::XCategory& b)
{
    EXPECT_EQ(a.m_strAccTestingName, b.m_strAccTestingName);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strKeys, b.m_strKeys);
    EXPECT_EQ(a.m_dwApplicationModes, b.m_dwApplicationModes);
    ExpectSameImage(a.m_SmallImages, b.m_SmallImages);
    ExpectSameImage(a.m_LargeImages, b.m_LargeImages);
    ExpectSameImage(a.m_MediumImages, b.m_MediumImages);
    ASSERT_EQ(a.m_arCollapseOrder.GetSize(), b.m_arCollapseOrder.GetSize());
    for (INT_PTR i = 0; i < a.m_arCollapseOrder.GetSize(); ++i)
        EXPECT_EQ(a.m_arCollapseOrder[i], b.m_arCollapseOrder[i]);
    // A difference in the number of panels ends this category, its loose elements included, but
    // the caller goes on to the next category.
    ASSERT_EQ(a.m_arPanels.size(), b.m_arPanels.size());
    for (size_t i = 0; i < a.m_arPanels.size(); ++i)
        ExpectSamePanel(*a.m_arPanels[i], *b.m_arPanels[i]);
    ExpectSameElements(a.m_arElements, b.m_arElements);
}

// The elements, labels and visible flags are three lists that belong together by index. Each is
// checked against its counterpart in b; whether the three have the same length within one side is
// not tested.
void ExpectSameStatusList(const Info::XStatusBar::XStatusElements& a, const Info::XStatusBar::XStatusElements& b)
{
    ExpectSameElements(a.m_arElements, b.m_arElements);
    ExpectSameStrings(a.m_arLabels, b.m_arLabels);
    ASSERT_EQ(a.m_arVisible.GetSize(), b.m_arVisible.GetSize());
    for (INT_PTR i = 0; i < a.m_arVisible.GetSize(); ++i)
        EXPECT_EQ(a.m_arVisible[i], b.m_arVisible[i]);
}

}  // namespace

// Entry point of the comparison. EXPECT lines collect as many differences as they can in one run,
// while an ASSERT written directly in this body ends the comparison there, so what follows it is
// not reported. A failed ASSERT inside a helper ends that helper alone.
void ExpectSameDescription(const CKTRibbonInfo& a, const CKTRibbonInfo& b)
{
    EXPECT_EQ(a.GetVersion(), b.GetVersion());
    EXPECT_EQ(a.GetVersionStamp(), b.GetVersionStamp());
    // Pairs the sizes by value so width and height are checked in one place. A failure prints the
    // two numbers but not the pair; the order is small, large, SBGroup, medium.
    for (auto [x, y] : {std::pair{a.m_sizeImageSmall, b.m_sizeImageSmall},
                        std::pair{a.m_sizeImageLarge, b.m_sizeImageLarge},
                        std::pair{a.m_sizeImageSBGroup, b.m_sizeImageSBGroup},
                        std::pair{a.m_sizeImageMedium, b.m_sizeImageMedium}}) {
        EXPECT_EQ(x.cx, y.cx);
        EXPECT_EQ(x.cy, y.cy);
    }
    ExpectSameStrings(a.m_ApplicationModes.m_arModeNames, b.m_ApplicationModes.m_arModeNames);

    const Info::XRibbonBar& p = a.m_RibbonBar;
    const Info::XRibbonBar& q = b.m_RibbonBar;
    EXPECT_EQ(p.m_strAccTestingName, q.m_strAccTestingName);
    EXPECT_EQ(p.m_bToolTip, q.m_bToolTip);
    EXPECT_EQ(p.m_bToolTipDescr, q.m_bToolTipDescr);
    EXPECT_EQ(p.m_bKeyTips, q.m_bKeyTips);
    EXPECT_EQ(p.m_bPrintPreview, q.m_bPrintPreview);
    EXPECT_EQ(p.m_bDrawUsingFont, q.m_bDrawUsingFont);
    EXPECT_EQ(p.m_bBackstageMode, q.m_bBackstageMode);
    EXPECT_EQ(p.m_bBackstagePageCaptions, q.m_bBackstagePageCaptions);
    ExpectSameImage(p.m_Images, q.m_Images);
    ExpectSameImage(p.m_ImagesMedium, q.m_ImagesMedium);
    // Requires both sides to have the button or both to lack it. After that, testing p alone is
    // enough to dereference q as well. The same pattern guards the main and backstage categories.
    ASSERT_EQ(p.m_btnMain != nullptr, q.m_btnMain != nullptr);
    if (p.m_btnMain)
        ExpectSameElement(*p.m_btnMain, *q.m_btnMain);
    ASSERT_EQ(p.m_MainCategory != nullptr, q.m_MainCategory != nullptr);
    if (p.m_MainCategory) {
        const auto& m = *p.m_MainCategory;
        const auto& n = *q.m_MainCategory;
        EXPECT_EQ(m.m_strName, n.m_strName);
        ExpectSameImage(m.m_SmallImages, n.m_SmallImages);
        ExpectSameImage(m.m_LargeImages, n.m_LargeImages);
        ExpectSameElements(m.m_arElements, n.m_arElements);
        EXPECT_EQ(m.m_bRecentListEnable, n.m_bRecentListEnable);
        EXPECT_EQ(m.m_strRecentListLabel, n.m_strRecentListLabel);
        EXPECT_EQ(m.m_nRecentListWidth, n.m_nRecentListWidth);
        EXPECT_EQ(m.m_bRecentListShowPins, n.m_bRecentListShowPins);
        EXPECT_EQ(m.m_bSearchEnable, n.m_bSearchEnable);
        EXPECT_EQ(m.m_strSearchLabel, n.m_strSearchLabel);
        EXPECT_EQ(m.m_strSearchKeys, n.m_strSearchKeys);
        EXPECT_EQ(m.m_nSearchWidth, n.m_nSearchWidth);
    }
    ASSERT_EQ(p.m_BackstageCategory != nullptr, q.m_BackstageCategory != nullptr);
    if (p.m_BackstageCategory) {
        EXPECT_EQ(p.m_BackstageCategory->m_strName, q.m_BackstageCategory->m_strName);
        ExpectSameElements(p.m_BackstageCategory->m_arElements, q.m_BackstageCategory->m_arElements);
        ExpectSameElements(p.m_BackstageCategory->m_arBottomElements, q.m_BackstageCategory->m_arBottomElements);
    }
    EXPECT_EQ(p.m_bHelpHint, q.m_bHelpHint);
    EXPECT_EQ(p.m_strHelpHintText, q.m_strHelpHintText);
    EXPECT_EQ(p.m_bCommandSearch, q.m_bCommandSearch);
    EXPECT_EQ(p.m_nCommandSearchWidth, q.m_nCommandSearchWidth);
    EXPECT_EQ(p.m_strCommandSearchPrompt, q.m_strCommandSearchPrompt);
    EXPECT_EQ(p.m_strCommandSearchToolTip, q.m_strCommandSearchToolTip);
    EXPECT_EQ(p.m_strCommandSearchDescription, q.m_strCommandSearchDescription);
    EXPECT_EQ(p.m_strCommandSearchKeys, q.m_strCommandSearchKeys);
    const auto& o = p.m_CommandSearchOptions;
    const auto& r = q.m_CommandSearchOptions;
    EXPECT_EQ(o.bSuppressDisabled, r.bSuppressDisabled);
    EXPECT_EQ(o.nMaxResults, r.nMaxResults);
    // The highlight colours are not set by FillRich, so for its data this checks that the
    // constructed values are kept.
    EXPECT_EQ(o.clrHighlight1, r.clrHighlight1);
    EXPECT_EQ(o.clrHighlight2, r.clrHighlight2);
    EXPECT_EQ(o.bHiddenCategories, r.bHiddenCategories);
    EXPECT_EQ(o.bAlwaysRebuild, r.bAlwaysRebuild);
    EXPECT_EQ(o.nLocation, r.nLocation);
    EXPECT_EQ(o.nIcon, r.nIcon);

    EXPECT_EQ(p.m_QAT.m_strAccTestingName, q.m_QAT.m_strAccTestingName);
    EXPECT_EQ(p.m_QAT.m_bOnTop, q.m_QAT.m_bOnTop);
    EXPECT_EQ(p.m_QAT.m_bAlwaysCreate, q.m_QAT.m_bAlwaysCreate);
    EXPECT_EQ(p.m_QAT.m_bVisible, q.m_QAT.m_bVisible);
    EXPECT_EQ(p.m_QAT.m_bLabels, q.m_QAT.m_bLabels);
    EXPECT_EQ(p.m_QAT.m_dwEditFlags, q.m_QAT.m_dwEditFlags);
    // Item order counts: the items are matched by index, not by command ID.
    ASSERT_EQ(p.m_QAT.m_arItems.size(), q.m_QAT.m_arItems.size());
    for (size_t i = 0; i < p.m_QAT.m_arItems.size(); ++i) {
        ExpectSameId(p.m_QAT.m_arItems[i].m_ID, q.m_QAT.m_arItems[i].m_ID);
        EXPECT_EQ(p.m_QAT.m_arItems[i].m_bVisible, q.m_QAT.m_arItems[i].m_bVisible);
    }
    // Passes the group itself, so its common fields and images are compared along with the buttons
    // in it.
    ExpectSameElement(p.m_TabElements, q.m_TabElements);
    ASSERT_EQ(p.m_arCategories.size(), q.m_arCategories.size());
    for (size_t i = 0; i < p.m_arCategories.size(); ++i)
        ExpectSameCategory(*p.m_arCategories[i], *q.m_arCategories[i]);
    ASSERT_EQ(p.m_arContexts.size(), q.m_arContexts.size());
    for (size_t i = 0; i < p.m_arContexts.size(); ++i) {
        const auto& c = *p.m_arContexts[i];
        const auto& d = *q.m_arContexts[i];
        EXPECT_EQ(c.m_strAccTestingName, d.m_strAccTestingName);
        ExpectSameId(c.m_ID, d.m_ID);
        EXPECT_EQ(c.m_strText, d.m_strText);
        EXPECT_EQ(c.m_Color, d.m_Color);
        // Ends the function and not just this context, so later contexts and the status bar go
        // unchecked when the category counts differ.
        ASSERT_EQ(c.m_arCategories.size(), d.m_arCategories.size());
        for (size_t j = 0; j < c.m_arCategories.size(); ++j)
            ExpectSameCategory(*c.m_arCategories[j], *d.m_arCategories[j]);
    }

    EXPECT_EQ(a.m_StatusBar.m_strAccTestingName, b.m_StatusBar.m_strAccTestingName);
    ExpectSameImage(a.m_StatusBar.m_Images, b.m_StatusBar.m_Images);
    // The two lists are compared separately, so an element that moved from one to the other fails
    // on the element counts.
    ExpectSameStatusList(a.m_StatusBar.m_Elements, b.m_StatusBar.m_Elements);
    ExpectSameStatusList(a.m_StatusBar.m_ExElements, b.m_StatusBar.m_ExElements);
}

}  // namespace ribbon_fixture
