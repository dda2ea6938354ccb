/*
 * Turns a ribbon description into live ribbon objects. ConstructRibbonBar and ConstructStatusBar
 * are the entry points; they read m_Info and walk its records downwards, from bar to category to
 * panel to element. The Create methods make one object or return null, and the Construct methods
 * fill an object that exists already. CreateElement picks the class from the record's kind string,
 * and ConstructElement copies the common properties and calls CreateElement again for sub-items,
 * so menus nest to any depth. The bar's image list has to be filled before the categories are
 * built, because panel icons are cut from it.
 */
#include "toolkit/ribbon/KTRibbonConstructor.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonLaunchButton.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonMainPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonRadioButton.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonFontComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonFontSizeComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonHyperlink.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/ribbon/elements/KTRibbonUndoButton.h"

namespace {

using Info = CKTBaseRibbonInfo;

// The frame's window-list commands.
constexpr UINT kFirstWindowCommand = 0xE130, kLastWindowCommand = 0xE13F;
constexpr int kMainButtonSize = 45;

// Takes the accessible base class, so captions, categories, panels, toolbars and elements can all
// be named through one helper. The assignment is unconditional: a record with an empty name clears
// whatever the object held before.
void GiveAccessibleName(CKTBaseAccessibleObject& object, const CString& name)
{
    object.CKTBaseAccessibleObject::m_strDescription = name;
}

// Keeps index order and empty strings, so entry 3 of the array is still entry 3 of the vector. An
// empty array gives an empty vector.
std::vector<CString> ToVector(const CStringArray& array)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(array[i]);
    return out;
}

// The settings shared by the undo, colour and palette buttons. CreateElement applies them after
// ConstructElement in all three cases.
void GalleryOptions(CKTRibbonPaletteButton& gallery, const Info::XElementButtonPalette& info)
{
    gallery.SetDropDownOnly(info.m_bIsButtonMode);
    // In button mode the menu list mode is left as the gallery has it; outside button mode it is
    // switched off explicitly.
    if (!info.m_bIsButtonMode) gallery.SetMenuListMode(FALSE);
    gallery.SetDropDownResize(info.m_bEnableMenuResize, info.m_bMenuResizeVertical);
    gallery.SetDrawItemsWhenDisabled(info.m_bDrawDisabledItems);
}

}  // namespace

// ---- the bar ------------------------------------------------------------------------------------------------

void CKTRibbonConstructor::ConstructRibbonBar(CKTRibbonBar& bar) const
{
    const Info::XRibbonBar& info = m_Info.m_RibbonBar;
    // A class-level call rather than one on this bar, so it has to come before CreatePanel adds
    // the first panel below.
    CKTRibbonPanel::ResetDefaultButtonIds();
    // The same stamp goes to the bar and to its customization data, so the two start out in
    // agreement. Change one and the other must follow.
    bar.SetDescriptionVersion(m_Info.GetVersionStamp());
    bar.GetCustomizationData()->m_nVersionStamp = m_Info.GetVersionStamp();
    bar.EnableToolTips(info.m_bToolTip, info.m_bToolTipDescr);
    bar.EnableKeyTips(info.m_bKeyTips, 200);
    bar.EnablePrintPreviewCategory(info.m_bPrintPreview);
    bar.SetBackstageMode(info.m_bBackstageMode, TRUE);
    bar.EnableBackstagePageCaptions(info.m_bBackstagePageCaptions);
    // This is a static setting: it reaches the font combo boxes of other ribbons too, and each bar
    // built here overwrites it.
    CKTRibbonFontComboBox::s_bDrawUsingFont = info.m_bDrawUsingFont;
    // Must stay ahead of the categories and the tab row. CreatePanel extracts panel icons from
    // this list, and ConstructTabElements hands its address to the tab row group.
    info.m_Images.m_Image.CopyTo(bar.GetImages());

    // A button the bar already has is reused and only refilled; CreateMainButton runs just when
    // there is none. A null result from it leaves the bar without these settings, and the rest of
    // the build goes on.
    if (info.m_btnMain != nullptr) {
        CKTBaseRibbonElement* button = bar.GetApplicationButton();
        if (button == nullptr) button = CreateMainButton(bar);
        if (button != nullptr) ConstructCompoundElement(*button, *info.m_btnMain);
    }
    if (info.m_MainCategory != nullptr) ConstructMainCategory(bar, *info.m_MainCategory);
    if (info.m_BackstageCategory != nullptr) ConstructBackstageCategory(bar, *info.m_BackstageCategory);
    ConstructTabElements(bar, info);
    // A null category skips its own record only; the categories after it are still built.
    for (const auto& record : info.m_arCategories)
        if (CKTRibbonCategory* category = CreateCategory(bar, *record)) ConstructCategory(*category, *record);
    // A context has no Create step of its own. Each of its categories passes the context's id,
    // text and colour to AddContextCategory.
    for (const auto& context : info.m_arContexts) {
        for (const auto& record : context->m_arCategories)
            if (CKTRibbonCategory* category = CreateContextCategory(bar, *context, *record))
                ConstructCategory(*category, *record);
        // The caption is looked up once the context's categories are in, by the same UINT id that
        // CreateContextCategory passed. If none is found, the accessible name is dropped.
        if (CKTRibbonContextCaption* caption = bar.FindContextCaption(UINT(context->m_ID.m_Value)))
            GiveAccessibleName(*caption, context->m_strAccTestingName);
    }
    ConstructQAT(bar, info);
    bar.EnableToolTipsHelp(info.m_bHelpHint, info.m_strHelpHintText, nullptr);
    bar.EnableCommandSearch(info.m_bCommandSearch, info.m_strCommandSearchPrompt, info.m_nCommandSearchWidth,
                            info.m_strCommandSearchKeys, info.m_strCommandSearchToolTip,
                            info.m_strCommandSearchDescription, TRUE, nullptr);
    const Info::XCommandSearchOptions& search = info.m_CommandSearchOptions;
    // The options travel as bare ints, so their position is their only meaning and must match what
    // SetCommandSearchOptions reads. Flags and colours are converted to int on the way. More
    // values than kSearchOptionCount would not compile, while fewer would leave zeros at the end
    // without a warning.
    const int options[CKTRibbonBar::kSearchOptionCount] = {search.bSuppressDisabled, search.nMaxResults,
                                                           int(search.clrHighlight1), int(search.clrHighlight2),
                                                           search.bHiddenCategories, search.bAlwaysRebuild,
                                                           search.nLocation, search.nIcon};
    bar.SetCommandSearchOptions(options);
}

// Fills the image list first, then adds the main elements and the extended ones. Labels and
// visibility come from arrays that run parallel to the element records.
void CKTRibbonConstructor::ConstructStatusBar(CKTRibbonStatusBar& bar) const
{
    const Info::XStatusBar& info = m_Info.m_StatusBar;
    info.m_Images.m_Image.CopyTo(bar.GetImages());
    const Info::XStatusBar::XStatusElements& main = info.m_Elements;
    for (size_t i = 0; i < main.m_arElements.size(); ++i) {
        CKTBaseRibbonElement* element = CreateElement(*main.m_arElements[i]);
        if (element == nullptr) continue;
        // The index is the record's position, not a count of the elements added, so a record that
        // yields null does not shift the labels of those behind it. The arrays may be shorter than
        // the element list: with three elements and two labels, the third element gets an empty
        // label, and a missing visibility entry counts as TRUE. The cast to INT_PTR keeps the
        // comparison with GetSize signed.
        const INT_PTR at = INT_PTR(i);
        const CString label = at < main.m_arLabels.GetSize() ? main.m_arLabels[at] : CString();
        const BOOL visible = at < main.m_arVisible.GetSize() ? main.m_arVisible[at] : TRUE;
        // A separator ignores its label and visibility entries and is added unlabelled and
        // visible. The extended list below makes no such exception.
        if (dynamic_cast<CKTRibbonSeparator*>(element) != nullptr)
            bar.AddElement(element, "", TRUE);
        else
            bar.AddElement(element, label, visible);
    }
    const Info::XStatusBar::XStatusElements& extended = info.m_ExElements;
    for (size_t i = 0; i < extended.m_arElements.size(); ++i) {
        CKTBaseRibbonElement* element = CreateElement(*extended.m_arElements[i]);
        if (element == nullptr) continue;
        const INT_PTR at = INT_PTR(i);
        bar.AddExtendedElement(element, at < extended.m_arLabels.GetSize() ? extended.m_arLabels[at] : CString(),
                               at < extended.m_arVisible.GetSize() ? extended.m_arVisible[at] : TRUE);
    }
}

// Returns what the bar reports as its application button, not the local pointer, so the caller
// fills the object the bar really uses. The caller tests the result for null.
CKTBaseRibbonElement* CKTRibbonConstructor::CreateMainButton(CKTRibbonBar& bar) const
{
    auto* button = new CKTRibbonMainButton;
    bar.SetApplicationButton(button, CSize(kMainButtonSize, kMainButtonSize));
    bar.SetApplicationButton(button, TRUE);
    return bar.GetApplicationButton();
}

// ---- categories and panels ----------------------------------------------------------------------------------

CKTRibbonCategory* CKTRibbonConstructor::CreateCategory(CKTRibbonBar& bar, const Info::XCategory& info) const
{
    // The sizes go in the order small, large, medium, which is easy to mix up because all three
    // have the same type. The images follow later, when ConstructCategory copies the record's
    // lists into the category.
    return bar.InsertCategory(info.m_strName, 0, 0, 0, m_Info.m_sizeImageSmall, m_Info.m_sizeImageLarge,
                              m_Info.m_sizeImageMedium, -1, nullptr);
}

CKTRibbonCategory* CKTRibbonConstructor::CreateContextCategory(CKTRibbonBar& bar, const Info::XContext& context,
                                                               const Info::XCategory& info) const
{
    // The id is narrowed to UINT exactly as in the caption lookup of ConstructRibbonBar; the two
    // casts have to stay alike for that lookup to match.
    return bar.AddContextCategory(info.m_strName, context.m_strText, UINT(context.m_ID.m_Value), context.m_Color, 0,
                                  0, 0, m_Info.m_sizeImageSmall, m_Info.m_sizeImageLarge, m_Info.m_sizeImageMedium,
                                  nullptr);
}

CKTRibbonMainPanel* CKTRibbonConstructor::CreateMainCategory(CKTRibbonBar& bar, const Info::XCategoryMain& info) const
{
    // Only small and large sizes are passed, and ConstructMainCategory likewise copies only the
    // small and large lists.
    return bar.AddMainCategory(info.m_strName, 0, 0, m_Info.m_sizeImageSmall, m_Info.m_sizeImageLarge, nullptr);
}

CKTRibbonMainPanel* CKTRibbonConstructor::CreateBackstageCategory(CKTRibbonBar& bar,
                                                                  const Info::XCategoryBackstage& info) const
{
    // Only the small size is passed, in step with ConstructBackstageCategory, which copies just
    // the small images.
    return bar.AddBackstageCategory(info.m_strName, 0, m_Info.m_sizeImageSmall, nullptr);
}

CKTRibbonPanel* CKTRibbonConstructor::CreatePanel(CKTRibbonCategory& category, const Info::XPanel& info) const
{
    // The collapsed panel's icon is the image of the bar's list at the index.
    HICON icon = nullptr;
    // A category without a parent bar still gets its panel, with a null icon.
    if (CKTRibbonBar* bar = category.GetParentRibbonBar())
        icon = bar->GetImages().ExtractIcon(info.m_nImageIndex);
    return category.AddPanel(info.m_strName, icon, nullptr, TRUE, -1);
}

// Images, keys and the mode mask are set before the panels are built, and the panels before the
// collapse order.
void CKTRibbonConstructor::ConstructCategory(CKTRibbonCategory& category, const Info::XCategory& info) const
{
    info.m_SmallImages.m_Image.CopyTo(category.GetImages(CKTRibbonCategory::kSmallImages));
    info.m_LargeImages.m_Image.CopyTo(category.GetImages(CKTRibbonCategory::kLargeImages));
    info.m_MediumImages.m_Image.CopyTo(category.GetImages(CKTRibbonCategory::kMediumImages));
    category.m_strMediumImagesResourceName = info.m_SmallImages.m_ID.m_Name;
    GiveAccessibleName(category, info.m_strAccTestingName);
    category.SetKeys(info.m_strKeys);
    category.m_nVisibilityMask = int(info.m_dwApplicationModes);
    for (const auto& record : info.m_arPanels)
        if (CKTRibbonPanel* panel = CreatePanel(category, *record)) ConstructPanel(*panel, *record);
    // Elements listed on the category itself, outside its panels, are registered as hidden instead
    // of being placed on a panel.
    for (const auto& record : info.m_arElements)
        if (CKTBaseRibbonElement* element = CreateElement(*record)) category.AddHiddenElement(element);
    // Handed over after the panels have been added. An empty list is passed on as well, as an
    // empty order.
    std::vector<int> order;
    for (INT_PTR i = 0; i < info.m_arCollapseOrder.GetSize(); ++i) order.push_back(info.m_arCollapseOrder[i]);
    category.SetCollapseOrder(order);
}

// The layout switches are set before any element goes in. Elements are then added in record order,
// and a record that yields null leaves no gap.
void CKTRibbonConstructor::ConstructPanel(CKTRibbonPanel& panel, const Info::XPanel& info) const
{
    GiveAccessibleName(panel, info.m_strAccTestingName);
    panel.SetKeys(info.m_strKeys);
    panel.m_bJustifyColumns = info.m_bJustifyColumns;
    panel.m_bCenterColumnVert = info.m_bCenterColumnVert;
    panel.SetAlwaysAlignByColumn(info.m_bAlwaysAlignByColumn);
    panel.m_bPreserveElementOrder = info.m_bPreserveElementOrder;
    panel.m_nVisibilityMask = UINT(info.m_dwApplicationModes);
    // Only 1 and 2 select a mode. With any other value, 0 for example, neither call is made and
    // the panel keeps the mode it was created with.
    if (info.m_nCollapseMode == 1) panel.EnableCollapseMode1(TRUE);
    if (info.m_nCollapseMode == 2) panel.EnableCollapseMode2(TRUE);
    // The launch button belongs to the panel already, so it is filled here and not created.
    // ConstructCompoundElement leaves it untouched unless the record's kind is Button_Launch.
    if (CKTRibbonButton* launch = panel.GetLaunchButton()) ConstructCompoundElement(*launch, info.m_btnLaunch);
    for (const auto& record : info.m_arElements)
        if (CKTBaseRibbonElement* element = CreateElement(*record)) panel.Add(element);
}

void CKTRibbonConstructor::ConstructMainCategory(CKTRibbonBar& bar, const Info::XCategoryMain& info) const
{
    CKTRibbonMainPanel* panel = CreateMainCategory(bar, info);
    // The category can be fetched only after CreateMainCategory has run. Its name and images are
    // set before the null test on the panel, so they do not depend on a panel being returned.
    if (CKTRibbonCategory* category = bar.GetMainCategory()) {
        GiveAccessibleName(*category, info.m_strAccTestingName);
        info.m_SmallImages.m_Image.CopyTo(category->GetImages(CKTRibbonCategory::kSmallImages));
        info.m_LargeImages.m_Image.CopyTo(category->GetImages(CKTRibbonCategory::kLargeImages));
    }
    if (panel == nullptr) return;
    if (info.m_bSearchEnable)
        panel->EnableCommandSearch(TRUE, info.m_strSearchLabel, info.m_strSearchKeys, info.m_nSearchWidth, 0);
    for (const auto& record : info.m_arElements) {
        CKTBaseRibbonElement* element = CreateElement(*record);
        if (element == nullptr) continue;
        // The kind string alone decides the place: Button_Main_Panel records go to the bottom of
        // the panel and the rest to its body, each group in record order.
        if (record->GetElementName() == "Button_Main_Panel")
            panel->AddBottomElement(element);
        else
            panel->Add(element);
    }
    // Comes after the loop, so the recent files list is added behind the described elements.
    if (info.m_bRecentListEnable)
        panel->AddRecentFilesList(info.m_strRecentListLabel, info.m_nRecentListWidth, info.m_bRecentListShowPins);
}

void CKTRibbonConstructor::ConstructBackstageCategory(CKTRibbonBar& bar, const Info::XCategoryBackstage& info) const
{
    CKTRibbonMainPanel* panel = CreateBackstageCategory(bar, info);
    if (CKTRibbonCategory* category = bar.GetBackstageCategory()) {
        GiveAccessibleName(*category, info.m_strAccTestingName);
        info.m_SmallImages.m_Image.CopyTo(category->GetImages(CKTRibbonCategory::kSmallImages));
    }
    if (panel == nullptr) return;
    // Both lists run through the same steps; comparing the list pointer further down decides
    // whether an element goes to the body or to the bottom.
    for (const Info::XElementArray* list : {&info.m_arElements, &info.m_arBottomElements}) {
        for (const auto& record : *list) {
            const CString& kind = record->GetElementName();
            // Tested before CreateElement, so no object is made for a kind that would not be added
            // and then have to be deleted.
            if (kind != "Button_Command" && kind != "Separator") continue;
            CKTBaseRibbonElement* element = CreateElement(*record);
            if (element == nullptr) continue;
            // Set before the element is handed to the panel, so the panel receives it already
            // marked.
            element->SetInBackstageView();
            if (list == &info.m_arElements)
                panel->Add(element);
            else
                panel->AddBottomElement(element);
        }
    }
}

// Position, visibility, labels and edit flags are applied in every case; only the default command
// list is optional.
void CKTRibbonConstructor::ConstructQAT(CKTRibbonBar& bar, const Info::XRibbonBar& info) const
{
    const Info::XQAT& qat = info.m_QAT;
    GiveAccessibleName(*bar.GetQuickAccessToolbar(), qat.m_strAccTestingName);
    bar.SetQATOnTop(qat.m_bOnTop);
    bar.SetQATVisible(qat.m_bVisible);
    bar.SetQATLabels(qat.m_bLabels);
    bar.SetQATEditFlags(int(qat.m_dwEditFlags));
    // An empty item list normally leaves the bar's own default state alone. With m_bAlwaysCreate
    // set, the same empty list replaces that state with an empty one.
    if (!qat.m_bAlwaysCreate && qat.m_arItems.empty()) return;
    CKTRibbonQATDefaultState state;
    for (const Info::XQAT::XQATItem& item : qat.m_arItems) state.AddCommand(UINT(item.m_ID.m_Value), item.m_bVisible);
    bar.SetQuickAccessDefaultState(state);
}

void CKTRibbonConstructor::ConstructTabElements(CKTRibbonBar& bar, const Info::XRibbonBar& info) const
{
    GiveAccessibleName(bar.GetTabRowGroup(), info.m_TabElements.m_strAccTestingName);
    // The group is given the address of the bar's own list, the one ConstructRibbonBar has filled
    // by now.
    bar.GetTabRowGroup().SetImages(&bar.GetImages(), nullptr, nullptr);
    // The group's large images come from the description's medium list. An empty list is not
    // passed on.
    if (info.m_ImagesMedium.m_Image.GetCount() > 0)
        bar.GetTabRowGroup().SetLargeImages(&info.m_ImagesMedium.m_Image, nullptr, nullptr);
    for (const auto& record : info.m_TabElements.m_arButtons)
        if (CKTBaseRibbonElement* element = CreateElement(*record)) bar.AddToTabRow(element);
}

// ---- elements -----------------------------------------------------------------------------------------------

void CKTRibbonConstructor::SetID(CKTBaseRibbonElement& element, const CKTBaseInfo::XID& id) const
{
    // ConstructElement calls this after the element's constructor has run, so an override has the
    // last word on the id, even for classes that took the record's id at construction. The menu
    // marks for sub-items read the id after this step.
    element.SetID(UINT(id.m_Value));
}

// Slot and index are chosen separately, so the large slot can be filled from the small image
// index. Returns the icon now held in the slot.
HICON CKTRibbonConstructor::SetButtonIcon(CKTRibbonButton& button, BOOL largeSlot, const CKTToolBarImages& images,
                                          BOOL largeIndex) const
{
    HICON& slot = largeSlot ? button.m_hLargeIcon : button.m_hSmallIcon;
    // The old icon is destroyed only if the button owns its icons; one that is merely borrowed
    // must outlive this call.
    if (slot != nullptr && button.m_bOwnsIcons) ::DestroyIcon(slot);
    int& index = largeIndex ? button.m_nLargeImageIndex : button.m_nSmallImageIndex;
    slot = images.ExtractIcon(index);
    button.m_bOwnsIcons = TRUE;
    // The index is a reference into the button, so it must be read by ExtractIcon before it is
    // reset here. From then on the icon stands in for the index, and ConstructElement does not
    // write the index back while an icon is present.
    index = -1;
    return slot;
}

// Sets what all element kinds share, then what buttons share, then builds the sub-items if asked
// to. Callers apply settings specific to a class afterwards.
void CKTRibbonConstructor::ConstructElement(CKTBaseRibbonElement& element, const XElement& info, BOOL subItems) const
{
    GiveAccessibleName(element, info.m_strAccTestingName);
    element.SetText(info.m_strText);
    element.SetToolTipText(info.m_strToolTip);
    element.SetDescription(info.m_strDescription);
    element.SetKeys(info.m_strKeys, info.m_strMenuKeys);
    element.SetVisibilityMask(int(info.m_dwApplicationModes), TRUE);
    element.m_nSimplifiedStyle = info.m_nSimplifiedModeType;
    element.m_bHiddenInNormalMode = info.m_bHideInFullMode;
    SetID(element, info.m_ID);
    auto* button = dynamic_cast<CKTRibbonButton*>(&element);
    const auto* buttonInfo = dynamic_cast<const Info::XElementButton*>(&info);
    // Elements that are not buttons, or whose record is not a button record, are finished at this
    // point.
    if (button == nullptr || buttonInfo == nullptr) return;
    // An icon the button already holds wins over the record's image indexes.
    if (button->GetSmallIcon() == nullptr && button->GetLargeIcon() == nullptr) {
        button->m_nSmallImageIndex = buttonInfo->m_nSmallImageIndex;
        button->m_nLargeImageIndex = buttonInfo->m_nLargeImageIndex;
    }
    button->m_bAlwaysLarge = info.m_bIsAlwaysLarge;
    button->m_bDefaultCommand = buttonInfo->m_bIsDefaultCommand;
    // Without a default command the button is not divided into a command part and a menu part, so
    // both rectangles are emptied.
    if (!button->m_bDefaultCommand) {
        button->m_rectCommand.SetRectEmpty();
        button->m_rectMenu.SetRectEmpty();
    }
    button->m_nQATKind = buttonInfo->m_QATType;
    button->SetDontCloseParentPopup(buttonInfo->m_bDontCloseParentPopupOnClick, TRUE);
    if (!subItems) return;
    // The menu marks that loading a menu sets for the same ids: the frame's
    // window list, and the workspace application's special command.
    const CKTWinApp* app = CKTWinApp::FromApp();
    // Zero stands for no special command. The test for it below keeps an item whose id is 0 from
    // being marked when there is no such application.
    const UINT special = app != nullptr ? app->GetSpecialCommandId() : 0;
    auto* gallery = dynamic_cast<CKTRibbonPaletteButton*>(button);
    for (const auto& record : buttonInfo->m_arSubItems) {
        CKTBaseRibbonElement* item = CreateElement(*record);
        if (item == nullptr) continue;
        if (gallery != nullptr) {
            // The placement flag is read from the gallery's own record, not the item's, so all
            // sub-items of one gallery go to the same end. They also bypass the menu marks below.
            gallery->AddSubItem(item, -1, info.m_bIsOnPaletteTop);
            continue;
        }
        button->InsertSubItem(item, -1);
        // Both ends are included: 0xE130 and 0xE13F set the mark, 0xE140 does not. The marks are
        // only ever raised here, so one matching item is enough.
        if (item->GetID() >= kFirstWindowCommand && item->GetID() <= kLastWindowCommand)
            button->m_bHasWindowCommands = TRUE;
        else if (special != 0 && item->GetID() == special)
            button->m_bHasWorkspaceCommand = TRUE;
    }
}

// Fills an element that may have come from CreateElement or may already belong to a bar or panel.
// The kind string and the dynamic casts must agree; on a mismatch the element is left as it was.
void CKTRibbonConstructor::ConstructCompoundElement(CKTBaseRibbonElement& element, const XElement& info) const
{
    const CString& kind = info.GetElementName();
    if (kind == "Button_Main") {
        auto* button = dynamic_cast<CKTRibbonMainButton*>(&element);
        const auto* record = dynamic_cast<const Info::XElementButtonMain*>(&info);
        if (button == nullptr || record == nullptr) return;
        ConstructElement(*button, info, TRUE);
        button->SetScenicText(record->m_strScenicText);
        record->m_Image.m_Image.CopyTo(button->GetImages());
        record->m_ImageScenic.m_Image.CopyTo(button->GetScenicImages());
    } else if (kind == "Button_Launch") {
        if (dynamic_cast<CKTRibbonLaunchButton*>(&element) != nullptr) ConstructElement(element, info, TRUE);
    } else if (kind == "Group") {
        // A group does not go through ConstructElement, so it gets no text, id, keys or tooltip
        // from its record, just the name and the two simplified-mode fields.
        auto* group = dynamic_cast<CKTRibbonButtonsGroup*>(&element);
        const auto* record = dynamic_cast<const Info::XElementGroup*>(&info);
        if (group == nullptr || record == nullptr) return;
        GiveAccessibleName(*group, info.m_strAccTestingName);
        group->m_nSimplifiedStyle = info.m_nSimplifiedModeType;
        group->m_bHiddenInNormalMode = info.m_bHideInFullMode;
        if (record->m_Images.m_Image.GetCount() > 0) group->SetImages(&record->m_Images.m_Image, nullptr, nullptr);
        if (record->m_ImagesMedium.m_Image.GetCount() > 0)
            group->SetLargeImages(&record->m_ImagesMedium.m_Image, nullptr, nullptr);
        // The members are inserted after the group's images are set, in record order.
        for (const auto& item : record->m_arButtons)
            if (CKTBaseRibbonElement* made = CreateElement(*item)) group->InsertElement(made, -1);
    }
}

// Kinds that need settings after ConstructElement return from their own branch; the simpler ones
// set made and share the call at the end. The static casts are unchecked and rely on the kind
// string matching the record's real type.
CKTBaseRibbonElement* CKTRibbonConstructor::CreateElement(const XElement& info) const
{
    const CString& kind = info.GetElementName();
    const UINT id = UINT(info.m_ID.m_Value);
    // Null for a record that is not a button, which the Button_Main_Panel branch allows for. The
    // Button branch relies on it being set.
    const auto* button = dynamic_cast<const Info::XElementButton*>(&info);

    if (kind == "Button_Main") {
        auto* main = new CKTRibbonMainButton;
        if (const auto* record = dynamic_cast<const Info::XElementButtonMain*>(&info)) {
            if (HBITMAP bitmap = record->m_Image.m_Image.GetImageWell()) main->SetImageFromBitmap(bitmap);
            if (HBITMAP bitmap = record->m_ImageScenic.m_Image.GetImageWell()) main->SetScenicImageFromBitmap(bitmap);
        }
        ConstructCompoundElement(*main, info);
        return main;
    }
    if (kind == "Button_Launch" || kind == "Group") {
        // The cast gives both arms of the conditional one common pointer type; without it the
        // expression would not compile.
        CKTBaseRibbonElement* made = kind == "Group" ? static_cast<CKTBaseRibbonElement*>(new CKTRibbonButtonsGroup)
                                                     : new CKTRibbonLaunchButton;
        ConstructCompoundElement(*made, info);
        return made;
    }
    if (kind == "Label") {
        auto* label = new CKTRibbonLabel(info.m_strText, info.m_bIsAlwaysLarge, 0);
        ConstructElement(*label, info);
        return label;
    }
    // Tested by record type, not by kind, and combo box records pass too because they are edit
    // records as well. For a plain edit, combo is null.
    if (const auto* edit = dynamic_cast<const Info::XElementEdit*>(&info)) {
        const auto* combo = dynamic_cast<const Info::XElementComboBox*>(&info);
        CKTRibbonEdit* made = nullptr;
        if (kind == "ComboBox_Font") {
            const auto* font = static_cast<const Info::XElementFontComboBox*>(&info);
            made = new CKTRibbonFontComboBox(id, font->m_nFontType, font->m_nCharSet, font->m_nPitchAndFamily,
                                             edit->m_nWidth);
        } else if (kind == "ComboBox_FontSize") {
            made = new CKTRibbonFontSizeComboBox(id, combo->m_bHasEditBox, edit->m_nWidth);
        } else if (kind == "ComboBox") {
            // A calculator needs somewhere to type, so that mode forces the edit box on whatever
            // m_bHasEditBox says.
            made = new CKTRibbonComboBox(id, combo->m_bCalculatorMode ? TRUE : combo->m_bHasEditBox, edit->m_nWidth,
                                         info.m_strText, edit->m_nSmallImageIndex, combo->m_nSortOrder);
        } else if (kind == "Edit") {
            made = new CKTRibbonEdit(id, edit->m_nWidth, info.m_strText, edit->m_nSmallImageIndex);
        } else {
            // Nothing has been allocated yet, so returning here leaves nothing to free.
            return nullptr;
        }
        // The edit steps.
        ConstructElement(*made, info);
        // A width of 0 or less means the record has no separate floaty width, and the ordinary one
        // stays.
        if (edit->m_nWidthFloaty > 0) made->SetWidth(edit->m_nWidthFloaty, TRUE);
        made->SetTextAlign(edit->m_nTextAlign);
        made->SetPrompt(edit->m_strSearchPrompt);
        auto* box = dynamic_cast<CKTRibbonComboBox*>(made);
        // Plain edits are completed in this block; combo boxes carry on below it.
        if (box == nullptr || combo == nullptr) {
            CString text = edit->m_strValue;
            // Search mode takes precedence over spin buttons. With spin buttons and no value the
            // text starts at the minimum: a range of 5 to 20 shows 5, while a given value of 12
            // stays 12.
            if (edit->m_bSearchMode) {
                made->EnableSearchMode(TRUE, edit->m_strSearchPrompt);
            } else if (edit->m_bHasSpinButtons) {
                made->EnableSpinButtons(edit->m_nMin, edit->m_nMax);
                if (edit->m_strValue.IsEmpty()) text.Format("%d", edit->m_nMin);
            }
            if (!edit->m_bHasSpinButtons)
                made->EnableAutoComplete(edit->m_bEnableAutoCompleteList, edit->m_clrAutoCompleteText,
                                         edit->m_clrAutoCompleteFill);
            // The flag is raised only around SetEditText and then put back to its earlier value
            // instead of FALSE, so an edit that was already synchronizing remains so.
            const BOOL synchronizing = made->m_bSynchronizing;
            made->m_bSynchronizing = TRUE;
            made->SetEditText(text);
            made->m_bSynchronizing = synchronizing;
            return made;
        }
        // The font combo's constructor takes no edit box flag, unlike the other two, so it is set
        // here.
        if (kind == "ComboBox_Font") box->SetHasEditBox(combo->m_bHasEditBox);
        if (kind == "ComboBox" && combo->m_bCalculatorMode) {
            std::vector<UINT> commands;
            for (INT_PTR i = 0; i < combo->m_lstCalculatorExt.GetSize(); ++i)
                commands.push_back(combo->m_lstCalculatorExt[i]);
            // A calculator box is complete after this: the record's items, drop-down height and
            // auto-complete setting are not applied to it.
            box->EnableCalculatorMode(TRUE, nullptr, &commands, nullptr);
            return box;
        }
        box->m_bResizeDropDownList = combo->m_bResizeDropDownList;
        if (combo->m_bHasEditBox) box->EnableAutoComplete(combo->m_bAutoComplete);
        // Search mode and the record's items apply to the plain combo box only; for the font and
        // font size boxes the items in the record are ignored.
        if (kind == "ComboBox") {
            if (edit->m_bSearchMode) box->EnableSearchMode(TRUE, edit->m_strSearchPrompt);
            for (INT_PTR i = 0; i < combo->m_arItems.GetSize(); ++i) box->AddItem(combo->m_arItems[i], 0);
        }
        // The height is scaled for the host window, whereas the widths above are passed on just as
        // the record gives them.
        box->SetDropDownHeight(globalUtils.ScaleIntForWindow(combo->m_nDropDownHeight, box->GetHostHwnd()));
        return box;
    }
    if (kind == "Button_Undo") {
        const auto* record = static_cast<const Info::XElementButtonPalette*>(&info);
        auto* undo = new CKTRibbonUndoButton(id, info.m_strText, record->m_nSmallImageIndex,
                                             record->m_nLargeImageIndex);
        // The FALSE keeps ConstructElement from building sub-items for an undo button, even if its
        // record lists some.
        ConstructElement(*undo, info, FALSE);
        GalleryOptions(*undo, *record);
        return undo;
    }
    if (kind == "Button_Color") {
        const auto* record = dynamic_cast<const Info::XElementButtonColor*>(&info);
        if (record == nullptr) return nullptr;
        auto* color = new CKTRibbonColorButton(id, info.m_strText, record->m_bSimpleButtonLook,
                                               record->m_nSmallImageIndex, record->m_nLargeImageIndex,
                                               record->m_clrColor);
        ConstructElement(*color, info);
        // An empty label means there is no automatic colour item: the label is then passed as null
        // and the flag as FALSE. The More Colors item below follows the same rule for its label.
        // The LPCSTR casts are there because a CString and nullptr have no common type.
        const BOOL automatic = !record->m_strAutomaticBtnLabel.IsEmpty();
        color->SetAutomaticColorItem(automatic ? LPCSTR(record->m_strAutomaticBtnLabel) : nullptr,
                                     record->m_clrAutomaticBtnColor, automatic, record->m_strAutomaticBtnToolTip,
                                     record->m_bIsAutomaticBtnOnTop, record->m_bIsAutomaticBtnBorder);
        color->SetMoreColorsItem(record->m_strOtherBtnLabel.IsEmpty() ? nullptr : LPCSTR(record->m_strOtherBtnLabel),
                                 record->m_strOtherBtnToolTip);
        color->SetColorBoxSize(record->m_sizeIcon);
        GalleryOptions(*color, *record);
        color->SetDropDownColumns(record->m_nIconsInRow);
        // A record without groups gets a single unnamed group spanning all the main colours, with
        // the count asked of the button itself. In button mode this is left out.
        if (record->m_arGroups.empty() && !record->m_bIsButtonMode) {
            color->AddGroup("", color->GetMainColorCount());
            color->SetFixedGroups(TRUE);
        }
        return color;
    }
    if (kind == "Button_Palette") {
        const auto* record = dynamic_cast<const Info::XElementButtonPalette*>(&info);
        if (record == nullptr) return nullptr;
        auto* gallery = new CKTRibbonPaletteButton(id, info.m_strText, record->m_nSmallImageIndex,
                                                   record->m_nLargeImageIndex, UINT(0), 0);
        ConstructElement(*gallery, info);
        GalleryOptions(*gallery, *record);
        gallery->SetStartColumns(record->m_nInitialColumns);
        gallery->SetDropDownColumns(record->m_nIconsInRow);
        // Comes before the groups, texts, keys and images, so they are filled into an emptied
        // gallery.
        gallery->Clear();
        if (!record->m_arGroups.empty()) {
            // AddGroup gets only a name and an item count here, as the images are assigned further
            // down. The owner-drawn flag is on just for these calls and then returns to its
            // earlier value.
            const BOOL ownerDrawn = gallery->m_bOwnerDrawn;
            gallery->m_bOwnerDrawn = TRUE;
            for (const auto& group : record->m_arGroups) gallery->AddGroup(group->m_strName, group->m_nItems);
            gallery->m_bOwnerDrawn = ownerDrawn;
        }
        gallery->SetItemTexts(ToVector(record->m_arToolTips));
        gallery->SetItemKeys(ToVector(record->m_arIconKeys));
        gallery->AssignItemImages(record->m_Images.m_Image);
        // Has to follow AssignItemImages, which supplies the images to work from.
        gallery->CreateIcons();
        gallery->SetCheckBoxOptions(record->m_bEnableCheckBoxes, record->m_nCheckBoxLocation,
                                    record->m_bCheckBoxOverlapsIcon);
        gallery->SetLabelOptions(record->m_bEnableLabels, record->m_nLabelLocation, record->m_clrLabel);
        return gallery;
    }
    CKTBaseRibbonElement* made = nullptr;
    BOOL subItems = TRUE;
    if (kind == "Button_Hyperlink") {
        made = new CKTRibbonHyperlink(id, info.m_strText,
                                      static_cast<const Info::XElementButtonHyperlink&>(info).m_strLink);
    } else if (kind == "Button_Radio") {
        made = new CKTRibbonRadioButton(id, info.m_strText,
                                        static_cast<const Info::XElementButtonCheck&>(info).m_bTextAlignRight);
    } else if (kind == "Button_Check") {
        const auto& record = static_cast<const Info::XElementButtonCheck&>(info);
        made = new CKTRibbonCheckBox(id, info.m_strText, record.m_nCheckBoxMode, record.m_bTextAlignRight);
    } else if (kind == "StatusPane") {
        const auto& record = static_cast<const Info::XElementStatusPane&>(info);
        auto* pane = new CKTRibbonStatusBarPane(id, info.m_strText, record.m_bIsStatic, nullptr);
        ConstructElement(*pane, info);
        // The pane's own settings come after ConstructElement. An empty text is not passed on, so
        // the pane keeps its own sizing text.
        if (!record.m_strAlmostLargeText.IsEmpty()) {
            pane->SetAlmostLargeText(record.m_strAlmostLargeText);
        }
        pane->SetTextAlign(record.m_nTextAlign);
        return pane;
    } else if (kind == "Button_Main_Panel") {
        made = new CKTRibbonMainPanelButton(id, info.m_strText, button != nullptr ? button->m_nSmallImageIndex : -1);
    } else if (kind == "Button_Command") {
        const auto& record = static_cast<const Info::XElementButtonCommand&>(info);
        // The -1 chosen here for menu mode does not last: ConstructElement writes the record's
        // small index into a button that has no icon. That is why the index is cleared once more
        // after that call.
        made = new CKTRibbonButton(id, info.m_strText, record.m_bIsMenuMode ? -1 : record.m_nSmallImageIndex, -1,
                                   FALSE);
        subItems = FALSE;
        ConstructElement(*made, info, subItems);
        // A menu-mode command shows no image whatever its record says.
        if (record.m_bIsMenuMode) static_cast<CKTRibbonButton*>(made)->m_nSmallImageIndex = -1;
        return made;
    } else if (kind == "Button") {
        made = new CKTRibbonButton(id, info.m_strText, button->m_nSmallImageIndex, button->m_nLargeImageIndex,
                                   button->m_bIsAlwaysShowDescription);
    } else if (kind == "Slider") {
        const auto& record = static_cast<const Info::XElementSlider&>(info);
        auto* slider = new CKTRibbonSlider(id, record.m_nWidth, record.m_dwStyle);
        ConstructElement(*slider, info);
        slider->SetZoomButtons(record.m_bZoomButtons, record.m_strZoomInToolTip, record.m_strZoomOutToolTip);
        // The range goes in before the position, so the position is set against the record's own
        // limits. The progress bar below keeps the same order.
        slider->SetRange(record.m_nMin, record.m_nMax);
        slider->SetPos(record.m_nPos, FALSE);
        if (!record.m_strTextExtFixed.IsEmpty()) slider->SetExtraText(record.m_strTextExtFixed, TRUE);
        if (!record.m_strTextExt.IsEmpty()) slider->SetExtraText(record.m_strTextExt, FALSE);
        // A stored colour of -1 means none: the first argument is then FALSE and the converted
        // colour carries no meaning.
        slider->SetProgressColor(record.m_clrProgress != -1, COLORREF(record.m_clrProgress));
        return slider;
    } else if (kind == "Progress") {
        const auto& record = static_cast<const Info::XElementProgressBar&>(info);
        auto* progress = new CKTRibbonProgressBar(id, record.m_nWidth, record.m_nHeight, record.m_bVertical);
        ConstructElement(*progress, info);
        progress->SetRange(record.m_nMin, record.m_nMax);
        progress->SetPos(record.m_nPos, FALSE);
        progress->SetInfiniteMode(record.m_bInfinite);
        return progress;
    } else if (kind == "Separator") {
        const auto& record = static_cast<const Info::XElementSeparator&>(info);
        auto* separator = new CKTRibbonSeparator(record.m_bIsHoriz, record.m_bIsVisible);
        // Separators skip ConstructElement and take only the accessible name and the mode mask
        // from the record, so their id and text are not set.
        GiveAccessibleName(*separator, info.m_strAccTestingName);
        separator->SetVisibilityMask(int(info.m_dwApplicationModes), TRUE);
        return separator;
    } else {
        // An unknown kind is not an error: the callers here test for null and go on with the next
        // record.
        return nullptr;
    }
    // The shared ending for the hyperlink, radio, check box, main panel and plain buttons, all of
    // which build their sub-items.
    ConstructElement(*made, info, subItems);
    return made;
}
