// The JSON API's view of one input's service tables: for the audio PIDs an audio
// level controller works on, the service that carries each, its language and its
// coding, read under the input's PSI lock.
//
// Thread contract: DescribePids runs on the web interface's I/O thread while the
// input's thread may change the tables; it holds the PSI lock throughout.
#pragma once

#include "web/AudioLevelEngine.h"

class CPsiTableSet;

namespace http::server {

class CPsiServiceDescriber : public IServiceDescriber {
public:
    explicit CPsiServiceDescriber(CPsiTableSet& tables) : m_tables(tables) {}

    bool DescribePids(const std::vector<int>& pids, std::vector<std::optional<AudioPidDescription>>& out) override;

private:
    CPsiTableSet& m_tables;
};

}  // namespace http::server
