// Uniform data transfer: formats (FORMATETC), storage media (STGMEDIUM
// over a global block, a stream or a GDI bitmap), IDataObject and
// IEnumFORMATETC. A medium handed out by GetData belongs to the caller, who
// gives it back with ReleaseStgMedium.
#pragma once

#include <vector>

#include "platform/com/Stream.h"

typedef WORD CLIPFORMAT;

#define DVASPECT_CONTENT 1u
#define DVASPECT_THUMBNAIL 2u
#define DVASPECT_ICON 4u
#define DVASPECT_DOCPRINT 8u

#define TYMED_HGLOBAL 1u
#define TYMED_FILE 2u
#define TYMED_ISTREAM 4u
#define TYMED_ISTORAGE 8u
#define TYMED_GDI 16u
#define TYMED_MFPICT 32u
#define TYMED_ENHMF 64u
#define TYMED_NULL 0u

#define DATADIR_GET 1u
#define DATADIR_SET 2u

#define DV_E_FORMATETC ((HRESULT)0x80040064)
#define DV_E_TYMED ((HRESULT)0x80040069)
#define DV_E_LINDEX ((HRESULT)0x80040068)
#define DV_E_DVASPECT ((HRESULT)0x8004006B)
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130)

struct DVTARGETDEVICE;

typedef struct tagFORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
} FORMATETC, *LPFORMATETC;

typedef struct tagSTGMEDIUM {
    DWORD tymed;
    union {
        HBITMAP hBitmap;
        HGLOBAL hGlobal;
        LPOLESTR lpszFileName;
        IStream* pstm;
        void* pstg;
    };
    IUnknown* pUnkForRelease;
} STGMEDIUM, *LPSTGMEDIUM;

struct IEnumFORMATETC : public IUnknown {
    STDMETHOD(Next)(ULONG count, FORMATETC* formats, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFORMATETC** clone) PURE;

protected:
    ~IEnumFORMATETC() = default;
};
typedef IEnumFORMATETC* LPENUMFORMATETC;

struct IAdviseSink;
struct IEnumSTATDATA;

struct IDataObject : public IUnknown {
    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) PURE;
    STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) PURE;
    STDMETHOD(QueryGetData)(FORMATETC* format) PURE;
    STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* format, FORMATETC* canonical) PURE;
    STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) PURE;
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) PURE;
    STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) PURE;
    STDMETHOD(DUnadvise)(DWORD connection) PURE;
    STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) PURE;

protected:
    ~IDataObject() = default;
};
typedef IDataObject* LPDATAOBJECT;

extern const IID IID_IDataObject;
extern const IID IID_IEnumFORMATETC;
MARLEVO_INTERFACE_ID(IDataObject, IID_IDataObject)
MARLEVO_INTERFACE_ID(IEnumFORMATETC, IID_IEnumFORMATETC)

// Frees what the medium holds (global block, stream reference, bitmap), or
// hands it to pUnkForRelease when one is set, and empties the medium.
void ReleaseStgMedium(STGMEDIUM* medium);

namespace marlevo::ole {

// A copy the receiver owns: a new global block, another reference to the
// stream (rewound), a copy of the bitmap. E_INVALIDARG for an empty
// medium, E_OUTOFMEMORY when the copy cannot be made.
HRESULT CopyStgMedium(const STGMEDIUM& source, STGMEDIUM* copy);
// A new block with the stream's bytes from its start; null when the stream
// cannot say its size, is larger than 1 GB, or memory runs out.
HGLOBAL GlobalFromStream(IStream* stream);
// A content format (any index) in the given media.
FORMATETC ContentFormat(CLIPFORMAT format, DWORD media);
// An enumerator over a snapshot of the formats (one reference).
IEnumFORMATETC* CreateFormatEnumerator(const std::vector<FORMATETC>& formats);
// The data object's format ids in the order it enumerates them (at most `limit`).
std::vector<FORMATETC> FormatsOf(IDataObject* data, size_t limit = 1024);

}  // namespace marlevo::ole
