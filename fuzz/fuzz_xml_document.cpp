// Parses arbitrary bytes as an XML document file (every encoding a file may carry:
// byte-order marks, UTF-16 either way, declared and undeclared encodings) and walks
// what was found, as the configuration readers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/XmlDocument.h"
#include "fuzz/FuzzTempFile.h"

namespace {

constexpr int kMaxSteps = 4096;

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
    static const std::string path = FuzzFilePath("fuzz_xml_document", ".xml");
    if (!WriteFuzzFile(path, data, size))
        return 0;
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
