// A document written through a file object and put in place of the one it
// replaces only once complete and on disk (the rule of CReplacingFile): a
// failed save, a full disk or a second program saving the same name at once
// leave the previous file as it was.
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/CFile.h"

enum class EDocumentMode { kBinary, kText };  // kText: a buffered file writing LF as CR LF

// `write` fills the file (it may throw CException*); false, or a throw, and
// nothing is replaced. `why` (optional) gets a short text of the failure.
bool WriteReplacingDocument(LPCSTR path, const std::function<bool(CFile& file)>& write, std::string* why = nullptr,
                            EDocumentMode mode = EDocumentMode::kBinary);
