// The folder of the running executable, in platform form: the module file name cut after
// its last backslash, so that it ends in one (empty when the name holds none). Every
// configuration path is this folder with a relative name appended.
#pragma once

#include <string>

std::string ExecutableFolder();
