// The imaging component's objects: streams, decoders and their frames, the
// format converter, the scaler, bitmaps from handles, and the factory that
// the COM registry makes.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/com/RefCounted.h"
#include "platform/com/SystemClasses.h"
#include "platform/gdi/Icon.h"
#include "platform/wic/ImageDecoding.h"
#include "platform/wic/WicPicture.h"

// Implements the imaging COM objects on top of DecodeImage and the Picture helpers. The factory or
// a registered class makes a decoder; it reads a whole file or stream into memory, decodes all
// frames at once and gives out frame objects with their own copy of the pixels. The converter and
// scaler likewise read their source completely in Initialize and keep a finished Picture, so later
// calls do not go back to the source. Streams, decoders, converters and scalers are set up once: a
// second initialisation after a successful one gives WINCODEC_ERR_WRONGSTATE, while a failed one
// leaves the object unset.
const GUID GUID_WICPixelFormat24bppBGR = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};
const GUID GUID_WICPixelFormat32bppBGR = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};
const GUID GUID_WICPixelFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};
const GUID GUID_WICPixelFormat32bppPBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x10}};
// The last byte of the indexed ids is a running number, not the depth: 2, 4 and 8 bits end in 02,
// 03 and 04. PictureOf therefore goes through IndexedFormat and does not build the id from the bit
// count.
const GUID GUID_WICPixelFormat1bppIndexed = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x01}};
const GUID GUID_WICPixelFormat2bppIndexed = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x02}};
const GUID GUID_WICPixelFormat4bppIndexed = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x03}};
const GUID GUID_WICPixelFormat8bppIndexed = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x04}};
const GUID GUID_ContainerFormatPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
const GUID GUID_ContainerFormatBmp = {0x0af1d87e, 0xfcfe, 0x4188, {0xbd, 0xeb, 0xa7, 0x90, 0x64, 0x71, 0xcb, 0xe3}};
const GUID GUID_ContainerFormatIco = {0xa3a860c4, 0x338f, 0x4c17, {0x91, 0x9a, 0xfb, 0xa4, 0xb5, 0x62, 0x8f, 0x21}};
// These four class ids are the ones ImagingClasses hands to the COM registry; the other objects
// are reached through the factory.
const CLSID CLSID_WICImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const CLSID CLSID_WICPngDecoder = {0x389ea17b, 0x5078, 0x4cde, {0xb6, 0xef, 0x25, 0xc1, 0x51, 0x75, 0xc7, 0x51}};
const CLSID CLSID_WICBmpDecoder = {0x6b462062, 0x7cbf, 0x400d, {0x9f, 0xdb, 0x81, 0x3d, 0xd1, 0x0f, 0x27, 0x78}};
const CLSID CLSID_WICIcoDecoder = {0xc61bfcdf, 0x2e0f, 0x4aad, {0xa8, 0xd7, 0xe0, 0x6b, 0xaf, 0xeb, 0xcd, 0xfe}};
const IID IID_IWICBitmapSource = {0x00000120, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
const IID IID_IWICBitmapFrameDecode = {0x3b16811b, 0x6a43, 0x4ec9, {0xa8, 0x13, 0x3d, 0x93, 0x0c, 0x13, 0xb9, 0x40}};
const IID IID_IWICBitmap = {0x00000121, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
const IID IID_IWICBitmapDecoder = {0x9edde9e7, 0x8dee, 0x47ea, {0x99, 0xdf, 0xe6, 0xfa, 0xf2, 0xed, 0x44, 0xbf}};
const IID IID_IWICFormatConverter = {0x00000301, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
const IID IID_IWICBitmapScaler = {0x00000302, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
const IID IID_IWICStream = {0x135ff860, 0x22b7, 0x4ddf, {0xb0, 0xf6, 0x21, 0x8f, 0x4f, 0x29, 0x9a, 0x43}};
const IID IID_IWICPalette = {0x00000040, 0xa8f2, 0x4877, {0xba, 0x0a, 0xfd, 0x2b, 0x66, 0x45, 0xfb, 0x94}};
const IID IID_IWICImagingFactory = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};

namespace marlevo::wic {

namespace {

// 512 MiB, the limit for both ReadStream and ReadImageFile. It also keeps a file's length inside
// the 32-bit size that SHCreateMemStream takes.
constexpr size_t kMaxFileBytes = size_t(512) << 20;

// ---- streams ----

class WicStream final : public RefCounted<IWICStream> {
public:
    ~WicStream() override
    {
        // Drops the single reference held, whether it came from SHCreateMemStream or from the
        // AddRef in InitializeFromIStream.
        if (m_inner != nullptr) m_inner->Release();
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // The base interfaces are answered with the same pointer as IWICStream, so a client sees
        // one identity whichever it asks for.
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream || iid == IID_IWICStream)
            return Give(static_cast<IWICStream*>(this), object);
        return E_NOINTERFACE;
    }
    // A copy of the bytes, read and written like any memory stream.
    STDMETHODIMP InitializeFromMemory(BYTE* buffer, DWORD size) override
    {
        // m_inner doubles as the initialised flag. It is set only on success, so a failed attempt
        // may be repeated with any of the three initialisers.
        if (m_inner != nullptr) return WINCODEC_ERR_WRONGSTATE;
        // A null buffer is accepted with size 0 and asks for an empty stream.
        if (buffer == nullptr && size > 0) return E_INVALIDARG;
        m_inner = SHCreateMemStream(buffer, size);
        return m_inner != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP InitializeFromIStream(IStream* stream) override
    {
        if (m_inner != nullptr) return WINCODEC_ERR_WRONGSTATE;
        if (stream == nullptr) return E_INVALIDARG;
        // Keeps the caller's stream alive for as long as this object. The stream is shared, not
        // copied: reading or seeking through either side moves the same position.
        stream->AddRef();
        m_inner = stream;
        return S_OK;
    }
    // The file is read into memory in full and the access flags are ignored, so writes change the
    // copy and do not reach the file.
    STDMETHODIMP InitializeFromFilename(LPCWSTR fileName, DWORD) override
    {
        if (m_inner != nullptr) return WINCODEC_ERR_WRONGSTATE;
        std::vector<uint8_t> bytes;
        const HRESULT read = ReadImageFile(fileName, &bytes);
        if (FAILED(read)) return read;
        m_inner = SHCreateMemStream(bytes.data(), UINT(bytes.size()));
        return m_inner != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override
    {
        // The data methods pass straight through to the inner stream, whose results and position
        // rules apply; before initialisation they report WINCODEC_ERR_NOTINITIALIZED.
        return m_inner != nullptr ? m_inner->Read(buffer, count, read) : WINCODEC_ERR_NOTINITIALIZED;
    }
    STDMETHODIMP Write(const void* buffer, ULONG count, ULONG* written) override
    {
        return m_inner != nullptr ? m_inner->Write(buffer, count, written) : WINCODEC_ERR_NOTINITIALIZED;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_inner != nullptr ? m_inner->Seek(move, origin, position) : WINCODEC_ERR_NOTINITIALIZED;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override
    {
        return m_inner != nullptr ? m_inner->SetSize(size) : WINCODEC_ERR_NOTINITIALIZED;
    }
    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        return m_inner != nullptr ? m_inner->CopyTo(target, count, read, written) : WINCODEC_ERR_NOTINITIALIZED;
    }
    // Commit and Revert succeed without an inner stream, unlike the data methods, as there is
    // nothing yet to write out or take back.
    STDMETHODIMP Commit(DWORD flags) override { return m_inner != nullptr ? m_inner->Commit(flags) : S_OK; }
    STDMETHODIMP Revert() override { return m_inner != nullptr ? m_inner->Revert() : S_OK; }
    // Region locks are refused in every state and are not offered to the inner stream.
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override
    {
        return m_inner != nullptr ? m_inner->Stat(stat, flags) : WINCODEC_ERR_NOTINITIALIZED;
    }
    STDMETHODIMP Clone(IStream** clone) override
    {
        // The clone comes from the inner stream, so a caller should expect an IStream and not
        // count on IWICStream.
        return m_inner != nullptr ? m_inner->Clone(clone) : WINCODEC_ERR_NOTINITIALIZED;
    }

private:
    IStream* m_inner = nullptr;
};

// The rest of a stream from its position, at most kMaxFileBytes.
HRESULT ReadStream(IStream* stream, std::vector<uint8_t>* bytes)
{
    uint8_t chunk[65536];
    for (;;) {
        ULONG got = 0;
        // Reads on until a call delivers nothing, since a stream may return fewer bytes than asked
        // for before its end.
        const HRESULT read = stream->Read(chunk, sizeof chunk, &got);
        if (FAILED(read)) return read;
        bytes->insert(bytes->end(), chunk, chunk + got);
        // Tested after the append, so the buffer can pass the limit by at most one 64 KiB chunk
        // before the read is given up.
        if (bytes->size() > kMaxFileBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
        if (got == 0) return S_OK;
    }
}

// ---- decoders ----

class FrameDecode final : public PictureSource<IWICBitmapFrameDecode> {
public:
    // The picture is taken over by value, so a frame stays usable after its decoder has been
    // released.
    explicit FrameDecode(Picture picture) { m_picture = std::move(picture); }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IWICBitmapSource, &IID_IWICBitmapFrameDecode}; }
};

// Copies the frame and leaves the decoder's own data as it was, which lets GetFrame be called
// again for the same index.
Picture PictureOf(const Frame& frame)
{
    Picture picture;
    picture.width = UINT(frame.width);
    picture.height = UINT(frame.height);
    picture.format = frame.hasAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR;
    picture.dpiX = frame.dpiX;
    picture.dpiY = frame.dpiY;
    picture.pixels = frame.pixels;
    // An indexed image reports its indexed format in place of the 32-bit one set above, while the
    // 32-bit pixels stay in the picture beside the indices and palette.
    if (frame.indexBits != 0) {
        picture.format = IndexedFormat(frame.indexBits);
        picture.indices = frame.indices;
        picture.palette = frame.palette;
    }
    return picture;
}

// Returns a reference to one of the global ids, so the result does not depend on the argument's
// lifetime.
const GUID& ContainerGuid(Container container)
{
    switch (container) {
    case Container::Png: return GUID_ContainerFormatPng;
    case Container::Bmp: return GUID_ContainerFormatBmp;
    case Container::Ico: return GUID_ContainerFormatIco;
    default: return GUID_NULL;
    }
}

// Has two states: before Take succeeds only the container format may be known, afterwards the
// frames are fixed for the object's life.
class Decoder final : public RefCounted<IWICBitmapDecoder> {
public:
    // Unknown: the kind follows the data.
    explicit Decoder(Container kind) : m_kind(kind) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IWICBitmapDecoder) return Give(static_cast<IWICBitmapDecoder*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP Initialize(IStream* stream, WICDecodeOptions) override
    {
        if (stream == nullptr) return E_INVALIDARG;
        // Checked before the stream is touched, so a refused second call does not move the
        // caller's read position.
        if (m_ready) return WINCODEC_ERR_WRONGSTATE;
        std::vector<uint8_t> bytes;
        // Reading begins at the stream's current position, not at its start; a caller that has
        // just written the data must seek back first. Once this returns, the decoder no longer
        // needs the stream.
        const HRESULT read = ReadStream(stream, &bytes);
        if (FAILED(read)) return read;
        return Take(bytes);
    }
    // Shared by Initialize and the factory's Made. It does not test m_ready itself; Initialize
    // does that, and Made calls it on a new object.
    HRESULT Take(const std::vector<uint8_t>& bytes)
    {
        const Container sniffed = SniffContainer(bytes.data(), bytes.size());
        // A decoder made for one kind refuses the others: one created for PNG answers bytes
        // starting with "BM" with WINCODEC_ERR_COMPONENTNOTFOUND, though DecodeImage could read
        // them.
        if (sniffed == Container::Unknown || (m_kind != Container::Unknown && sniffed != m_kind))
            return WINCODEC_ERR_COMPONENTNOTFOUND;
        Decoded decoded = DecodeImage(bytes.data(), bytes.size());
        if (FAILED(decoded.status)) return decoded.status;
        // Stored only after the status check, so a failed decode leaves the decoder unready and
        // free to be initialised with other data.
        m_decoded = std::move(decoded);
        m_ready = true;
        return S_OK;
    }
    STDMETHODIMP GetContainerFormat(GUID* format) override
    {
        if (format == nullptr) return E_INVALIDARG;
        // A decoder made for a fixed kind can name its container before it has data; one that
        // follows the data cannot.
        if (!m_ready && m_kind == Container::Unknown) return WINCODEC_ERR_WRONGSTATE;
        *format = ContainerGuid(m_ready ? m_decoded.container : m_kind);
        return S_OK;
    }
    STDMETHODIMP GetFrameCount(UINT* count) override
    {
        if (count == nullptr) return E_INVALIDARG;
        if (!m_ready) return WINCODEC_ERR_WRONGSTATE;
        *count = UINT(m_decoded.frames.size());
        return S_OK;
    }
    STDMETHODIMP GetFrame(UINT index, IWICBitmapFrameDecode** frame) override
    {
        if (frame == nullptr) return E_INVALIDARG;
        *frame = nullptr;
        if (!m_ready) return WINCODEC_ERR_WRONGSTATE;
        // Valid indices run from 0 to the frame count less one; an icon file has one frame for
        // each directory entry, the other kinds have one in total.
        if (index >= m_decoded.frames.size()) return WINCODEC_ERR_FRAMEMISSING;
        *frame = new FrameDecode(PictureOf(m_decoded.frames[index]));
        return S_OK;
    }

private:
    Container m_kind;
    bool m_ready = false;
    Decoded m_decoded;
};

// ---- converter and scaler ----

class FormatConverter final : public PictureSource<IWICFormatConverter> {
public:
    // There is no picture to serve until Initialize has succeeded.
    FormatConverter() { m_ready = false; }
    // The dither, palette, alpha threshold and palette type arguments are accepted and have no
    // effect.
    STDMETHODIMP Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID format, WICBitmapDitherType, IWICPalette*,
                            double, WICBitmapPaletteType) override
    {
        if (source == nullptr) return E_INVALIDARG;
        if (m_ready) return WINCODEC_ERR_WRONGSTATE;
        Picture picture;
        // The source is read out here and no pointer to it is kept, so the caller may release it
        // straight after the call.
        const HRESULT read = ReadSource(source, &picture);
        if (FAILED(read)) return read;
        // Works on the local picture. If the conversion fails, m_picture and m_ready are untouched
        // and Initialize can be tried again with another format.
        const HRESULT converted = Convert(picture, format);
        if (FAILED(converted)) return converted;
        m_picture = std::move(picture);
        m_ready = true;
        return S_OK;
    }
    STDMETHODIMP CanConvert(REFWICPixelFormatGUID from, REFWICPixelFormatGUID to, BOOL* can) override
    {
        if (can == nullptr) return E_INVALIDARG;
        *can = IsReadable(from) && (to == GUID_WICPixelFormat32bppBGRA || to == GUID_WICPixelFormat32bppPBGRA);
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IWICBitmapSource, &IID_IWICFormatConverter}; }
};

class BitmapScaler final : public PictureSource<IWICBitmapScaler> {
public:
    BitmapScaler() { m_ready = false; }
    STDMETHODIMP Initialize(IWICBitmapSource* source, UINT width, UINT height, WICBitmapInterpolationMode mode) override
    {
        // The mode is checked as a range, which relies on the enumeration running without gaps
        // from nearest neighbour to high quality cubic.
        if (source == nullptr || width == 0 || height == 0 || mode < WICBitmapInterpolationModeNearestNeighbor ||
            mode > WICBitmapInterpolationModeHighQualityCubic)
            return E_INVALIDARG;
        // The result's sides obey the same limit as decoded images. This is refused before the
        // source is read, so an oversized request costs nothing.
        if (width > UINT(kMaxImageSide) || height > UINT(kMaxImageSide)) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
        if (m_ready) return WINCODEC_ERR_WRONGSTATE;
        Picture picture;
        const HRESULT read = ReadSource(source, &picture);
        if (FAILED(read)) return read;
        // Scaling runs here, once; the object then holds the finished result at the new size and
        // not the source picture.
        m_picture = Scale(picture, width, height, mode);
        m_ready = true;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IWICBitmapSource, &IID_IWICBitmapScaler}; }
};

// ---- bitmaps from handles ----

class Bitmap final : public PictureSource<IWICBitmap> {
public:
    explicit Bitmap(Picture picture) { m_picture = std::move(picture); }
    STDMETHODIMP SetResolution(double dpiX, double dpiY) override
    {
        // Written as a negated comparison so that NaN is refused together with zero and negative
        // values.
        if (!(dpiX > 0) || !(dpiY > 0)) return E_INVALIDARG;
        m_picture.dpiX = dpiX;
        m_picture.dpiY = dpiY;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IWICBitmapSource, &IID_IWICBitmap}; }
};

// The bitmap's pixels as 32-bit top-down rows; false for a handle that is not a bitmap.
bool ReadBitmapHandle(HBITMAP handle, Picture* picture)
{
    BITMAP info{};
    // GetObjectA returns 0 when the handle is not a usable object, which turns a bad handle into
    // false here.
    if (handle == nullptr || GetObjectA(handle, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for top-down rows, the order Picture uses; a positive one
    // would deliver the image upside down.
    request.bmiHeader.biHeight = -info.bmHeight;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    picture->width = UINT(info.bmWidth);
    picture->height = UINT(info.bmHeight);
    // At 32 bits per pixel a row is already a multiple of four bytes, so the rows have no padding
    // and width * height values hold the whole image.
    picture->pixels.assign(size_t(info.bmWidth) * size_t(info.bmHeight), 0);
    HDC memory = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(memory, handle, 0, UINT(info.bmHeight), picture->pixels.data(), &request, DIB_RGB_COLORS);
    DeleteDC(memory);
    // Shallower bitmaps have no alpha of their own, so their pixels are made opaque. For 32-bit
    // bitmaps the fourth byte is kept and the caller decides what it means.
    if (info.bmBitsPixel != 32) {
        for (uint32_t& pixel : picture->pixels) pixel |= 0xFF000000u;
    }
    // Fewer rows than asked for count as failure; the picture is then partly filled and must not
    // be used.
    return rows == info.bmHeight;
}

class ImagingFactory final : public RefCounted<IWICImagingFactory> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IWICImagingFactory)
            return Give(static_cast<IWICImagingFactory*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP CreateDecoderFromFilename(LPCWSTR fileName, const GUID*, DWORD, WICDecodeOptions,
                                           IWICBitmapDecoder** decoder) override
    {
        // The output pointer is cleared before any work, so a caller finds null there when reading
        // or decoding fails.
        if (decoder == nullptr) return E_INVALIDARG;
        *decoder = nullptr;
        std::vector<uint8_t> bytes;
        const HRESULT read = ReadImageFile(fileName, &bytes);
        if (FAILED(read)) return read;
        return Made(bytes, decoder);
    }
    STDMETHODIMP CreateDecoderFromStream(IStream* stream, const GUID*, WICDecodeOptions,
                                         IWICBitmapDecoder** decoder) override
    {
        if (decoder == nullptr || stream == nullptr) return E_INVALIDARG;
        *decoder = nullptr;
        std::vector<uint8_t> bytes;
        // Consumes the stream from its current position to its end, and does so even when the data
        // then proves undecodable.
        const HRESULT read = ReadStream(stream, &bytes);
        if (FAILED(read)) return read;
        return Made(bytes, decoder);
    }
    STDMETHODIMP CreateDecoder(REFGUID container, const GUID*, IWICBitmapDecoder** decoder) override
    {
        if (decoder == nullptr) return E_INVALIDARG;
        *decoder = nullptr;
        // Compared one by one because a GUID cannot be used in a switch. An id outside these three
        // ends in WINCODEC_ERR_COMPONENTNOTFOUND.
        const Container kind = container == GUID_ContainerFormatPng   ? Container::Png
                               : container == GUID_ContainerFormatBmp ? Container::Bmp
                               : container == GUID_ContainerFormatIco ? Container::Ico
                                                                      : Container::Unknown;
        if (kind == Container::Unknown) return WINCODEC_ERR_COMPONENTNOTFOUND;
        *decoder = new Decoder(kind);
        return S_OK;
    }
    STDMETHODIMP CreateFormatConverter(IWICFormatConverter** converter) override
    {
        if (converter == nullptr) return E_INVALIDARG;
        *converter = new FormatConverter;
        return S_OK;
    }
    STDMETHODIMP CreateBitmapScaler(IWICBitmapScaler** scaler) override
    {
        if (scaler == nullptr) return E_INVALIDARG;
        *scaler = new BitmapScaler;
        return S_OK;
    }
    STDMETHODIMP CreateStream(IWICStream** stream) override
    {
        if (stream == nullptr) return E_INVALIDARG;
        *stream = new WicStream;
        return S_OK;
    }
    STDMETHODIMP CreateBitmapFromHBITMAP(HBITMAP handle, HPALETTE, WICBitmapAlphaChannelOption option,
                                         IWICBitmap** made) override
    {
        if (made == nullptr) return E_INVALIDARG;
        *made = nullptr;
        // Must come before the format choice below, where any value other than the first two would
        // be treated as ignoring alpha.
        if (option < WICBitmapUseAlpha || option > WICBitmapIgnoreAlpha) return E_INVALIDARG;
        Picture picture;
        if (!ReadBitmapHandle(handle, &picture)) return E_INVALIDARG;
        // The option only labels the pixels; nothing is multiplied or divided by alpha. A 24-bit
        // bitmap arrives opaque from ReadBitmapHandle, so it reads the same under all three
        // options.
        picture.format = option == WICBitmapUseAlpha               ? GUID_WICPixelFormat32bppBGRA
                         : option == WICBitmapUsePremultipliedAlpha ? GUID_WICPixelFormat32bppPBGRA
                                                                    : GUID_WICPixelFormat32bppBGR;
        if (option == WICBitmapIgnoreAlpha) {
            // Covers 32-bit bitmaps, whose fourth byte ReadBitmapHandle left as it was.
            for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
        }
        *made = new Bitmap(std::move(picture));
        return S_OK;
    }
    STDMETHODIMP CreatePalette(IWICPalette** palette) override
    {
        if (palette == nullptr) return E_INVALIDARG;
        *palette = NewPalette();
        return S_OK;
    }
    // The colour bitmap with its alpha, or with the AND mask turned into alpha when it has none.
    STDMETHODIMP CreateBitmapFromHICON(HICON icon, IWICBitmap** made) override
    {
        if (made == nullptr) return E_INVALIDARG;
        *made = nullptr;
        ICONINFO info{};
        if (icon == nullptr || !GetIconInfo(icon, &info)) return E_INVALIDARG;
        Picture colour, mask;
        const bool haveColour = ReadBitmapHandle(info.hbmColor, &colour);
        const bool haveMask = ReadBitmapHandle(info.hbmMask, &mask);
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
        // The mask may be taller than the colour bitmap but not shorter or of another width: with
        // equal widths, one index addresses the same pixel in both as long as it stays within the
        // colour rows.
        if (!haveColour || !haveMask || mask.width != colour.width || mask.height < colour.height) return E_INVALIDARG;
        BITMAP colourInfo{};
        const bool ownAlpha = GetObjectA(info.hbmColor, sizeof colourInfo, &colourInfo) != 0 &&
                              colourInfo.bmBitsPixel == 32 &&
                              std::any_of(colour.pixels.begin(), colour.pixels.end(), [](uint32_t p) { return p >> 24 != 0; });
        if (!ownAlpha) {
            for (size_t i = 0; i < colour.pixels.size(); ++i) {
                // A set mask bit lets the background through. The top byte is left out of the test
                // because ReadBitmapHandle has set it to FF for a 1-bit mask, so black would
                // otherwise count as set too.
                const bool through = (mask.pixels[i] & 0x00FFFFFFu) != 0;
                colour.pixels[i] = through ? (colour.pixels[i] & 0x00FFFFFFu) : (colour.pixels[i] | 0xFF000000u);
            }
        }
        colour.format = GUID_WICPixelFormat32bppBGRA;
        *made = new Bitmap(std::move(colour));
        return S_OK;
    }

private:
    // Builds a decoder that accepts any of the three kinds and loads it at once, so decoders from
    // a file or stream reach the caller ready for GetFrame.
    static HRESULT Made(const std::vector<uint8_t>& bytes, IWICBitmapDecoder** decoder)
    {
        auto* made = new Decoder(Container::Unknown);
        const HRESULT taken = made->Take(bytes);
        if (FAILED(taken)) {
            // Frees the decoder through its reference count; the caller's pointer is still the
            // null that the create methods stored.
            made->Release();
            return taken;
        }
        *decoder = made;
        return S_OK;
    }
};

HRESULT CreateImagingFactory(REFIID iid, void** object)
{
    // The new object starts with the creator's reference and QueryInterface adds one for the
    // caller. Releasing the first leaves the caller as sole owner, or destroys the factory when
    // the interface is not supported.
    auto* factory = new ImagingFactory;
    const HRESULT answer = factory->QueryInterface(iid, object);
    factory->Release();
    return answer;
}

// The kind is a template argument so that each instance has the plain (iid, object) signature the
// class table expects, with no place needed to pass the kind. References are handled as in
// CreateImagingFactory.
template <Container kind>
HRESULT CreateDecoderOf(REFIID iid, void** object)
{
    auto* decoder = new Decoder(kind);
    const HRESULT answer = decoder->QueryInterface(iid, object);
    decoder->Release();
    return answer;
}

}  // namespace

// Appends to `bytes` and does not clear it, so callers pass an empty vector. After a failure the
// vector may hold part of the file.
HRESULT ReadImageFile(LPCWSTR fileName, std::vector<uint8_t>* bytes)
{
    if (fileName == nullptr) return E_INVALIDARG;
    size_t units = 0;
    while (fileName[units] != 0 && units < 32768) ++units;
    const std::string path = Utf16ToUtf8(std::u16string_view(fileName, units));
    std::ifstream file(HostPath(path.c_str()), std::ios::binary);
    // Any failure to open is reported as file not found, whatever the cause.
    if (!file) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    char chunk[65536];
    // The last, short read sets the stream's fail state but still has bytes, which gcount reveals;
    // without that test the tail of the file would be lost. A file of 70000 bytes comes as 65536
    // and then 4464.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes->insert(bytes->end(), chunk, chunk + file.gcount());
        if (bytes->size() > kMaxFileBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    }
    return S_OK;
}

}  // namespace marlevo::wic

// Pairs each class id with the function that creates its object. The three decoder classes differ
// only in the kind their instances insist on.
std::vector<SystemComClass> ImagingClasses()
{
    using namespace marlevo::wic;
    return {{CLSID_WICImagingFactory, &CreateImagingFactory},
            {CLSID_WICPngDecoder, &CreateDecoderOf<Container::Png>},
            {CLSID_WICBmpDecoder, &CreateDecoderOf<Container::Bmp>},
            {CLSID_WICIcoDecoder, &CreateDecoderOf<Container::Ico>}};
}

// On success the caller owns one reference to `converted` and must release it, whether that is the
// source itself or a new converter.
HRESULT WICConvertBitmapSource(REFWICPixelFormatGUID format, IWICBitmapSource* source, IWICBitmapSource** converted)
{
    using namespace marlevo::wic;
    if (converted == nullptr || source == nullptr) return E_INVALIDARG;
    *converted = nullptr;
    WICPixelFormatGUID current{};
    const HRESULT asked = source->GetPixelFormat(&current);
    if (FAILED(asked)) return asked;
    // No conversion is needed, so the same object is returned with an added reference; the caller
    // must not assume a separate copy of the pixels.
    if (current == format) {
        source->AddRef();
        *converted = source;
        return S_OK;
    }
    IWICImagingFactory* factory = nullptr;
    HRESULT made = CreateImagingFactory(IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(made)) return made;
    IWICFormatConverter* converter = nullptr;
    made = factory->CreateFormatConverter(&converter);
    // The converter does not depend on the factory, so the factory can go as soon as the converter
    // exists, whether or not creating it worked.
    factory->Release();
    if (FAILED(made)) return made;
    // Converts right away, so an unsupported target format shows up here and not at the first
    // pixel read. The arguments after the format are fillers that Initialize ignores.
    made = converter->Initialize(source, format, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom);
    if (FAILED(made)) {
        // The converter has not been handed over yet, so its reference is dropped here and the
        // caller keeps the null stored at the start.
        converter->Release();
        return made;
    }
    *converted = converter;
    return S_OK;
}
