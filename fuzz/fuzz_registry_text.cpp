// The registry's text form: any text is read without a crash, a hang or a
// leak, and what it gave is written and read again to the same tree and the
// same text, without a word of damage: a save never changes what it saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegText.h"

namespace {

// The text's tree written out: every root the text names goes to one tree.
std::string ReadAndWrite(std::string_view text, std::vector<std::string>* errors)
{
    CRegistryKey root;
    RegImportText(text, [&](const std::string&) { return &root; }, errors);
    return RegExportText({{"HKEY_CURRENT_USER", &root}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    CRegistryKey root;
    RegImportText(text, [&](const std::string&) { return &root; }, &errors, &notes);
    const std::string written = RegExportText({{"HKEY_CURRENT_USER", &root}});
    std::vector<std::string> again;
    const std::string rewritten = ReadAndWrite(written, &again);
    if (rewritten != written || !again.empty()) {
        std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", written.c_str(), rewritten.c_str());
        for (const std::string& error : again) std::fprintf(stderr, "reading it again: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
