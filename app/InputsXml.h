// Config\Inputs.xml: the configured inputs with their plug-in, device parameters
// and the PIDs whose analysis is switched off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class CTSInputContainer;

using CInputList = std::vector<std::unique_ptr<CTSInputContainer>>;

// An unreadable file, or one with another root, gives no input.
CInputList ReadInputsXml(const std::string& path, HWND owner);
// Replaces the file atomically; false when it could not be written.
bool WriteInputsXml(const std::string& path, const CInputList& inputs);
