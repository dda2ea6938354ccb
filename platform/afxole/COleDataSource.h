// The giving side of a data transfer: formats cached now (a block or any
// medium) or rendered when asked (OnRender*), offered through IDataObject
// to a drag (DoDragDrop) or the clipboard (SetClipboard). An empty source
// is a valid data object that offers nothing.
//
// SetClipboard hands the object to the clipboard: its own reference goes
// there, and it is deleted when the clipboard lets it go, so only objects
// made with new go on the clipboard.
#pragma once

#include <vector>

#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/ole/DragDrop.h"

class CFile;
class COleDropSource;

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource() = default;
    ~COleDataSource() override;

    // The source takes the block or medium (it frees it with the cache).
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL data, LPFORMATETC formatEtc = nullptr);
    void CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
    // Offered now, rendered when asked: as a block (OnRenderGlobalData) or
    // a file (OnRenderFileData, over a block or a stream).
    void DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void Empty();

    // Runs a drag once the drop source's OnBeginDrag agrees (the pointer
    // left `startRect`, default: a small square around it, or the delay
    // passed); DROPEFFECT_NONE when it declined or nothing was dropped.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);
    // Throws COleException* when the clipboard refuses.
    void SetClipboard();
    static void FlushClipboard();
    // The source now on the clipboard, when one of ours is.
    static COleDataSource* GetClipboardOwner();

    virtual BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* data);
    virtual BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file);
    // Tries the block, then the file; the medium is the caller's.
    virtual BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);

    BEGIN_INTERFACE_PART(DataObject, IDataObject)
        STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override;
        STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) override;
        STDMETHOD(QueryGetData)(FORMATETC* format) override;
        STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format, FORMATETC* canonical) override;
        STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
        STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) override;
        STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
        STDMETHOD(DUnadvise)(DWORD connection) override;
        STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) override;
    END_INTERFACE_PART(DataObject)
    DECLARE_INTERFACE_MAP()

private:
    struct Entry {
        FORMATETC format;
        STGMEDIUM medium;  // TYMED_NULL while rendered on demand
    };
    void Add(const FORMATETC& format, const STGMEDIUM& medium);
    // The entry for the format; DV_E_FORMATETC, DV_E_TYMED, DV_E_DVASPECT or DV_E_LINDEX when none fits.
    HRESULT Find(const FORMATETC& format, const Entry** found) const;
    HRESULT Render(FORMATETC* format, STGMEDIUM* medium);

    std::vector<Entry> m_entries;
};
