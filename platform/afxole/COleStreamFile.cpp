/*
 * Lets code written for CFile read and write an IStream. The operations on the data get the stream
 * from Stream, which throws when none is attached, and pass the result to Check, which turns a
 * failure code into a file exception. The object owns one reference to its stream; Abort releases
 * it and serves Close, the destructor and each replacement of the stream.
 */
#include "platform/afxole/COleStreamFile.h"

#include "platform/base/Kernel.h"

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

COleStreamFile::COleStreamFile(LPSTREAM stream)
{
    if (stream != nullptr)
        Attach(stream);
}

COleStreamFile::~COleStreamFile()
{
    Abort();
}

void COleStreamFile::Attach(LPSTREAM stream)
{
    // Taken before Abort: attaching the stream already held could otherwise release its last
    // reference first.
    if (stream != nullptr)
        stream->AddRef();
    Abort();
    m_lpStream = stream;
}

LPSTREAM COleStreamFile::Detach()
{
    LPSTREAM stream = m_lpStream;
    m_lpStream = nullptr;
    return stream;
}

BOOL COleStreamFile::CreateMemoryStream(CFileException* error)
{
    IStream* stream = nullptr;
    const HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(result)) {
        if (error != nullptr) {
            error->m_cause = CFileException::genericException;
            error->m_lOsError = result;
        }
        return FALSE;
    }
    // The old stream is dropped only once the new one exists, so a failure leaves the file as it
    // was.
    Abort();
    m_lpStream = stream;
    return TRUE;
}

void COleStreamFile::Check(HRESULT result) const
{
    if (FAILED(result))
        AfxThrowFileException(CFileException::genericException, result);
}

IStream& COleStreamFile::Stream() const
{
    if (m_lpStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, LONG(ERROR_INVALID_HANDLE));
    return *m_lpStream;
}

UINT COleStreamFile::Read(void* buffer, UINT count)
{
    ULONG read = 0;
    // A success code such as S_FALSE passes Check, so the end of the stream shows as a short or
    // zero count and not as an exception.
    Check(Stream().Read(buffer, count, &read));
    return read;
}

void COleStreamFile::Write(const void* buffer, UINT count)
{
    ULONG written = 0;
    Check(Stream().Write(buffer, count, &written));
    if (written != count)
        AfxThrowFileException(CFileException::diskFull);
}

ULONGLONG COleStreamFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER move{};
    move.QuadPart = offset;
    ULARGE_INTEGER position{};
    // The CFile origins begin, current and end are 0, 1 and 2 like the STREAM_SEEK values, so the
    // argument goes through unchanged.
    Check(Stream().Seek(move, from, &position));
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetPosition() const
{
    LARGE_INTEGER none{};
    ULARGE_INTEGER position{};
    Check(Stream().Seek(none, STREAM_SEEK_CUR, &position));
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetLength() const
{
    STATSTG stat{};
    Check(Stream().Stat(&stat, STATFLAG_NONAME));
    return stat.cbSize.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG newLength)
{
    ULARGE_INTEGER size{};
    size.QuadPart = newLength;
    Check(Stream().SetSize(size));
}

void COleStreamFile::Flush()
{
    Check(Stream().Commit(0));
}

void COleStreamFile::Close()
{
    Abort();
}

void COleStreamFile::Abort()
{
    if (m_lpStream != nullptr)
        m_lpStream->Release();
    m_lpStream = nullptr;
}
