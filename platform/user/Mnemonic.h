// The mnemonic of a menu item's or control's label.
#pragma once

#include <string>

namespace marlevo::user {

// The character after a single '&', in lower case ("&&" is a literal
// ampersand); 0 when the label has none.
char LabelMnemonic(const std::string& text);

}  // namespace marlevo::user
