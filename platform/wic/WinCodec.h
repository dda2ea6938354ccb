// The imaging component: an imaging factory (class CLSID_WICImagingFactory
// in the COM registry), decoders for PNG, BMP and ICO files over memory, a
// file or any IStream, a format converter, a bitmap scaler, bitmaps made
// from bitmap and icon handles, and WICConvertBitmapSource.
//
// Frames report 32bppBGRA when the file has alpha (ICO always, the AND mask
// turned into alpha), 32bppBGR otherwise; the converter gives 32bppBGRA and
// 32bppPBGRA (premultiplied, exactly rounded). Every size, offset and count
// a file declares is checked against its data; images above 16384 x 16384
// are refused before anything is allocated.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/ComBase.h"
#include "platform/com/Stream.h"
#include "platform/gdi/Gdi.h"

#define WINCODEC_ERR_WRONGSTATE ((HRESULT)0x88982F04)
#define WINCODEC_ERR_VALUEOUTOFRANGE ((HRESULT)0x88982F05)
#define WINCODEC_ERR_NOTINITIALIZED ((HRESULT)0x88982F0C)
#define WINCODEC_ERR_COMPONENTNOTFOUND ((HRESULT)0x88982F50)
#define WINCODEC_ERR_BADIMAGE ((HRESULT)0x88982F60)
#define WINCODEC_ERR_FRAMEMISSING ((HRESULT)0x88982F62)
#define WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT ((HRESULT)0x88982F80)
#define WINCODEC_ERR_UNSUPPORTEDOPERATION ((HRESULT)0x88982F81)
#define WINCODEC_ERR_PALETTEUNAVAILABLE ((HRESULT)0x88982F45)
#define WINCODEC_ERR_IMAGESIZEOUTOFRANGE ((HRESULT)0x88982F91)
#define WINCODEC_ERR_INSUFFICIENTBUFFER ((HRESULT)0x88982F8C)

typedef GUID WICPixelFormatGUID;
typedef REFGUID REFWICPixelFormatGUID;

extern const GUID GUID_WICPixelFormat32bppBGR;
extern const GUID GUID_WICPixelFormat32bppBGRA;
extern const GUID GUID_WICPixelFormat32bppPBGRA;
extern const GUID GUID_WICPixelFormat24bppBGR;
extern const GUID GUID_WICPixelFormat1bppIndexed;
extern const GUID GUID_WICPixelFormat2bppIndexed;
extern const GUID GUID_WICPixelFormat4bppIndexed;
extern const GUID GUID_WICPixelFormat8bppIndexed;
extern const GUID GUID_ContainerFormatPng;
extern const GUID GUID_ContainerFormatBmp;
extern const GUID GUID_ContainerFormatIco;
extern const CLSID CLSID_WICImagingFactory;
extern const CLSID CLSID_WICPngDecoder;
extern const CLSID CLSID_WICBmpDecoder;
extern const CLSID CLSID_WICIcoDecoder;

struct WICRect {
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

enum WICDecodeOptions { WICDecodeMetadataCacheOnDemand = 0, WICDecodeMetadataCacheOnLoad = 1 };
enum WICBitmapDitherType { WICBitmapDitherTypeNone = 0 };
enum WICBitmapPaletteType {
    WICBitmapPaletteTypeCustom = 0,
    WICBitmapPaletteTypeMedianCut = 1,
    WICBitmapPaletteTypeFixedBW = 2,
    WICBitmapPaletteTypeFixedGray4 = 10,
    WICBitmapPaletteTypeFixedGray16 = 11,
    WICBitmapPaletteTypeFixedGray256 = 12
};
typedef UINT32 WICColor;  // 0xAARRGGBB
enum WICBitmapInterpolationMode {
    WICBitmapInterpolationModeNearestNeighbor = 0,
    WICBitmapInterpolationModeLinear = 1,
    WICBitmapInterpolationModeCubic = 2,
    WICBitmapInterpolationModeFant = 3,
    WICBitmapInterpolationModeHighQualityCubic = 4
};
enum WICBitmapAlphaChannelOption {
    WICBitmapUseAlpha = 0,
    WICBitmapUsePremultipliedAlpha = 1,
    WICBitmapIgnoreAlpha = 2
};
// A colour table of at most 256 entries.
struct IWICPalette : public IUnknown {
    // The black-and-white and grey tables (with a transparent entry added when asked).
    STDMETHOD(InitializePredefined)(WICBitmapPaletteType type, BOOL addTransparent) PURE;
    STDMETHOD(InitializeCustom)(const WICColor* colors, UINT count) PURE;
    STDMETHOD(InitializeFromPalette)(IWICPalette* palette) PURE;
    STDMETHOD(GetType)(WICBitmapPaletteType* type) PURE;
    STDMETHOD(GetColorCount)(UINT* count) PURE;
    STDMETHOD(GetColors)(UINT count, WICColor* colors, UINT* actual) PURE;
    STDMETHOD(IsBlackWhite)(BOOL* isBlackWhite) PURE;
    STDMETHOD(IsGrayscale)(BOOL* isGrayscale) PURE;
    STDMETHOD(HasAlpha)(BOOL* hasAlpha) PURE;

protected:
    ~IWICPalette() = default;
};

struct IWICBitmapSource : public IUnknown {
    STDMETHOD(GetSize)(UINT* width, UINT* height) PURE;
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) PURE;
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) PURE;
    STDMETHOD(CopyPalette)(IWICPalette* palette) PURE;
    // The rectangle (null: all) as rows of `stride` bytes; a short stride or
    // buffer, or a rectangle outside the image, answers an error and writes nothing.
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) PURE;

protected:
    ~IWICBitmapSource() = default;
};

struct IWICBitmapFrameDecode : public IWICBitmapSource {
protected:
    ~IWICBitmapFrameDecode() = default;
};

struct IWICBitmap : public IWICBitmapSource {
    STDMETHOD(SetResolution)(double dpiX, double dpiY) PURE;

protected:
    ~IWICBitmap() = default;
};

struct IWICBitmapDecoder : public IUnknown {
    // Once; WINCODEC_ERR_WRONGSTATE for a second call, and for the other calls before it.
    STDMETHOD(Initialize)(IStream* stream, WICDecodeOptions options) PURE;
    STDMETHOD(GetContainerFormat)(GUID* format) PURE;
    STDMETHOD(GetFrameCount)(UINT* count) PURE;
    STDMETHOD(GetFrame)(UINT index, IWICBitmapFrameDecode** frame) PURE;

protected:
    ~IWICBitmapDecoder() = default;
};

struct IWICFormatConverter : public IWICBitmapSource {
    STDMETHOD(Initialize)(IWICBitmapSource* source, REFWICPixelFormatGUID format, WICBitmapDitherType dither,
                          IWICPalette* palette, double alphaThresholdPercent, WICBitmapPaletteType paletteType) PURE;
    STDMETHOD(CanConvert)(REFWICPixelFormatGUID from, REFWICPixelFormatGUID to, BOOL* can) PURE;

protected:
    ~IWICFormatConverter() = default;
};

struct IWICBitmapScaler : public IWICBitmapSource {
    STDMETHOD(Initialize)(IWICBitmapSource* source, UINT width, UINT height, WICBitmapInterpolationMode mode) PURE;

protected:
    ~IWICBitmapScaler() = default;
};

struct IWICStream : public IStream {
    // The stream reads the caller's bytes in place; they must outlive it.
    STDMETHOD(InitializeFromMemory)(BYTE* buffer, DWORD size) PURE;
    STDMETHOD(InitializeFromIStream)(IStream* stream) PURE;
    STDMETHOD(InitializeFromFilename)(LPCWSTR fileName, DWORD access) PURE;

protected:
    ~IWICStream() = default;
};

struct IWICImagingFactory : public IUnknown {
    STDMETHOD(CreateDecoderFromFilename)(LPCWSTR fileName, const GUID* vendor, DWORD access,
                                         WICDecodeOptions options, IWICBitmapDecoder** decoder) PURE;
    STDMETHOD(CreateDecoderFromStream)(IStream* stream, const GUID* vendor, WICDecodeOptions options,
                                       IWICBitmapDecoder** decoder) PURE;
    STDMETHOD(CreateDecoder)(REFGUID containerFormat, const GUID* vendor, IWICBitmapDecoder** decoder) PURE;
    STDMETHOD(CreateFormatConverter)(IWICFormatConverter** converter) PURE;
    STDMETHOD(CreateBitmapScaler)(IWICBitmapScaler** scaler) PURE;
    STDMETHOD(CreateStream)(IWICStream** stream) PURE;
    STDMETHOD(CreateBitmapFromHBITMAP)(HBITMAP bitmap, HPALETTE palette, WICBitmapAlphaChannelOption options,
                                       IWICBitmap** made) PURE;
    STDMETHOD(CreateBitmapFromHICON)(HICON icon, IWICBitmap** made) PURE;
    STDMETHOD(CreatePalette)(IWICPalette** palette) PURE;

protected:
    ~IWICImagingFactory() = default;
};

extern const IID IID_IWICBitmapSource;
extern const IID IID_IWICBitmapFrameDecode;
extern const IID IID_IWICBitmap;
extern const IID IID_IWICBitmapDecoder;
extern const IID IID_IWICFormatConverter;
extern const IID IID_IWICBitmapScaler;
extern const IID IID_IWICStream;
extern const IID IID_IWICImagingFactory;
extern const IID IID_IWICPalette;
MARLEVO_INTERFACE_ID(IWICBitmapSource, IID_IWICBitmapSource)
MARLEVO_INTERFACE_ID(IWICBitmapFrameDecode, IID_IWICBitmapFrameDecode)
MARLEVO_INTERFACE_ID(IWICBitmap, IID_IWICBitmap)
MARLEVO_INTERFACE_ID(IWICBitmapDecoder, IID_IWICBitmapDecoder)
MARLEVO_INTERFACE_ID(IWICFormatConverter, IID_IWICFormatConverter)
MARLEVO_INTERFACE_ID(IWICBitmapScaler, IID_IWICBitmapScaler)
MARLEVO_INTERFACE_ID(IWICStream, IID_IWICStream)
MARLEVO_INTERFACE_ID(IWICImagingFactory, IID_IWICImagingFactory)
MARLEVO_INTERFACE_ID(IWICPalette, IID_IWICPalette)

// The source in the format (32bppBGRA or 32bppPBGRA), or the source itself when it already is.
HRESULT WICConvertBitmapSource(REFWICPixelFormatGUID format, IWICBitmapSource* source, IWICBitmapSource** converted);
