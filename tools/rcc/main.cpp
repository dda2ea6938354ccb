// rcc: compiles resource scripts into a C++ source that registers the
// resources with the platform's resource module.
//   rcc --module NAME [--executable | --standalone] [-I dir]... [-D NAME[=value]]... [--depfile FILE] -o OUT.cpp SCRIPT.rc...
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "RcCompiler.h"

namespace {

// Exit code 2 marks a bad command line, while main returns 1 for scripts that fail to compile or
// an output that can't be written.
int Usage()
{
    std::fprintf(stderr,
                 "usage: rcc --module NAME [--executable | --standalone] [-I dir]... [-D NAME[=value]]... [--depfile FILE] "
                 "-o OUT.cpp SCRIPT.rc...\n");
    return 2;
}

std::string DepfileEscape(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string moduleName;
    std::string output;
    std::string depfile;
    bool executable = false;
    bool standalone = false;
    rcc::Options options;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument by advancing i, so the loop doesn't see it again. At the end of
        // the line it yields an empty string, so a trailing "-o" is caught by the check after the
        // loop.
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        // The exact "-I" and "-D" are compared before their prefix forms, because "-I" also
        // matches its own prefix and would add an empty folder instead of taking the next
        // argument.
        if (arg == "--module") moduleName = value();
        else if (arg == "--executable") executable = true;
        else if (arg == "--standalone") standalone = true;
        else if (arg == "-o") output = value();
        else if (arg == "--depfile") depfile = value();
        else if (arg == "-I") options.includeDirs.push_back(value());
        else if (arg.rfind("-I", 0) == 0) options.includeDirs.push_back(arg.substr(2));
        else if (arg == "-D") options.defines.push_back(value());
        else if (arg.rfind("-D", 0) == 0) options.defines.push_back(arg.substr(2));
        else if (!arg.empty() && arg[0] == '-') return Usage();
        else scripts.push_back(arg);
    }
    if (moduleName.empty() || output.empty() || scripts.empty()) return Usage();

    // Results of the scripts are merged in command-line order, and a script with errors doesn't
    // stop the later ones, so one run reports the errors of all scripts.
    rcc::Result all;
    for (const std::string& script : scripts) {
        rcc::Result one = rcc::CompileFile(script, options);
        for (const std::string& error : one.errors) std::fprintf(stderr, "%s\n", error.c_str());
        all.errors.insert(all.errors.end(), one.errors.begin(), one.errors.end());
        all.dependencies.insert(all.dependencies.end(), one.dependencies.begin(), one.dependencies.end());
        for (rcc::Resource& resource : one.resources) all.resources.push_back(std::move(resource));
    }
    // This must come before the output is opened, since opening truncates it; after errors the
    // previous output stays as it was.
    if (!all.errors.empty()) return 1;

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    // --standalone wins when --executable is given as well.
    out << (standalone ? rcc::EmitStandaloneCpp(all, moduleName) : rcc::EmitCpp(all, moduleName, executable));
    if (!out) {
        std::fprintf(stderr, "rcc: cannot write %s\n", output.c_str());
        return 1;
    }
    // Written as one make rule with a continued line per dependency, after the output has been
    // written.
    if (!depfile.empty()) {
        std::ofstream deps(depfile, std::ios::binary | std::ios::trunc);
        deps << DepfileEscape(output) << ':';
        for (const std::string& dependency : all.dependencies) deps << " \\\n  " << DepfileEscape(dependency);
        deps << '\n';
    }
    return 0;
}
