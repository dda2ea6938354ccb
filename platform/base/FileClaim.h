// The program's ways of writing a file, in host paths. Every writer uses one:
// - A document (configuration, registry file, descriptions, archives,
//   exports the user names) is replaced whole: it is written to a temporary
//   file of its own beside the target, flushed to disk and renamed over the
//   target, so the target holds either its old bytes or the complete new
//   ones, and two programs saving at once never write into one file.
// - A file the program names itself (recordings, crash reports, generated
//   names) is claimed: created new, never opening or truncating a file that
//   is there; the caller takes another name when the name exists.
// - A file that grows for as long as the program runs (the daily log) is
//   kept by one program: a second one on the same folder learns that the
//   folder is taken, and does not write into it; a stream written to a file
//   (an output to a file) is kept by one writer the same way.
#pragma once

#include <cstddef>
#include <string>

// ---- documents ----

// A temporary file beside `hostTarget`, created new under a name no other
// writer uses, that becomes the target on Commit. Destroyed uncommitted, it
// is removed and the target stays as it was. A target that is a symbolic
// link stays a link: the file it names is replaced, with its permission bits.
class CReplacingFile {
public:
    static constexpr unsigned kDefaultFileMode = 0666;

    // `newFileMode`: the permission bits of a target that does not exist yet
    // (the umask applies to the default only).
    explicit CReplacingFile(const std::string& hostTarget, unsigned newFileMode = kDefaultFileMode);
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    bool Claimed() const { return m_fd >= 0; }
    const std::string& TemporaryPath() const { return m_temporary; }
    const std::string& TargetPath() const { return m_target; }
    // The temporary file, open for writing; -1 when it could not be made.
    int Descriptor() const { return m_fd; }
    // All bytes or false; the first failure is kept.
    bool Write(const void* bytes, size_t count);
    // Flushes the temporary file to disk and renames it over the target.
    // After a failure the temporary file is gone and the target unchanged.
    bool Commit();
    // The errno of the first failure, 0 while none.
    int Error() const { return m_error; }

private:
    void Abandon();

    std::string m_target;     // where the bytes end up (a link's own file)
    std::string m_temporary;  // empty until claimed
    int m_fd = -1;
    int m_error = 0;
    unsigned m_newFileMode;
    bool m_committed = false;
};

// The whole file replaced by `bytes` as CReplacingFile does; false with
// `error` (an errno) when any step failed, the target then unchanged.
bool ReplaceFileContents(const std::string& hostTarget, const std::string& bytes, int& error,
                         unsigned newFileMode = CReplacingFile::kDefaultFileMode);

// A short text for an errno of the writers above ("the disk is full", ...).
std::string FileWriteErrorText(int error);

// ---- files the program names ----

// Creates the file new, for writing: -1 with `error` EEXIST when a file (or a
// link, even a dangling one) has the name.
int CreateNewFile(const std::string& hostPath, int& error);

// Moves `from` to `to` only when no file has that name: false with `error`
// EEXIST, nothing moved, when one does (tested by the rename itself, so a
// file that appears meanwhile is never replaced).
bool RenameWithoutReplacing(const std::string& from, const std::string& to, int& error);

// "<name>-<copy><extension>": the name of a file's `copy`-th copy, the number
// before the last extension of the last path component ("a/b.ts" -> "a/b-2.ts").
std::string NumberedCopyName(const std::string& path, int copy);

// Creates the first free one of `hostPath`, then its copies 2 to `maxCopies`
// (NumberedCopyName); the descriptor, with `claimed` the name taken, or -1
// with `error` (EEXIST when every name was taken).
int CreateNewFileOrCopy(const std::string& hostPath, int maxCopies, std::string& claimed, int& error);

// ---- a file or folder kept by one writer ----

// Opens the file for writing (made when missing) and empties it, when no
// other writer keeps it: -1 with `heldElsewhere` true, the file untouched,
// when another one does (another program, or another opening in this one).
// The descriptor keeps the file until it is closed.
int OpenKeptFile(const std::string& hostPath, bool& heldElsewhere, int& error);


// Holds a lock file in a folder for the life of the object, against other
// programs; the claims of one program on one folder share the lock. Locks are
// the host's own (released when the program ends, however it ends), so a
// stale lock file from a crashed run does not keep the folder taken.
class CFolderClaim {
public:
    CFolderClaim() = default;
    ~CFolderClaim() { Release(); }
    CFolderClaim(const CFolderClaim&) = delete;
    CFolderClaim& operator=(const CFolderClaim&) = delete;

    // Takes `hostFolder`/`lockName` (an empty name: the folder itself, which
    // then gets no file of the claim's); false when another program holds it
    // (`HeldElsewhere`) or it cannot be opened.
    bool Claim(const std::string& hostFolder, const std::string& lockName);
    void Release();
    bool Held() const { return m_fd >= 0; }
    bool HeldElsewhere() const { return m_heldElsewhere; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::string m_lockPath;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};
