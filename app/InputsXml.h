// Config\Inputs.xml: the configured inputs with their plug-in, device parameters
// and the PIDs whose analysis is switched off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class CTSInputContainer;
struct CConfigReadReport;

using CInputList = std::vector<std::unique_ptr<CTSInputContainer>>;

// An unreadable file, or one with another root, gives no input; the report says
// what reading found. IDs are taken as they stand, repeated ones too.
CInputList ReadInputsXml(const std::string& path, HWND owner, CConfigReadReport* report = nullptr);
// Replaces the file atomically; false, with the reason in `error`, when it was not
// written (a read-only file is left as it is).
bool WriteInputsXml(const std::string& path, const CInputList& inputs, std::string* error = nullptr);
// The text WriteInputsXml writes.
std::string InputsXmlText(const CInputList& inputs);
