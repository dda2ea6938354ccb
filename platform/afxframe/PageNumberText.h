// The page numbers of a print preview put into a page description the
// application gives ("Page %u", "Pages %u-%u"). The description is text,
// not a format the caller controls: only number conversions are filled.
#pragma once

#include "platform/mfc/CString.h"

// Each %d, %i or %u (with digits, 'l' or 'h' between) takes the next of
// `first` and `last`; "%%" is one percent sign; any other conversion ("%s",
// "%n") stays as it is written.
CString FormatPageNumbers(const CString& description, UINT first, UINT last);
