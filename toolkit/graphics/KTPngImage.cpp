/*
 * Decodes PNG data into DIB sections and encodes bitmaps to PNG through libpng. Loading runs
 * through PngDecodeCFile and DecodeRows into a DecodedImage, which PngAttachDecoded turns into the
 * object's bitmap; loads from memory and resources first ask a shared cache. Saving describes the
 * bitmap, builds top-down rows and collects the encoding in a PngSession. libpng errors jump to
 * the setjmp in DecodeRows or EncodeRows, so the callbacks catch C++ exceptions themselves and the
 * vectors live in the calling frames.
 */
#include "toolkit/graphics/KTPngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/CFileException.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/ReplacedDocument.h"
#include "platform/res/Resource.h"
#include "toolkit/core/DrawManager.h"

const char* const KT_PNG_RESOURCE_TYPE = "PNG";

IMPLEMENT_DYNAMIC(CKTPngException, CException)

BOOL CKTPngException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    // One byte of maxLength is kept for the terminator: with maxLength 5, at most four characters
    // are copied and the rest is cut off, still with TRUE.
    const size_t length = std::min<size_t>(size_t(m_message.GetLength()), size_t(maxLength) - 1);
    std::memcpy(buffer, m_message.GetString(), length);
    buffer[length] = '\0';
    return TRUE;
}

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kMessageBytes = 256;
// Display exponent for gamma correction; a file gamma of 0.45455 times 2.2 gives about 1, which
// leaves the samples practically unchanged.
constexpr double kScreenGamma = 2.2;
constexpr const char* kOutOfMemory = "Visual PNG: out of memory";

// What libpng's callbacks reach through their user pointers. Everything that
// outlives a jump back to the setjmp boundary lives here, in the caller's
// frame, never in the frame that called setjmp.
struct PngSession {
    char message[kMessageBytes] = {};
    CFile* file = nullptr;                // the reader's source
    std::vector<uint8_t> output;          // the writer's encoding
};

void KeepMessage(PngSession& session, const char* message)
{
    // strncpy writes no terminator when the message fills the space, so the last byte is set
    // separately; longer messages are cut to 255 characters.
    std::strncpy(session.message, message != nullptr ? message : "", kMessageBytes - 1);
    session.message[kMessageBytes - 1] = '\0';
}

// libpng's error callback: keeps the message and jumps to the boundary.
void OnPngError(png_structp png, png_const_charp message)
{
    KeepMessage(*static_cast<PngSession*>(png_get_error_ptr(png)), message);
    // libpng requires that an error handler does not return; the jump makes the setjmp in
    // DecodeRows or EncodeRows return 1.
    png_longjmp(png, 1);
}

// The writer's warnings are not shown: they concern only the bitmap it was
// given, and never lose a pixel of it.
void IgnoreWarning(png_structp, png_const_charp) {}

// Chunks whose content the decoder applies to the pixels (or reads them
// from). libpng names the chunk first in its warnings ("tRNS: invalid").
constexpr const char* kPixelChunks[] = {"IHDR", "PLTE", "IDAT", "tRNS", "gAMA", "sRGB"};

bool WarnsAboutPixels(const char* message)
{
    if (message == nullptr) return false;
    // Four characters are enough because PNG chunk names are always four letters long, so "tRNS:
    // invalid" matches and a text chunk's warning does not.
    for (const char* chunk : kPixelChunks)
        if (std::strncmp(message, chunk, 4) == 0) return true;
    return false;
}

// A warning about a chunk the decoder applies means libpng dropped or
// changed it, so the picture would come out other than the file holds: it
// fails the read like an error. Other warnings (text, colour profiles,
// chunks this reader does not use) change no pixel and are not shown.
void OnPngWarning(png_structp png, png_const_charp message)
{
    if (!WarnsAboutPixels(message)) return;
    KeepMessage(*static_cast<PngSession*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

// Supplies exactly the bytes libpng asks for. A short read, such as a truncated file, counts as an
// error just like an exception.
void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool complete = false;
    try {
        complete = session->file->Read(data, UINT(length)) == length;
    } catch (CException* error) {
        // MFC exceptions are caught by pointer, and the handler has to release them with Delete.
        error->Delete();
    } catch (...) {
    }
    // Jump only once no C++ handler is active.
    if (!complete) png_error(png, "Read Error");
}

// Appends each piece of the encoding to the session. A failed allocation becomes a libpng error,
// because a C++ exception must not travel through libpng's C frames.
void WriteToBuffer(png_structp png, png_bytep data, size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool written = false;
    try {
        session->output.insert(session->output.end(), data, data + length);
        written = true;
    } catch (...) {
    }
    if (!written) png_error(png, "Write Error");
}

// The output already sits in memory, so there is nothing to flush; passing a function keeps libpng
// from using its default flush on a stdio file.
void FlushNothing(png_structp) {}

// One decoded picture. The entries of rows point into pixels, so they hold only while pixels is
// neither resized nor copied to another object.
struct DecodedImage {
    std::vector<uint8_t> pixels;  // rows top first, red green blue (alpha)
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    // 3 or 4 once decoding has succeeded; DecodeRows refuses any other count.
    int channels = 0;
    size_t rowBytes = 0;
};

// Sizes the pixel block and aims one row pointer at each line. It catches bad_alloc here and
// reports false, so that DecodeRows can raise the libpng error after this frame has ended.
bool ReserveRows(DecodedImage& image)
{
    try {
        image.pixels.resize(image.rowBytes * size_t(image.height));
        image.rows.resize(size_t(image.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int row = 0; row < image.height; ++row) image.rows[size_t(row)] = image.pixels.data() + image.rowBytes * size_t(row);
    return true;
}

// Asks libpng to turn each PNG format into 8-bit RGB or RGBA. An 8-bit grey image with a tRNS
// chunk, for example, first gains an alpha channel and then becomes RGB with alpha, giving 4
// channels. These requests must come after png_read_info and before png_read_update_info.
void RequestEightBitRgb(png_structp png, png_infop info, int bitDepth, int colorType)
{
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (bitDepth < 8) png_set_expand(png);
    // A tRNS chunk holds transparency outside the pixels; expanding turns it into a full alpha
    // channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    double fileGamma = 0.0;
    // Files without a gamma value are left uncorrected.
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
    png_set_interlace_handling(png);
}

// The libpng part of decoding. Returns false after any libpng error; the
// message is in the session. Nothing with a destructor lives in this frame.
bool DecodeRows(png_structp png, png_infop info, DecodedImage& image)
{
    if (setjmp(png_jmpbuf(png))) return false;
    // PngDecodeCFile has already read the 8 signature bytes, so libpng must start at the first
    // chunk instead of looking for them again.
    png_set_sig_bytes(png, int(kSignatureBytes));
    // A chunk that fails its CRC is damage, whatever the chunk: by default
    // libpng would drop an ancillary one with a warning and go on.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Makes libpng itself refuse larger sizes while it reads the header, before any row memory is
    // reserved.
    png_set_user_limits(png, CKTPngImage::kMaxDimension, CKTPngImage::kMaxDimension);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > png_uint_32(CKTPngImage::kMaxDimension) ||
        height > png_uint_32(CKTPngImage::kMaxDimension))
        png_error(png, "Visual PNG: image too large");
    RequestEightBitRgb(png, info, bitDepth, colorType);
    // Applies the requested conversions to the info structure. The row size and channel count read
    // below describe the converted rows only after this call; earlier, a palette image would still
    // report one channel.
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    image.width = int(width);
    image.height = int(height);
    image.rowBytes = png_get_rowbytes(png, info);
    image.channels = png_get_channels(png, info);
    if (image.channels != 3 && image.channels != 4) png_error(png, "Visual PNG: unexpected channel count");
    if (!ReserveRows(image)) png_error(png, kOutOfMemory);
    png_read_image(png, image.rows.data());
    // Reads on to the end chunk, so damage after the pixel data also fails the load.
    png_read_end(png, nullptr);
    return true;
}

// A bottom-up DIB section of the decoded rows, bytes in blue, green, red (alpha) order.
HBITMAP BitmapFromRows(const DecodedImage& image)
{
    const CSize size(image.width, image.height);
    LPVOID bits = nullptr;
    // The channel count picks the format: four channels keep their alpha, exactly as decoded and
    // not premultiplied, and three give a 24-bit bitmap. The caller owns the returned handle.
    HBITMAP bitmap = image.channels == 4 ? CKTDrawManager::CreateDibSection32(size, &bits)
                                         : CKTDrawManager::CreateDibSection24(size, &bits);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        return nullptr;
    }
    const size_t channels = size_t(image.channels);
    // DIB rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 15 bytes and a
    // stride of 16. The decoded rows have their own length, rowBytes, so the two must not be
    // mixed.
    const size_t stride = (size_t(image.width) * channels + 3) & ~size_t(3);
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* source = image.pixels.data() + image.rowBytes * size_t(row);
        // The first memory row of a bottom-up bitmap is the lowest line, so decoded row 0 of a
        // 10-row image goes to memory row 9.
        uint8_t* target = static_cast<uint8_t*>(bits) + stride * size_t(image.height - 1 - row);
        for (int x = 0; x < image.width; ++x, source += channels, target += channels) {
            // Swaps red and blue, since libpng delivers red first and the DIB stores blue first.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            if (channels == 4) target[3] = source[3];
        }
    }
    return bitmap;
}

// Pictures decoded from memory (the looks' resources, read again at every
// change of look or style), keyed by their encoded bytes themselves so that
// a freed module whose address is reused can never be answered from another
// module's pictures. The least recently used go once the decoded pixels
// pass the bound.
class PngDecodedCache {
public:
    // 16 MiB of decoded pixels; the encoded keys are not counted.
    static constexpr size_t kMaxPixelBytes = size_t(16) << 20;

    static PngDecodedCache& Instance()
    {
        static PngDecodedCache cache;
        return cache;
    }

    // Returns the kept picture or null. Sharing ownership lets a caller go on using a picture that
    // another thread's Keep drops from the list meanwhile.
    std::shared_ptr<const DecodedImage> Find(std::string_view encoded)
    {
        const size_t hash = std::hash<std::string_view>()(encoded);
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            // The hash rules out most entries cheaply; the full comparison then makes sure that
            // two streams with equal hashes are not confused.
            if (entry->hash != hash || entry->encoded != encoded) continue;
            m_entries.splice(m_entries.begin(), m_entries, entry);  // most recent first
            return m_entries.front().image;
        }
        return nullptr;
    }

    // Adds a picture at the front and drops entries from the back until the total fits. With 10
    // MiB held, adding 8 MiB gives 18, so the oldest entries go until at most 16 remain.
    void Keep(std::string_view encoded, std::shared_ptr<const DecodedImage> image)
    {
        const size_t bytes = image->pixels.size();
        // Such a picture could never fit. Refusing it here also guarantees that the loop below
        // stops before it removes the new entry.
        if (bytes > kMaxPixelBytes) return;
        // The key is copied because the caller's bytes may vanish, and this happens before the
        // lock so that other threads wait less.
        Entry entry{std::hash<std::string_view>()(encoded), std::string(encoded), std::move(image)};
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Two threads may miss in Find and decode the same stream; the second result is dropped
        // here, so a key occurs once and its pixels are counted once.
        for (const Entry& kept : m_entries)
            if (kept.hash == entry.hash && kept.encoded == entry.encoded) return;
        m_entries.push_front(std::move(entry));
        m_pixelBytes += bytes;
        while (m_pixelBytes > kMaxPixelBytes) {
            m_pixelBytes -= m_entries.back().image->pixels.size();
            m_entries.pop_back();
        }
    }

private:
    struct Entry {
        size_t hash = 0;
        std::string encoded;
        std::shared_ptr<const DecodedImage> image;
    };
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    size_t m_pixelBytes = 0;
};

// ---- encoding ----

struct SourcePixels {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;  // absolute
    int bytesPerPixel = 0;
    bool topDown = false;
};

// Fills source from a bitmap whose pixels are directly readable. It returns false for a null
// handle, for fewer than 24 bits per pixel and for sizes beyond kMaxDimension.
bool DescribeBitmap(HBITMAP bitmap, SourcePixels& source)
{
    if (bitmap == nullptr) return false;
    DIBSECTION section{};
    BITMAP plain{};
    LONG signedHeight = 0;
    // GetObject fills the larger structure only for DIB sections, so the returned size tells them
    // apart; other bitmaps get the plain query.
    if (GetObject(bitmap, sizeof section, &section) == int(sizeof section)) {
        plain = section.dsBm;
        signedHeight = section.dsBmih.biHeight;
    } else if (GetObject(bitmap, sizeof plain, &plain) == int(sizeof plain)) {
        signedHeight = plain.bmHeight;
    } else {
        return false;
    }
    if (plain.bmBits == nullptr || plain.bmBitsPixel < 24 || plain.bmWidth <= 0 || signedHeight == 0) return false;
    source.bits = static_cast<const uint8_t*>(plain.bmBits);
    source.width = plain.bmWidth;
    source.height = signedHeight < 0 ? -signedHeight : signedHeight;
    source.bytesPerPixel = plain.bmBitsPixel / 8;
    // A negative DIB height means that the top row comes first in memory.
    source.topDown = signedHeight < 0;
    return source.width <= CKTPngImage::kMaxDimension && source.height <= CKTPngImage::kMaxDimension;
}

size_t RowStride(int width, int bytesPerPixel) { return (size_t(width) * size_t(bytesPerPixel) + 3) & ~size_t(3); }

// Tells whether a 32-bit bitmap carries no alpha at all. GDI drawing commonly leaves that byte at
// 0, and taking it literally would make the whole picture invisible.
bool AllAlphaZero(const SourcePixels& source)
{
    const size_t stride = RowStride(source.width, 4);
    for (int row = 0; row < source.height; ++row) {
        const uint8_t* pixel = source.bits + stride * size_t(row);
        for (int x = 0; x < source.width; ++x, pixel += 4)
            if (pixel[3] != 0) return false;
    }
    return true;
}

// Turns a premultiplied component back into a straight one, rounded to nearest: colour 64 at alpha
// 128 gives (32640 + 128) / 256 = 128.
uint8_t Unpremultiply(uint8_t color, uint8_t alpha)
{
    if (alpha == 0) return 0;
    const unsigned value = (unsigned(color) * 255u * 2u + alpha) / (2u * alpha);
    // A component larger than its alpha is not valid premultiplied data and would pass 255: 200 at
    // alpha 100 gives 510, which is held at 255 instead of wrapping round.
    return uint8_t(value > 255u ? 255u : value);
}

// Top-down rows of blue, green, red (alpha): straight alpha for 32 bits.
std::vector<uint8_t> TopDownRows(const SourcePixels& source)
{
    const size_t stride = RowStride(source.width, source.bytesPerPixel);
    std::vector<uint8_t> rows(stride * size_t(source.height));
    const bool opaque = source.bytesPerPixel == 4 && AllAlphaZero(source);
    for (int row = 0; row < source.height; ++row) {
        // For a bottom-up source of 10 rows, output row 0 comes from memory row 9.
        const int memoryRow = source.topDown ? row : source.height - 1 - row;
        const uint8_t* from = source.bits + stride * size_t(memoryRow);
        uint8_t* to = rows.data() + stride * size_t(row);
        if (source.bytesPerPixel == 3) {
            // 24-bit rows need no conversion, so they are copied whole, padding included; both
            // sides use the same stride.
            std::memcpy(to, from, stride);
            continue;
        }
        for (int x = 0; x < source.width; ++x, from += 4, to += 4) {
            const uint8_t alpha = opaque ? 255 : from[3];
            // Without real alpha the colours are taken as they are; dividing by the stored zero
            // alpha would turn each of them black.
            for (int c = 0; c < 3; ++c) to[c] = opaque ? from[c] : Unpremultiply(from[c], alpha);
            to[3] = alpha;
        }
    }
    return rows;
}

// The libpng part of encoding. Nothing with a destructor lives in this frame.
bool EncodeRows(png_structp png, png_infop info, const SourcePixels& source, std::vector<png_bytep>& rowPointers)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_compression_level(png, 9);
    // The image is written at 8 bits per channel, with an alpha channel just for 32-bit sources.
    png_set_IHDR(png, info, png_uint_32(source.width), png_uint_32(source.height), 8,
                 source.bytesPerPixel == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows hold blue first while PNG stores red first, so libpng swaps them as it writes. For
    // writing, this request belongs after png_write_info.
    png_set_bgr(png);
    png_set_packing(png);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    return true;
}

// Returns the number of encoded bytes and a new array that the caller frees with delete[]. Each
// failure returns 0 with buffer null; where a reason is known, it is in the session.
UINT Encode(HBITMAP bitmap, BYTE*& buffer, PngSession& session)
{
    buffer = nullptr;
    SourcePixels source;
    if (!DescribeBitmap(bitmap, source)) {
        KeepMessage(session, "Visual PNG: the bitmap has no 24- or 32-bit pixels");
        return 0;
    }
    std::vector<uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    try {
        rows = TopDownRows(source);
        rowPointers.resize(size_t(source.height));
    } catch (const std::bad_alloc&) {
        KeepMessage(session, kOutOfMemory);
        return 0;
    }
    const size_t stride = RowStride(source.width, source.bytesPerPixel);
    // The pointers skip the row padding by stepping a full stride, and they stay valid because
    // rows is not resized again.
    for (int row = 0; row < source.height; ++row) rowPointers[size_t(row)] = rows.data() + stride * size_t(row);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, OnPngError, IgnoreWarning);
    if (png == nullptr) return 0;
    png_infop info = png_create_info_struct(png);
    bool encoded = false;
    if (info != nullptr) {
        png_set_write_fn(png, &session, WriteToBuffer, FlushNothing);
        encoded = EncodeRows(png, info, source, rowPointers);
    }
    // Runs after success and failure alike, since a jump ends inside EncodeRows and control comes
    // back here normally.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!encoded || session.output.empty()) return 0;
    buffer = new (std::nothrow) BYTE[session.output.size()];
    if (buffer == nullptr) {
        KeepMessage(session, kOutOfMemory);
        return 0;
    }
    std::memcpy(buffer, session.output.data(), session.output.size());
    return UINT(session.output.size());
}

// Decodes a PNG stream; the reason of a failure goes to message.
bool PngDecodeCFile(CFile* file, DecodedImage& image, CString& message)
{
    if (file == nullptr) return false;
    png_byte signature[kSignatureBytes] = {};
    UINT read = 0;
    try {
        // Reading starts at the file's current position, so a PNG may be embedded in a larger
        // stream. An exception leaves read at 0, which the check below reports as not being a PNG.
        read = file->Read(signature, kSignatureBytes);
    } catch (CException* error) {
        error->Delete();
    }
    if (read != kSignatureBytes || png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
        message = "Visual PNG: not a PNG image";
        return false;
    }
    PngSession session;
    session.file = file;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnPngError, OnPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    bool decoded = false;
    if (info != nullptr) {
        png_set_read_fn(png, &session, ReadFromFile);
        decoded = DecodeRows(png, info, image);
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (!decoded) message = session.message;
    return decoded;
}

// Replaces the bitmap the image holds by a new one of the decoded pixels.
bool PngAttachDecoded(CKTPngImage& target, const DecodedImage& image, CString& message)
{
    // The new bitmap is made before the old one is deleted, so a failure leaves the image with the
    // picture it had.
    HBITMAP bitmap = BitmapFromRows(image);
    if (bitmap == nullptr) {
        message = "Visual PNG: the bitmap cannot be made";
        return false;
    }
    // The old handle has to be released first, because Attach takes over a handle without deleting
    // the one held before.
    target.DeleteObject();
    target.Attach(bitmap);
    return true;
}

}  // namespace

BOOL CKTPngImage::LoadFromResourceId(UINT resourceId, HINSTANCE module)
{
    // Integer resource names hold 16 bits, so higher bits are dropped: 0x10065 looks up 0x65.
    return LoadFromResource(MAKEINTRESOURCE(resourceId & 0xFFFFu), module);
}

BOOL CKTPngImage::LoadFromResource(LPCSTR name, HINSTANCE module)
{
    // Without a module, the search uses the one MFC currently takes resources from.
    if (module == nullptr) module = AfxGetResourceHandle();
    HRSRC resource = FindResource(module, name, KT_PNG_RESOURCE_TYPE);
    HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* bytes = data != nullptr ? LockResource(data) : nullptr;
    if (bytes == nullptr) {
        m_lastError.m_message = "Visual PNG: resource not found";
        return FALSE;
    }
    // The locked bytes belong to the loaded module, so they are used in place and not freed here.
    return LoadFromMemory(static_cast<const BYTE*>(bytes), SizeofResource(module, resource));
}

// Looks for the same bytes in the cache and decodes only on a miss. Each image still gets a bitmap
// of its own, so drawing on one does not change the kept pixels.
BOOL CKTPngImage::LoadFromMemory(const BYTE* data, UINT size)
{
    if (data == nullptr) return FALSE;
    m_lastError.m_message.Empty();
    const std::string_view encoded(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const DecodedImage> image = PngDecodedCache::Instance().Find(encoded);
    if (image == nullptr) {
        auto decoded = std::make_shared<DecodedImage>();
        try {
            // The cast is needed for the CMemFile constructor; decoding only reads from the file.
            CMemFile file(const_cast<BYTE*>(data), size);
            if (!PngDecodeCFile(&file, *decoded, m_lastError.m_message)) return FALSE;
        } catch (CException* error) {
            error->Delete();
            m_lastError.m_message = kOutOfMemory;
            return FALSE;
        }
        decoded->rows.clear();  // they point into the pixels; nothing reads them after decoding
        image = decoded;
        // Reached only after a successful decode, so a broken stream is never cached and is
        // decoded again on the next request.
        PngDecodedCache::Instance().Keep(encoded, image);
    }
    return PngAttachDecoded(*this, *image, m_lastError.m_message);
}

BOOL CKTPngImage::LoadFromFile(LPCSTR path)
{
    CFile file;
    // The sharing mode lets other programs keep the file open for reading or writing meanwhile.
    if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        m_lastError.m_message = "Visual PNG: the file cannot be opened";
        return FALSE;
    }
    return LoadFromCFile(&file);
}

// Decodes straight from the file without the cache. The && order means a failed decode never
// touches the current bitmap.
BOOL CKTPngImage::LoadFromCFile(CFile* file)
{
    m_lastError.m_message.Empty();
    DecodedImage image;
    return PngDecodeCFile(file, image, m_lastError.m_message) && PngAttachDecoded(*this, image, m_lastError.m_message);
}

UINT CKTPngImage::EncodePng(HBITMAP bitmap, BYTE*& buffer)
{
    // The session ends with this call, so a caller learns of a failure just from the 0, not its
    // reason.
    PngSession session;
    return Encode(bitmap, buffer, session);
}

UINT CKTPngImage::EncodePng(CBitmap* bitmap, BYTE*& buffer)
{
    // A null object becomes a null handle, which DescribeBitmap refuses, so the result is 0 with a
    // null buffer.
    return EncodePng(bitmap != nullptr ? static_cast<HBITMAP>(*bitmap) : nullptr, buffer);
}

BOOL CKTPngImage::SaveToFile(LPCSTR path)
{
    m_lastError.m_message.Empty();
    if (path == nullptr || *path == '\0') return FALSE;
    PngSession session;
    BYTE* buffer = nullptr;
    // The whole picture is encoded in memory before the path is touched, so a bitmap that cannot
    // be encoded leaves an existing file alone.
    const UINT size = Encode(static_cast<HBITMAP>(m_hObject), buffer, session);
    if (size == 0) {
        m_lastError.m_message = session.message;
        return FALSE;
    }
    std::string why;
    const bool saved = WriteReplacingDocument(
        path,
        [buffer, size](CFile& file) {
            file.Write(buffer, size);
            return true;
        },
        &why);
    // The buffer must live until the write has finished, because the callback holds only its
    // address; it is then released whether or not saving worked.
    delete[] buffer;
    if (!saved)
        m_lastError.m_message = CString("Visual PNG: the file cannot be written: ") + why.c_str();
    return saved ? TRUE : FALSE;
}
