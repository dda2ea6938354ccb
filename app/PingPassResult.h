// What one pass of the backup pinger found out about the main server.
#pragma once

enum class PingPassResult {
    kAllAnswered,  // every host sent back its echo reply (also: no hosts)
    kHostDown,     // a host stayed silent: no reply in time, no route to it, or its name no longer resolves
    kLocalError,   // this machine may not ping (no raw-socket privilege): nothing is known
};
