/*
 * Finds a label's access key by scanning for the first '&' that is not doubled: "R&&D &Tools"
 * gives 't'.
 */
#include "platform/user/Mnemonic.h"

#include <cctype>

namespace marlevo::user {

char LabelMnemonic(const std::string& text)
{
    // Stopping one short ignores a trailing '&'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace marlevo::user
