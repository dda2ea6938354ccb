/*
 * Sends XML files through CXmlDocument's Load and Save in many encodings and checks the text, the
 * raw bytes and the record in GetResult. Documents hold UTF-8 in memory; a file's encoding is
 * taken from its mark, its declaration or its bytes. iconv makes many of the fixtures, and xmllint
 * reads fixtures and saved files independently, so a mistake made alike in loading and saving
 * still shows. Each test works in a scratch folder of its own, where counting the entries reveals
 * temporary files left behind.
 */
#include "core/XmlDocument.h"
#include "core/XmlResultRecord.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

bool Has(const CXmlDocument& document, const char* entry) {
    return HasXmlResult(document.GetResult(), entry);
}

// Every file the class writes must be one that libxml2 reads.
void SaveAndCheck(CXmlDocument& document, const std::string& path) {
    // A failed ASSERT returns from this helper only; the calling test carries on, with the failure
    // recorded.
    ASSERT_TRUE(document.Save(path.c_str())) << document.GetResult();
    EXPECT_TRUE(XmllintAccepts(path)) << "xmllint rejects " << path << ": " << ReadFileBytes(path);
}

// Collects the decoded text of every matching child in document order. It moves the document's
// position: each child search goes on from the last one, and the root stays current afterwards, so
// it is meant to be called once on a freshly loaded document. A missing root gives an empty list,
// which fails the caller's comparison.
std::vector<std::string> ChildTexts(CXmlDocument& document, const char* root, const char* child) {
    std::vector<std::string> texts;
    if (!document.FindElement(root)) {
        return texts;
    }
    while (document.FindChildElement(child)) {
        texts.emplace_back(document.GetChildData());
    }
    return texts;
}

std::vector<std::string> XmllintChildTexts(const std::string& path, size_t count) {
    std::vector<std::string> texts;
    // XPath counts positions from 1, so /r/v[1] is the first v.
    for (size_t i = 1; i <= count; ++i) {
        texts.push_back(XmllintString(path, "/r/v[" + std::to_string(i) + "]"));
    }
    return texts;
}

TEST(XmlFile, MarkOnlyFileReadsAsEmptyText) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("bom.xml");
    WriteFileBytes(path, "\xEF\xBB\xBF");
    CXmlDocument document;
    // Load reports false because there is no element to parse, although reading went well: the
    // record holds a read entry of length 0 and no file error, and the mark is still remembered in
    // the flags.
    EXPECT_FALSE(document.Load(path.c_str()));
    EXPECT_EQ(document.GetResult(), "<bom/><read encoding=\"UTF-8\" length=\"0\"/>");
    EXPECT_EQ(document.GetDocFlags(), CXmlDocument::kMarkUtf8);
}

TEST(XmlFile, IllFormedUtf8IsReplacedVisiblyAndRecorded) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("e9.xml");
    // Text that starts with '<' and declares nothing is taken as UTF-8. The lone E9 byte is
    // ill-formed there and becomes U+FFFD, the bytes EF BF BD, while the load still succeeds.
    WriteFileBytes(path, "<r><v>caf\xE9</v></r>");
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(ChildTexts(document, "r", "v"), std::vector<std::string>{"caf\xEF\xBF\xBD"});
    EXPECT_TRUE(Has(document, "conversion_loss")) << document.GetResult();
}

TEST(XmlFile, UndecidedTextIsDetectedAsUtf8) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("lf.xml");
    // The line break before the first '<' leaves the encoding undecided, so the content has to
    // settle it. C3 A9 is a well-formed UTF-8 pair, which decides for UTF-8.
    WriteFileBytes(path, "\n<r><v>caf\xC3\xA9</v></r>");
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(ChildTexts(document, "r", "v"), std::vector<std::string>{"caf\xC3\xA9"});
    EXPECT_TRUE(Has(document, "utf8_detection"));
    EXPECT_NE(document.GetResult().Find("<read encoding=\"UTF-8\""), -1) << document.GetResult();
}

TEST(XmlFile, UndecidedTextThatIsNotUtf8IsTheLegacyAnsiCodePage) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("ansi.xml");
    // A lone E9 cannot be UTF-8, so detection falls back to the code page. The bytes 80, 93 and 94
    // tell Windows-1252, where they are the euro sign and curly quotes, from ISO-8859-1, where
    // they are control characters.
    WriteFileBytes(path, "\r\n<r><v>caf\xE9 \x80 \x93x\x94</v></r>");
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(ChildTexts(document, "r", "v"),
              std::vector<std::string>{"caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"});
    EXPECT_TRUE(Has(document, "utf8_detection"));
}

TEST(XmlFile, Utf16WithoutMarkLoads) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("u16.xml");
    // iconv writes no mark when the byte order is part of the name, so the loader has to recognise
    // UTF-16 from the bytes themselves.
    WriteFileBytes(path, IconvFromUtf8("<r><v>abc</v><v>\xC3\xA9t\xC3\xA9</v></r>", "UTF-16LE"));
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str())) << document.GetResult();
    EXPECT_EQ(ChildTexts(document, "r", "v"), (std::vector<std::string>{"abc", "\xC3\xA9t\xC3\xA9"}));
    // The flags tell which mark the file had, not which encoding, so they stay 0 here.
    EXPECT_EQ(document.GetDocFlags(), 0);
}

TEST(XmlFile, NulBytesInNarrowFilesAreDropped) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("nul.xml");
    // The length is passed because the constructor would otherwise stop at the NUL: 6 bytes of
    // start tags, 3 of content and 8 of end tags make 17.
    WriteFileBytes(path, std::string("<r><v>a\0b</v></r>", 17));
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(ChildTexts(document, "r", "v"), std::vector<std::string>{"ab"});
    EXPECT_NE(document.GetResult().Find("<nulls_removed count=\"1\"/>"), -1) << document.GetResult();
}

TEST(XmlFile, NewDocumentIsSavedAsUtf8LinesWithoutMark) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("new.xml");
    CXmlDocument document;
    ASSERT_TRUE(document.AddElement("Marlevo"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.AddElement("Input"));
    ASSERT_TRUE(document.AddChildElement("Name", "Caf\xC3\xA9 & <Bar>"));
    ASSERT_TRUE(document.AddChildElement("ID", "-7"));
    SaveAndCheck(document, path);
    EXPECT_EQ(ReadFileBytes(path),
              "<Marlevo>\r\n<Input>\r\n<Name>Caf\xC3\xA9 &amp; &lt;Bar&gt;</Name>\r\n<ID>-7</ID>\r\n</Input>\r\n"
              "</Marlevo>\r\n");
    EXPECT_EQ(XmllintString(path, "/Marlevo/Input/Name"), "Caf\xC3\xA9 & <Bar>");
    // The length counts bytes, not characters: the text has 92 characters, and the accented letter
    // takes two bytes.
    EXPECT_EQ(document.GetResult(), "<write encoding=\"UTF-8\" length=\"93\"/>");

    CXmlDocument reread;
    ASSERT_TRUE(reread.Load(path.c_str()));
    ASSERT_TRUE(reread.FindElement("Marlevo"));
    ASSERT_TRUE(reread.IntoElement());
    ASSERT_TRUE(reread.FindElement("Input"));
    ASSERT_TRUE(reread.FindChildElement("Name"));
    EXPECT_EQ(reread.GetChildData(), "Caf\xC3\xA9 & <Bar>");
}

TEST(XmlFile, EmptyDocumentCreatesAnEmptyFile) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("empty.xml");
    CXmlDocument document;
    // SaveAndCheck is not used here because xmllint rejects an empty file.
    EXPECT_TRUE(document.Save(path.c_str()));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(XmlFile, MissingFileIsAFileError) {
    ScratchFolder scratch;
    // The document starts with content so that the checks below can show that a failed load
    // empties it and does not keep the old text.
    CXmlDocument document("<old/>");
    EXPECT_FALSE(document.Load(scratch.Path("missing.xml").c_str()));
    // The n attribute carries the system error number; 2 is ENOENT.
    EXPECT_EQ(document.GetResult(), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
    EXPECT_EQ(document.GetElementCount(), 0);
    EXPECT_EQ(document.GetDocumentText(), "");
}

TEST(XmlFile, WindowsStylePathsAreMapped) {
    ScratchFolder scratch;
    CXmlDocument document("<a/>");
    // A backslash is an ordinary file name character on POSIX systems. Without the mapping the
    // file would end up beside the scratch folder under a name containing one.
    ASSERT_TRUE(document.Save((scratch.GetPath() + "\\Out.xml").c_str()));
    EXPECT_EQ(ReadFileBytes(scratch.Path("Out.xml")), "<a/>");
}

// A fixture in another encoding: made from UTF-8 by iconv, read by us and by
// libxml2, then saved by us in the same encoding again.
struct EncodingCase {
    const char* why;
    const char* declared;   // name in the declaration
    const char* iconvName;  // how iconv names it
    // Expected content of the v elements in order, as decoded UTF-8.
    std::vector<std::string> texts;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.why;
}

// The rows pick characters that tell similar encodings apart: the euro sign and the oe ligature
// exist in ISO-8859-15 but not in ISO-8859-1. The Shift JIS row mixes widths, as its first text
// takes two bytes a character and its second, a half-width letter, takes one.
const EncodingCase kEncodingCases[] = {
    {"Latin-1", "ISO-8859-1", "ISO-8859-1", {"caf\xC3\xA9", "na\xC3\xAFve \xC2\xBD", "a&b"}},
    {"Latin-9 with the euro", "ISO-8859-15", "ISO-8859-15", {"5 \xE2\x82\xAC", "\xC5\x93uvre"}},
    {"Windows Western", "windows-1252", "CP1252", {"\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 dash", "\xC3\x85"}},
    {"Windows Cyrillic", "windows-1251", "CP1251", {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "x"}},
    {"KOI8-R", "KOI8-R", "KOI8-R", {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0"}},
    {"Greek", "ISO-8859-7", "ISO-8859-7", {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\xA9"}},
    {"Shift JIS, two bytes a character", "Shift_JIS", "SHIFT_JIS", {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xEF\xBD\xB1"}},
};

// Builds the document around the texts with a declaration and CRLF line ends. The round trip is
// compared byte for byte, so this layout must be one that Save leaves untouched.
std::string FixtureText(const EncodingCase& c) {
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\r\n<r>\r\n";
    for (const std::string& t : c.texts) {
        // Only the text a&b gets its markup escaped; a new table text with an ampersand or '<'
        // would need the same treatment here.
        text += "<v>" + (t == "a&b" ? std::string("a&amp;b") : t) + "</v>\r\n";
    }
    return text + "</r>\r\n";
}

class EncodingTable : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTable, ReadsLikeLibxml2AndWritesTheSameBytesBack) {
    const EncodingCase& c = GetParam();
    ScratchFolder scratch;
    const std::string fixture = scratch.Path("fixture.xml");
    const std::string encoded = IconvFromUtf8(FixtureText(c), c.iconvName);
    WriteFileBytes(fixture, encoded);

    CXmlDocument document;
    ASSERT_TRUE(document.Load(fixture.c_str())) << c.why << ": " << document.GetResult();
    EXPECT_TRUE(Has(document, "converted_to")) << document.GetResult();
    // Our reading is compared with the table and then with what xmllint reads from the same file,
    // so a wrong fixture is noticed as well as a wrong conversion.
    const std::vector<std::string> ours = ChildTexts(document, "r", "v");
    EXPECT_EQ(ours, c.texts) << c.why;
    EXPECT_EQ(ours, XmllintChildTexts(fixture, c.texts.size())) << c.why;

    const std::string saved = scratch.Path("saved.xml");
    SaveAndCheck(document, saved);
    EXPECT_TRUE(Has(document, "converted_from")) << document.GetResult();
    // Nothing was edited, so converting back to the declared encoding must reproduce the fixture
    // exactly.
    EXPECT_EQ(ReadFileBytes(saved), encoded) << c.why;
    EXPECT_EQ(XmllintChildTexts(saved, c.texts.size()), c.texts) << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlFile, EncodingTable, ::testing::ValuesIn(kEncodingCases), CaseNamer());

struct WideCase {
    const char* why;
    const char* xmllintEncoding;  // xmllint --encode makes the fixture
    // Zero when the fixture has no mark, whatever its encoding.
    int flagsAfterLoad;
    // Bytes the saved file has to start with. In the UTF-8 row that is the declaration itself,
    // which shows that no mark was added.
    const char* markAfterSave;
};

void PrintTo(const WideCase& c, std::ostream* out) {
    *out << c.why;
}

// The big-endian row loads without a mark but is saved with FE FF in front: the byte order is kept
// and the mark is added.
const WideCase kWideCases[] = {
    {"UTF-16 little-endian with mark", "UTF-16", CXmlDocument::kMarkUtf16LE, "\xFF\xFE"},
    {"UTF-16 big-endian without mark", "UTF-16BE", 0, "\xFE\xFF"},
    {"UTF-8 as xmllint writes it", "UTF-8", 0, "<?xml"},
};

class WideTable : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideTable, ReadsAndRewritesUtf16) {
    const WideCase& c = GetParam();
    ScratchFolder scratch;
    // The last text holds U+1F600, which lies outside the basic plane and needs a surrogate pair
    // in UTF-16. These are the decoded forms; the source file below has the markup escaped.
    const std::vector<std::string> texts = {"abc", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x98\x80 < &"};
    const std::string source = scratch.Path("source.xml");
    WriteFileBytes(source, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><v>abc</v><v>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC</v>"
                           "<v>\xF0\x9F\x98\x80 &lt; &amp;</v></r>\n");
    const std::string fixture = scratch.Path("fixture.xml");
    ASSERT_EQ(RunCommand("xmllint --encode " + std::string(c.xmllintEncoding) + " " + ShellQuote(source) + " > " +
                         ShellQuote(fixture))
                  .exitCode,
              0);
    CXmlDocument document;
    ASSERT_TRUE(document.Load(fixture.c_str())) << document.GetResult();
    EXPECT_EQ(document.GetDocFlags(), c.flagsAfterLoad);
    EXPECT_EQ(ChildTexts(document, "r", "v"), texts);
    EXPECT_EQ(XmllintChildTexts(fixture, texts.size()), texts);

    const std::string saved = scratch.Path("saved.xml");
    SaveAndCheck(document, saved);
    // Measuring with strlen works because none of the expected starts contains a zero byte.
    EXPECT_EQ(ReadFileBytes(saved).compare(0, std::strlen(c.markAfterSave), c.markAfterSave), 0)
        << "file starts " << ReadFileBytes(saved).substr(0, 8);
    EXPECT_EQ(XmllintChildTexts(saved, texts.size()), texts);
}

INSTANTIATE_TEST_SUITE_P(XmlFile, WideTable, ::testing::ValuesIn(kWideCases), CaseNamer());

TEST(XmlFile, Utf16MarkIsKeptWhenSavedAgain) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("le.xml");
    // The mark is put in front by hand because iconv adds none for UTF-16LE. The document declares
    // no encoding, so the remembered mark is what tells Save to write UTF-16 again.
    WriteFileBytes(path, "\xFF\xFE" + IconvFromUtf8("<r><v>\xC3\xA9</v></r>", "UTF-16LE"));
    CXmlDocument document;
    ASSERT_TRUE(document.Load(path.c_str()));
    EXPECT_EQ(document.GetDocFlags(), CXmlDocument::kMarkUtf16LE);
    SaveAndCheck(document, path);
    EXPECT_EQ(ReadFileBytes(path), "\xFF\xFE" + IconvFromUtf8("<r><v>\xC3\xA9</v></r>", "UTF-16LE"));
}

struct Utf32Case {
    const char* why;
    const char* iconvName;
    // Also decides whether the record must contain a bom entry after loading.
    bool withMark;
};

void PrintTo(const Utf32Case& c, std::ostream* out) {
    *out << c.why;
}

// A little-endian UTF-32 mark, FF FE 00 00, begins with the UTF-16 mark FF FE, so the longer one
// has to be recognised first or the file would be read as UTF-16.
const Utf32Case kUtf32Cases[] = {
    {"UTF-32 with its mark", "UTF-32", true},
    {"UTF-32 big-endian without mark", "UTF-32BE", false},
    {"UTF-32 little-endian without mark", "UTF-32LE", false},
};

class Utf32Table : public ::testing::TestWithParam<Utf32Case> {};

TEST_P(Utf32Table, RealUtf32FilesAreConverted) {
    const Utf32Case& c = GetParam();
    ScratchFolder scratch;
    const std::string path = scratch.Path("u32.xml");
    WriteFileBytes(path, IconvFromUtf8("<r><v>\xC3\xA9\xF0\x9F\x98\x80</v><v>z</v></r>", c.iconvName));
    CXmlDocument document;
    ASSERT_TRUE(document.Load(path.c_str())) << c.why << ": " << document.GetResult();
    EXPECT_EQ(ChildTexts(document, "r", "v"), (std::vector<std::string>{"\xC3\xA9\xF0\x9F\x98\x80", "z"})) << c.why;
    EXPECT_EQ(Has(document, "bom"), c.withMark);
}

INSTANTIATE_TEST_SUITE_P(XmlFile, Utf32Table, ::testing::ValuesIn(kUtf32Cases), CaseNamer());

TEST(XmlFile, DeclaredEncodingThatCannotBeReadIsRefused) {
    ScratchFolder scratch;
    const char* declared[] = {"UTF-32", "utf-32be", "UTF-16", "x-mac-japanese"};
    for (const char* name : declared) {
        const std::string path = scratch.Path("declared.xml");
        // The bytes are single-byte text, which contradicts a declared UTF-16 or UTF-32. The load
        // is refused and the previous content is dropped, so the count below is 0.
        WriteFileBytes(path, std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?><r><v>caf\xC3\xA9</v></r>");
        CXmlDocument document("<previous/>");
        EXPECT_FALSE(document.Load(path.c_str())) << name;
        EXPECT_TRUE(Has(document, "unsupported_encoding")) << name << ": " << document.GetResult();
        EXPECT_EQ(document.GetElementCount(), 0) << name;
    }
}

TEST(XmlFile, UnknownEncodingNameIsUsedUnchangedOnlyWhenThatLosesNothing) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("unknown.xml");
    // The name means nothing to the converter, but the content is well-formed UTF-8 and can be
    // taken over unchanged. In the second file the lone E9 would have to be replaced, so the same
    // name is refused there.
    WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"x-house-style\"?><r><v>caf\xC3\xA9</v></r>");
    CXmlDocument document;
    EXPECT_TRUE(document.Load(path.c_str())) << document.GetResult();
    EXPECT_EQ(ChildTexts(document, "r", "v"), std::vector<std::string>{"caf\xC3\xA9"});

    WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"x-house-style\"?><r><v>caf\xE9</v></r>");
    EXPECT_FALSE(document.Load(path.c_str()));
    EXPECT_TRUE(Has(document, "unsupported_encoding")) << document.GetResult();
}

TEST(XmlFile, DocumentThatDeclaresUtf32IsNeverSavedOverTheOriginal) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("keep.xml");
    const std::string original = "<r><v>precious</v></r>";
    WriteFileBytes(path, original);
    CXmlDocument document("<?xml version=\"1.0\" encoding=\"UTF-32\"?><r><v>x</v></r>");
    // UTF-32 can be loaded but not written, and Save refuses instead of choosing another encoding
    // that would contradict the declaration.
    EXPECT_FALSE(document.Save(path.c_str()));
    EXPECT_TRUE(Has(document, "unsupported_encoding")) << document.GetResult();
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(scratch.CountEntries(), 1) << "no temporary file is left behind";
}

TEST(XmlFile, DeclaredUtf16IsWrittenWithItsMark) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("u16.xml");
    CXmlDocument document("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r><v>\xE2\x82\xAC</v></r>\n");
    SaveAndCheck(document, path);
    // The document was built from text and had no mark; saving sets the flag to what was written.
    // The declaration names no byte order, and little-endian is used.
    EXPECT_EQ(document.GetDocFlags(), CXmlDocument::kMarkUtf16LE);
    // The explicit length 4 keeps the zero byte: the mark FF FE, then '<' as 3C 00.
    EXPECT_EQ(ReadFileBytes(path).substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(XmllintString(path, "/r/v"), "\xE2\x82\xAC");
}

TEST(XmlFile, CharactersTheTargetLacksAreRecorded) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("loss.xml");
    CXmlDocument document("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>5 \xE2\x82\xAC</v></r>");
    // ISO-8859-1 has no euro sign, so a question mark is written in its place. The save still
    // succeeds, and the record is where a caller learns of the loss.
    SaveAndCheck(document, path);
    EXPECT_TRUE(Has(document, "conversion_loss")) << document.GetResult();
    EXPECT_EQ(XmllintString(path, "/r/v"), "5 ?");
}

TEST(XmlFile, SaveReplacesTheFileInOneStep) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("atomic.xml");
    WriteFileBytes(path, "<old>content</old>");
    // Group and other rights differ from the 0644 that a new file commonly gets, so a replacement
    // that did not copy them would show.
    chmod(path.c_str(), 0640);
    // The open descriptor keeps the old file's data reachable after its name has been given to a
    // new file. Rewriting in place would change what is read through it.
    const int oldFile = open(path.c_str(), O_RDONLY);
    ASSERT_GE(oldFile, 0);
    CXmlDocument document("<new/>");
    SaveAndCheck(document, path);
    // The old file was replaced, not truncated and rewritten in place.
    char buffer[64] = {};
    // The old content is 18 bytes long. One byte of the zeroed buffer is held back so that the
    // string stays terminated.
    EXPECT_EQ(pread(oldFile, buffer, sizeof buffer - 1, 0), 18);
    EXPECT_STREQ(buffer, "<old>content</old>");
    close(oldFile);
    EXPECT_EQ(ReadFileBytes(path), "<new/>");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(scratch.CountEntries(), 1);
}

TEST(XmlFile, FailedWriteLeavesTheOriginalWhole) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("full.xml");
    const std::string original = "<r><v>precious</v></r>";
    WriteFileBytes(path, original);
    // A child process whose files may not grow beyond 4 KiB stands in for a
    // full disk: the save must fail without touching the original.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which would kill the child. With the signal
        // ignored the write fails with an error that Save can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        CXmlDocument document;
        document.AddElement("r");
        document.IntoElement();
        // Each element takes 19 bytes with its line break, so a thousand make about 19,000, well
        // beyond the limit of 4096.
        for (int i = 0; i < 1000; ++i) {
            document.AddElement("v", "0123456789");
        }
        const bool saved = document.Save(path.c_str());
        // _exit ends the child without running destructors, so ScratchFolder's does not run here,
        // nor do the remaining tests. A GoogleTest check would fail only in the child's copy, so
        // the outcome goes back as the exit code, 0 meaning that the save failed as expected.
        _exit(!saved && HasXmlResult(document.GetResult(), "file_error") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails this too, because WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save should have failed with file_error";
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(scratch.CountEntries(), 1) << "no temporary file is left behind";
}

TEST(XmlFile, SaveIntoAMissingFolderFails) {
    ScratchFolder scratch;
    CXmlDocument document("<a/>");
    EXPECT_FALSE(document.Save(scratch.Path("no/such/folder/a.xml").c_str()));
    EXPECT_TRUE(Has(document, "file_error")) << document.GetResult();
}

TEST(XmlFile, WriteTextFileNeedsNoDocument) {
    ScratchFolder scratch;
    const std::string path = scratch.Path("plain.xml");
    CString result;
    int flags = CXmlDocument::kMarkUtf8;
    // The flags go in as a request, here for a UTF-8 mark, and still hold that mark afterwards.
    ASSERT_TRUE(CXmlDocument::WriteTextFile(path.c_str(), "<a>\xC3\xA9</a>", &result, &flags));
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF<a>\xC3\xA9</a>");
    EXPECT_EQ(flags, CXmlDocument::kMarkUtf8);
    // The length leaves out the mark: the text is 9 bytes, while the file has 12.
    EXPECT_EQ(result, "<bom/><write encoding=\"UTF-8\" length=\"9\"/>");
    EXPECT_TRUE(XmllintAccepts(path));
}

}  // namespace
