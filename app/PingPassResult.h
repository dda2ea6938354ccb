// What one pass of the backup pinger found out about the main server.
#pragma once

enum class PingPassResult {
    kAllAnswered,  // every host sent back its echo reply (also: no hosts)
    kHostDown,     // a host stayed silent until its time-out
    kLocalError,   // this machine could not ping (no raw socket, resolve or send failed): nothing is known
};
