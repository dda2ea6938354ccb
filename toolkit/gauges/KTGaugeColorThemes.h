// The colour themes of one coloured gauge part: numbered copies of its
// colour record. Selecting a theme copies it into the part's live colours;
// while the owner's container is in edit mode the live colours, which may
// have been edited, are first written back into the current theme. A list
// without an owner never writes back.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

// What a theme list asks of the gauge that holds the part.
class IKTGaugeColorThemeOwner {
public:
    virtual ~IKTGaugeColorThemeOwner() = default;
    virtual BOOL IsContainerInEditMode() const = 0;
    // The gauge's own current theme index.
    virtual int GetColorTheme() const = 0;
};

template <class Colors>
class CKTGaugeColorThemes {
public:
    void SetOwner(const IKTGaugeColorThemeOwner* owner) { m_pOwner = owner; }
    const IKTGaugeColorThemeOwner* GetOwner() const { return m_pOwner; }

    int GetCount() const { return static_cast<int>(m_arColorThemes.GetSize()); }
    int GetCurrent() const { return m_nColorTheme; }
    const Colors& GetAt(int theme) const { return m_arColorThemes[theme]; }
    BOOL IsValid(int theme) const { return theme >= 0 && theme < GetCount(); }

    // False for an index outside the list; the live colours take the theme.
    BOOL Select(int theme, Colors& live)
    {
        if (!IsValid(theme))
            return FALSE;
        if (theme == m_nColorTheme)
            return TRUE;
        if (m_pOwner != nullptr && m_pOwner->IsContainerInEditMode() && IsValid(m_nColorTheme))
            m_arColorThemes[m_nColorTheme] = live;
        live = m_arColorThemes[theme];
        m_nColorTheme = theme;
        return TRUE;
    }

    // The same for a part that keeps its live colours in fields of its own
    // (GetColors and SetColors).
    template <class Part>
    BOOL SelectInto(int theme, Part& part)
    {
        Colors live = part.GetColors();
        const BOOL selected = Select(theme, live);
        part.SetColors(live);
        return selected;
    }

    // Appends a copy of a theme (theme 0 for an index outside the list; an
    // empty list first takes the live colours as theme 0); gives its index.
    int Add(int copyOf, const Colors& live)
    {
        if (m_arColorThemes.GetSize() == 0)
            m_arColorThemes.Add(live);
        if (!IsValid(copyOf))
            copyOf = 0;
        const Colors copy = m_arColorThemes[copyOf];
        m_arColorThemes.Add(copy);
        return GetCount() - 1;
    }

    // False for an index outside the list or the current theme.
    BOOL Remove(int theme)
    {
        if (!IsValid(theme) || theme == m_nColorTheme)
            return FALSE;
        if (theme < m_nColorTheme)
            --m_nColorTheme;
        m_arColorThemes.RemoveAt(theme);
        return TRUE;
    }

    void Store(const Colors& live)
    {
        if (IsValid(m_nColorTheme))
            m_arColorThemes[m_nColorTheme] = live;
    }

    // New themes are copies of the live colours; with an owner the current
    // index becomes the owner's, without loading it.
    void SetCount(int count, const Colors& live)
    {
        if (count <= 0 || count == GetCount())
            return;
        const int previous = GetCount();
        m_arColorThemes.SetSize(count);
        for (int i = previous; i < count; ++i)
            m_arColorThemes[i] = live;
        if (m_pOwner != nullptr)
            m_nColorTheme = m_pOwner->GetColorTheme();
    }

    // The list and the current index of another part; the owner stays.
    void CopyFrom(const CKTGaugeColorThemes& other)
    {
        m_arColorThemes.Copy(other.m_arColorThemes);
        m_nColorTheme = other.m_nColorTheme;
    }

    // Appends a theme as it stands (a description being read).
    void Append(const Colors& colors) { m_arColorThemes.Add(colors); }
    void RemoveAll()
    {
        m_arColorThemes.RemoveAll();
        m_nColorTheme = -1;
    }

private:
    CArray<Colors, const Colors&> m_arColorThemes;
    int m_nColorTheme = -1;
    const IKTGaugeColorThemeOwner* m_pOwner = nullptr;
};
