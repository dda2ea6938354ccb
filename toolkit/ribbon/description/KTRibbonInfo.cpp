/*
 * Turns a ribbon description text into bar, status bar and application mode records, writes them
 * back as text, and lists the image records a loader has to fill. Reading takes the root, then its
 * header, then the parts the flags admit. The header's image sizes are kept in members and handed
 * to the image lists only once the parts are parsed, since parsing creates the categories and
 * groups that receive them. Writing leaves out a size equal to its default, so a reader gets it
 * back from the member's initial value.
 */
#include "toolkit/ribbon/description/KTRibbonInfo.h"

#include "toolkit/ribbon/description/RibbonTagIo.h"

using namespace ribbon_tag_io;

namespace {

// These four must stay equal to the initial values of the matching size members in the class. A
// size equal to its default is not written, so on reading it is whatever the member started with;
// a default changed in one place only would turn into another size after a save and a load.
constexpr SIZE kDefaultSmall{16, 16};
constexpr SIZE kDefaultLarge{32, 32};
constexpr SIZE kDefaultSBGroup{14, 14};
constexpr SIZE kDefaultMedium{20, 20};

// A default size comes back from WritePoint as an empty string, which AppendItem drops without
// adding a line break. With a default of 16 x 16, a size of 24 x 24 is written as "24, 24" and one
// of 16 x 16 leaves no item.
void WriteSize(CString& text, LPCSTR name, const SIZE& size, const SIZE& defaultSize)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WritePoint(name, size, defaultSize));
}

// A ribbon image is drawn on a button: no side of one goes past this, so a
// description cannot make the loader draw and scale strips of gigabytes.
constexpr LONG kMaxImageSide = 256;

// The pair is parsed into a local, so the caller's size changes only when both sides are present
// and in range. A missing item leaves the size as it was and reports nothing here.
void ReadSizeItem(CKTTagManager& manager, LPCSTR name, SIZE& size)
{
    SIZE value{};
    if (!manager.ReadSize(name, value))
        return;
    // Both sides must lie from 1 to 256: 256 x 256 is taken, while 257 x 16 and 0 x 16 are refused
    // as a whole, so no half of a bad pair is stored.
    if (value.cx < 1 || value.cy < 1 || value.cx > kMaxImageSide || value.cy > kMaxImageSide) {
        CString what;
        what.Format("an image size of %ld x %ld in \"%s\": the default kept", static_cast<long>(value.cx),
                    static_cast<long>(value.cy), name);
        CKTDescriptionCheck::ReportLeftOut(what);
        return;
    }
    size = value;
}

// Sizes the category's three strips and the two strips of each group standing directly in a panel.
// The cast picks the groups out; elements of other kinds keep the size their lists already have.
void SetCategorySizes(CKTBaseRibbonInfo::XCategory& category, SIZE small, SIZE large, SIZE medium)
{
    category.m_SmallImages.m_Image.SetImageSize(small);
    category.m_LargeImages.m_Image.SetImageSize(large);
    category.m_MediumImages.m_Image.SetImageSize(medium);
    for (const auto& panel : category.m_arPanels)
        for (const auto& element : panel->m_arElements)
            if (auto* group = dynamic_cast<CKTBaseRibbonInfo::XElementGroup*>(element.get())) {
                group->m_Images.m_Image.SetImageSize(small);
                group->m_ImagesMedium.m_Image.SetImageSize(medium);
            }
}

// Status bar groups get a size for their small strip only; their medium strip is left as it is.
void SetStatusGroupSizes(CKTBaseRibbonInfo::XStatusBar::XStatusElements& list, SIZE size)
{
    for (const auto& element : list.m_arElements)
        if (auto* group = dynamic_cast<CKTBaseRibbonInfo::XElementGroup*>(element.get()))
            group->m_Images.m_Image.SetImageSize(size);
}

// Lists the same strip that SetStatusGroupSizes sizes. The pointers lead into elements the list
// owns, so they die with those elements.
void AddStatusGroupImages(CKTBaseRibbonInfo::XStatusBar::XStatusElements& list,
                          std::vector<CKTBaseInfo::XImage*>& images)
{
    for (const auto& element : list.m_arElements)
        if (auto* group = dynamic_cast<CKTBaseRibbonInfo::XElementGroup*>(element.get()))
            images.push_back(&group->m_Images);
}

// The category's own strips come before those of its elements, and panels and elements follow in
// stored order; this is the order in which the loader fills them.
void AddCategoryImages(CKTBaseRibbonInfo::XCategory& category, std::vector<CKTBaseInfo::XImage*>& images)
{
    images.push_back(&category.m_SmallImages);
    images.push_back(&category.m_LargeImages);
    images.push_back(&category.m_MediumImages);
    for (const auto& panel : category.m_arPanels)
        for (const auto& element : panel->m_arElements)
            CKTRibbonInfo::AddElementImages(*element, images);
}

}  // namespace

// Both flags are set, so bar and status bar take part until the flags are changed. The sizes used
// here come from the member initialisers, which run before this body, and give the lists a usable
// size even when no document is read.
CKTRibbonInfo::CKTRibbonInfo() : CKTBaseRibbonInfo(1, kFlagRibbonBar | kFlagStatusBar)
{
    m_RibbonBar.m_Images.m_Image.SetImageSize(m_sizeImageSmall);
    m_RibbonBar.m_ImagesMedium.m_Image.SetImageSize(m_sizeImageMedium);
    m_StatusBar.m_Images.m_Image.SetImageSize(m_sizeImageSmall);
    m_RibbonBar.m_Images.m_Image.SetAutoScale(TRUE);
    m_RibbonBar.m_ImagesMedium.m_Image.SetAutoScale(TRUE);
}

CKTRibbonInfo::~CKTRibbonInfo() = default;

// The result depends on the flags, the root and the header alone. A document without a bar or
// status bar still gives TRUE, and what the parts' own FromTag calls return is not looked at.
BOOL CKTRibbonInfo::ReadDocument(const CString& text)
{
    if ((m_dwFlags & (kFlagRibbonBar | kFlagStatusBar)) == 0)
        return FALSE;
    CKTTagManager document(text);
    CString root;
    // The legacy root is tried only when the current one is absent. ToTag writes the current name,
    // so a legacy document that is read and saved changes its root name.
    if (!document.ExcludeTag(kRootName, root) && !document.ExcludeTag(kLegacyRootName, root))
        return FALSE;
    CKTTagManager manager(root);
    CString header;
    if (!manager.ExcludeTag(kTagHeader, header))
        return FALSE;

    CKTTagManager headerManager(header);
    ReadVersions(headerManager);
    CString sizes;
    // The group is optional and so is each size in it; whatever is absent keeps the value the
    // member has now.
    if (headerManager.ExcludeTag("SIZES", sizes)) {
        CKTTagManager sizeManager(sizes);
        ReadSizeItem(sizeManager, "IMAGE_SMALL", m_sizeImageSmall);
        ReadSizeItem(sizeManager, "IMAGE_LARGE", m_sizeImageLarge);
        ReadSizeItem(sizeManager, "IMAGE_SBGROUP", m_sizeImageSBGroup);
        ReadSizeItem(sizeManager, "IMAGE_MEDIUM", m_sizeImageMedium);
    }

    CString value;
    bool barRead = false;
    bool statusBarRead = false;
    // The flag is tested before the item is asked for, so a part left out is named to the
    // description check and stays unparsed in the buffer.
    if ((m_dwFlags & kFlagRibbonBar) == 0) {
        CKTDescriptionCheck::NotePassedOver("RIBBON_BAR");
    } else if (manager.ExcludeTag("RIBBON_BAR", value)) {
        m_RibbonBar.FromTag(value);
        barRead = true;
    }
    if ((m_dwFlags & kFlagStatusBar) == 0) {
        CKTDescriptionCheck::NotePassedOver("STATUS_BAR");
    } else if (manager.ExcludeTag("STATUS_BAR", value)) {
        m_StatusBar.FromTag(value);
        statusBarRead = true;
    }
    if (manager.ExcludeTag("APPLICATION_MODES", value))
        m_ApplicationModes.FromTag(value);
    // Sizes go only to a part that was read in this call; lists of the other part keep the sizes
    // they had. Doing this before the FromTag calls would miss the categories and groups those
    // calls create.
    if (barRead)
        ApplyBarImageSizes();
    if (statusBarRead)
        ApplyStatusBarImageSizes();
    return TRUE;
}

// The main category takes small and large images, the backstage category small ones only.
// Categories inside contexts are sized exactly like ordinary ones. Main and backstage categories
// may be absent, hence the null tests.
void CKTRibbonInfo::ApplyBarImageSizes()
{
    m_RibbonBar.m_Images.m_Image.SetImageSize(m_sizeImageSmall);
    m_RibbonBar.m_ImagesMedium.m_Image.SetImageSize(m_sizeImageMedium);
    if (m_RibbonBar.m_MainCategory) {
        m_RibbonBar.m_MainCategory->m_SmallImages.m_Image.SetImageSize(m_sizeImageSmall);
        m_RibbonBar.m_MainCategory->m_LargeImages.m_Image.SetImageSize(m_sizeImageLarge);
    }
    if (m_RibbonBar.m_BackstageCategory)
        m_RibbonBar.m_BackstageCategory->m_SmallImages.m_Image.SetImageSize(m_sizeImageSmall);
    for (const auto& category : m_RibbonBar.m_arCategories)
        SetCategorySizes(*category, m_sizeImageSmall, m_sizeImageLarge, m_sizeImageMedium);
    for (const auto& context : m_RibbonBar.m_arContexts)
        for (const auto& category : context->m_arCategories)
            SetCategorySizes(*category, m_sizeImageSmall, m_sizeImageLarge, m_sizeImageMedium);
}

// The bar's own list uses the small size, but groups in both element lists use the separate group
// size, 14 x 14 by default.
void CKTRibbonInfo::ApplyStatusBarImageSizes()
{
    m_StatusBar.m_Images.m_Image.SetImageSize(m_sizeImageSmall);
    SetStatusGroupSizes(m_StatusBar.m_Elements, m_sizeImageSBGroup);
    SetStatusGroupSizes(m_StatusBar.m_ExElements, m_sizeImageSBGroup);
}

// Appends one root item to the text and keeps what the text already holds. With both part flags
// clear nothing is written, matching ReadDocument, which refuses to read in that case.
void CKTRibbonInfo::ToTag(CString& text) const
{
    if ((m_dwFlags & (kFlagRibbonBar | kFlagStatusBar)) == 0)
        return;
    CString sizes;
    WriteSize(sizes, "IMAGE_SMALL", m_sizeImageSmall, kDefaultSmall);
    WriteSize(sizes, "IMAGE_LARGE", m_sizeImageLarge, kDefaultLarge);
    WriteSize(sizes, "IMAGE_SBGROUP", m_sizeImageSBGroup, kDefaultSBGroup);
    WriteSize(sizes, "IMAGE_MEDIUM", m_sizeImageMedium, kDefaultMedium);
    CString header;
    WriteVersions(header);
    // When all four sizes are defaults the string is empty and WriteItem leaves the whole group
    // out.
    CKTTagManager::WriteItem(header, "SIZES", sizes);

    CString root;
    // Always written: readers refuse a document without it, also at version 0.
    CKTTagManager::WriteItem(root, kTagHeader, header, TRUE);
    CString modes;
    m_ApplicationModes.ToTag(modes);
    CKTTagManager::WriteItem(root, "APPLICATION_MODES", modes);
    if ((m_dwFlags & kFlagRibbonBar) != 0)
        WriteRecord(root, "RIBBON_BAR", m_RibbonBar);
    if ((m_dwFlags & kFlagStatusBar) != 0)
        WriteRecord(root, "STATUS_BAR", m_StatusBar);
    CKTTagManager::WriteItem(text, kRootName, root);
}

// An element counts only when its stored name and its real class agree; otherwise it adds nothing.
// Groups and buttons are followed downwards, so a button whose sub items hold a group yields that
// group's two strips and then the images of the group's own buttons.
void CKTRibbonInfo::AddElementImages(XElement& element, std::vector<XImage*>& images)
{
    const CString& name = element.m_strElementName;
    if (name == "Button_Palette") {
        if (auto* gallery = dynamic_cast<XElementButtonPalette*>(&element))
            images.push_back(&gallery->m_Images);
    } else if (name == "Group") {
        if (auto* group = dynamic_cast<XElementGroup*>(&element)) {
            images.push_back(&group->m_Images);
            images.push_back(&group->m_ImagesMedium);
            for (const auto& item : group->m_arButtons)
                AddElementImages(*item, images);
        }
    }
    // A separate test rather than another else branch: a palette adds its own strip above and must
    // still have its sub items searched here.
    if (name == "Button" || name == "Button_Color" || name == "Button_Palette")
        if (auto* button = dynamic_cast<XElementButton*>(&element))
            for (const auto& item : button->m_arSubItems)
                AddElementImages(*item, images);
}

// Collects addresses of records the description keeps, so the list must be dropped before the
// description is read again or its elements are deleted. The flags are not consulted: records of a
// part that was not read are listed too, and the loader treats one without name or id as nothing
// to load.
void CKTRibbonInfo::GetImages(std::vector<XImage*>& images)
{
    images.clear();
    images.push_back(&m_RibbonBar.m_Images);
    images.push_back(&m_RibbonBar.m_ImagesMedium);
    // The loader recognises these two records by their addresses and gives them a size of their
    // own.
    if (m_RibbonBar.m_btnMain) {
        images.push_back(&m_RibbonBar.m_btnMain->m_Image);
        images.push_back(&m_RibbonBar.m_btnMain->m_ImageScenic);
    }
    if (m_RibbonBar.m_MainCategory) {
        images.push_back(&m_RibbonBar.m_MainCategory->m_SmallImages);
        images.push_back(&m_RibbonBar.m_MainCategory->m_LargeImages);
    }
    if (m_RibbonBar.m_BackstageCategory)
        images.push_back(&m_RibbonBar.m_BackstageCategory->m_SmallImages);
    for (const auto& element : m_RibbonBar.m_TabElements.m_arButtons)
        AddElementImages(*element, images);
    for (const auto& category : m_RibbonBar.m_arCategories)
        AddCategoryImages(*category, images);
    for (const auto& context : m_RibbonBar.m_arContexts)
        for (const auto& category : context->m_arCategories)
            AddCategoryImages(*category, images);
    images.push_back(&m_StatusBar.m_Images);
    AddStatusGroupImages(m_StatusBar.m_Elements, images);
    AddStatusGroupImages(m_StatusBar.m_ExElements, images);
}
