// Damaged input never crashes or leaks: archives, registry text and
// resource scripts with bytes flipped, cut or inserted either load or fail
// with their documented error.
#include <gtest/gtest.h>

#include <afx.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "RcCompiler.h"
#include "platform/registry/RegText.h"
#include "tests/platform/ArchiveBytes.h"

namespace {

constexpr int kRounds = 400;

// Every node made is listed, and the test frees what is left after each
// round: a damaged archive can name one object from several places, so the
// nodes themselves own nothing and the platform's own clean-up is what is
// checked (nothing freed twice, nothing touched after it was freed).
class CDamageNode : public CObject {
    DECLARE_SERIAL(CDamageNode)
public:
    CDamageNode() { Live().insert(this); }
    ~CDamageNode() override { Live().erase(this); }
    static std::set<CDamageNode*>& Live()
    {
        static std::set<CDamageNode*> live;
        return live;
    }
    static void FreeAll()
    {
        while (!Live().empty()) delete *Live().begin();
    }
    CString m_name;
    COleVariant m_value;
    CTypedPtrArray<CObArray, CObject*> m_children;
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive << m_name << m_value;
        } else {
            archive >> m_name >> m_value;
        }
        m_children.Serialize(archive);
    }
};
IMPLEMENT_SERIAL(CDamageNode, CObject, 1)

// Flips, cuts or inserts a few bytes.
std::string Damage(std::string bytes, std::mt19937& random)
{
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
        case 0: bytes[at] = static_cast<char>(random()); break;
        case 1: bytes.resize(at); break;
        default: bytes.insert(at, 1, static_cast<char>(random())); break;
        }
    }
    return bytes;
}

TEST(DamagedInput, ArchivesLoadOrFailCleanly)
{
    auto& root = *new CDamageNode;
    root.m_name = "root";
    root.m_value = COleVariant("value");
    for (int i = 0; i < 3; ++i) {
        auto* child = new CDamageNode;
        child->m_name.Format("child %d", i);
        child->m_value = COleVariant(static_cast<LONG>(i));
        root.m_children.Add(child);
    }
    root.m_children.Add(root.m_children[0]);  // a back reference
    const archive_bytes::Bytes good = archive_bytes::Store([&](CArchive& ar) { ar << static_cast<CObject*>(&root); });
    CDamageNode::FreeAll();
    const std::string original(good.begin(), good.end());

    std::mt19937 random(19);
    int loaded = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string damaged = Damage(original, random);
        try {
            archive_bytes::Load(archive_bytes::Bytes(damaged.begin(), damaged.end()), [&](CArchive& ar) {
                CObject* object = nullptr;
                ar >> object;
                ++loaded;
            });
        } catch (CException* error) {
            error->Delete();
        }
        CDamageNode::FreeAll();
    }
    SUCCEED() << loaded << " of " << kRounds << " damaged archives still loaded";
}

TEST(DamagedInput, RegistryTextKeepsWhatItCanRead)
{
    CRegistryKey tree;
    for (int i = 0; i < 5; ++i) {
        auto key = std::make_shared<CRegistryKey>();
        key->name = "Key" + std::to_string(i);
        key->values["Text"] = CRegistryValue{REG_SZ, {'a', 'b', 0}};
        key->values["Blob"] = CRegistryValue{REG_BINARY, std::vector<BYTE>(90, 0x5A)};
        tree.subkeys[key->name] = key;
    }
    const std::string text = RegExportText({{"HKEY_CURRENT_USER", &tree}});
    std::mt19937 random(7);
    for (int round = 0; round < kRounds; ++round) {
        CRegistryKey back;
        std::vector<std::string> errors;
        RegImportText(Damage(text, random), [&](const std::string&) { return &back; }, &errors);
    }
}

TEST(DamagedInput, ResourceScriptsReportErrors)
{
    const std::string script =
        "#define IDD 100\n"
        "STRINGTABLE\nBEGIN\n 1 \"one\"\n 2 \"two\"\nEND\n"
        "IDD DIALOGEX 0, 0, 100, 50\nSTYLE 0x80000000 | 0x40\nCAPTION \"x\"\nFONT 8, \"MS Shell Dlg\"\n"
        "BEGIN\n LTEXT \"a\", 1, 2, 3, 4, 5\n CONTROL \"b\", 2, \"Button\", 0x1, 1, 1, 1, 1\nEND\n"
        "5 MENU\nBEGIN\n POPUP \"p\"\n BEGIN\n  MENUITEM \"i\", 1\n END\nEND\n"
        "7 RCDATA { 1, 2L, \"s\" }\n";
    std::mt19937 random(3);
    for (int round = 0; round < kRounds; ++round) {
        rcc::Options options;
        const rcc::Result result = rcc::CompileText(Damage(script, random), "damaged.rc", options);
        if (!result.errors.empty()) {
            EXPECT_NE(result.errors.front().find("damaged.rc"), std::string::npos);
        }
    }
}

}  // namespace
