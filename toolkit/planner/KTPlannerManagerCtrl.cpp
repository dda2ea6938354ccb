// The planner window's data, creation and destruction, views, images and options.
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/planner/print/KTPlannerPrint.h"

#include <algorithm>
#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "platform/res/Resource.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerClockIcons.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"
#include "toolkit/planner/KTRecurrenceRuleRegistrator.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"
#include "toolkit/planner/KTRecurrenceRuleYearly.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"
#include "toolkit/planner/views/KTPlannerViewMonth.h"
#include "toolkit/planner/views/KTPlannerViewMulti.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"
#include "toolkit/planner/views/KTPlannerViewWeek.h"
#include "toolkit/planner/views/KTPlannerViewWeekDays.h"
#include "toolkit/planner/views/KTPlannerViewWorkWeek.h"
#include "toolkit/themes/KTVisualManager.h"

// Builds, configures and tears down the planner window and the objects it owns: the storage, the
// clock icons, the printer and one view for each type. The constructor makes the storage and
// icons, PreCreateWindow makes the views and activates the current one, and OnCreate adds scroll
// bars, drop target and tooltip before the first layout. OnDestroy undoes the window's part while
// the view still exists, and the destructor frees the rest, letting go of appointment pointers
// before the storage is deleted. Option setters bring values into range, store them and have the
// current view lay out again. The appointment images are shared by the planners of the process and
// loaded on first demand.
IMPLEMENT_DYNCREATE(CKTPlannerManagerCtrl, CKTWnd)

// The system's message that the clock was set.
constexpr UINT kTimeChangeMessage = 0x001E;

BEGIN_MESSAGE_MAP(CKTPlannerManagerCtrl, CKTWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(kTimeChangeMessage, OnTimeChange)
    ON_MESSAGE(WM_SETFONT, OnSetPlannerFont)
    ON_MESSAGE(WM_GETFONT, OnGetPlannerFont)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
END_MESSAGE_MAP()

namespace {

constexpr UINT kOverflowResource = 17059;
constexpr UINT kAppointmentImagesResource = 17062;
const CSize kOverflowSize{14, 9};
const CSize kAppointmentImageSize{16, 16};
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr int kNameLength = 100;

// Class-wide: 1 = Sunday .. 7 = Saturday, and the 24-hour flag.
int g_firstDayOfWeek = 1;
BOOL g_24Hours = FALSE;

// The flag is set only after a successful load, so a failed one is tried again at the next
// request.
struct AppointmentImages {
    CImageList list;
    CSize size{0, 0};
    BOOL loaded = FALSE;
};

AppointmentImages& SharedImages()
{
    static AppointmentImages images;
    return images;
}

int LocaleDigit(DWORD type)
{
    char text[4] = {};
    // A failed query or a text that does not start with a digit counts as 0.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) <= 0) return 0;
    return text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
}

void ReloadLocaleSettings()
{
    // The system counts from 0 for Monday, this variable from 1 for Sunday. Monday gives (0 + 8) %
    // 7 + 1 = 2, Saturday (5 + 8) % 7 + 1 = 7 and Sunday (6 + 8) % 7 + 1 = 1. A failed query
    // therefore ends as Monday.
    g_firstDayOfWeek = ((LocaleDigit(LOCALE_IFIRSTDAYOFWEEK) + 8) % 7) + 1;
    g_24Hours = LocaleDigit(LOCALE_ITIME) == 1;
}

// A strip of images of the wanted size (else of half the strip's width by
// its height, or 16 wide for the appointment images), scaled to the DPI.
BOOL LoadStrip(CImageList& list, CSize& size, HINSTANCE module, UINT id, CSize wanted, COLORREF transparent,
               BOOL scale, HWND window, BOOL sixteenWide)
{
    const HBITMAP loaded = module != nullptr ? ::LoadBitmapA(module, MAKEINTRESOURCE(id)) : nullptr;
    if (loaded == nullptr) return FALSE;
    CBitmap strip;
    strip.Attach(loaded);
    BITMAP info{};
    strip.GetBitmap(&info);
    CSize image = wanted;
    // The wanted size holds if the height matches and the width is a whole multiple. With 14 by 9
    // wanted, a 28 by 9 strip keeps that size, while a 40 by 12 strip is taken as two images of 20
    // by 12. The wanted width must not be 0.
    if (info.bmHeight != wanted.cy || info.bmWidth % wanted.cx != 0) {
        image = CSize(sixteenWide ? wanted.cx : info.bmWidth / 2, info.bmHeight);
    }
    if (image.cx <= 0 || image.cy <= 0) return FALSE;
    CImageList made;
    CSize madeSize = image;
    const double factor = scale ? globalData.GetDpiScale(window) : 1.0;
    if (factor != 1.0) {
        CKTToolBarImages scaled;
        scaled.SetImageSize(image);
        scaled.SetTransparentColor(transparent);
        if (scaled.AddImage(strip) >= 0) {
            // Strips of lower colour depth are brought to 32 bits before they are scaled.
            if (scaled.GetBitsPerPixel() < 32) scaled.ConvertTo32Bit();
            if (scaled.ScaleBy(factor) && scaled.ExportToImageList(made)) madeSize = scaled.GetImageSize();
        }
    }
    // Reached with no list if the factor is 1 or a scaling step failed; the strip is then used at
    // its own size.
    if (made.GetSafeHandle() == nullptr) {
        if (!made.Create(image.cx, image.cy, ILC_MASK | ILC_COLOR24, 0, 0)) return FALSE;
        made.Add(&strip, transparent);
        madeSize = image;
    }
    // The old list is replaced only once the new one is ready, so a failed load leaves list and
    // size as they were.
    list.DeleteImageList();
    list.Attach(made.Detach());
    size = madeSize;
    return TRUE;
}

BOOL LoadAppointmentImages()
{
    AppointmentImages& images = SharedImages();
    if (images.loaded) return TRUE;
    CKTLocalResource local;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(kAppointmentImagesResource), RT_BITMAP);
    // No window is passed for the scale, because the list is shared and belongs to no single
    // planner.
    images.loaded = LoadStrip(images.list, images.size, module, kAppointmentImagesResource, kAppointmentImageSize,
                              kMagenta, TRUE, nullptr, TRUE);
    return images.loaded;
}

void ReleaseAppointmentImages()
{
    // Empties the shared object without replacing it, so a reference from GetAppointmentImages
    // still names the same list after a reload.
    AppointmentImages& images = SharedImages();
    images.list.DeleteImageList();
    images.size = CSize(0, 0);
    images.loaded = FALSE;
}

}  // namespace

CKTPlannerManagerCtrl::CKTPlannerManagerCtrl(CRuntimeClass* storageClass, CRuntimeClass* clockIconsClass)
{
    KTPlannerClipboardFormat();
    // Comes early because the storage has to exist before appointments can be added or queried;
    // the same call later swaps it for another class.
    SetStorageRTC(storageClass, TRUE);
    SetClockIconsRTC(clockIconsClass, TRUE);
    CKTRecurrenceRuleRegistrator& rules = CKTRecurrenceRuleRegistrator::Instance();
    rules.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleDaily));
    rules.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleWeekly));
    rules.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleMonthly));
    rules.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleYearly));
    // There is no window yet, so the scale is asked for with a null handle; a DPI change later
    // loads the strip again.
    SetImages(0, kMagenta, TRUE);
    ReloadLocaleSettings();
}

CKTPlannerManagerCtrl::~CKTPlannerManagerCtrl()
{
    // An owner may delete the planner with its window alive: the end of the
    // window (tooltip, views, drop target, calendar) runs while it is whole.
    AfxDestroyWindowInDestructor(this);
    // OnDestroy has done this if there was a window; a planner that never had one needs it here.
    UnlinkCalendar();
    delete m_pPrinter;  // before the storage: it lets go of the stored appointments
    m_pPrinter = nullptr;
    if (m_pAppsStorage != nullptr) {
        // Asks the shown entries whether they are clones, so it must run before the storage
        // deletes its appointments.
        ClearQuery();
        m_lsSelectedApps.RemoveAll();
    }
    // Frees clones that an open hold kept back, whatever the hold count says.
    FreeRetired();
    delete m_pAppsStorage;
    delete m_pClockIcons;
    DeleteViews();
}

BOOL CKTPlannerManagerCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const LPCSTR className = RegisterToolkitWindowClass("DAVIPlannerManagerCtrl");
    return CWnd::Create(className, "", style, rect, parent, id);
}

void CKTPlannerManagerCtrl::SetStorageRTC(CRuntimeClass* storageClass, BOOL deleteOld)
{
    // With FALSE the old storage is not deleted and its ownership passes to the caller. With TRUE
    // the shown set, the printer and the selection let go of its appointments before it is
    // deleted.
    if (deleteOld) {
        if (m_pAppsStorage != nullptr) ClearQuery();
        if (m_pPrinter != nullptr) m_pPrinter->ForgetAppointment(nullptr);
        m_lsSelectedApps.RemoveAll();
        delete m_pAppsStorage;
    }
    m_pAppsStorage = nullptr;
    if (storageClass != nullptr && storageClass->IsDerivedFrom(RUNTIME_CLASS(CKTAppointmentBaseStorage))) {
        m_pAppsStorage = dynamic_cast<CKTAppointmentBaseStorage*>(storageClass->CreateObject());
    }
    // A missing or unsuitable class, or one that cannot be created, falls back to a default
    // storage. The pointer is thus set whenever this returns, and other methods use it without a
    // test.
    if (m_pAppsStorage == nullptr) {
        m_pAppsStorage = m_bDefaultMultiStorage ? static_cast<CKTAppointmentBaseStorage*>(new CKTAppointmentMultiStorage)
                                                : new CKTAppointmentStorage;
    }
    // GetRecurrence relies on this flag for its static cast to the multi-resource storage, so it
    // has to be renewed with every new storage.
    m_bMultiResourceStorage = m_pAppsStorage->IsKindOf(RUNTIME_CLASS(CKTAppointmentBaseMultiStorage));
}

void CKTPlannerManagerCtrl::SetClockIconsRTC(CRuntimeClass* clockIconsClass, BOOL deleteOld)
{
    if (deleteOld) delete m_pClockIcons;
    m_pClockIcons = nullptr;
    // As with the storage, a class that does not fit gives way to the default, so the pointer is
    // not left null.
    if (clockIconsClass != nullptr && clockIconsClass->IsDerivedFrom(RUNTIME_CLASS(CKTPlannerClockIcons))) {
        m_pClockIcons = dynamic_cast<CKTPlannerClockIcons*>(clockIconsClass->CreateObject());
    }
    if (m_pClockIcons == nullptr) m_pClockIcons = new CKTPlannerClockIcons;
}

namespace {

// The class of each view type.
CRuntimeClass* PlannerViewClass(int type)
{
    switch (type) {
    case CKTPlannerManagerCtrl::kDay: return RUNTIME_CLASS(CKTPlannerViewDay);
    case CKTPlannerManagerCtrl::kWorkWeek: return RUNTIME_CLASS(CKTPlannerViewWorkWeek);
    case CKTPlannerManagerCtrl::kWeek: return RUNTIME_CLASS(CKTPlannerViewWeek);
    case CKTPlannerManagerCtrl::kWeekDays: return RUNTIME_CLASS(CKTPlannerViewWeekDays);

    case CKTPlannerManagerCtrl::kMonth: return RUNTIME_CLASS(CKTPlannerViewMonth);

    case CKTPlannerManagerCtrl::kMulti: return RUNTIME_CLASS(CKTPlannerViewMulti);

    case CKTPlannerManagerCtrl::kSchedule: return RUNTIME_CLASS(CKTPlannerViewSchedule);

    default: return nullptr;
    }
}

// A view of the type's class (any view while that class is not there yet).
BOOL IsViewOfType(const CKTPlannerView* view, int type)
{
    if (view == nullptr) return FALSE;
    CRuntimeClass* viewClass = PlannerViewClass(type);
    return viewClass == nullptr || view->IsKindOf(viewClass);
}

}  // namespace

CKTPlannerView* CKTPlannerManagerCtrl::CreateView(int type)
{
    if (type < 0 || type >= kViewCount) return nullptr;
    CRuntimeClass* viewClass = PlannerViewClass(type);
    // The day kinds show as the day view until their own classes exist.
    if (viewClass == nullptr && IsDayType(type)) viewClass = RUNTIME_CLASS(CKTPlannerViewDay);
    if (viewClass == nullptr) return nullptr;
    return dynamic_cast<CKTPlannerView*>(viewClass->CreateObject());
}

CKTPlannerView* CKTPlannerManagerCtrl::GetView(int type) const
{
    return type >= 0 && type < kViewCount ? m_pViews[type] : nullptr;
}

void CKTPlannerManagerCtrl::DeleteViews()
{
    // Taken by reference so that the slot itself becomes null, which makes a second call harmless.
    for (CKTPlannerView*& view : m_pViews) {
        delete view;
        view = nullptr;
    }
    // The current view is one of those just deleted, not an object of its own.
    m_pCurrentView = nullptr;
}

CScrollBar* CKTPlannerManagerCtrl::GetHeaderScrollBarCtrl(BOOL vertical) const
{
    // The header has a vertical scroll bar only, and before the window is created there is none.
    if (!vertical || m_wndScrollHeader.GetSafeHwnd() == nullptr) return nullptr;
    return const_cast<CKTScrollBar*>(&m_wndScrollHeader);
}

CScrollBar* CKTPlannerManagerCtrl::GetScrollBarCtrl(int bar) const
{
    const CKTScrollBar* scrollBar = bar == SB_VERT ? &m_wndScrollVert : bar == SB_HORZ ? &m_wndScrollHorz : nullptr;
    if (scrollBar == nullptr || scrollBar->GetSafeHwnd() == nullptr) return nullptr;
    return const_cast<CKTScrollBar*>(scrollBar);
}

// ---- creation and destruction ----

BOOL CKTPlannerManagerCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // Views from an earlier attempt to create the window are dropped first.
    DeleteViews();
    for (int type = 0; type < kViewCount; ++type) {
        m_pViews[type] = CreateView(type);
        // A single missing or wrong view stops the creation of the window, so later code can count
        // on a full set.
        if (!IsViewOfType(m_pViews[type], type)) {
            DeleteViews();
            return FALSE;
        }
    }
    m_pCurrentView = m_pViews[m_Type];
    // The order matters: the view is tied to the planner, then gets its date, and the default
    // selection is worked out from the date the view reports back.
    m_pCurrentView->OnActivate(this, nullptr);
    m_pCurrentView->SetDate(COleDateTime::GetCurrentTime());
    const COleDateTime start = GetDefaultSelectionStart(m_pCurrentView->GetDate());
    m_pCurrentView->SetSelection(start, start, TRUE);
    return CKTWnd::PreCreateWindow(cs);
}

int CKTPlannerManagerCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTWnd::OnCreate(cs) == -1) return -1;
    CKTGestureConfig config;
    config.EnablePan(TRUE, 30);
    KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), config, FALSE);
    // The scroll bars start with an empty rectangle, and the layout at the end of this method runs
    // when they already exist.
    const CRect none(0, 0, 0, 0);
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, kScrollVertId);
    m_wndScrollHeader.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, kScrollHeaderId);
    m_wndScrollHorz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, none, this, kScrollHorzId);
    m_DropTarget.Register(this);
    CreateToolTip();
    if (m_pCurrentView != nullptr) m_pCurrentView->AdjustLayout(FALSE);
    return 0;
}

void CKTPlannerManagerCtrl::OnDestroy()
{
    DestroyToolTip();
    // Runs while the current view is still there, because clearing the shown set ends editing and
    // capture through it. The parent is told if the storage held anything.
    RemoveAllAppointments(FALSE);
    if (m_pCurrentView != nullptr) m_pCurrentView->OnDeactivate(this);
    DeleteViews();
    m_DropTarget.Revoke();
    UnlinkCalendar();
    CKTWnd::OnDestroy();
}

LRESULT CKTPlannerManagerCtrl::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    Default();
    if (m_pClockIcons != nullptr) m_pClockIcons->Reset();
    // The shared images are loaded anew only if they were in use; otherwise the first request
    // loads them at the new scale.
    if (SharedImages().loaded) {
        ReleaseAppointmentImages();
        LoadAppointmentImages();
    }
    // Images set by the owner are not reloaded; only the built-in strip follows the new DPI.
    if (m_bDefaultImages) {
        SetImages(0, kMagenta, TRUE);
        AdjustLayout(FALSE);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return 0;
}

// ---- images ----

BOOL CKTPlannerManagerCtrl::SetImages(UINT resourceId, COLORREF transparent, BOOL scale)
{
    const UINT id = resourceId == 0 ? kOverflowResource : resourceId;
    HINSTANCE module = nullptr;
    if (resourceId == 0) {
        CKTLocalResource local;
        module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
    } else {
        module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
    }
    CSize size;
    // On failure the previous images, their size and the default flag all stay.
    if (!LoadStrip(m_ImageList, size, module, id, kOverflowSize, transparent, scale, GetSafeHwnd(), FALSE)) {
        return FALSE;
    }
    m_szImage = size;
    m_bDefaultImages = resourceId == 0;
    return TRUE;
}

HICON CKTPlannerManagerCtrl::GetImageIcon(int index) const
{
    // The icon is a new one that the caller has to destroy.
    return const_cast<CImageList&>(m_ImageList).ExtractIcon(index);
}

CImageList& CKTPlannerManagerCtrl::GetAppointmentImages()
{
    // If loading fails the list comes back without images, which DrawAppointmentImage catches
    // through the image count.
    LoadAppointmentImages();
    return SharedImages().list;
}

CSize CKTPlannerManagerCtrl::GetAppointmentImageSize()
{
    LoadAppointmentImages();
    return SharedImages().size;
}

void CKTPlannerManagerCtrl::DrawAppointmentImage(CDC* dc, CPoint point, int index)
{
    CImageList& images = GetAppointmentImages();
    if (dc == nullptr || index < 0 || index >= images.GetImageCount()) return;
    images.Draw(dc, index, point, ILD_NORMAL);
}

CString CKTPlannerManagerCtrl::GetMonthName(int month, BOOL abbreviated, LCID locale)
{
    if (month < 0 || month > 11) return CString();
    char text[kNameLength] = {};
    // The month names have consecutive codes, so 0 is January and 11 is December.
    const DWORD type = (abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month;
    if (::GetLocaleInfoA(locale, type, text, kNameLength) <= 0) return CString();
    return CString(text);
}

CString CKTPlannerManagerCtrl::GetDayName(int day, BOOL abbreviated, LCID locale)
{
    if (day < 0 || day > 6) return CString();
    char text[kNameLength] = {};
    // Day 0 is Monday here, as the system's codes start there. GetFirstDayOfWeek starts at Sunday,
    // so Sunday is 6 here but 0 there, and its result cannot be passed on unchanged.
    const DWORD type = (abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + day;
    if (::GetLocaleInfoA(locale, type, text, kNameLength) <= 0) return CString();
    return CString(text);
}

int CKTPlannerManagerCtrl::GetFirstDayOfWeek() { return g_firstDayOfWeek - 1; }

BOOL CKTPlannerManagerCtrl::Is24HourTime() { return g_24Hours; }

// ---- options ----

namespace {

// An hours.minutes value with its hour in [0, maxHour] and minutes below 60.
double ClampHour(double value, int maxHour)
{
    // Negative values, NaN and both infinities become 0.
    if (!std::isfinite(value) || value < 0.0) return 0.0;
    // Past the last hour before the cast: a huge value fits no int.
    if (value >= maxHour) return maxHour;
    int hour = static_cast<int>(value);
    // The small addition makes up for binary rounding: 8.29 leaves slightly less than 29 after the
    // multiplication and would otherwise be cut to 28. Minutes above 59 are capped, so 8.75
    // becomes 8.59.
    int minute = static_cast<int>((value - hour) * 100.0 + 0.05);
    minute = std::min(minute, 59);
    if (hour >= maxHour) return maxHour;
    return hour + minute / 100.0;
}

}  // namespace

void CKTPlannerManagerCtrl::SetWorkingHourInterval(double first, double last, BOOL redraw)
{
    m_dFirstWorkingHour = ClampHour(first, 24);
    // The end is not allowed before the start: 9 and 7 give an interval from 9 to 9.
    m_dLastWorkingHour = std::max(m_dFirstWorkingHour, ClampHour(last, 24));
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetViewHourInterval(double first, double last, BOOL redraw)
{
    // View hours stop at 23, not at 24 like the working hours, and since the limit has no minutes,
    // 23.30 becomes 23.
    m_dFirstViewHour = ClampHour(first, 23);
    m_dLastViewHour = std::max(m_dFirstViewHour, ClampHour(last, 23));
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetPrintHourInterval(double first, double last)
{
    // Nothing on screen depends on these hours here, so there is no layout.
    m_dFirstPrintHour = ClampHour(first, 23);
    m_dLastPrintHour = std::max(m_dFirstPrintHour, ClampHour(last, 23));
}

void CKTPlannerManagerCtrl::SetTimeDelta(int code, BOOL redraw)
{
    m_TimeDelta = code;
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetScheduleHourly(BOOL hourly, BOOL redraw)
{
    m_bScheduleHourly = hourly;
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetWorkWeekDays(int days, BOOL redraw)
{
    m_nWorkWeekDays = std::clamp(days, 1, 7);
    if (m_pCurrentView != nullptr && (m_Type == kWorkWeek || m_Type == kWeekDays)) {
        // Setting the view's own date again makes it work out its days with the new count before
        // the layout.
        m_pCurrentView->SetDate(m_pCurrentView->GetDate());
    }
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetToolTips(BOOL on, BOOL always, BOOL wholeRect)
{
    m_bToolTips = on;
    m_bToolTipsAlways = always;
    m_bToolTipsWholeRect = wholeRect;
    UpdateToolTips();
}

void CKTPlannerManagerCtrl::SetDrawFlags(DWORD flags, BOOL redraw)
{
    m_dwDrawFlags = flags;
    // Flags set by the owner take the place of the visual manager's until SetDefaultDrawFlags is
    // called.
    m_bDefaultDrawFlags = FALSE;
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetDefaultDrawFlags(BOOL redraw)
{
    // The owner's flags stay stored but are not used while this is set.
    m_bDefaultDrawFlags = TRUE;
    AdjustLayout(redraw);
}

DWORD CKTPlannerManagerCtrl::GetDrawFlags() const
{
    return m_bDefaultDrawFlags ? CKTVisualManager::Current()->GetPlannerDrawFlags() : m_dwDrawFlags;
}

void CKTPlannerManagerCtrl::SetScrollBars(BOOL use, BOOL header, BOOL redraw)
{
    m_bUseScrollBars = use;
    m_bHeaderScrollBar = header;
    AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::SetScrollBarBackgroundColor(COLORREF color, BOOL redraw)
{
    m_clrScrollBarBackground = color;
    // A colour moves nothing, so a repaint does without a new layout.
    if (redraw && GetSafeHwnd() != nullptr) RedrawNow();
}

void CKTPlannerManagerCtrl::AdjustLayout(BOOL redraw)
{
    if (m_pCurrentView != nullptr) m_pCurrentView->AdjustLayout(redraw);
}

void CKTPlannerManagerCtrl::RedrawNow()
{
    // Paints before it returns, so data and layout must be consistent by the time it is called.
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
}
