// The stored colour themes of a window-host object: copies of its colour
// record, the current one chosen by index. The rules are the hosts' own:
// adding to an empty list first stores the current colours as theme 0, an
// index out of range adds a copy of theme 0, the current theme cannot be
// removed and one removed below it moves the current index down.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

template <typename Colors>
class KTHostColorThemes {
public:
    int GetCount() const { return static_cast<int>(m_themes.size()); }
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }
    const Colors& Get(int index) const { return m_themes[static_cast<size_t>(index)]; }
    void Store(int index, const Colors& colors)
    {
        if (IsValid(index)) m_themes[static_cast<size_t>(index)] = colors;
    }

    int Add(int base, const Colors& current)
    {
        if (m_themes.empty()) m_themes.push_back(current);
        if (!IsValid(base)) base = 0;
        m_themes.push_back(m_themes[static_cast<size_t>(base)]);
        return GetCount() - 1;
    }

    // FALSE for an index out of range or the current one.
    bool Remove(int index, int& current)
    {
        if (!IsValid(index) || index == current) return false;
        if (index < current) --current;
        m_themes.erase(m_themes.begin() + index);
        return true;
    }

    void Clear() { m_themes.clear(); }

    // Appends a theme as it stands (a description being built).
    void Append(const Colors& colors) { m_themes.push_back(colors); }

    void SetCount(int count, const Colors& current)
    {
        if (count <= 0 || count == GetCount()) return;
        m_themes.resize(static_cast<size_t>(count), current);
    }

private:
    std::vector<Colors> m_themes;
};
