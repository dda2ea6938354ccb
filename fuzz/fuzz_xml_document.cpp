// Parses arbitrary bytes as an XML document file (every encoding a file may carry:
// byte-order marks, UTF-16 either way, declared and undeclared encodings) and walks
// what was found, as the configuration readers do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/core/XmlDocument.h"

namespace {

constexpr int kMaxSteps = 4096;

std::string TempPath()
{
    static const std::string path = "/tmp/fuzz_xml_document." + std::to_string(getpid()) + ".xml";
    return path;
}

void Walk(CXmlDocument& document)
{
    int steps = 0;
    while (steps < kMaxSteps && document.FindElement()) {
        ++steps;
        (void)document.GetTagName(document.GetCurrentPosition());
        (void)document.GetElementData(document.GetCurrentPosition());
        if (document.IntoElement()) {
            while (steps < kMaxSteps && document.FindElement()) {
                ++steps;
                (void)document.GetElementData(document.GetCurrentPosition());
            }
            document.OutOfElement();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = TempPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CXmlDocument document;
    if (document.Load(path.c_str()))
        Walk(document);
    // The same bytes handed over as text, without the file's encoding detection.
    CXmlDocument fromText;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (fromText.SetDocumentText(text.c_str()))
        Walk(fromText);
    return 0;
}
