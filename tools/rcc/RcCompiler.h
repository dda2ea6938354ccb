// The resource compiler's core: reads resource scripts (a subset of the
// documented script syntax with a small preprocessor) and produces the
// binary resources the platform's resource module serves: dialog templates
// (extended form), menu templates, string blocks, accelerator tables,
// toolbar layouts, bitmaps, icon and cursor groups and raw data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rcc {

struct Resource {
    std::string typeName;  // empty: typeId
    uint16_t typeId = 0;
    std::string name;      // empty: nameId (upper case otherwise)
    uint16_t nameId = 0;
    uint16_t language = 0x0409;
    std::vector<uint8_t> data;
};

struct Options {
    std::vector<std::string> includeDirs;
    // Predefined macros (NAME or NAME=value), as -D gives them.
    std::vector<std::string> defines;
};

struct Result {
    std::vector<Resource> resources;   // sorted by type, name and language
    std::vector<std::string> errors;   // "file:line: message"; empty on success
    std::vector<std::string> dependencies;  // every file read (scripts, headers, images)
};

// Compiles a script held in text; fileName is used for messages and as the
// base of relative paths.
Result CompileText(const std::string& text, const std::string& fileName, const Options& options);
Result CompileFile(const std::string& path, const Options& options);

// A C++ source that defines the resources as arrays and registers them with
// the platform as the module moduleName (executable: the program's own
// module). It also defines `HINSTANCE MarlevoResources_<moduleName>()`, which
// returns the module's handle and links the table in.
std::string EmitCpp(const Result& result, const std::string& moduleName, bool executable);

// The same arrays without the registration, for a module loaded at run time
// that reads its own resources and links nothing of the platform (a device
// plug-in): it defines `const ResourceEntry* MarlevoResourceTable_<moduleName>(size_t* count)`.
std::string EmitStandaloneCpp(const Result& result, const std::string& moduleName);

}  // namespace rcc
