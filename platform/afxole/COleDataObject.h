// The receiving side of a data transfer: a wrapper over an IDataObject
// (from a drop or from the clipboard) that asks for formats and hands the
// data out as a medium, a global block or a file.
#pragma once

#include "platform/ole/DataObject.h"

class CFile;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // With autoRelease the wrapper lets the object go when it is released or destroyed.
    void Attach(LPDATAOBJECT data, BOOL autoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    // Wraps whatever the clipboard holds; FALSE when it cannot be reached.
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL addRef);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC format);

    // A null format asks for the format in any medium, as content.
    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // The medium is the caller's (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
    // A block the caller frees; a stream's bytes are copied into one.
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // A file over the data (a shared-memory file over a block, a stream file
    // over a stream), positioned at the start; the caller deletes it.
    CFile* GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);

protected:
    // The data in one of `media` (the caller's); false when the object has none.
    bool Fetch(CLIPFORMAT format, LPFORMATETC formatEtc, DWORD media, STGMEDIUM* medium);

    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
