// The program's ways of writing a file: documents replaced whole (a full disk
// or a read-only folder leaves the previous file byte for byte, with a clear
// reason), names the program makes claimed new (an existing name is never
// opened, the next copy is taken), files and folders kept by one writer (a
// second program is refused and the file untouched), moves that never replace.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/FileClaim.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/print/PdfWriter.h"
#include "platform/registry/RegFileAccess.h"
#include "tests/SmallDisk.h"

namespace file_claim_test {

namespace {

using marlevo::testfiles::CSmallDisk;

class CScratch {
public:
    CScratch()
    {
        char pattern[] = "/tmp/marlevo-claim-XXXXXX";
        m_path = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    ~CScratch() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    for (dirent* entry = dir != nullptr ? readdir(dir) : nullptr; entry != nullptr; entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "filler" && name != "lost+found")
            names.push_back(name);
    }
    if (dir != nullptr)
        closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A document kind of the platform: writes version `version` of itself to `path`.
struct CDocumentKind {
    const char* name;
    const char* file;
    std::function<bool(const std::string& path, int version)> write;
};

std::shared_ptr<marlevo::gdi::Surface> Picture(int version)
{
    auto surface = marlevo::gdi::Surface::create(64, 48, 32, true);
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            surface->setPixel(x, y, 0xFF000000u | uint32_t(x * 4 + version * 70) << 8 | uint32_t(y * 5 * version));
    return surface;
}

const std::vector<CDocumentKind>& DocumentKinds()
{
    static const std::vector<CDocumentKind> kinds = {
        {"the registry file", "user.reg",
         [](const std::string& path, int version) {
             std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Test]\n";
             for (int i = 0; i < 400 * version; ++i)
                 text += "\"Value" + std::to_string(i) + "\"=\"" + std::to_string(version) + "\"\n";
             return WriteRegFileAtomically(path, text);
         }},
        {"an image saved as PNG", "picture.png",
         [](const std::string& path, int version) {
             return marlevo::display::WritePng(*Picture(version), path, false);
         }},
        {"a document printed to a PDF file", "printed.pdf",
         [](const std::string& path, int version) {
             marlevo::print::PdfWriter pdf(path, 595, 842);
             return pdf.ok() && pdf.addPage(*Picture(version)) && pdf.finish();
         }},
        {"a text replaced whole", "notes.txt",
         [](const std::string& path, int version) {
             int error = 0;
             return ReplaceFileContents(path, std::string(size_t(20000 * version), char('a' + version)), error);
         }},
    };
    return kinds;
}

// What goes wrong on the small disk holding the document, after its first save.
struct CTrouble {
    const char* name;
    bool (*make)(const CSmallDisk& disk);
};

const CTrouble kTroubles[] = {
    {"the disk is full",
     [](const CSmallDisk& disk) {
         disk.Fill();
         return true;
     }},
    {"the folder is read-only", [](const CSmallDisk& disk) { return disk.MakeReadOnly(); }},
};

}  // namespace

// Each document kind, saved once, then saved again on a full disk or into a
// read-only folder: the save fails and the first version stays byte for byte,
// with nothing left beside it.
TEST(FileClaimTest, AFailedSaveOfEachDocumentKindKeepsThePreviousFile)
{
    for (const CTrouble& trouble : kTroubles) {
        for (const CDocumentKind& kind : DocumentKinds()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + trouble.name);
            CScratch scratch;
            const CSmallDisk disk(scratch.File("disk"), 256 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.WhyNot();
            const std::string path = disk.Folder() + "/" + kind.file;
            ASSERT_TRUE(kind.write(path, 1));
            const std::string before = Read(path);
            ASSERT_FALSE(before.empty());
            ASSERT_TRUE(trouble.make(disk));
            EXPECT_FALSE(kind.write(path, 2)) << "failure reported as success";
            EXPECT_EQ(Read(path), before);
            EXPECT_EQ(Names(disk.Folder()), std::vector<std::string>{kind.file}) << "a partial file was left";
        }
    }
}

// The reason of a failed replacement, as the operator reads it.
TEST(FileClaimTest, AFailedReplacementSaysWhy)
{
    CScratch scratch;
    {
        const CSmallDisk disk(scratch.File("full"), 64 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.WhyNot();
        disk.Fill();
        int error = 0;
        EXPECT_FALSE(ReplaceFileContents(disk.Folder() + "/a.txt", std::string(8192, 'x'), error));
        EXPECT_EQ(FileWriteErrorText(error), "the disk is full");
    }
    {
        const CSmallDisk disk(scratch.File("locked"), 64 * 1024);
        ASSERT_TRUE(disk.MakeReadOnly());
        int error = 0;
        EXPECT_FALSE(ReplaceFileContents(disk.Folder() + "/a.txt", "x", error));
        EXPECT_EQ(FileWriteErrorText(error), "the folder is read-only");
    }
    // A folder of the name is not replaced by a file.
    ASSERT_EQ(mkdir(scratch.File("taken").c_str(), 0755), 0);
    Write(scratch.File("taken/inside"), "kept");
    int error = 0;
    EXPECT_FALSE(ReplaceFileContents(scratch.File("taken"), "x", error));
    EXPECT_EQ(FileWriteErrorText(error), "a folder has the name");
    EXPECT_EQ(Read(scratch.File("taken/inside")), "kept");
    EXPECT_FALSE(ReplaceFileContents(scratch.File("no/such/folder/a.txt"), "x", error));
    EXPECT_EQ(FileWriteErrorText(error), "the folder does not exist");
}

// A replaced file keeps its permission bits, a link stays a link, and a new
// file of a private kind gets the bits asked for.
TEST(FileClaimTest, AReplacedFileKeepsItsModeAndItsLink)
{
    CScratch scratch;
    const std::string target = scratch.File("settings.ini");
    Write(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink(target.c_str(), scratch.File("link.ini").c_str()), 0);
    int error = 0;
    ASSERT_TRUE(ReplaceFileContents(scratch.File("link.ini"), "new", error));
    struct stat info {};
    ASSERT_EQ(lstat(scratch.File("link.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read(target), "new");
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_TRUE(ReplaceFileContents(scratch.File("private.reg"), "x", error, 0600));
    ASSERT_EQ(stat(scratch.File("private.reg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Names(scratch.Path()), (std::vector<std::string>{"link.ini", "private.reg", "settings.ini"}));
}

// Two writers replacing one document at once each write a file of their own:
// the result is one of the two texts whole, never a mix.
TEST(FileClaimTest, TwoReplacementsAtOnceNeverMixTheirBytes)
{
    CScratch scratch;
    const std::string target = scratch.File("doc.xml");
    const std::string first(300000, '1');
    const std::string second(200000, '2');
    CReplacingFile one(target);
    CReplacingFile two(target);
    ASSERT_TRUE(one.Claimed() && two.Claimed());
    EXPECT_NE(one.TemporaryPath(), two.TemporaryPath());
    ASSERT_TRUE(one.Write(first.data(), first.size() / 2));
    ASSERT_TRUE(two.Write(second.data(), second.size()));
    ASSERT_TRUE(one.Write(first.data() + first.size() / 2, first.size() - first.size() / 2));
    ASSERT_TRUE(two.Commit());
    EXPECT_EQ(Read(target), second);
    ASSERT_TRUE(one.Commit());
    EXPECT_EQ(Read(target), first);
    EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"doc.xml"});
}

// A name the program makes is created new: a file, or even a dangling link,
// of the name is never opened, and the next copy's name is taken.
TEST(FileClaimTest, ANameThatExistsIsNeverOpenedTheNextCopyIsTaken)
{
    CScratch scratch;
    const std::string wanted = scratch.File("crash.txt");
    Write(wanted, "earlier report");
    ASSERT_EQ(symlink(scratch.File("elsewhere").c_str(), scratch.File("crash-2.txt").c_str()), 0);
    std::string claimed;
    int error = 0;
    const int fd = CreateNewFileOrCopy(wanted, 9, claimed, error);
    ASSERT_GE(fd, 0) << FileWriteErrorText(error);
    EXPECT_EQ(claimed, scratch.File("crash-3.txt"));
    ASSERT_EQ(write(fd, "new", 3), 3);
    close(fd);
    EXPECT_EQ(Read(wanted), "earlier report");
    EXPECT_EQ(access(scratch.File("elsewhere").c_str(), F_OK), -1) << "the link was followed";
    EXPECT_EQ(CreateNewFile(wanted, error), -1);
    EXPECT_EQ(error, EEXIST);

    struct Case {
        const char* path;
        int copy;
        const char* expected;
    };
    const Case names[] = {
        {"a/b.ts", 2, "a/b-2.ts"},
        {"a/b", 3, "a/b-3"},
        {"a.d/b", 2, "a.d/b-2"},
        {"C:\\rec\\x_01.ts", 12, "C:\\rec\\x_01-12.ts"},
    };
    for (const Case& name : names)
        EXPECT_EQ(NumberedCopyName(name.path, name.copy), name.expected);
}

// A move never replaces a file that has the target's name.
TEST(FileClaimTest, AMoveNeverReplacesAnExistingFile)
{
    CScratch scratch;
    Write(scratch.File("a"), "a");
    Write(scratch.File("b"), "b");
    int error = 0;
    EXPECT_FALSE(RenameWithoutReplacing(scratch.File("a"), scratch.File("b"), error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Read(scratch.File("a")), "a");
    EXPECT_EQ(Read(scratch.File("b")), "b");
    EXPECT_TRUE(RenameWithoutReplacing(scratch.File("a"), scratch.File("c"), error));
    EXPECT_EQ(Read(scratch.File("c")), "a");
}

// A folder or a file kept by one program: another program is refused (and the
// file not cut short); claims of the same program share the hold; the hold
// goes with the program.
TEST(FileClaimTest, ASecondProgramIsRefusedTheFolderAndTheFileOneKeeps)
{
    CScratch scratch;
    const std::string stream = scratch.File("out.ts");
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // The first program keeps the folder and the file until told to end.
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        CFolderClaim claim;
        CFolderClaim folder;
        bool heldElsewhere = false;
        int error = 0;
        const bool claimed = claim.Claim(scratch.Path(), ".lock") && folder.Claim(scratch.Path(), std::string());
        const int kept = OpenKeptFile(stream, heldElsewhere, error);
        const char answer = claimed && kept >= 0 && write(kept, "packets", 7) == 7 ? 'y' : 'n';
        char ended = 0;
        if (write(ready[1], &answer, 1) != 1 || read(done[0], &ended, 1) != 1)
            _exit(2);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    CFolderClaim second;
    EXPECT_FALSE(second.Claim(scratch.Path(), ".lock"));
    EXPECT_TRUE(second.HeldElsewhere());
    CFolderClaim secondFolder;
    EXPECT_FALSE(secondFolder.Claim(scratch.Path(), std::string())) << "the folder itself is held";
    EXPECT_TRUE(secondFolder.HeldElsewhere());
    bool heldElsewhere = false;
    int error = 0;
    EXPECT_LT(OpenKeptFile(stream, heldElsewhere, error), 0);
    EXPECT_TRUE(heldElsewhere);
    EXPECT_EQ(Read(stream), "packets") << "the refused writer cut the file short";

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);

    // Once the first program has ended, the folder and the file are free.
    EXPECT_TRUE(second.Claim(scratch.Path(), ".lock"));
    EXPECT_TRUE(secondFolder.Claim(scratch.Path(), std::string()));
    CFolderClaim again;
    EXPECT_TRUE(again.Claim(scratch.Path(), ".lock")) << "claims of one program share the hold";
    const int kept = OpenKeptFile(stream, heldElsewhere, error);
    EXPECT_GE(kept, 0);
    EXPECT_EQ(Read(stream), "") << "a file taken over starts empty";
    if (kept >= 0)
        close(kept);
}


// A device or a named pipe is no file to keep: two outputs may both write
// /dev/null, and a pipe a reader waits on is opened without being emptied
// or locked (a refusal here stopped every file output aimed at them).
TEST(FileClaimTest, DevicesAndPipesAreWrittenAsTheyAreByAnyNumberOfWriters)
{
    bool heldElsewhere = false;
    int error = 0;
    const int first = OpenKeptFile("/dev/null", heldElsewhere, error);
    const int second = OpenKeptFile("/dev/null", heldElsewhere, error);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0) << "a second writer of /dev/null";
    EXPECT_FALSE(heldElsewhere);
    for (int fd : {first, second})
        if (fd >= 0) {
            EXPECT_EQ(write(fd, "packets", 7), 7);
            close(fd);
        }

    CScratch scratch;
    const std::string fifo = scratch.File("to-reader");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int writer = OpenKeptFile(fifo, heldElsewhere, error);
    ASSERT_GE(writer, 0) << std::strerror(error);
    EXPECT_EQ(write(writer, "packets", 7), 7);
    char got[8] = {};
    EXPECT_EQ(read(reader, got, 7), 7);
    EXPECT_STREQ(got, "packets");
    close(writer);
    close(reader);
}

}  // namespace file_claim_test
