// The shell list's thumbnails: asked for while items are drawn in the
// icon view, made one at a time by the process's single worker thread,
// handed over with a sent "KTM_PREPARE_THUMBNAIL" and cached per item.
// A job owns a copy of its item's list and carries the list's generation,
// which every folder change, deletion and cache drop bumps: a picture of an
// older generation is thrown away, never stored under another item.
#include <shlobj.h>

#include "platform/com/ComBase.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"

std::atomic<bool> CKTShellList::s_bThumbnailWorker{false};

// What the worker reads and the list's thread writes, always while the
// worker waits inside its SendMessage (or before it starts).
struct KTThumbnailJob {
    HWND window = nullptr;
    SIZE size{0, 0};
    LPITEMIDLIST list = nullptr;  // the job's own copy
    int item = -1;
    HBITMAP picture = nullptr;    // the worker's result, taken by the list
    unsigned generation = 0;
    CShellItemHelper::CreateItemFromIdListFn createItem = nullptr;
};

namespace {

constexpr DWORD kThumbnailViewBits = LVS_TYPEMASK | LVS_AUTOARRANGE;
constexpr DWORD kThumbnailIconView = LVS_ICON | LVS_AUTOARRANGE;
constexpr DWORD kThumbnailHiddenFlags = ~DWORD(0x7F);  // any enumeration flag of 0x80 or more
constexpr BYTE kThumbnailHiddenAlpha = 127;
const HBITMAP kNoThumbnail = reinterpret_cast<HBITMAP>(-1);

// Releases the shell's image factory however the picture's making ends.
struct KTFactoryRelease {
    IShellItemImageFactory* factory = nullptr;
    ~KTFactoryRelease()
    {
        if (factory != nullptr) factory->Release();
    }
};

// The item's picture, or nullptr when the shell has none. Runs on the
// worker thread, where an exception would end the process: one raised by
// the shell's objects (an image that cannot be decoded, no memory for it)
// counts as an item without a picture.
HBITMAP MakeThumbnail(const KTThumbnailJob& job)
{
    if (job.createItem == nullptr || job.list == nullptr) return nullptr;
    try {
        void* object = nullptr;
        if (FAILED(job.createItem(job.list, IID_IShellItemImageFactory, &object)) || object == nullptr) return nullptr;
        const KTFactoryRelease release{static_cast<IShellItemImageFactory*>(object)};
        HBITMAP picture = nullptr;
        if (FAILED(release.factory->GetImage(job.size, SIIGBF_THUMBNAILONLY, &picture))) return nullptr;
        return picture;
    } catch (...) {
        return nullptr;
    }
}

void FreeThumbnailJob(KTThumbnailJob* job)
{
    if (job->picture != nullptr) ::DeleteObject(job->picture);
    ILFree(job->list);
    delete job;
}

}  // namespace

void CKTShellList::RunThumbnailWorker(void* parameter)
{
    auto* job = static_cast<KTThumbnailJob*>(parameter);
    const HRESULT com = ::CoInitialize(nullptr);
    if (SUCCEEDED(com) && job->size.cx != 0 && job->size.cy != 0) {
        while (job->window != nullptr && ::IsWindow(job->window)) {
            job->picture = MakeThumbnail(*job);
            if (!::IsWindow(job->window)) break;
            if (::SendMessage(job->window, KTM_PREPARE_THUMBNAIL, static_cast<WPARAM>(job->item),
                              reinterpret_cast<LPARAM>(job)) != 0)
                break;
        }
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    if (::IsWindow(job->window)) ::SendMessage(job->window, KTM_PREPARE_THUMBNAIL, 0, 0);
    FreeThumbnailJob(job);
    s_bThumbnailWorker = false;
}

namespace {

unsigned __stdcall ThumbnailThreadStart(void* job)
{
    CKTShellList::RunThumbnailWorker(job);
    return 0;
}

}  // namespace

BOOL CKTShellList::StartThumbnailWorker(int item, LPCITEMIDLIST list)
{
    auto* job = new KTThumbnailJob;
    job->window = GetSafeHwnd();
    job->size = SIZE{m_sizeThumbnail.cx, m_sizeThumbnail.cy};
    job->list = ILClone(list);
    job->item = item;
    job->generation = m_nThumbnailGeneration;
    job->createItem = g_pShellItemHelper->m_pfnSHCreateItemFromIDList;
    s_bThumbnailWorker = true;
    const uintptr_t thread = _beginthreadex(nullptr, 0, &ThumbnailThreadStart, job, 0, nullptr);
    if (thread == 0) {
        s_bThumbnailWorker = false;
        FreeThumbnailJob(job);
        return FALSE;
    }
    m_hThumbnailThread = reinterpret_cast<HANDLE>(thread);
    return TRUE;
}

BOOL CKTShellList::HasItemThumbnail(int item)
{
    if (!m_bThumbnails || (GetStyle() & kThumbnailViewBits) != kThumbnailIconView || GetItemCount() == 0) return FALSE;
    if (g_pShellItemHelper == nullptr || g_pShellItemHelper->m_pfnSHCreateItemFromIDList == nullptr) return FALSE;
    const auto stored = m_Thumbnails.find(item);
    if (stored != m_Thumbnails.end()) return stored->second != kNoThumbnail;
    if (m_PendingThumbnails.count(item) != 0) return FALSE;
    CRect bounds, client;
    GetClientRect(client);
    if (!GetItemRect(item, bounds, LVIR_BOUNDS) || bounds.bottom <= client.top || bounds.top >= client.bottom)
        return FALSE;
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr || info->pidlFQ == nullptr) return FALSE;
    if (m_hThumbnailThread != nullptr) {
        m_PendingThumbnails[item] = ILClone(info->pidlFQ);
    } else if (!s_bThumbnailWorker) {
        StartThumbnailWorker(item, info->pidlFQ);
    }
    return FALSE;
}

LRESULT CKTShellList::OnPrepareThumbnail(WPARAM wParam, LPARAM lParam)
{
    auto* job = reinterpret_cast<KTThumbnailJob*>(lParam);
    if (job == nullptr) {
        if (m_hThumbnailThread != nullptr) ::CloseHandle(m_hThumbnailThread);
        m_hThumbnailThread = nullptr;
        return 0;
    }
    HBITMAP picture = job->picture;
    job->picture = nullptr;
    const int item = static_cast<int>(wParam);
    if (job->generation != m_nThumbnailGeneration) {
        if (picture != nullptr) ::DeleteObject(picture);
    } else {
        DropThumbnail(item);
        if (picture != nullptr) PremultiplyBitmapAlpha(picture);
        m_Thumbnails[item] = picture != nullptr ? picture : kNoThumbnail;
        CRect bounds;
        if (GetItemRect(item, bounds, LVIR_BOUNDS)) RedrawWindow(bounds, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
    if (m_PendingThumbnails.empty()) return 1;
    const auto next = m_PendingThumbnails.begin();
    ILFree(job->list);
    job->item = next->first;
    job->list = next->second;
    job->generation = m_nThumbnailGeneration;
    m_PendingThumbnails.erase(next);
    return 0;
}

void CKTShellList::DrawItemThumbnail(CDC* dc, int item, CRect iconRect)
{
    if (dc == nullptr) return;
    if (m_bVisualManagerStyle) {
        dc->FillRect(iconRect, &CKTVisualManager::Current()->GetListBackgroundBrush(this));
    } else {
        dc->FillRect(iconRect, &globalData.brWindow);
    }
    const auto stored = m_Thumbnails.find(item);
    if (stored == m_Thumbnails.end() || stored->second == kNoThumbnail) return;
    ShellItemInfo* info = GetItemInfo(item);
    const BOOL faded = info != nullptr && (info->ulAttributes & SFGAO_HIDDEN) != 0 &&
                       (m_dwEnumFlags & kThumbnailHiddenFlags) != 0;
    // the image list takes the picture over (as its own copy): the copy comes back for the cache
    CKTToolBarImages images;
    if (!images.AttachBitmap(stored->second)) return;
    images.UseWholeBitmapAsOneImage();
    images.DrawInRect(dc->GetSafeHdc(), iconRect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, CRect(),
                      faded ? kThumbnailHiddenAlpha : 255);
    HBITMAP back = images.DetachBitmap();
    stored->second = back != nullptr ? back : kNoThumbnail;
}

void CKTShellList::DropThumbnail(int item)
{
    const auto stored = m_Thumbnails.find(item);
    if (stored == m_Thumbnails.end()) return;
    if (stored->second != kNoThumbnail) ::DeleteObject(stored->second);
    m_Thumbnails.erase(stored);
}

void CKTShellList::DropThumbnails()
{
    ++m_nThumbnailGeneration;
    for (auto& [item, picture] : m_Thumbnails)
        if (picture != kNoThumbnail) ::DeleteObject(picture);
    m_Thumbnails.clear();
    for (auto& [item, list] : m_PendingThumbnails) ILFree(list);
    m_PendingThumbnails.clear();
}
