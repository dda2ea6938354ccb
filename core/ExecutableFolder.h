// The folder of the running executable in host form ("/opt/marlevo/"), ending in a
// slash (empty when the module name holds no folder). Every configuration path is this
// folder with a relative name appended, so what the system shows and stores keeps the
// form the person who installed it knows.
#pragma once

#include <string>

std::string ExecutableFolder();
