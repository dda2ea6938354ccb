/*
 * Saves and restores the state of a frame's bars through CControlBarInfo records that a CDockState
 * owns. SaveBarState collects a record from each bar and writes them to the application's profile.
 * LoadBarState reads them back, scales positions from the saved screen size to the present one and
 * applies each record to the bar with the same id. A profile has a summary section with the bar
 * count and screen size, plus a section for each record. Serialize keeps a shorter record in an
 * archive instead.
 */
#include "platform/afxframe/CDockState.h"

#include <algorithm>

#include "platform/afxframe/CControlBar.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CDockState, CObject, 1)

namespace {

// These limits apply to counts read back from storage, so a damaged count cannot cause a huge
// loop.
constexpr int kMaxBars = 1024;
constexpr int kMaxBarIds = 1024;

CString Section(LPCSTR profileName, int index)
{
    CString section;
    // A negative index selects the summary: "Main" gives "Main-Summary" for -1 and "Main-Bar2" for
    // 2.
    if (index < 0)
        section.Format("%s-Summary", profileName);
    else
        section.Format("%s-Bar%d", profileName, index);
    return section;
}

CSize CurrentScreen()
{
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

void WriteInt(LPCSTR section, LPCSTR entry, int value)
{
    // The application object is not tested here. CDockState does so before it gets this far; code
    // that calls CControlBarInfo directly has to do the same.
    AfxGetApp()->WriteProfileInt(section, entry, value);
}

int ReadInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // The cast to int lets negative values, such as the -1 of a bar never placed, come back
    // signed.
    return int(AfxGetApp()->GetProfileInt(section, entry, defaultValue));
}

}  // namespace

void CControlBarInfo::SaveState(LPCSTR profileName, int index) const
{
    const CString section = Section(profileName, index);
    // The entry names are the stored format. LoadState looks up the same names, so renaming one
    // makes existing profiles fall back to the default for it.
    WriteInt(section, "BarID", int(m_nBarID));
    WriteInt(section, "Visible", m_bVisible);
    WriteInt(section, "Floating", m_bFloating);
    WriteInt(section, "Horz", m_bHorz);
    WriteInt(section, "XPos", m_pointPos.x);
    WriteInt(section, "YPos", m_pointPos.y);
    WriteInt(section, "MRUWidth", m_nMRUWidth);
    WriteInt(section, "Docking", m_bDocking);
    WriteInt(section, "MRUDockID", int(m_uMRUDockID));
    WriteInt(section, "MRUDockLeftPos", m_rectMRUDockPos.left);
    WriteInt(section, "MRUDockTopPos", m_rectMRUDockPos.top);
    WriteInt(section, "MRUDockRightPos", m_rectMRUDockPos.right);
    WriteInt(section, "MRUDockBottomPos", m_rectMRUDockPos.bottom);
    WriteInt(section, "MRUFloatStyle", int(m_dwMRUFloatStyle));
    WriteInt(section, "MRUFloatXPos", m_ptMRUFloatPos.x);
    WriteInt(section, "MRUFloatYPos", m_ptMRUFloatPos.y);
    // The count goes with entries "Bar#0", "Bar#1" and so on, which LoadState reads up to that
    // count.
    WriteInt(section, "Bars", int(m_arrBarID.GetSize()));
    for (INT_PTR i = 0; i < m_arrBarID.GetSize(); ++i) {
        CString entry;
        entry.Format("Bar#%d", int(i));
        WriteInt(section, entry, int(m_arrBarID[i]));
    }
}

BOOL CControlBarInfo::LoadState(LPCSTR profileName, int index)
{
    const CString section = Section(profileName, index);
    m_nBarID = UINT(ReadInt(section, "BarID", 0));
    // Zero is also the default for a missing entry, so a bar with id 0 cannot be restored. The
    // other fields are left untouched in this case.
    if (m_nBarID == 0)
        return FALSE;  // no such bar saved
    m_bVisible = ReadInt(section, "Visible", TRUE) != 0;
    m_bFloating = ReadInt(section, "Floating", FALSE) != 0;
    m_bHorz = ReadInt(section, "Horz", TRUE) != 0;
    // A missing position becomes (-1, -1), the mark that ScaleToScreen leaves alone.
    m_pointPos = CPoint(ReadInt(section, "XPos", -1), ReadInt(section, "YPos", -1));
    m_nMRUWidth = ReadInt(section, "MRUWidth", 32767);
    m_bDocking = ReadInt(section, "Docking", FALSE) != 0;
    m_uMRUDockID = UINT(ReadInt(section, "MRUDockID", 0));
    m_rectMRUDockPos = CRect(ReadInt(section, "MRUDockLeftPos", 0), ReadInt(section, "MRUDockTopPos", 0),
                             ReadInt(section, "MRUDockRightPos", 0), ReadInt(section, "MRUDockBottomPos", 0));
    m_dwMRUFloatStyle = DWORD(ReadInt(section, "MRUFloatStyle", 0));
    m_ptMRUFloatPos = CPoint(ReadInt(section, "MRUFloatXPos", -1), ReadInt(section, "MRUFloatYPos", -1));
    // A stored 5000 becomes 1024 and a negative count becomes 0.
    const int bars = std::clamp(ReadInt(section, "Bars", 0), 0, kMaxBarIds);
    // Emptied first, so loading into a used record does not append to its old ids.
    m_arrBarID.RemoveAll();
    for (int i = 0; i < bars; ++i) {
        CString entry;
        entry.Format("Bar#%d", i);
        m_arrBarID.Add(UINT(ReadInt(section, entry, 0)));
    }
    return TRUE;
}

CDockState::~CDockState()
{
    Clear();
}

void CDockState::Clear()
{
    // The array holds bare pointers to records this object owns, so they are deleted before the
    // array is emptied.
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        delete m_arrBarInfo[i];
    m_arrBarInfo.RemoveAll();
}

void CDockState::SaveState(LPCSTR profileName) const
{
    if (!AfxGetApp() || !profileName)
        return;
    const CString summary = Section(profileName, -1);
    const CSize screen = CurrentScreen();
    // Sections left by an earlier save with more bars are not erased; this count keeps LoadState
    // from reading them.
    WriteInt(summary, "Bars", int(m_arrBarInfo.GetSize()));
    WriteInt(summary, "ScreenCX", screen.cx);
    WriteInt(summary, "ScreenCY", screen.cy);
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        m_arrBarInfo[i]->SaveState(profileName, int(i));
}

void CDockState::LoadState(LPCSTR profileName)
{
    // Done before the checks, so the state ends up empty even when there is nothing to load from.
    Clear();
    if (!AfxGetApp() || !profileName)
        return;
    const CString summary = Section(profileName, -1);
    const int bars = std::clamp(ReadInt(summary, "Bars", 0), 0, kMaxBars);
    const CSize saved(ReadInt(summary, "ScreenCX", 0), ReadInt(summary, "ScreenCY", 0));
    for (int i = 0; i < bars; ++i) {
        auto* info = new CControlBarInfo;
        if (!info->LoadState(profileName, i)) {
            delete info;  // a damaged entry is skipped, the rest kept
            continue;
        }
        m_arrBarInfo.Add(info);
    }
    // Has to be set before the call below, which uses it as the target size.
    m_sizeScreen = CurrentScreen();
    ScaleToScreen(saved);
}

void CDockState::ScaleToScreen(const CSize& saved)
{
    // A missing screen size reads as 0 and ends here, which also keeps zero out of the divisions
    // below.
    if (saved.cx <= 0 || saved.cy <= 0 || saved == m_sizeScreen)
        return;
    auto scale = [&](CPoint& point) {
        if (point.x < 0 && point.y < 0)
            return;  // never placed
        // Going from a width of 1024 to 2048 moves x from 100 to 200. MulDiv multiplies in 64 bits
        // and rounds, so large values do not overflow midway.
        point.x = MulDiv(point.x, m_sizeScreen.cx, saved.cx);
        point.y = MulDiv(point.y, m_sizeScreen.cy, saved.cy);
    };
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) {
        // The two points are scaled; m_rectMRUDockPos keeps its saved values.
        scale(m_arrBarInfo[i]->m_pointPos);
        scale(m_arrBarInfo[i]->m_ptMRUFloatPos);
    }
}

void CDockState::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << DWORD(m_arrBarInfo.GetSize());
        for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) {
            const CControlBarInfo& info = *m_arrBarInfo[i];
            // Each bar takes seven 32-bit values. Their order and types are the archive format and
            // must match the reading below.
            archive << DWORD(info.m_nBarID) << LONG(info.m_bVisible) << LONG(info.m_bFloating) << LONG(info.m_bHorz)
                    << LONG(info.m_pointPos.x) << LONG(info.m_pointPos.y) << LONG(info.m_nMRUWidth);
        }
        return;
    }
    Clear();
    DWORD count = 0;
    archive >> count;
    // Checked before any record is allocated; by then the old records are already gone.
    if (count > DWORD(kMaxBars))
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < count; ++i) {
        auto* info = new CControlBarInfo;
        DWORD id = 0;
        LONG visible = 0, floating = 0, horizontal = 0, x = 0, y = 0, width = 0;
        archive >> id >> visible >> floating >> horizontal >> x >> y >> width;
        // Fields the archive does not carry, such as the floating position, keep the values a new
        // record starts with.
        info->m_nBarID = id;
        info->m_bVisible = visible;
        info->m_bFloating = floating;
        info->m_bHorz = horizontal;
        info->m_pointPos = CPoint(x, y);
        info->m_nMRUWidth = width;
        m_arrBarInfo.Add(info);
    }
}

// ---- The frame's side ---------------------------------------------------------------------

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        auto* info = new CControlBarInfo;
        bar->GetBarInfo(info);
        // From here the state owns the record and deletes it in Clear.
        state.m_arrBarInfo.Add(info);
    }
    state.SetScreenSize(CurrentScreen());
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        CControlBarInfo* info = state.m_arrBarInfo[i];
        // Bars are found by id, so they must exist before the state is applied; a record without a
        // matching bar is skipped.
        if (CControlBar* bar = GetControlBar(info->m_nBarID))
            bar->SetBarInfo(info, this);
    }
    // One layout after all the records, instead of one for each bar.
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCSTR profileName) const
{
    CDockState state;
    GetDockState(state);
    state.SaveState(profileName);
}

void CFrameWnd::LoadBarState(LPCSTR profileName)
{
    CDockState state;
    // With no saved profile the state stays empty, so no bar is changed and only the layout runs.
    state.LoadState(profileName);
    SetDockState(state);
}
