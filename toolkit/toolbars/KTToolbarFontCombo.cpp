/*
 * Fills a toolbar combo with the font faces of the screen and the default printer. RebuildFonts
 * enumerates through a GDI callback into AddFont, which filters each face and puts a description
 * into a sorted list; FillFontList then makes items that point at the descriptions of the wanted
 * types. Shared lists sit in one process-wide map with a count of instances, so an instance must
 * be counted by AttachShared before it can rely on its list staying alive. A change of filters
 * therefore has to be followed by a new attach.
 */
#include "toolkit/toolbars/KTToolbarFontCombo.h"

#include <cstring>
#include <map>

#include "platform/afxframe/CPrintDialog.h"
#include "platform/mfc/Archive.h"
#include "toolkit/controls/KTFontComboBox.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTDowncast.h"

IMPLEMENT_SERIAL(CKTToolbarFontCombo, CKTToolbarComboBoxButton, 1)

namespace {

constexpr BYTE kMacCharSet = 77;
constexpr DWORD kOpenTypeFlagsMask = 0x160000;  // NTM_PS_OPENTYPE | NTM_TT_OPENTYPE | NTM_TYPE1
constexpr DWORD kNtmPostScriptOpenType = 0x20000, kNtmTrueTypeOpenType = 0x40000, kNtmType1 = 0x100000;

// One shared list and the instances counted on it.
struct SharedFonts {
    CObList list;
    int instances = 0;
};

// The shared lists by (character set, pitch filter).
std::map<int, SharedFonts>& SharedLists()
{
    static std::map<int, SharedFonts> lists;
    return lists;
}

// The character set takes the high byte and the pitch filter the low one, so two filter pairs
// cannot collide: set 1 with pitch 0 gives 256, set 0 with pitch 1 gives 1.
int SharedKey(BYTE charSet, BYTE pitch) { return (int(charSet) << 8) | pitch; }

void DeleteDescriptions(CObList& list)
{
    while (!list.IsEmpty()) delete static_cast<CKTFontDesc*>(list.RemoveHead());
}

// Multibyte, case-sensitive order of names, then of scripts.
int CompareDescriptions(const CKTFontDesc& a, const CString& name, const CString& script)
{
    // strcmp orders by unsigned bytes: whole characters of a multibyte text.
    const int byName = std::strcmp(a.m_strName.GetString(), name.GetString());
    if (byName != 0) return byName;
    return std::strcmp(a.m_strScript.GetString(), script.GetString());
}

struct EnumTarget {
    CKTToolbarFontCombo* combo;
    BOOL screen;  // the screen reports the OpenType technology; the printer its own type
};

int CALLBACK EnumFontProc(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM param)
{
    const auto* target = reinterpret_cast<const EnumTarget*>(param);
    const auto* full = reinterpret_cast<const ENUMLOGFONTEX*>(font);
    const auto* newMetrics = reinterpret_cast<const NEWTEXTMETRICEXA*>(metrics);
    int passed = int(type);
    const DWORD flags = newMetrics != nullptr ? newMetrics->ntmTm.ntmFlags : 0;
    // A screen font with one of the three flags is passed on as TrueType even when GDI's type
    // lacks that bit, so a filter for TrueType also lists OpenType and Type 1 faces. Printer fonts
    // keep the type GDI gave.
    if (target->screen && ((type & TRUETYPE_FONTTYPE) || (flags & kOpenTypeFlagsMask))) {
        passed = TRUETYPE_FONTTYPE;
        if (flags & kNtmPostScriptOpenType) passed |= CKTFontDesc::kPostScriptOpenType;
        if (flags & kNtmTrueTypeOpenType) passed |= CKTFontDesc::kTrueTypeOpenType;
        if (flags & kNtmType1) passed |= CKTFontDesc::kType1;
    }
    // The extra byte keeps the text terminated even if the script name fills all LF_FACESIZE
    // bytes.
    char script[LF_FACESIZE + 1] = {};
    memcpy(script, full->elfScript, LF_FACESIZE);
    target->combo->AddFont(font, passed, script);
    // A nonzero result keeps the enumeration going, also after AddFont has skipped a font.
    return 1;
}

}  // namespace

CKTToolbarFontCombo::CKTToolbarFontCombo() { AttachShared(); }

CKTToolbarFontCombo::CKTToolbarFontCombo(UINT command, int image, int fontTypes, BYTE charSet, DWORD style, int width,
                                         BYTE pitchAndFamily)
    : CKTToolbarComboBoxButton(command, image, style, width), m_nFontType(fontTypes), m_nCharSet(charSet),
      m_nPitchAndFamily(pitchAndFamily)
{
    // The count must be read before AttachShared raises it, or the first instance would take
    // itself for a later one and leave the list empty. AddFont is virtual, but during construction
    // this class's version runs, not a derived override.
    if (SharedInstanceCount(charSet, pitchAndFamily) == 0) RebuildFonts();
    AttachShared();
    FillFontList();
}

CKTToolbarFontCombo::CKTToolbarFontCombo(CObList* fontList, int fontTypes, BYTE charSet, BYTE pitchAndFamily)
    : m_nFontType(fontTypes), m_nCharSet(charSet), m_nPitchAndFamily(pitchAndFamily), m_pFontList(fontList)
{
    RebuildFonts();
}

CKTToolbarFontCombo::~CKTToolbarFontCombo() { DetachShared(); }

int CKTToolbarFontCombo::SharedInstanceCount(BYTE charSet, BYTE pitchAndFamily)
{
    const auto found = SharedLists().find(SharedKey(charSet, pitchAndFamily));
    return found != SharedLists().end() ? found->second.instances : 0;
}

void CKTToolbarFontCombo::AttachShared()
{
    if (m_pFontList != nullptr) return;
    // The old list is left first. If this was its only instance the list is freed, so attaching
    // again under the same key starts from an empty one.
    DetachShared();
    m_nSharedCharSet = m_nCharSet;
    m_nSharedPitch = m_nPitchAndFamily;
    ++SharedLists()[SharedKey(m_nSharedCharSet, m_nSharedPitch)].instances;
    m_bOnShared = TRUE;
}

void CKTToolbarFontCombo::DetachShared()
{
    if (!m_bOnShared) return;
    m_bOnShared = FALSE;
    // The key saved at attach time is used because SerializeButton and CopyFrom have already
    // changed the filters when they get here.
    const auto found = SharedLists().find(SharedKey(m_nSharedCharSet, m_nSharedPitch));
    if (found == SharedLists().end()) return;
    if (--found->second.instances > 0) return;
    DeleteDescriptions(found->second.list);
    SharedLists().erase(found);
}

CObList& CKTToolbarFontCombo::GetFontList() const
{
    if (m_pFontList != nullptr) return *m_pFontList;
    // Indexing the map creates an empty list for a new key without counting an instance on it. The
    // reference survives later insertions, since map nodes do not move.
    return SharedLists()[SharedKey(m_nCharSet, m_nPitchAndFamily)].list;
}

void CKTToolbarFontCombo::EnumerateInto(HDC dc, BOOL screen)
{
    LOGFONT wanted{};
    wanted.lfCharSet = m_nCharSet;
    EnumTarget target{this, screen};
    ::EnumFontFamiliesEx(dc, &wanted, EnumFontProc, LPARAM(&target), 0);
}

void CKTToolbarFontCombo::RebuildFonts()
{
    HDC screen = ::GetDC(nullptr);
    if (screen != nullptr) {
        // The screen goes first: AddFont refuses a face already listed, so a face known to both
        // devices keeps the screen's description and the printer adds only what is missing.
        EnumerateInto(screen, TRUE);
        ::ReleaseDC(nullptr, screen);
    }
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    CPrintDialog printDialog(FALSE);
    if (!app->GetPrinterDeviceDefaults(&printDialog.m_pd)) return;
    HDC printer = printDialog.CreatePrinterDC();
    if (printer == nullptr) return;
    EnumerateInto(printer, FALSE);
    // The dialog deletes the DC it made.
}

BOOL CKTToolbarFontCombo::AddFont(const LOGFONT* font, int type, LPCSTR script)
{
    if (font == nullptr) return FALSE;
    if (font->lfCharSet == kMacCharSet) return FALSE;
    // One common bit is enough, and a filter of 0 takes every font. With filter 1 (fixed pitch) a
    // font of 0x31 passes, while 0x22 has no bit in common and is skipped.
    if (m_nPitchAndFamily != 0 && (font->lfPitchAndFamily & m_nPitchAndFamily) == 0) return FALSE;
    char faceBuffer[LF_FACESIZE + 1] = {};
    memcpy(faceBuffer, font->lfFaceName, LF_FACESIZE);
    const CString face(faceBuffer);
    CObList& list = GetFontList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CKTFontDesc*>(list.GetNext(pos))->m_strName == face) return FALSE;
    }
    if (::GetSystemMetrics(SM_DBCSENABLED) && face.GetLength() > 0 && face[0] == '@') return FALSE;
    const CString scriptName(script != nullptr ? script : "");
    auto* desc = new CKTFontDesc(face, scriptName, font->lfCharSet, font->lfPitchAndFamily,
                                 type & CKTFontComboBox::kFontTypeMask, DWORD(type) & CKTFontDesc::kOpenTypeMask);
    // Walks back from the tail to the first smaller entry and inserts behind it, which keeps the
    // list sorted. Adding "Courier New" to Arial, Courier, Tahoma passes Tahoma and lands after
    // Courier; a face smaller than all others becomes the head.
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
        const POSITION at = pos;
        const auto* other = static_cast<CKTFontDesc*>(list.GetPrev(pos));
        if (CompareDescriptions(*other, face, scriptName) < 0) {
            list.InsertAfter(at, desc);
            return TRUE;
        }
    }
    list.AddHead(desc);
    return TRUE;
}

void CKTToolbarFontCombo::FillFontList()
{
    CObList& list = GetFontList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* desc = static_cast<CKTFontDesc*>(list.GetNext(pos));
        // The types are bits: a wanted type of 4 lists TrueType faces only, 3 lists raster and
        // device faces.
        if ((desc->m_nType & m_nFontType) == 0) continue;
        const CString text =
            CKTFontDesc::CountFaceName(list, desc->m_strName) > 1 ? desc->GetFullName() : desc->m_strName;
        AddItem(text, DWORD_PTR(desc));
    }
}

void CKTToolbarFontCombo::SerializeButton(CArchive& archive)
{
    // Calls the plain button's version, not the combo's, because the combo fields are stored here
    // in this class's own order, which reading must follow exactly. The pitch filter is not
    // stored; a loaded button keeps the one it has.
    CKTToolbarButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        archive << m_iWidth << DWORD(m_dwStyle) << m_iSelIndex << m_strEdit << m_nDropDownHeight << m_nFontType
                << m_nCharSet;
        return;
    }
    int width = 0, selected = -1, dropHeight = 0, fontTypes = kAllFontTypes;
    DWORD style = 0;
    BYTE charSet = DEFAULT_CHARSET;
    CString text;
    archive >> width >> style >> selected >> text >> dropHeight >> fontTypes >> charSet;
    width = KTArchivedExtent(width, m_iWidth, "width");
    m_iWidth = width;
    CRect rect = Rect();
    rect.right = rect.left + width;
    SetRect(rect);
    m_dwStyle = style;
    m_strEdit = text;
    m_nDropDownHeight = KTArchivedExtent(dropHeight, m_nDropDownHeight, "drop-down height");
    m_nFontType = fontTypes;
    m_nCharSet = charSet;
    AttachShared();
    if (GetFontList().IsEmpty()) RebuildFonts();
    FillFontList();
    // The stored selection is an index into the items, so it can only be applied once they are
    // filled in.
    SelectItem(selected, TRUE);
}

void CKTToolbarFontCombo::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarComboBoxButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTToolbarFontCombo, &other);
    if (source == nullptr) return;
    m_nCharSet = source->m_nCharSet;
    m_nFontType = source->m_nFontType;
    m_nPitchAndFamily = source->m_nPitchAndFamily;
    // The copy keeps the other's items, whose data are descriptions of the
    // other's list: it is counted on that list so that the list outlives it.
    if (m_pFontList == nullptr) AttachShared();
}

CKTComboBox* CKTToolbarFontCombo::CreateCombo(CWnd* parent, const CRect& rect)
{
    auto* combo = new CKTFontComboBox;
    if (s_bThemedControl) combo->m_bVisualManagerStyle = TRUE;
    if (!combo->Create(m_dwStyle | kThemedStyle, rect, parent, m_nID)) {
        delete combo;
        return nullptr;
    }
    return combo;
}
