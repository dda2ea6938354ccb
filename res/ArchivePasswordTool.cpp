// Prints the content archive's password for the build step that encrypts the archive.
#include <cstdio>

#include "web/ArchivePassword.h"

int main()
{
    std::fputs(http::server::WebArchivePassword().c_str(), stdout);
    return 0;
}
