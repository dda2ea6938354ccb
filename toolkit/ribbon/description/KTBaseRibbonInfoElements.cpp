// Element records: how each kind of ribbon element reads itself from its
// "ELEMENT" item and writes itself back. Readers take containers (lists,
// nested buttons, images) out before scalars, since an item is found at any
// depth; a writer leaves out a member only when it equals both the documents'
// default and its own kind's default, so a record reads back as it was written.
#include <memory>

#include "toolkit/ribbon/description/KTCalculatorCommands.h"
#include "toolkit/ribbon/description/KTBaseRibbonInfo.h"
#include "toolkit/ribbon/description/RibbonTagIo.h"

using namespace ribbon_tag_io;

namespace {

using Info = CKTBaseRibbonInfo;

// A default record of the same kind as the given one (its own type name).
template <class T>
std::unique_ptr<T> DefaultsOf(const T& record)
{
    // The record's stored type name picks the type, not T. When a combo box runs the edit part of
    // its writer, T is the edit type but the defaults still come from a fresh combo box, so
    // inherited members are compared with the values the real kind starts with.
    std::unique_ptr<Info::XElement> fresh = Info::CreateElementRecord(record.m_strElementName);
    // The cast is tested before ownership moves. If the fresh record is not a T, the first pointer
    // still owns and deletes it and the function returns null; a null from the factory takes the
    // same path. Callers have to check for null.
    if (T* typed = dynamic_cast<T*>(fresh.get())) {
        fresh.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

// Strings joined with a tab; read back by splitting at tabs, keeping empty pieces.
CString JoinWithTabs(const CStringArray& items)
{
    // An empty array gives an empty text. The pieces "A", "" and "C" become A, tab, tab, C, so the
    // empty middle piece keeps its place when the text is split again.
    CString text;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (i > 0)
            text += '\t';
        text += items[i];
    }
    return text;
}

// Appends to the array and does not clear it first. A missing or empty item leaves the array as it
// was. If the split reports failure, the whole text is kept as one entry instead of being lost.
void ReadTabList(CKTTagManager& manager, LPCSTR name, CStringArray& items)
{
    CString text;
    if (!manager.ReadStringDecoded(name, text) || text.IsEmpty())
        return;
    CStringArray pieces;
    if (!CKTTagManager::SplitValues(text, "\t", pieces, FALSE, TRUE)) {
        pieces.RemoveAll();
        pieces.Add(text);
    }
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
        items.Add(pieces[i]);
}

// Reads into a local first, so the member keeps its earlier value when the item is absent or
// cannot be read.
void ReadSizeMember(CKTTagManager& manager, LPCSTR name, SIZE& size)
{
    SIZE value{};
    if (manager.ReadSize(name, value))
        size = value;
}

void ReadColorMember(CKTTagManager& manager, LPCSTR name, COLORREF& color)
{
    manager.ReadColor(name, color);
}

void WriteColorMember(CString& text, LPCSTR name, COLORREF color, COLORREF defaultColor)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteColor(name, color, defaultColor));
}

// The lower bound is applied first and the upper bound last, so for a reversed range the upper
// bound wins: 5 with minimum 10 and maximum 3 goes to 10 and then to 3. Readers and
// PositionWrittenDefault share this function, so they agree even then.
void ClampPosition(int& position, int minimum, int maximum)
{
    if (position < minimum)
        position = minimum;
    if (position > maximum)
        position = maximum;
}

// The default a member is compared with when written: the documents' fixed
// default, except that a value equal to it is still written when the kind's own
// default differs (else it would read back as the kind's default).
template <class T>
T WrittenDefault(const T& value, const T& fixed, const T& kind)
{
    // Say the fixed default is 0 and the kind starts at 80. A value of 0 is compared with 80 and
    // written; a value of 80 is compared with 0 and written too. Should the kind also start at 0,
    // a value of 0 is compared with 0 and left out.
    return value == fixed ? kind : fixed;
}

// SIZE is a plain Windows structure without an equality operator, so the template above cannot
// compare it. Both extents have to match for the value to count as the fixed default.
SIZE WrittenDefault(const SIZE& value, const SIZE& fixed, const SIZE& kind)
{
    const bool isFixed = value.cx == fixed.cx && value.cy == fixed.cy;
    return isFixed ? kind : fixed;
}

// A position is left out when it equals what its absence reads back as: 0 kept within the range.
int PositionWrittenDefault(int minimum, int maximum)
{
    // For a range of 10 to 100 the result is 10, and for -50 to 50 it is 0. The slider and
    // progress bar readers clamp after reading, so a position that was left out comes back as this
    // same number.
    int absent = 0;
    ClampPosition(absent, minimum, maximum);
    return absent;
}

}  // namespace

// ---- element --------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XElement::FromTag(const CString& text)
{
    // The reading pattern used by the element kinds: a manager is built over the text, this level
    // picks its own items, and what the manager still holds goes to the base class. The text
    // parameter is const, so the caller's string is not changed by this.
    CKTTagManager manager(text);
    // The id is an item with items of its own inside, a "VALUE" among them, so it is handled ahead
    // of the plain members.
    ReadID(manager, m_ID);
    ReadText(manager, "TEXT", m_strText);
    ReadText(manager, "TOOLTIP", m_strToolTip);
    ReadText(manager, "DESCRIPTION", m_strDescription);
    ReadText(manager, "KEYS", m_strKeys);
    ReadText(manager, "KEYS_MENU", m_strMenuKeys);
    manager.ReadBool("PALETTE_TOP", m_bIsOnPaletteTop);
    manager.ReadBool("ALWAYS_LARGE", m_bIsAlwaysLarge);
    ReadMask(manager, "APPLICATION_MODES", m_dwApplicationModes);
    // The 1 passed here must stay equal to the default in ToTag. That writer leaves out a value of
    // 1, so the reader has to arrive at 1 when the item is missing.
    ReadClamped(manager, "SIMPLIFIEDMODE_TYPE", m_nSimplifiedModeType, 1, 0, 3);
    manager.ReadBool("HIDE_IN_FULLMODE", m_bHideInFullMode);
    return XBase::FromTag(manager.GetBuffer());
}

// Writers append to the text they are given: the base part comes first, then the members of this
// level. Derived kinds call this before adding their own items, so the text grows from the most
// general part to the most specific.
void CKTBaseRibbonInfo::XElement::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteID(text, m_ID);
    WriteText(text, "TEXT", m_strText);
    WriteText(text, "TOOLTIP", m_strToolTip);
    WriteText(text, "DESCRIPTION", m_strDescription);
    WriteText(text, "KEYS", m_strKeys);
    WriteText(text, "KEYS_MENU", m_strMenuKeys);
    WriteBool(text, "PALETTE_TOP", m_bIsOnPaletteTop, FALSE);
    WriteBool(text, "ALWAYS_LARGE", m_bIsAlwaysLarge, FALSE);
    // A mask with every bit set is the value that is left out; a mask of 0 is written, since it
    // differs from that default.
    WriteUInt(text, "APPLICATION_MODES", m_dwApplicationModes, 0xFFFFFFFFu);
    WriteInt(text, "SIMPLIFIEDMODE_TYPE", m_nSimplifiedModeType, 1);
    WriteBool(text, "HIDE_IN_FULLMODE", m_bHideInFullMode, FALSE);
}

// ---- separator and group ----------------------------------------------------

BOOL CKTBaseRibbonInfo::XElementSeparator::FromTag(const CString& text)
{
    // Goes straight to XBase and skips XElement, so a separator reads no id, texts or keys. That
    // is why it handles "APPLICATION_MODES" itself, and why ToTag below skips the same level. Keep
    // the two in step.
    CKTTagManager manager(text);
    manager.ReadBool("HORIZ", m_bIsHoriz);
    manager.ReadBool("VISIBLE", m_bIsVisible);
    ReadMask(manager, "APPLICATION_MODES", m_dwApplicationModes);
    return XBase::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementSeparator::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteBool(text, "HORIZ", m_bIsHoriz, FALSE);
    WriteBool(text, "VISIBLE", m_bIsVisible, TRUE);
    WriteUInt(text, "APPLICATION_MODES", m_dwApplicationModes, 0xFFFFFFFFu);
}

BOOL CKTBaseRibbonInfo::XElementGroup::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // The nested elements must go first. They can carry "SIMPLIFIEDMODE_TYPE", "HIDE_IN_FULLMODE"
    // and, for a main button, "IMAGE" of their own; left in the text, a child's item could be
    // taken for the group's when the group has none.
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arButtons);
    ReadImage(manager, "IMAGE", m_Images);
    ReadImage(manager, "IMAGE_MEDIUM", m_ImagesMedium);
    ReadClamped(manager, "SIMPLIFIEDMODE_TYPE", m_nSimplifiedModeType, 1, 0, 3);
    manager.ReadBool("HIDE_IN_FULLMODE", m_bHideInFullMode);
    return XBase::FromTag(manager.GetBuffer());
}

// The list is written last although it is read first. Items are found by name, so their order in
// the text does not matter to the reader; taking the list out early is what keeps the names apart.
void CKTBaseRibbonInfo::XElementGroup::ToTag(CString& text) const
{
    XBase::ToTag(text);
    WriteImage(text, "IMAGE", m_Images);
    WriteImage(text, "IMAGE_MEDIUM", m_ImagesMedium);
    WriteInt(text, "SIMPLIFIEDMODE_TYPE", m_nSimplifiedModeType, 1);
    WriteBool(text, "HIDE_IN_FULLMODE", m_bHideInFullMode, FALSE);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arButtons);
}

// ---- buttons ----------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XElementButton::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // Derived buttons have already done this on their own text before they get here. The call is
    // still needed for kinds that come in directly, such as a plain button.
    ReadSubItems(manager);
    ReadIntU(manager, "INDEX_SMALL", m_nSmallImageIndex);
    ReadIntU(manager, "INDEX_LARGE", m_nLargeImageIndex);
    manager.ReadBool("DEFAULT_COMMAND", m_bIsDefaultCommand);
    // The type name has to be set before FromTag runs, because it decides whether this item is
    // looked up. Derived kinds with another name skip it here and in ToTag.
    if (m_strElementName == "Button")
        manager.ReadBool("ALWAYS_DESCRIPTION", m_bIsAlwaysShowDescription);
    ReadClamped(manager, "QAT_TYPE", m_QATType, 0, 0, 3);
    manager.ReadBool("DONTCLOSEPARENTPOPUP", m_bDontCloseParentPopupOnClick);
    return XElement::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButton::ReadSubItems(CKTTagManager& manager)
{
    // Derived readers call this before looking up their own members, so that a nested button's
    // item of the same name is not mistaken for theirs. The list is taken out of the manager's
    // text, so the later call in XElementButton::FromTag finds no list and the sub-items are not
    // added twice.
    ReadRecordListItem(manager, "ELEMENTS", "ELEMENT", m_arSubItems);
}

void CKTBaseRibbonInfo::XElementButton::ToTag(CString& text) const
{
    XElement::ToTag(text);
    // An index of -1 is the value left out, so index 0, a valid first position, is written.
    WriteInt(text, "INDEX_SMALL", m_nSmallImageIndex, -1);
    WriteInt(text, "INDEX_LARGE", m_nLargeImageIndex, -1);
    WriteBool(text, "DEFAULT_COMMAND", m_bIsDefaultCommand, TRUE);
    if (m_strElementName == "Button")
        WriteBool(text, "ALWAYS_DESCRIPTION", m_bIsAlwaysShowDescription, FALSE);
    WriteInt(text, "QAT_TYPE", m_QATType, 0);
    WriteBool(text, "DONTCLOSEPARENTPOPUP", m_bDontCloseParentPopupOnClick, FALSE);
    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arSubItems);
}

BOOL CKTBaseRibbonInfo::XElementButtonCheck::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // A check button may hold other check buttons. With the nested ones gone, the mode and
    // alignment found next belong to this button.
    ReadSubItems(manager);
    ReadClamped(manager, "CHECKBOX_MODE", m_nCheckBoxMode, 0, 0, 1);
    manager.ReadBool("TEXT_ALIGN_RIGHT", m_bTextAlignRight);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonCheck::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    WriteInt(text, "CHECKBOX_MODE", m_nCheckBoxMode, 0);
    // The default is TRUE here, so the item shows up in the text when the alignment is switched
    // off.
    WriteBool(text, "TEXT_ALIGN_RIGHT", m_bTextAlignRight, TRUE);
}

BOOL CKTBaseRibbonInfo::XElementButtonHyperlink::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    // The link is read without the decoding step used for the combo box entries, to match the raw
    // write in ToTag. A change to the form of one side needs the same change on the other.
    manager.ReadString("LINK", m_strLink);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonHyperlink::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteRawTag("LINK", m_strLink));
}

BOOL CKTBaseRibbonInfo::XElementButtonCommand::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    manager.ReadBool("MENU_MODE", m_bIsMenuMode);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonCommand::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    WriteBool(text, "MENU_MODE", m_bIsMenuMode, FALSE);
}

void CKTBaseRibbonInfo::XElementButtonLaunch::ToTag(CString& text) const
{
    // With an id value of 0 the text stays exactly as it came in: the base items, images and
    // sub-items are skipped as well, not just the id.
    if (m_ID.m_Value != 0)
        XElementButton::ToTag(text);
}

BOOL CKTBaseRibbonInfo::XElementButtonMain::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    // Sub-items go first, then both images, and the plain text after them, so that nothing inside
    // a nested button or an image is found in place of this button's own items.
    ReadSubItems(manager);
    ReadImage(manager, "IMAGE", m_Image);
    ReadImage(manager, "IMAGE_SCENIC", m_ImageScenic);
    ReadText(manager, "TEXT_SCENIC", m_strScenicText);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonMain::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    WriteText(text, "TEXT_SCENIC", m_strScenicText);
    WriteImage(text, "IMAGE", m_Image);
    WriteImage(text, "IMAGE_SCENIC", m_ImageScenic);
}

BOOL CKTBaseRibbonInfo::XElementStatusPane::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    ReadText(manager, "ALMOST_LARGE_TEXT", m_strAlmostLargeText);
    manager.ReadBool("STATIC", m_bIsStatic);
    ReadIntU(manager, "TEXT_ALIGN", m_nTextAlign);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementStatusPane::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    WriteText(text, "ALMOST_LARGE_TEXT", m_strAlmostLargeText);
    // A pane is static unless the text says otherwise, so FALSE is what gets written.
    WriteBool(text, "STATIC", m_bIsStatic, TRUE);
    WriteInt(text, "TEXT_ALIGN", m_nTextAlign, 0);
}

// ---- edit and combo boxes -----------------------------------------------------

BOOL CKTBaseRibbonInfo::XElementEdit::FromTag(const CString& text)
{
    // The flags decide which items are looked up. Search mode rules out reading the spin buttons,
    // and the minimum and maximum are read just when spin buttons are on. An item skipped this way
    // leaves its member at the value the record started with.
    CKTTagManager manager(text);
    ReadSubItems(manager);
    ReadIntU(manager, "WIDTH", m_nWidth);
    ReadIntU(manager, "WIDTH_FLOATY", m_nWidthFloaty);
    ReadIntU(manager, "TEXT_ALIGN", m_nTextAlign);
    ReadText(manager, "SEARCH_PROMPT", m_strSearchPrompt);
    manager.ReadBool("SEARCH_MODE", m_bSearchMode);
    if (!m_bSearchMode) {
        manager.ReadBool("SPIN_BUTTONS", m_bHasSpinButtons);
        if (m_bHasSpinButtons) {
            ReadIntU(manager, "MIN", m_nMin);
            ReadIntU(manager, "MAX", m_nMax);
        }
    }
    // Tested apart from search mode on purpose of the data layout: a search box without spin
    // buttons still has its auto-complete settings read. ToTag uses the same condition.
    if (!m_bHasSpinButtons) {
        manager.ReadBool("ENABLE_ACL", m_bEnableAutoCompleteList);
        ReadColorMember(manager, "ACL_HIGHLIGHTED_TEXT", m_clrAutoCompleteText);
        ReadColorMember(manager, "ACL_HIGHLIGHTED_FILL", m_clrAutoCompleteFill);
    }
    // The base has to run while "ID" is still in this text, because it reads the id from there. It
    // works through a manager of its own, so the item is still present here afterwards. On failure
    // the value is not read, though members set above keep what they were given.
    if (!XElementButton::FromTag(manager.GetBuffer()))
        return FALSE;
    // The id's own "VALUE" is inside "ID": take that out before the edit's value.
    CString id;
    manager.ExcludeTag(kTagId, id);
    ReadText(manager, "VALUE", m_strValue);
    return TRUE;
}

void CKTBaseRibbonInfo::XElementEdit::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    // These are the defaults of the actual kind, so a combo box that starts with another width
    // than a plain edit is compared with its own starting width.
    const auto defaults = DefaultsOf(*this);
    const XElementEdit& d = defaults ? *defaults : *this;
    // Width has a fixed default of 0 besides the kind's own. A kind that starts at a nonzero width
    // therefore has both 0 and its starting width written, while the floating width on the next
    // line is compared with the kind's value alone.
    WriteInt(text, "WIDTH", m_nWidth, WrittenDefault(m_nWidth, 0, d.m_nWidth));
    WriteInt(text, "WIDTH_FLOATY", m_nWidthFloaty, d.m_nWidthFloaty);
    WriteInt(text, "TEXT_ALIGN", m_nTextAlign, d.m_nTextAlign);
    WriteText(text, "SEARCH_PROMPT", m_strSearchPrompt);
    // Follows the order in the reader: search mode comes first, and spin buttons with their range
    // are written just when it is off. Writing both would store items that the reader does not
    // look up.
    if (m_bSearchMode) {
        WriteBool(text, "SEARCH_MODE", m_bSearchMode, FALSE);
    } else if (m_bHasSpinButtons) {
        WriteBool(text, "SPIN_BUTTONS", m_bHasSpinButtons, FALSE);
        WriteInt(text, "MIN", m_nMin, d.m_nMin);
        WriteInt(text, "MAX", m_nMax, d.m_nMax);
    }
    if (!m_bHasSpinButtons) {
        WriteBool(text, "ENABLE_ACL", m_bEnableAutoCompleteList, d.m_bEnableAutoCompleteList);
        WriteColorMember(text, "ACL_HIGHLIGHTED_TEXT", m_clrAutoCompleteText, d.m_clrAutoCompleteText);
        WriteColorMember(text, "ACL_HIGHLIGHTED_FILL", m_clrAutoCompleteFill, d.m_clrAutoCompleteFill);
    }
    WriteText(text, "VALUE", m_strValue);
}

BOOL CKTBaseRibbonInfo::XElementComboBox::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    // This flag splits the reader in two. In calculator mode the extra commands are read and the
    // list entries and drop-down settings are not; otherwise it is the other way round. The edit
    // part is read in both cases.
    manager.ReadBool("CALCULATOR_MODE", m_bCalculatorMode);
    if (m_bCalculatorMode) {
        CString names;
        if (manager.ReadStringDecoded("CALCULATOR_CMD_EXT", names) && !names.IsEmpty()) {
            CStringArray pieces;
            if (!CKTTagManager::SplitValues(names, ";", pieces, TRUE, FALSE)) {
                pieces.RemoveAll();
                pieces.Add(names);
            }
            // Names are trimmed before the lookup, so "A; B" finds B despite the space. A name
            // whose lookup gives 0 is dropped, and the remaining commands keep their order.
            for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
                if (const UINT id = KTCalculatorCommands::FindByName(pieces[i].Trim()); id != 0)
                    m_lstCalculatorExt.Add(id);
        }
    } else {
        CString items;
        // The whole list is lifted out first and searched through a second manager, which keeps
        // the entries away from the member lookups below. The entries come out as stored, so
        // entities are decoded one by one before they are added.
        if (manager.ExcludeTag("ITEMS", items)) {
            CKTTagManager itemManager(items);
            std::vector<CString> entries;
            itemManager.ExcludeTags("ITEM", entries);
            for (CString& item : entries) {
                CKTTagManager::DecodeEntities(item);
                m_arItems.Add(item);
            }
        }
        manager.ReadBool("EDIT_BOX", m_bHasEditBox);
        manager.ReadBool("DROPDOWN_LIST", m_bHasDropDownList);
        manager.ReadBool("DROPDOWN_LIST_RESIZE", m_bResizeDropDownList);
        manager.ReadBool("AUTO_COMPLETE", m_bAutoComplete);
        ReadClamped(manager, "SORT_ORDER", m_nSortOrder, 0, 0, 2);
        ReadIntU(manager, "DROPDOWN_HEIGHT", m_nDropDownHeight);
    }
    return XElementEdit::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementComboBox::ToTag(CString& text) const
{
    XElementEdit::ToTag(text);
    // Returns early, so a combo box in calculator mode writes neither its entries nor its
    // drop-down settings, in line with what the reader looks up in that mode.
    if (m_bCalculatorMode) {
        WriteBool(text, "CALCULATOR_MODE", m_bCalculatorMode, FALSE);
        CString names;
        for (INT_PTR i = 0; i < m_lstCalculatorExt.GetSize(); ++i) {
            if (i > 0)
                names += ';';
            names += KTCalculatorCommands::NameOf(m_lstCalculatorExt[i]);
        }
        WriteText(text, "CALCULATOR_CMD_EXT", names);
        return;
    }
    const auto defaults = DefaultsOf(*this);
    const XElementComboBox& d = defaults ? *defaults : *this;
    // TRUE is compared with FALSE and so written whatever the kind. FALSE is compared with the
    // kind's starting value, and is left out just when the kind starts with FALSE as well.
    WriteBool(text, "EDIT_BOX", m_bHasEditBox, WrittenDefault<BOOL>(m_bHasEditBox, FALSE, d.m_bHasEditBox));
    WriteBool(text, "DROPDOWN_LIST", m_bHasDropDownList, d.m_bHasDropDownList);
    WriteBool(text, "DROPDOWN_LIST_RESIZE", m_bResizeDropDownList, d.m_bResizeDropDownList);
    WriteBool(text, "AUTO_COMPLETE", m_bAutoComplete, d.m_bAutoComplete);
    WriteInt(text, "SORT_ORDER", m_nSortOrder, d.m_nSortOrder);
    // A height of 150 is left out when the kind also starts at 150. For a kind that starts at 200,
    // both 150 and 200 are written.
    WriteInt(text, "DROPDOWN_HEIGHT", m_nDropDownHeight, WrittenDefault(m_nDropDownHeight, 150, d.m_nDropDownHeight));
    CString items;
    // The default passed is the entry with an underscore added, which can never equal the entry:
    // "Red" is compared with "Red_" and an empty entry with "_". No entry is dropped for matching
    // its default, so the positions in the list hold.
    for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i)
        CKTTagManager::AppendItem(items, CKTTagManager::WriteString("ITEM", m_arItems[i], m_arItems[i] + "_", TRUE));
    CKTTagManager::WriteItem(text, "ITEMS", items);
}

BOOL CKTBaseRibbonInfo::XElementFontComboBox::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    ReadIntU(manager, "FONT_TYPE", m_nFontType);
    int number = 0;
    // The member is assigned when the item was read, so the shared local cannot carry one item's
    // number into the other member. The low eight bits are kept: 300 would become 44.
    if (ReadIntU(manager, "CHAR_SET", number))
        m_nCharSet = static_cast<BYTE>(number & 0xFF);
    if (ReadIntU(manager, "PITCH_AND_FAMILY", number))
        m_nPitchAndFamily = static_cast<BYTE>(number & 0xFF);
    return XElementComboBox::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementFontComboBox::ToTag(CString& text) const
{
    XElementComboBox::ToTag(text);
    // These three are compared with fixed numbers, not with a fresh record. The starting values of
    // the record must stay equal to them, or a member left out here would read back as something
    // else.
    WriteInt(text, "FONT_TYPE", m_nFontType, 7);
    WriteInt(text, "CHAR_SET", m_nCharSet, 1);
    WriteInt(text, "PITCH_AND_FAMILY", m_nPitchAndFamily, 0);
}

// ---- galleries -------------------------------------------------------------------

BOOL CKTBaseRibbonInfo::XElementButtonPalette::XPaletteGroup::FromTag(const CString& text)
{
    // A missing name or count leaves that member at its starting value, and the result is TRUE in
    // either case, which is why the palette reader does not test it.
    CKTTagManager manager(text);
    ReadText(manager, "NAME", m_strName);
    ReadIntU(manager, "ITEMS", m_nItems);
    return TRUE;
}

void CKTBaseRibbonInfo::XElementButtonPalette::XPaletteGroup::ToTag(CString& text) const
{
    WriteText(text, "NAME", m_strName);
    WriteInt(text, "ITEMS", m_nItems, 0);
}

BOOL CKTBaseRibbonInfo::XElementButtonPalette::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    CString groups;
    // Nested buttons are already gone, so these groups belong to this palette. Lifting them out as
    // a block also keeps their "NAME" and "ITEMS" away from later lookups. The records are
    // appended in text order and owned by the palette.
    if (manager.ExcludeTag("GROUPS", groups)) {
        CKTTagManager groupManager(groups);
        std::vector<CString> entries;
        groupManager.ExcludeTags("GROUP", entries);
        for (CString& group : entries) {
            auto record = std::make_unique<XPaletteGroup>();
            record->FromTag(group);
            m_arGroups.push_back(std::move(record));
        }
    }
    manager.ReadBool("BUTTON_MODE", m_bIsButtonMode);
    manager.ReadBool("MENU_RESIZE", m_bEnableMenuResize);
    manager.ReadBool("MENU_RESIZE_VERTICAL", m_bMenuResizeVertical);
    manager.ReadBool("DRAW_DISABLED_ITEMS", m_bDrawDisabledItems);
    ReadIntU(manager, "INITIAL_COLUMNS", m_nInitialColumns);
    ReadIntU(manager, "ICONS_IN_ROW", m_nIconsInRow);
    SIZE box{};
    // "SIZE_BOX" wins when it can be read, and "SIZE_ICON" is then not looked at. The writer uses
    // "SIZE_ICON" for both, so a record read from the first form is saved in the second.
    if (manager.ReadSize("SIZE_BOX", box))
        m_sizeIcon = box;
    else
        ReadSizeMember(manager, "SIZE_ICON", m_sizeIcon);
    // The image comes after the size because the icon size is applied to it at once. Read in the
    // other order, the image would be given the starting size instead of the one from the text.
    if (ReadImage(manager, "IMAGE", m_Images))
        m_Images.m_Image.SetImageSize(m_sizeIcon);
    manager.ReadBool("ENABLE_CHECKBOXES", m_bEnableCheckBoxes);
    ReadClamped(manager, "CHECKBOX_LOCATION", m_nCheckBoxLocation, 3, 0, 3);
    manager.ReadBool("CHECKBOX_OVERLAPS", m_bCheckBoxOverlapsIcon);
    manager.ReadBool("ENABLE_LABELS", m_bEnableLabels);
    ReadClamped(manager, "LABEL_LOCATION", m_nLabelLocation, 2, 0, 2);
    ReadColorMember(manager, "LABEL_COLOR", m_clrLabel);
    ReadTabList(manager, "TOOLTIPS", m_arToolTips);
    ReadTabList(manager, "ICONKEYS", m_arIconKeys);
    return XElementButton::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonPalette::ToTag(CString& text) const
{
    XElementButton::ToTag(text);
    // Colour buttons pass through here too, and the fresh record is then one of their kind, so
    // palette members that such a button starts with differently are judged by its own values.
    const auto defaults = DefaultsOf(*this);
    const XElementButtonPalette& d = defaults ? *defaults : *this;
    WriteBool(text, "BUTTON_MODE", m_bIsButtonMode, d.m_bIsButtonMode);
    WriteBool(text, "MENU_RESIZE", m_bEnableMenuResize, d.m_bEnableMenuResize);
    WriteBool(text, "MENU_RESIZE_VERTICAL", m_bMenuResizeVertical, d.m_bMenuResizeVertical);
    WriteBool(text, "DRAW_DISABLED_ITEMS", m_bDrawDisabledItems, d.m_bDrawDisabledItems);
    WriteInt(text, "INITIAL_COLUMNS", m_nInitialColumns, d.m_nInitialColumns);
    // The fixed default is -1. If the kind starts at -1 as well, that value is left out; any other
    // count is written.
    WriteInt(text, "ICONS_IN_ROW", m_nIconsInRow, WrittenDefault(m_nIconsInRow, -1, d.m_nIconsInRow));
    // A size of 0 by 0 is written when the kind starts with a real size, since leaving it out
    // would bring that size back on reading.
    CKTTagManager::AppendItem(
        text, CKTTagManager::WritePoint("SIZE_ICON", m_sizeIcon, WrittenDefault(m_sizeIcon, SIZE{0, 0}, d.m_sizeIcon)));
    WriteBool(text, "ENABLE_CHECKBOXES", m_bEnableCheckBoxes, d.m_bEnableCheckBoxes);
    WriteInt(text, "CHECKBOX_LOCATION", m_nCheckBoxLocation, d.m_nCheckBoxLocation);
    WriteBool(text, "CHECKBOX_OVERLAPS", m_bCheckBoxOverlapsIcon, d.m_bCheckBoxOverlapsIcon);
    WriteBool(text, "ENABLE_LABELS", m_bEnableLabels, d.m_bEnableLabels);
    WriteInt(text, "LABEL_LOCATION", m_nLabelLocation, d.m_nLabelLocation);
    WriteColorMember(text, "LABEL_COLOR", m_clrLabel, d.m_clrLabel);
    WriteText(text, "TOOLTIPS", JoinWithTabs(m_arToolTips));
    WriteText(text, "ICONKEYS", JoinWithTabs(m_arIconKeys));
    CString groups;
    for (const auto& group : m_arGroups) {
        CString value;
        group->ToTag(value);
        CKTTagManager::WriteItem(groups, "GROUP", value, TRUE);
    }
    CKTTagManager::WriteItem(text, "GROUPS", groups);
    // An image without an id has nothing to refer to it by, so no item is written for it.
    if (!m_Images.m_ID.IsEmpty())
        WriteImage(text, "IMAGE", m_Images);
}

BOOL CKTBaseRibbonInfo::XElementButtonColor::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadSubItems(manager);
    CString automatic;
    // Both nested buttons must be out before the rest is read. They use "TOOLTIP", "PALETTE_TOP"
    // and "COLOR", names that the colour button or its base classes also look up, so a leftover
    // inner item could end up in the outer member.
    if (manager.ExcludeTag("AUTOMATIC_BTN", automatic)) {
        CKTTagManager inner(automatic);
        ReadText(inner, "LABEL", m_strAutomaticBtnLabel);
        ReadText(inner, "TOOLTIP", m_strAutomaticBtnToolTip);
        ReadColorMember(inner, "COLOR", m_clrAutomaticBtnColor);
        inner.ReadBool("PALETTE_TOP", m_bIsAutomaticBtnOnTop);
        inner.ReadBool("BORDER", m_bIsAutomaticBtnBorder);
    }
    CString other;
    if (manager.ExcludeTag("OTHER_BTN", other)) {
        CKTTagManager inner(other);
        ReadText(inner, "LABEL", m_strOtherBtnLabel);
        ReadText(inner, "TOOLTIP", m_strOtherBtnToolTip);
    }
    ReadColorMember(manager, "COLOR", m_clrColor);
    manager.ReadBool("SIMPLE_LOOK", m_bSimpleButtonLook);
    return XElementButtonPalette::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementButtonColor::ToTag(CString& text) const
{
    XElementButtonPalette::ToTag(text);
    WriteColorMember(text, "COLOR", m_clrColor, 0);
    WriteBool(text, "SIMPLE_LOOK", m_bSimpleButtonLook, FALSE);
    // The inner items are gathered in a text of their own and then wrapped as one item. Appended
    // directly, its "COLOR" and "TOOLTIP" would sit beside the outer ones with nothing to tell
    // them apart.
    CString automatic;
    WriteText(automatic, "LABEL", m_strAutomaticBtnLabel);
    WriteText(automatic, "TOOLTIP", m_strAutomaticBtnToolTip);
    WriteColorMember(automatic, "COLOR", m_clrAutomaticBtnColor, 0);
    // The default is TRUE here, while the item of the same name on the element itself defaults to
    // FALSE.
    WriteBool(automatic, "PALETTE_TOP", m_bIsAutomaticBtnOnTop, TRUE);
    WriteBool(automatic, "BORDER", m_bIsAutomaticBtnBorder, FALSE);
    CKTTagManager::WriteItem(text, "AUTOMATIC_BTN", automatic);
    CString other;
    WriteText(other, "LABEL", m_strOtherBtnLabel);
    WriteText(other, "TOOLTIP", m_strOtherBtnToolTip);
    CKTTagManager::WriteItem(text, "OTHER_BTN", other);
}

// ---- slider and progress bar --------------------------------------------------------

BOOL CKTBaseRibbonInfo::XElementSlider::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    LONG style = 0;
    if (manager.ReadLong("STYLE", style))
        m_dwStyle = static_cast<DWORD>(style);
    ReadIntU(manager, "WIDTH", m_nWidth);
    ReadIntU(manager, "MIN", m_nMin);
    ReadIntU(manager, "MAX", m_nMax);
    ReadIntU(manager, "POS", m_nPos);
    // Clamping has to wait until both bounds are known. With a range of 0 to 100, a stored
    // position of 150 becomes 100; with a range of 20 to 80 and no stored position, a starting 0
    // becomes 20.
    ClampPosition(m_nPos, m_nMin, m_nMax);
    manager.ReadBool("ZOOM_BUTTONS", m_bZoomButtons);
    ReadText(manager, "TOOLTIP_ZOOMIN", m_strZoomInToolTip);
    ReadText(manager, "TOOLTIP_ZOOMOUT", m_strZoomOutToolTip);
    ReadText(manager, "TEXTEXT", m_strTextExt);
    ReadText(manager, "TEXTEXT_FIXED", m_strTextExtFixed);
    // Starts at -1, which has the same bits as the 0xFFFFFFFF that ToTag leaves out. The member is
    // assigned whether or not the item was found, so a missing item gives that value and not the
    // record's earlier colour.
    int progress = -1;
    manager.ReadInt("PROGRESS_COLOR", progress);
    m_clrProgress = progress;
    return XElement::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementSlider::ToTag(CString& text) const
{
    XElement::ToTag(text);
    WriteUInt(text, "STYLE", m_dwStyle, 0);
    WriteInt(text, "WIDTH", m_nWidth, 100);
    WriteInt(text, "MIN", m_nMin, 0);
    WriteInt(text, "MAX", m_nMax, 100);
    // The default depends on the range: for 20 to 80 a position of 20 is left out, and the
    // reader's clamp brings 20 back.
    WriteInt(text, "POS", m_nPos, PositionWrittenDefault(m_nMin, m_nMax));
    WriteBool(text, "ZOOM_BUTTONS", m_bZoomButtons, FALSE);
    WriteText(text, "TOOLTIP_ZOOMIN", m_strZoomInToolTip);
    WriteText(text, "TOOLTIP_ZOOMOUT", m_strZoomOutToolTip);
    WriteText(text, "TEXTEXT", m_strTextExt);
    WriteText(text, "TEXTEXT_FIXED", m_strTextExtFixed);
    WriteUInt(text, "PROGRESS_COLOR", static_cast<UINT>(m_clrProgress), 0xFFFFFFFFu);
}

BOOL CKTBaseRibbonInfo::XElementProgressBar::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    ReadIntU(manager, "WIDTH", m_nWidth);
    ReadIntU(manager, "HEIGHT", m_nHeight);
    ReadIntU(manager, "MIN", m_nMin);
    ReadIntU(manager, "MAX", m_nMax);
    ReadIntU(manager, "POS", m_nPos);
    // Done after both bounds are read, as for the slider, so the position kept in the record lies
    // within a range whose minimum does not exceed its maximum.
    ClampPosition(m_nPos, m_nMin, m_nMax);
    manager.ReadBool("INFINITE", m_bInfinite);
    manager.ReadBool("VERTICAL", m_bVertical);
    return XElement::FromTag(manager.GetBuffer());
}

void CKTBaseRibbonInfo::XElementProgressBar::ToTag(CString& text) const
{
    XElement::ToTag(text);
    // The reader leaves a member alone when its item is missing, so these fixed numbers must match
    // what a new progress bar starts with.
    WriteInt(text, "WIDTH", m_nWidth, 100);
    WriteInt(text, "HEIGHT", m_nHeight, 22);
    WriteInt(text, "MIN", m_nMin, 0);
    WriteInt(text, "MAX", m_nMax, 100);
    WriteInt(text, "POS", m_nPos, PositionWrittenDefault(m_nMin, m_nMax));
    WriteBool(text, "INFINITE", m_bInfinite, FALSE);
    WriteBool(text, "VERTICAL", m_bVertical, FALSE);
}

// ---- factories --------------------------------------------------------------------------

std::unique_ptr<CKTBaseRibbonInfo::XElement> CKTBaseRibbonInfo::CreateElementRecord(const CString& name)
{
    // Pairs a type name with a function that makes the record. The lambdas capture nothing, so
    // they convert to plain function pointers and the table can be static. Some names share a
    // type, such as "Button_Palette" and "Button_Gallery". The name picks the type and is not
    // passed to the maker.
    struct Kind {
        LPCSTR name;
        XElement* (*make)();
    };
    static const Kind kKinds[] = {
        {"Button", [] () -> XElement* { return new XElementButton; }},
        {"Button_Check", [] () -> XElement* { return new XElementButtonCheck; }},
        {"Button_Radio", [] () -> XElement* { return new XElementButtonRadio; }},
        {"Button_Color", [] () -> XElement* { return new XElementButtonColor; }},
        {"Button_Undo", [] () -> XElement* { return new XElementButtonUndo; }},
        {"Button_Palette", [] () -> XElement* { return new XElementButtonPalette; }},
        {"Button_Gallery", [] () -> XElement* { return new XElementButtonPalette; }},
        {"Button_Hyperlink", [] () -> XElement* { return new XElementButtonHyperlink; }},
        {"Button_LinkCtrl", [] () -> XElement* { return new XElementButtonHyperlink; }},
        {"Button_Main", [] () -> XElement* { return new XElementButtonMain; }},
        {"Button_Main_Panel", [] () -> XElement* { return new XElementButtonMainPanel; }},
        {"Button_Command", [] () -> XElement* { return new XElementButtonCommand; }},
        {"Button_Launch", [] () -> XElement* { return new XElementButtonLaunch; }},
        {"Label", [] () -> XElement* { return new XElementLabel; }},
        {"Edit", [] () -> XElement* { return new XElementEdit; }},
        {"ComboBox", [] () -> XElement* { return new XElementComboBox; }},
        {"ComboBox_Font", [] () -> XElement* { return new XElementFontComboBox; }},
        {"ComboBox_FontSize", [] () -> XElement* { return new XElementFontSizeComboBox; }},
        {"Slider", [] () -> XElement* { return new XElementSlider; }},
        {"Progress", [] () -> XElement* { return new XElementProgressBar; }},
        {"Separator", [] () -> XElement* { return new XElementSeparator; }},
        {"Group", [] () -> XElement* { return new XElementGroup; }},
        {"StatusPane", [] () -> XElement* { return new XElementStatusPane; }},
    };
    // The match is exact and case-sensitive, and the caller owns the new record. A new kind needs
    // a row here for its defaults as well, since DefaultsOf gets its fresh record from this
    // function.
    for (const Kind& kind : kKinds)
        if (name == kind.name)
            return std::unique_ptr<XElement>(kind.make());
    // An unknown name gives null and not a general element, so callers have to test the result.
    return nullptr;
}
