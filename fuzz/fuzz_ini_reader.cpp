// Reads arbitrary bytes as an INI file and writes the result back, reading that
// again: what one load gives must survive a save and a load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/IniSystem.h"
#include "fuzz/FuzzTempFile.h"

namespace {

bool SameEntries(const CIniSystem& a, const CIniSystem& b)
{
    if (a.Entries().size() != b.Entries().size())
        return false;
    auto other = b.Entries().begin();
    for (const auto& [section, entry] : a.Entries()) {
        if (section != other->first || entry.section != other->second.section || entry.key != other->second.key ||
            entry.value != other->second.value)
            return false;
        ++other;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzFilePath("fuzz_ini_reader", ".ini");
    static const std::string copy = path + ".saved";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    CIniSystem ini;
    if (!ini.Load(path))
        return 0;
    for (const auto& entry : ini.Entries())
        (void)entry;
    (void)ini.GetInt("General", "Port", 0);
    (void)ini.GetString("General", "Name", "");
    if (!ini.Save(copy))
        return 0;
    CIniSystem again;
    if (!again.Load(copy) || !SameEntries(again, ini))
        std::abort();
    return 0;
}
