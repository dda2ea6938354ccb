/*
 * Manages the block storage of the index: growing enlarges the last block or appends one, so a
 * large request takes repeated calls.
 */
#include "core/XmlElementIndex.h"

#include <algorithm>
#include <cstring>

void CXmlElementIndex::Free() {
    m_blocks.clear();
    m_capacity = 0;
}

// Replaces the last block's array, so references to its records dangle afterwards; records from
// oldSize on stay uninitialised.
void CXmlElementIndex::ResizeLastBlock(int oldSize, int newSize) {
    std::unique_ptr<XmlElementRecord[]> block(new XmlElementRecord[static_cast<size_t>(newSize)]);
    std::memcpy(block.get(), m_blocks.back().get(), sizeof(XmlElementRecord) * static_cast<size_t>(oldSize));
    m_blocks.back() = std::move(block);
}

int CXmlElementIndex::Grow(int requested) {
    if (requested <= m_capacity) {
        return m_capacity;
    }
    const int blocksInUse = static_cast<int>(m_blocks.size());
    const long long oneMoreBlock = static_cast<long long>(blocksInUse + 1) * kBlockSize;
    // From capacity 0, a request for 70,000 reaches 65,536; the same request again appends a block
    // of 4,464.
    if (requested > oneMoreBlock) {
        requested = static_cast<int>(oneMoreBlock);
    }
    const int lastSize = m_capacity - (blocksInUse > 0 ? (blocksInUse - 1) * kBlockSize : 0);
    if (blocksInUse > 0 && requested <= blocksInUse * kBlockSize) {
        ResizeLastBlock(lastSize, requested - (blocksInUse - 1) * kBlockSize);
    } else {
        // Indexing by shift and mask needs every block before the last to be full.
        if (blocksInUse > 0 && lastSize < kBlockSize) {
            ResizeLastBlock(lastSize, kBlockSize);
        }
        if (m_blocks.size() == m_blocks.capacity()) {
            m_blocks.reserve(2 * m_blocks.size() + 4);
        }
        const int newSize = requested - blocksInUse * kBlockSize;
        m_blocks.emplace_back(new XmlElementRecord[static_cast<size_t>(newSize)]);
    }
    m_capacity = requested;
    return m_capacity;
}
