// PNG images: CKTPngImage decodes PNG data (a resource of type "PNG",
// memory, a file) into a DIB section it holds, and writes a bitmap out as a
// PNG file. Coding is libpng's; libpng reports errors by jumping back to the
// reader's or writer's own boundary, never through C++ unwinding, and the
// message is kept as the image's last error. A damaged file is refused, not
// decoded other than it was written: a chunk that fails its CRC, or one the
// decoder applies (transparency, gamma) that libpng would drop or change.
//
// Decoded bitmaps are bottom-up DIB sections of 32 bits (blue, green, red,
// straight alpha as stored in the file) or 24 bits (no alpha in the file).
// Thread contract: whoever owns the image; nothing is shared.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

// Resource type of PNG images.
extern const char* const KT_PNG_RESOURCE_TYPE;

// A libpng failure as the class library reports errors: the message of the
// failed read or write.
class CKTPngException : public CException {
    DECLARE_DYNAMIC(CKTPngException)

public:
    explicit CKTPngException(LPCSTR message = "") : m_message(message) {}
    // Copies the message, always terminated; FALSE without a buffer.
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    CString m_message;
};

class CKTPngImage : public CBitmap {
public:
    // Larger images are refused before anything is allocated.
    static constexpr int kMaxDimension = 16384;

    CKTPngImage() = default;

    // A failed load leaves the image as it was; a successful one replaces
    // (and deletes) the bitmap held before.
    BOOL LoadFromResourceId(UINT resourceId, HINSTANCE module = nullptr);
    // Without a module, the application's current resource module.
    BOOL LoadFromResource(LPCSTR name, HINSTANCE module = nullptr);
    BOOL LoadFromMemory(const BYTE* data, UINT size);
    BOOL LoadFromFile(LPCSTR path);
    BOOL LoadFromCFile(CFile* file);

    // Encodes the held bitmap first and writes it through a temporary file
    // renamed over the target, so a bitmap that cannot be encoded never
    // destroys an existing file.
    BOOL SaveToFile(LPCSTR path);

    // The PNG encoding of a bitmap of 24 or 32 bits with reachable bits, in
    // a new buffer the caller frees with delete[]; 0 and no buffer on failure.
    // 32-bit pixels are taken as premultiplied, except that a bitmap whose
    // alpha bytes are all 0 (as GDI drawing leaves them) is saved opaque.
    static UINT EncodePng(CBitmap* bitmap, BYTE*& buffer);
    static UINT EncodePng(HBITMAP bitmap, BYTE*& buffer);

    // The message of the last failed load or save (empty after a success).
    const CKTPngException& GetLastError() const { return m_lastError; }

private:
    CKTPngException m_lastError;
};
