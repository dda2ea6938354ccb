/*
 * Reads and writes the parts that descriptions share: the base element record, ids and image
 * names. FromTag frames the reading of a document: it refuses unclosed items, runs the derived
 * ReadDocument under a damage check, then collects what was damaged or left out. CreateElement
 * reads the kind name first, has the factory build that kind, and lets the new record read itself
 * from the same text.
 */
#include "toolkit/ribbon/description/KTBaseInfo.h"

#include "toolkit/ribbon/description/KTDescriptionCheck.h"
#include "toolkit/ribbon/description/KTTagManager.h"

BOOL CKTBaseInfo::XBase::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    manager.ReadStringDecoded(kTagAccTestingName, m_strAccTestingName);
    return TRUE;
}

void CKTBaseInfo::XBase::ToTag(CString& text) const
{
    // The kind name is written here but not read by FromTag, because the constructor has already
    // fixed it.
    CKTTagManager::AppendItem(text, CKTTagManager::WriteTag(kTagElementName, m_strElementName));
    CKTTagManager::AppendItem(text, CKTTagManager::WriteString(kTagAccTestingName, m_strAccTestingName));
}

BOOL CKTBaseInfo::XID::ReadFields(const CString& text)
{
    CKTTagManager manager(text);
    // Both items are read before the result is chosen, so a name is kept even when the value is
    // missing.
    const BOOL hasName = manager.ReadString(kTagName, m_Name);
    const BOOL hasValue = manager.ReadLong(kTagValue, m_Value);
    return hasValue ? TRUE : hasName;
}

BOOL CKTBaseInfo::XID::FromTag(const CString& text)
{
    // A bare text such as ID_FILE_OPEN holds neither item, so it becomes the name and m_Value
    // stays as it was.
    if (!ReadFields(text))
        m_Name = text;
    return TRUE;
}

void CKTBaseInfo::XID::ToTag(CString& text) const
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteRawTag(kTagName, m_Name));
    CKTTagManager::AppendItem(text, CKTTagManager::WriteUInt(kTagValue, static_cast<UINT>(m_Value), 0));
}

void CKTBaseInfo::XImage::ToTag(CString& text) const
{
    // The id names the images whether or not they were loaded here: a
    // description read without its bitmaps writes its image names back.
    if (!m_ID.m_Name.IsEmpty() || m_ID.m_Value != 0)
        m_ID.ToTag(text);
}

BOOL CKTBaseInfo::FromTag(const CString& text)
{
    m_problems.clear();
    m_leftOut.clear();
    CString unclosed;
    if (CKTTagManager::FindUnclosedItem(text, unclosed)) {
        m_problems.push_back(CString("the item \"") + unclosed + "\" is never closed");
        return FALSE;
    }
    // Created before ReadDocument because readers report through static calls such as
    // ReportLeftOut, without being handed this object.
    CKTDescriptionCheck check;
    const BOOL read = ReadDocument(text);
    if (read)
        check.ReportUnknownItems(text);
    m_problems = check.GetDamage();
    m_leftOut = check.GetLeftOut();
    // Damage refuses the document; left-out items alone do not.
    return read && m_problems.empty() ? TRUE : FALSE;
}

std::unique_ptr<CKTBaseInfo::XBase> CKTBaseInfo::CreateElement(const CString& text, ElementFactory factory)
{
    if (factory == nullptr)
        return nullptr;
    CKTTagManager manager(text);
    CString name;
    manager.ReadString(kTagElementName, name);
    if (name.IsEmpty())
        return nullptr;
    std::unique_ptr<XBase> element(factory(name));
    if (element)
        element->FromTag(text);
    else
        CKTDescriptionCheck::ReportLeftOut(CString("the kind \"") + name + "\" is unknown: left out");
    return element;
}

void SplitFileNameExt(const CString& path, CString& name, CString& extension)
{
    const std::string& text = path.str();
    const size_t separator = text.find_last_of("\\/:");
    // Folders go first, so a dot in a folder name is not taken for an extension. The last dot then
    // splits: "a.tar.gz" gives "a.tar" and ".gz", while ".cfg" gives an empty name and ".cfg".
    const std::string file = separator == std::string::npos ? text : text.substr(separator + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        name = CString(std::string_view(file));
        extension.Empty();
    } else {
        name = CString(std::string_view(file).substr(0, dot));
        extension = CString(std::string_view(file).substr(dot));
    }
}
