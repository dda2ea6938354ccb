// Container records of a ribbon description: the bar, categories, panels,
// contexts, the quick access toolbar, the status bar and the mode names.
#include <memory>

#include "toolkit/ribbon/description/KTBaseRibbonInfo.h"
#include "toolkit/ribbon/description/RibbonTagIo.h"

using namespace ribbon_tag_io;

// ---- factories ------------------------------------------------------------------------

std::unique_ptr<CKTBaseInfo::XBase> CKTBaseRibbonInfo::CreateRecord(const CString& name)
{
    // Container names are tried here and any other name goes on to CreateElementRecord, so a new
    // kind of container needs its own test in this chain.
    if (name == "Panel")
        return std::make_unique<XPanel>();
    if (name == "Category_Main")
        return std::make_unique<XCategoryMain>();
    if (name == "Category_Backstage")
        return std::make_unique<XCategoryBackstage>();
    if (name == "Category")
        return std::make_unique<XCategory>();
    if (name == "RibbonBar")
        return std::make_unique<XRibbonBar>();
    if (name == "StatusBar")
        return std::make_unique<XStatusBar>();
    if (name == "QAT")
        return std::make_unique<XQAT>();
    if (name == "Context")
        return std::make_unique<XContext>();
    return CreateElementRecord(name);
}

std::unique_ptr<CKTBaseInfo::XBase> CKTBaseRibbonInfo::CreateRecordFromTag(const CString& text)
{
    // The callback has to return a bare pointer, so the unique_ptr gives up its record with
    // release(); without that the record would be deleted as the lambda returns. The status bar
    // makes its elements this way.
    return CreateElement(text, [](const CString& name) -> XBase* { return CreateRecord(name).release(); });
}

void CKTBaseRibbonInfo::ReadVersions(CKTTagManager& header)
{
    header.ReadInt(kTagVersion, m_nVersion);
    header.ReadInt(kTagVersionStamp, m_nVersionStamp);
}

void CKTBaseRibbonInfo::WriteVersions(CString& header) const
{
    // The version is written at every value, 0 included, while the stamp is left out at 0. A
    // header made here therefore has a version item, and a missing stamp stands for 0.
    WriteUIntAlways(header, kTagVersion, static_cast<UINT>(m_nVersion));
    WriteUInt(header, kTagVersionStamp, static_cast<UINT>(m_nVersionStamp), 0);
}

// ---- panel and categories ----------------------------------------------------------

BOOL CKTBaseRibbonInfo::XPanel::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // The launch button first: its sub-items are written before the panel's elements.
    CString launch;
    if (manager.ExcludeTag("BUTTON_LAUNCH", launch))
        m_btnLaunch.FromTag(launch);
    // The list is taken out before the panel's own NAME, KEYS and INDEX are looked for, so that an
    // item of the same name inside an element cannot be taken for the panel's.
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arElements);
    manager.ReadBool("JUSTIFY_COLUMNS", m_bJustifyColumns);
    manager.ReadBool("CENTER_COLUMN_VERT", m_bCenterColumnVert);
    ReadIntU(manager, "COLLAPSE_MODE", m_nCollapseMode);
    ReadIntU(manager, "INDEX", m_nImageIndex);
    ReadText(manager, "NAME", m_strName);
    ReadText(manager, "KEYS", m_strKeys);
    ReadMask(manager, "APPLICATION_MODES", m_dwApplicationModes);
    manager.ReadBool("ALWAYS_ALIGN_BY_COLUMN", m_bAlwaysAlignByColumn);
    manager.ReadBool("PRESERVE_ELEMENT_ORDER", m_bPreserveElementOrder);
    // The base record gets what the reads above left in the buffer. This call has to stay last:
    // made earlier, it would also be handed the items that belong to the panel.
    return XBase::FromTag(manager.GetBuffer());
}

// Appends to the caller's text, the base record's items first. The last argument of the number and
// flag writers is the value that is left out, so it has to equal the value the member starts with;
// otherwise an item left out here would read back as something else.
void CKTBaseRibbonInfo::XPanel::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteText(text, "NAME", m_strName);
    WriteText(text, "KEYS", m_strKeys);
    WriteInt(text, "INDEX", m_nImageIndex, -1);
    WriteBool(text, "JUSTIFY_COLUMNS", m_bJustifyColumns, FALSE);
    WriteBool(text, "CENTER_COLUMN_VERT", m_bCenterColumnVert, FALSE);
    WriteInt(text, "COLLAPSE_MODE", m_nCollapseMode, 0);
    // All 32 bits set is the omitted value, so a missing item stands for the full mask, while a
    // mask of 0 is written out.
    WriteUInt(text, "APPLICATION_MODES", m_dwApplicationModes, 0xFFFFFFFFu);
    WriteBool(text, "ALWAYS_ALIGN_BY_COLUMN", m_bAlwaysAlignByColumn, FALSE);
    WriteBool(text, "PRESERVE_ELEMENT_ORDER", m_bPreserveElementOrder, FALSE);
    WriteRecord(text, "BUTTON_LAUNCH", m_btnLaunch);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arElements);
}

BOOL CKTBaseRibbonInfo::XCategory::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // Panels are taken out before the category's own items because XPanel writes NAME, KEYS and
    // APPLICATION_MODES too, the same names that are read for the category below.
    ReadRecordListItem(manager, "PANELS", "PANEL", m_arPanels);
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arElements);
    // The image blocks before the category's own name: an image's id has a
    // "NAME" of its own, which is never the category's.
    ReadImage(manager, "IMAGE_SMALL", m_SmallImages);
    ReadImage(manager, "IMAGE_LARGE", m_LargeImages);
    ReadImage(manager, "IMAGE_MEDIUM", m_MediumImages);
    ReadText(manager, "NAME", m_strName);
    ReadText(manager, "KEYS", m_strKeys);
    CString order;
    // The order is a list of numbers parted by semicolons: "2;0;1" adds the entries 2, 0 and 1. A
    // missing or empty item adds none.
    if (manager.ReadString("COLLAPSE_ORDER", order) && !order.IsEmpty()) {
        CStringArray pieces;
        // If SplitValues refuses the text, the whole of it becomes the only piece. Clearing the
        // array first drops whatever the refused split may have put there.
        if (!CKTTagManager::SplitValues(order, ";", pieces, TRUE)) {
            pieces.RemoveAll();
            pieces.Add(order);
        }
        // Empty pieces are skipped, since converting one would add a number nobody wrote. The
        // numbers go behind those already held, so the record has to be fresh: a second read into
        // it would repeat the order.
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
            if (!pieces[i].IsEmpty())
                m_arCollapseOrder.Add(static_cast<int>(CKTTagManager::ConvertInteger(pieces[i])));
    }
    ReadMask(manager, "APPLICATION_MODES", m_dwApplicationModes);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XCategory::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteText(text, "NAME", m_strName);
    WriteText(text, "KEYS", m_strKeys);
    WriteUInt(text, "APPLICATION_MODES", m_dwApplicationModes, 0xFFFFFFFFu);
    WriteImage(text, "IMAGE_SMALL", m_SmallImages);
    WriteImage(text, "IMAGE_LARGE", m_LargeImages);
    WriteImage(text, "IMAGE_MEDIUM", m_MediumImages);
    WriteRecordList(text, "PANELS", "PANEL", m_arPanels);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arElements);
    CString order;
    // The separator goes before each number but the first, so 2, 0 and 1 become "2;0;1", the form
    // FromTag splits again.
    for (INT_PTR i = 0; i < m_arCollapseOrder.GetSize(); ++i)
        order.AppendFormat(i > 0 ? ";%d" : "%d", m_arCollapseOrder[i]);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteTag("COLLAPSE_ORDER", order));
}

BOOL CKTBaseRibbonInfo::XCategoryMain::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arElements);
    CString recent;
    // This block and SEARCH_COMMAND both hold ENABLE, LABEL and WIDTH. Each is cut out whole and
    // read through a manager of its own, so neither can pick up the other's values, nor can the
    // category's own reads below.
    if (manager.ExcludeTag("RECENT_FILE_LIST", recent)) {
        CKTTagManager inner(recent);
        inner.ReadBool("ENABLE", m_bRecentListEnable);
        ReadText(inner, "LABEL", m_strRecentListLabel);
        ReadIntU(inner, "WIDTH", m_nRecentListWidth);
        inner.ReadBool("SHOW_PINS", m_bRecentListShowPins);
    }
    CString search;
    if (manager.ExcludeTag("SEARCH_COMMAND", search)) {
        CKTTagManager inner(search);
        inner.ReadBool("ENABLE", m_bSearchEnable);
        ReadText(inner, "LABEL", m_strSearchLabel);
        ReadText(inner, "KEYS", m_strSearchKeys);
        ReadIntU(inner, "WIDTH", m_nSearchWidth);
    }
    ReadImage(manager, "IMAGE_SMALL", m_SmallImages);
    ReadImage(manager, "IMAGE_LARGE", m_LargeImages);
    ReadText(manager, "NAME", m_strName);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XCategoryMain::ToTag(CString& text) const
{
    // With no elements and the recent file list off, the category appends nothing at all, not even
    // its name or the base record's items.
    if (m_arElements.empty() && !m_bRecentListEnable)
        return;
    XBase::ToTag(text);
    WriteText(text, "NAME", m_strName);
    WriteImage(text, "IMAGE_SMALL", m_SmallImages);
    WriteImage(text, "IMAGE_LARGE", m_LargeImages);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arElements);
    // The block's items are gathered in a text of their own and then wrapped. When all four have
    // their default values that text stays empty, and WriteItem without its TRUE flag leaves the
    // block out.
    CString recent;
    WriteBool(recent, "ENABLE", m_bRecentListEnable, FALSE);
    WriteText(recent, "LABEL", m_strRecentListLabel);
    WriteInt(recent, "WIDTH", m_nRecentListWidth, 300);
    WriteBool(recent, "SHOW_PINS", m_bRecentListShowPins, FALSE);
    CKTTagManager::WriteItem(text, "RECENT_FILE_LIST", recent);
    CString search;
    WriteBool(search, "ENABLE", m_bSearchEnable, FALSE);
    WriteText(search, "LABEL", m_strSearchLabel);
    WriteText(search, "KEYS", m_strSearchKeys);
    WriteInt(search, "WIDTH", m_nSearchWidth, 0);
    CKTTagManager::WriteItem(text, "SEARCH_COMMAND", search);
}

BOOL CKTBaseRibbonInfo::XCategoryBackstage::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arElements);
    // Both lists call their items ELEMENT; only the list name tells the upper elements from the
    // bottom ones, so the two list names must stay distinct here and in ToTag.
    ReadRecordListItem(manager, "ELEMENTS_BOTTOM", "ELEMENT", m_arBottomElements);
    ReadImage(manager, "IMAGE_SMALL", m_SmallImages);
    ReadText(manager, "NAME", m_strName);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XCategoryBackstage::ToTag(CString& text) const
{
    if (m_arElements.empty())
        return;
    XBase::ToTag(text);
    WriteText(text, "NAME", m_strName);
    WriteImage(text, "IMAGE_SMALL", m_SmallImages);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arElements);
    WriteRecordList(text, "ELEMENTS_BOTTOM", "ELEMENT", m_arBottomElements);
}

BOOL CKTBaseRibbonInfo::XContext::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // The categories come out first because each may carry items, such as its base record's, that
    // would otherwise be in reach of the context's own reads.
    ReadRecordListItem(manager, "CATEGORIES", "CATEGORY", m_arCategories);
    ReadID(manager, m_ID);
    ReadText(manager, "TEXT", m_strText);
    // ReadIntU fills an int, so the colour passes through a local. It starts at 0, the same value
    // at which ToTag leaves COLOR out.
    int color = 0;
    ReadIntU(manager, "COLOR", color);
    m_Color = color;
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XContext::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteID(text, m_ID);
    WriteText(text, "TEXT", m_strText);
    WriteInt(text, "COLOR", m_Color, 0);
    WriteRecordList(text, "CATEGORIES", "CATEGORY", m_arCategories);
}

// ---- quick access toolbar -------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XQAT::XQATItem::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString id;
    // VISIBLE is read only after the id was found and its fields were read; otherwise the item
    // keeps its starting visibility. The method returns TRUE in both cases.
    if (manager.ExcludeTag(kTagId, id) && m_ID.ReadFields(id))
        manager.ReadBool("VISIBLE", m_bVisible);
    return TRUE;
}

void CKTBaseRibbonInfo::XQAT::XQATItem::ToTag(CString& text) const
{
    WriteID(text, m_ID);
    WriteBool(text, "VISIBLE", m_bVisible, TRUE);
}

BOOL CKTBaseRibbonInfo::XQAT::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    std::vector<CString> items;
    manager.ExcludeTags("ITEM", items);
    for (CString& item : items) {
        // Items are held by value, in the order they were collected. The result of FromTag is not
        // looked at, so an item whose id could not be read still takes its place in the list.
        XQATItem record;
        record.FromTag(item);
        m_arItems.push_back(record);
    }
    manager.ReadBool("QAT_TOP", m_bOnTop);
    manager.ReadBool("QAT_ALWAYS_CREATE", m_bAlwaysCreate);
    manager.ReadBool("QAT_VISIBLE", m_bVisible);
    manager.ReadBool("QAT_LABELS", m_bLabels);
    ReadMask(manager, "QAT_EDITFLAGS", m_dwEditFlags);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XQAT::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteBool(text, "QAT_TOP", m_bOnTop, TRUE);
    WriteBool(text, "QAT_ALWAYS_CREATE", m_bAlwaysCreate, FALSE);
    WriteBool(text, "QAT_VISIBLE", m_bVisible, TRUE);
    WriteBool(text, "QAT_LABELS", m_bLabels, FALSE);
    WriteUInt(text, "QAT_EDITFLAGS", m_dwEditFlags, 4);
    CString items;
    for (const XQATItem& item : m_arItems) {
        CString value;
        item.ToTag(value);
        // The TRUE flag writes an item even when its own text is empty, so the number of items and
        // their order survive. The ITEMS wrapper below has no such flag and is left out when there
        // are no items.
        CKTTagManager::WriteItem(items, "ITEM", value, TRUE);
    }
    CKTTagManager::WriteItem(text, "ITEMS", items);
}

// ---- ribbon bar --------------------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XRibbonBar::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // These three records are optional and owned through pointers; ToTag writes each only if its
    // pointer is set, so one that was absent stays absent when the description is written again.
    ReadOwnedRecord(manager, "BUTTON_MAIN", m_btnMain);
    ReadOwnedRecord(manager, "CATEGORY_MAIN", m_MainCategory);
    ReadOwnedRecord(manager, "CATEGORY_BACKSTAGE", m_BackstageCategory);
    CString value;
    // One text variable serves all the blocks below. It is used only when ExcludeTag has just
    // succeeded, so a block that is missing never gets the text of the one before it.
    if (manager.ExcludeTag("QAT_ELEMENTS", value))
        m_QAT.FromTag(value);
    if (manager.ExcludeTag("TAB_ELEMENTS", value))
        m_TabElements.FromTag(value);
    // Contexts go before categories because each context has a CATEGORIES list of its own. Read
    // the other way round, a bar without categories could be given those of its first context.
    ReadRecordListItem(manager, "CONTEXTS", "CONTEXT", m_arContexts);
    ReadRecordListItem(manager, "CATEGORIES", "CATEGORY", m_arCategories);
    // HELP_CONTEXT and COMMAND_SEARCH share the names ENABLE and TOOLTIP_PROMPT, so each is read
    // through its own inner manager.
    if (manager.ExcludeTag("HELP_CONTEXT", value)) {
        CKTTagManager inner(value);
        inner.ReadBool("ENABLE", m_bHelpHint);
        ReadText(inner, "TOOLTIP_PROMPT", m_strHelpHintText);
    }
    if (manager.ExcludeTag("COMMAND_SEARCH", value)) {
        CKTTagManager inner(value);
        inner.ReadBool("ENABLE", m_bCommandSearch);
        ReadIntU(inner, "WIDTH", m_nCommandSearchWidth);
        ReadText(inner, "TOOLTIP_PROMPT", m_strCommandSearchPrompt);
        ReadText(inner, "TOOLTIP", m_strCommandSearchToolTip);
        ReadText(inner, "DESCRIPTION", m_strCommandSearchDescription);
        ReadText(inner, "KEYS", m_strCommandSearchKeys);
        CString options;
        // The options sit one level deeper, inside COMMAND_SEARCH, and so are taken from the inner
        // manager. Without the block, the options keep the values they were constructed with,
        // which are those ToTag compares against.
        if (inner.ExcludeTag("COMMAND_SEARCH_OPTIONS", options)) {
            CKTTagManager optionManager(options);
            XCommandSearchOptions& o = m_CommandSearchOptions;
            optionManager.ReadBool("SUPPRESS_DISABLED", o.bSuppressDisabled);
            ReadIntU(optionManager, "MAX_RESULTS", o.nMaxResults);
            optionManager.ReadBool("HIDDEN_CATEGORIES", o.bHiddenCategories);
            optionManager.ReadBool("ALWAYS_REBUILD", o.bAlwaysRebuild);
            // LOCATION and ICON are read with the bounds 0 and 2; a new choice beyond 2 needs the
            // upper bound raised here, or it would not survive a read.
            ReadClamped(optionManager, "LOCATION", o.nLocation, o.nLocation, 0, 2);
            ReadClamped(optionManager, "ICON", o.nIcon, o.nIcon, 0, 2);
        }
    }
    manager.ReadBool("ENABLE_TOOLTIPS", m_bToolTip);
    manager.ReadBool("ENABLE_TOOLTIPS_DESCRIPTION", m_bToolTipDescr);
    manager.ReadBool("ENABLE_KEYS", m_bKeyTips);
    manager.ReadBool("ENABLE_PRINTPREVIEW", m_bPrintPreview);
    manager.ReadBool("ENABLE_DRAWUSINGFONT", m_bDrawUsingFont);
    manager.ReadBool("ENABLE_BACKSTAGEMODE", m_bBackstageMode);
    manager.ReadBool("ENABLE_BACKSTAGEPAGECAPTIONS", m_bBackstagePageCaptions);
    // The bar's images are read after the categories are gone from the buffer, since a category
    // writes an IMAGE_MEDIUM of its own.
    ReadImage(manager, "IMAGE", m_Images);
    ReadImage(manager, "IMAGE_MEDIUM", m_ImagesMedium);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XRibbonBar::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteBool(text, "ENABLE_TOOLTIPS", m_bToolTip, TRUE);
    WriteBool(text, "ENABLE_TOOLTIPS_DESCRIPTION", m_bToolTipDescr, TRUE);
    WriteBool(text, "ENABLE_KEYS", m_bKeyTips, TRUE);
    WriteBool(text, "ENABLE_PRINTPREVIEW", m_bPrintPreview, TRUE);
    WriteBool(text, "ENABLE_DRAWUSINGFONT", m_bDrawUsingFont, FALSE);
    WriteBool(text, "ENABLE_BACKSTAGEMODE", m_bBackstageMode, FALSE);
    WriteBool(text, "ENABLE_BACKSTAGEPAGECAPTIONS", m_bBackstagePageCaptions, FALSE);
    WriteImage(text, "IMAGE", m_Images);
    WriteImage(text, "IMAGE_MEDIUM", m_ImagesMedium);
    // A null pointer writes nothing; the test is also what makes the dereference valid.
    if (m_btnMain)
        WriteRecord(text, "BUTTON_MAIN", *m_btnMain);
    if (m_MainCategory)
        WriteRecord(text, "CATEGORY_MAIN", *m_MainCategory);
    if (m_BackstageCategory)
        WriteRecord(text, "CATEGORY_BACKSTAGE", *m_BackstageCategory);

    CString help;
    WriteBool(help, "ENABLE", m_bHelpHint, FALSE);
    // The prompt is written even when it is empty, so that an empty prompt can be told from one
    // never given. The block around it therefore has content at every setting, the defaults
    // included.
    CKTTagManager::AppendItem(help, CKTTagManager::WriteString("TOOLTIP_PROMPT", m_strHelpHintText, "", TRUE));
    CKTTagManager::WriteItem(text, "HELP_CONTEXT", help, TRUE);

    CString search;
    WriteBool(search, "ENABLE", m_bCommandSearch, FALSE);
    WriteInt(search, "WIDTH", m_nCommandSearchWidth, -1);
    CKTTagManager::AppendItem(search,
                              CKTTagManager::WriteString("TOOLTIP_PROMPT", m_strCommandSearchPrompt, "", TRUE));
    WriteText(search, "TOOLTIP", m_strCommandSearchToolTip);
    WriteText(search, "DESCRIPTION", m_strCommandSearchDescription);
    WriteText(search, "KEYS", m_strCommandSearchKeys);
    const XCommandSearchOptions& o = m_CommandSearchOptions;
    // A freshly constructed options object supplies the values to leave out, so the writer follows
    // the struct when its defaults change. Such a change also alters what an already written text
    // without the item means.
    const XCommandSearchOptions d;
    CString options;
    WriteBool(options, "SUPPRESS_DISABLED", o.bSuppressDisabled, d.bSuppressDisabled);
    WriteInt(options, "MAX_RESULTS", o.nMaxResults, d.nMaxResults);
    WriteBool(options, "HIDDEN_CATEGORIES", o.bHiddenCategories, d.bHiddenCategories);
    WriteBool(options, "ALWAYS_REBUILD", o.bAlwaysRebuild, d.bAlwaysRebuild);
    WriteInt(options, "LOCATION", o.nLocation, d.nLocation);
    WriteInt(options, "ICON", o.nIcon, d.nIcon);
    // With every option at its default the inner text is empty and the options block is left out,
    // while the COMMAND_SEARCH block around it is always written.
    CKTTagManager::WriteItem(search, "COMMAND_SEARCH_OPTIONS", options);
    CKTTagManager::WriteItem(text, "COMMAND_SEARCH", search, TRUE);

    WriteRecord(text, "QAT_ELEMENTS", m_QAT);
    WriteRecord(text, "TAB_ELEMENTS", m_TabElements);
    WriteRecordList(text, "CATEGORIES", "CATEGORY", m_arCategories);
    WriteRecordList(text, "CONTEXTS", "CONTEXT", m_arContexts);
}

// ---- status bar ----------------------------------------------------------------------------

void CKTBaseRibbonInfo::XStatusBar::XStatusElements::Add(std::unique_ptr<XElement> element, const CString& label,
                                                         BOOL visible)
{
    // The element, its label and its visibility are kept in three arrays under one index.
    // Everything that adds or removes an entry must change all three, because ToTag looks up the
    // label and flag by the element's index.
    m_arElements.push_back(std::move(element));
    m_arLabels.Add(label);
    m_arVisible.Add(visible);
}

// The list's own "LABEL" and "VISIBLE" stand last in an element's item, after
// the element's items (a separator has a "VISIBLE" of its own).
static BOOL TakeLastItem(CString& text, LPCSTR name, CString& value)
{
    // Searching from the end finds the list's item and not an element's earlier one of the same
    // name. With a separator's VISIBLE first and the list's VISIBLE last, the later one is taken
    // and the separator keeps its own.
    const std::string open = std::string("<") + name + ">";
    const size_t start = text.str().rfind(open);
    if (start == std::string::npos)
        return FALSE;
    // The item is cut out of a copy that begins at its opening tag, so nothing before that point
    // can match.
    CString tail(std::string_view(text.str()).substr(start));
    if (!CKTTagManager::ExcludeTagFromText(tail, name, value))
        return FALSE;
    // The part before the item and the part after it are joined again. The text is changed only
    // here, so both failure returns leave it as it was.
    text = CString(std::string_view(text.str()).substr(0, start)) + tail;
    return TRUE;
}

BOOL CKTBaseRibbonInfo::XStatusBar::XStatusElements::FromTag(const CString& text)
{
    // The depth is tested before this level's guard is made. A list that is too deep is reported
    // and skipped, but the result is still TRUE, so the rest of the description goes on being
    // read.
    if (NestingGuard::TooDeep()) {
        CKTDescriptionCheck::ReportLeftUnread("lists nested too deeply: the deeper ones left out", text);
        return TRUE;
    }
    // The guard has to live until the method returns, because the elements read in the loop may
    // hold lists that come back through here.
    NestingGuard guard;
    CKTTagManager manager(text);
    std::vector<CString> items;
    manager.ExcludeTags("ELEMENT", items);
    for (CString& item : items) {
        CString label;
        CString visibleText;
        BOOL visible = TRUE;
        // The label was cut out as raw text, so its entities are decoded here. Without a VISIBLE
        // item the element counts as visible.
        if (TakeLastItem(item, "LABEL", label))
            CKTTagManager::DecodeEntities(label);
        if (TakeLastItem(item, "VISIBLE", visibleText))
            CKTTagManager::ParseBool(visibleText, visible);
        // The record is made only after the list's LABEL and VISIBLE are gone from the item; left
        // in, they would be handed to the element as its own.
        std::unique_ptr<XBase> record = CreateRecordFromTag(item);
        // CreateRecord also makes containers such as a panel, which are not elements. For these
        // the cast gives null, the name is reported, and the record is deleted as the loop goes
        // on. A null record gives null too, but adds no line here.
        auto* element = dynamic_cast<XElement*>(record.get());
        if (element == nullptr) {
            if (record)
                CKTDescriptionCheck::ReportLeftOut(CString("a \"") + record->m_strElementName +
                                                   "\" on the status bar: left out");
            continue;
        }
        // Ownership moves from the base pointer to an element pointer only after the cast
        // succeeded. Without release() both would delete the same object.
        record.release();
        Add(std::unique_ptr<XElement>(element), label, visible);
    }
    return TRUE;
}

void CKTBaseRibbonInfo::XStatusBar::XStatusElements::ToTag(CString& text) const
{
    for (size_t i = 0; i < m_arElements.size(); ++i) {
        CString value;
        m_arElements[i]->ToTag(value);
        // Both always written, last, so that they are never taken for the element's.
        CKTTagManager::AppendItem(value,
                                  CKTTagManager::WriteString("LABEL", m_arLabels[static_cast<INT_PTR>(i)], "", TRUE));
        CKTTagManager::AppendItem(value, CKTTagManager::WriteTag("VISIBLE", m_arVisible[static_cast<INT_PTR>(i)]
                                                                                  ? CKTTagManager::kTrue
                                                                                  : CKTTagManager::kFalse));
        CKTTagManager::WriteItem(text, "ELEMENT", value);
    }
}

BOOL CKTBaseRibbonInfo::XStatusBar::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString list;
    // Both lists are cut out before IMAGE is read, so that an image inside an element is not taken
    // for the bar's.
    if (manager.ExcludeTag("ELEMENTS_EXTENDED", list))
        m_ExElements.FromTag(list);
    if (manager.ExcludeTag("ELEMENTS", list))
        m_Elements.FromTag(list);
    ReadImage(manager, "IMAGE", m_Images);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XStatusBar::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteImage(text, "IMAGE", m_Images);
    CString list;
    // Each list is built in its own text, and a list without elements yields an empty one, for
    // which no wrapper is written.
    m_Elements.ToTag(list);
    CKTTagManager::WriteItem(text, "ELEMENTS", list);
    CString extended;
    m_ExElements.ToTag(extended);
    CKTTagManager::WriteItem(text, "ELEMENTS_EXTENDED", extended);
}

// ---- application modes ------------------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XApplicationModes::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString name;
    // Each successful read takes its MODE item out of the buffer, which is what ends the loop. The
    // names are added in text order.
    while (manager.ReadStringDecoded("MODE", name))
        m_arModeNames.Add(name);
    return TRUE;
}

void CKTBaseRibbonInfo::XApplicationModes::ToTag(CString& text) const
{
    // An empty name still gets its item, so the names after it keep their positions.
    for (INT_PTR i = 0; i < m_arModeNames.GetSize(); ++i)
        CKTTagManager::AppendItem(text, CKTTagManager::WriteString("MODE", m_arModeNames[i], "", TRUE));
}
