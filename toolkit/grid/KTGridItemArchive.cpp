// The item's archive form: the layout written from the item's members into
// a record first (so storing leaves the item as it was), and read into a
// record whole before any member changes.
#include "platform/com/ComSupport.h"
#include "platform/mfc/Archive.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridItemArchiveImage.h"

// The BOOL of LoadFromArchive is dropped here because it is TRUE whenever that call returns; a bad
// stream or a value that cannot be copied reaches the caller as an exception.
void CKTGridItem::Serialize(CArchive& archive)
{
    if (archive.IsLoading())
        LoadFromArchive(archive, FALSE);
    else
        StoreToArchive(archive);
}

// Reads the options through ReadEditOptions(), not EditOptions(), which would make the options
// block, so storing a plain cell writes default texts and ranges without giving it one. The
// drop-down width and height have no field in the record.
void CKTGridItem::FillArchiveImage(CKTGridItemArchiveImage& image) const
{
    image.value = m_varValue;
    image.data = m_dwData;
    image.edit1 = ReadEditOptions().m_strEditMask;
    image.edit2 = ReadEditOptions().m_strEditTemplate;
    image.edit3 = ReadEditOptions().m_strValidChars;
    image.options.clear();
    for (POSITION p = ReadEditOptions().m_lstOptions.GetHeadPosition(); p != nullptr;) image.options.push_back(ReadEditOptions().m_lstOptions.GetNext(p));
    image.optionData.clear();
    for (POSITION p = ReadEditOptions().m_lstOptionData.GetHeadPosition(); p != nullptr;)
        image.optionData.push_back(ReadEditOptions().m_lstOptionData.GetNext(p));
    image.extra = 0;
    image.enabled = m_bEnabled;
    image.editable = m_bAllowEdit;
    image.flags = static_cast<LONG>(m_dwFlags);
    image.spinMin = ReadEditOptions().m_nMinValue;
    image.spinMax = ReadEditOptions().m_nMaxValue;
    image.background = static_cast<LONG>(m_clrBackground);
    image.text = static_cast<LONG>(m_clrText);
    image.image = m_iImage;
}

void CKTGridItem::AssignArchiveImage(const CKTGridItemArchiveImage& image)
{
    // The one step that reports failure comes first: the copy is made in a local, so when it
    // throws the item still holds its old value and fields. The plain struct assignment below
    // hands the copy's string or object to m_varValue, so the local must not be cleared.
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT hr = VariantCopy(&copy, &image.value);
    if (FAILED(hr)) throw _com_error(hr);
    VariantClear(&m_varValue);
    m_varValue = copy;
    m_bLabelDirty = TRUE;
    m_dwData = static_cast<DWORD_PTR>(image.data);
    // Old options go first, or the AddTail calls would append to them. The block is made again
    // when at least one stored field differs from its default, which keeps plain cells small; the
    // drop-down size thereby returns to its default.
    m_pEditOptions.reset();
    if (!image.edit1.IsEmpty() || !image.edit2.IsEmpty() || !image.edit3.IsEmpty() || !image.options.empty() ||
        !image.optionData.empty() || image.spinMin != 0 || image.spinMax != 0) {
        CKTGridItemEditOptions& options = EditOptions();
        options.m_strEditMask = image.edit1;
        options.m_strEditTemplate = image.edit2;
        options.m_strValidChars = image.edit3;
        for (const CString& option : image.options) options.m_lstOptions.AddTail(option);
        for (ULONGLONG entry : image.optionData) options.m_lstOptionData.AddTail(static_cast<DWORD_PTR>(entry));
        options.m_nMinValue = image.spinMin;
        options.m_nMaxValue = image.spinMax;
    }
    m_bEnabled = image.enabled;
    m_bAllowEdit = image.editable;
    m_dwFlags = static_cast<DWORD>(image.flags);
    m_clrBackground = static_cast<COLORREF>(image.background);
    m_clrText = static_cast<COLORREF>(image.text);
    m_iImage = image.image;
}

void CKTGridItem::StoreToArchive(CArchive& archive) const
{
    CKTGridItemArchiveImage image;
    FillArchiveImage(image);
    image.Write(archive);
}

BOOL CKTGridItem::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    CKTGridItemArchiveImage image;
    image.Read(archive);
    if (!testMode) AssignArchiveImage(image);
    return TRUE;
}
