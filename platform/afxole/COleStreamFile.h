// A CFile over a COM stream, so archives and file-shaped code read and
// write data handed over as TYMED_ISTREAM. The file holds one reference to
// its stream and lets it go on Close, Abort, Detach or destruction.
#pragma once

#include "platform/com/Stream.h"
#include "platform/mfc/CFile.h"

class COleStreamFile : public CFile {
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Takes a reference to the stream when one is given.
    explicit COleStreamFile(LPSTREAM stream = nullptr);
    ~COleStreamFile() override;

    void Attach(LPSTREAM stream);
    // Hands back the stream with the file's reference; the file is closed after.
    LPSTREAM Detach();
    IStream* GetStream() const { return m_lpStream; }
    // A new memory stream; FALSE (with the error filled when given) when none can be made.
    BOOL CreateMemoryStream(CFileException* error = nullptr);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    // Throws CFileException* when the stream reports a failure.
    void Check(HRESULT result) const;
    IStream& Stream() const;

    IStream* m_lpStream = nullptr;
};
