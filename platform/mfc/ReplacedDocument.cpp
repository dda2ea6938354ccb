/*
 * Saves a document by letting the caller's function fill a temporary file, which takes the
 * target's place only at Commit. Failures from the claim, the writing, the close and the commit
 * all end in one bool and one short reason text. Errors thrown as CException pointers are caught
 * and deleted here; other exception types pass through to the caller.
 */
#include "platform/mfc/ReplacedDocument.h"

#include <cerrno>
#include <memory>

#include "platform/base/FileClaim.h"
#include "platform/base/Path.h"
#include "platform/mfc/CStdioFile.h"

namespace {

// The same words for a full disk whether the writer or the flush found it.
std::string ReasonOf(const CException& error)
{
    const auto* fileError = dynamic_cast<const CFileException*>(&error);
    if (fileError != nullptr && fileError->m_cause == CFileException::diskFull)
        return FileWriteErrorText(ENOSPC);
    if (fileError != nullptr && fileError->m_cause == CFileException::accessDenied)
        return FileWriteErrorText(EACCES);
    // Other causes use the exception's own message, and the fixed text below covers one that has
    // none.
    char text[256] = {};
    if (error.GetErrorMessage(text, UINT(sizeof text)) && text[0] != '\0')
        return text;
    return "the file could not be written";
}

}  // namespace

bool WriteReplacingDocument(LPCSTR path, const std::function<bool(CFile& file)>& write, std::string* why,
                            EDocumentMode mode)
{
    std::string reason;
    bool written = false;
    if (path == nullptr || *path == '\0') {
        reason = FileWriteErrorText(ENOENT);
    } else {
        CReplacingFile replacing(HostPathToCreate(path));
        if (!replacing.Claimed()) {
            reason = FileWriteErrorText(replacing.Error());
        } else {
            try {
                const LPCSTR temporary = replacing.TemporaryPath().c_str();
                std::unique_ptr<CFile> file;
                if (mode == EDocumentMode::kText)
                    file = std::make_unique<CStdioFile>(temporary, CFile::modeCreate | CFile::modeWrite);
                else
                    file = std::make_unique<CFile>(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
                written = write(*file);
                // Close runs inside the try because it can still fail; the handler then overrides
                // the success that write has just reported.
                file->Close();
            } catch (CException* error) {
                reason = ReasonOf(*error);
                error->Delete();
                written = false;
            }
            // Reached only after the file object has been destroyed at the end of the try block,
            // so Commit never runs while it is still open.
            if (written && !replacing.Commit()) {
                written = false;
                reason = FileWriteErrorText(replacing.Error());
            }
            // Covers a write function that returned false without throwing, which leaves no reason
            // behind.
            if (!written && reason.empty())
                reason = "the file could not be written";
        }
    }
    if (why != nullptr)
        *why = written ? std::string() : reason;
    return written;
}
