/*
 * Writes and reads the record of a grid item's fields as a flat sequence without tags or field
 * names. Write and Read must therefore name the same fields in the same order and width, with each
 * list preceded by its LONG count. Read passes those counts through ReadBoundedCount before sizing
 * a vector. A failed Read leaves the record partly filled, so a caller uses it after a normal
 * return.
 */
#include "toolkit/grid/KTGridItemArchiveImage.h"

#include "platform/mfc/Archive.h"

namespace {

void WriteRaw8(CArchive& archive, ULONGLONG value) { archive << value; }

ULONGLONG ReadRaw8(CArchive& archive)
{
    ULONGLONG value = 0;
    archive >> value;
    return value;
}

}  // namespace

DWORD ReadBoundedCount(CArchive& archive, UINT unit)
{
    LONG count = 0;
    archive >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    const ULONGLONG left = archive.GetBytesLeft();
    // Widening to 64 bits before multiplying keeps a large count from wrapping. Three entries of 8
    // bytes need 24, so with 20 bytes left this throws.
    if (static_cast<ULONGLONG>(count) * (unit == 0 ? 1 : unit) > left)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return static_cast<DWORD>(count);
}

void CKTGridItemArchiveImage::Write(CArchive& archive) const
{
    archive << value;
    WriteRaw8(archive, data);
    archive << edit1 << edit2 << edit3;
    archive << static_cast<LONG>(options.size());
    for (const CString& option : options) archive << option;
    archive << static_cast<LONG>(optionData.size());
    for (ULONGLONG entry : optionData) WriteRaw8(archive, entry);
    WriteRaw8(archive, extra);
    archive << enabled << editable << flags << spinMin << spinMax << background << text << image;
}

void CKTGridItemArchiveImage::Read(CArchive& archive)
{
    archive >> value;
    data = ReadRaw8(archive);
    archive >> edit1 >> edit2 >> edit3;
    // A string takes at least its one length byte, an option datum 8 bytes.
    options.resize(ReadBoundedCount(archive, 1));
    for (CString& option : options) archive >> option;
    optionData.resize(ReadBoundedCount(archive, 8));
    for (ULONGLONG& entry : optionData) entry = ReadRaw8(archive);
    extra = ReadRaw8(archive);
    archive >> enabled >> editable >> flags >> spinMin >> spinMax >> background >> text >> image;
}
