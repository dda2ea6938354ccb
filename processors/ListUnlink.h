// Singly linked lists of the processors own their tail through `next`; freeing
// the tail one node at a time keeps a long list from recursing deeply.
#pragma once

#include <memory>

template <typename Node>
void UnlinkListTail(std::unique_ptr<Node>& next)
{
    std::unique_ptr<Node> node = std::move(next);
    while (node)
        node = std::move(node->next);
}
