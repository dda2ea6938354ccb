// The destroy-from-inside fixture's dialogs and popups: a modeless dialog,
// a property sheet, the light box over a main frame, a tooltip, the
// drop-down list, and the planner in each of its views.
#include <afx.h>

#include <memory>
#include <vector>

#include "DestroyFromInside.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/dialog/TemplateWriter.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/dialogs/KTLightBoxParams.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"

namespace destroy_from_inside {
namespace {

// A dialog template with an OK button and an edit box (the box's or the
// page's, by the style).
std::vector<BYTE> DialogTemplate(DWORD style)
{
    // The rectangles are in dialog units, not pixels, so the size on screen follows the font given
    // here.
    marlevo::dialog::TemplateWriter writer(style, 0, RECT{0, 0, 160, 80}, "Dialog", 8, "MS Shell Dlg");
    writer.AddItem("Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{7, 50, 57, 64});
    writer.AddItem("Edit", "", 1002, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{7, 7, 107, 19});
    return writer.Bytes();
}

// A dialog that keeps its template for its life.
class TemplateDialog : public CKTDialog {
public:
    // Filled while the object is constructed, so the template is ready before MakeDialog passes
    // its address to CreateIndirect.
    std::vector<BYTE> bytes = DialogTemplate(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
};

Made MakeDialog(CWnd& host)
{
    auto* dialog = new FreedWithItsWindow<TemplateDialog>;
    if (!dialog->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(dialog->bytes.data()), &host)) {
        delete dialog;
        return {};
    }
    Made made{dialog};
    // Meant for the cases where OwnerDeletesObjects() is true: FreedWithItsWindow then leaves the
    // object alone when its window goes, so this is the only delete.
    made.deleteObject = OwnersDelete(dialog);
    return made;
}

// A page whose template lies in memory instead of in the resources.
class TemplatePage : public CKTPropertyPage {
public:
    TemplatePage()
    {
        // The flag makes the sheet read pResource as a template in memory. The bytes are a member,
        // initialised before this body runs and left unchanged, so the pointer holds as long as
        // the page does.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data());
    }

private:
    // DS_CONTROL and WS_CHILD let the dialog sit inside the sheet; the template's caption serves
    // as the tab's text.
    std::vector<BYTE> m_bytes = DialogTemplate(DS_CONTROL | WS_CHILD | WS_CAPTION);
};

// A sheet with its two pages.
class TwoPageSheet : public CKTPropertySheet {
public:
    TwoPageSheet() : CKTPropertySheet("Sheet")
    {
        // The sheet is given the addresses of its own members, so the pages last as long as the
        // sheet object and are not deleted separately.
        AddSheetPage(&m_first);
        AddSheetPage(&m_second);
    }

private:
    TemplatePage m_first;
    TemplatePage m_second;
};

Made MakePropertySheet(CWnd& host)
{
    auto* sheet = new FreedWithItsWindow<TwoPageSheet>;
    if (!sheet->Create(&host, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU)) {
        delete sheet;
        return {};
    }
    Made made{sheet};
    // Page indexes start at 0, so this moves from the first page to the second.
    made.select = [sheet] { sheet->SetActivePage(1); };
    made.deleteObject = OwnersDelete(sheet);
    return made;
}

// The light box over a main frame of the application (the box deletes
// itself with its window, as a modeless one does).
class TemplateLightBox : public CKTLightBoxDialog {
public:
    explicit TemplateLightBox(const DAVI_LIGHTBOXPARAMS* params) : CKTLightBoxDialog(0, nullptr, params)
    {
        // The base class gets resource id 0, and the template comes from the member bytes, which
        // are complete by now because members are initialised before the constructor's body.
        InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()));
    }

private:
    std::vector<BYTE> m_bytes = DialogTemplate(WS_POPUP);
};

Made MakeLightBox(CWnd& host)
{
    auto* frame = new HearsTheTrip<CKTFrameWnd>;
    if (!frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), &host)) return {};
    // Set before the box is created, since the box is laid over the application's main frame.
    AfxGetApp()->m_pMainWnd = frame;
    DAVI_LIGHTBOXPARAMS params;
    params.nShowAnimation = 0;
    params.nHideAnimation = 0;
    auto* box = new TemplateLightBox(&params);
    Made made;
    // Keeps the window handle rather than the frame pointer: the frame may already have gone with
    // its window during the case, and IsWindow can tell without touching the object. The
    // application's pointer is cleared first so that it does not outlast the frame.
    made.cleanUp = [window = frame->GetSafeHwnd()] {
        AfxGetApp()->m_pMainWnd = nullptr;
        if (::IsWindow(window)) ::DestroyWindow(window);
    };
    if (!box->CreateLightBox()) {
        delete box;
        // The empty Made returned below carries no cleanUp, so the frame has to be ended here.
        made.cleanUp();
        return {};
    }
    // deleteObject stays empty, because the box deletes itself with its window and an owner's
    // delete would free it twice.
    made.wnd = box;
    return made;
}

Made MakeToolTip(CWnd& host)
{
    auto* tip = new FreedWithItsWindow<CKTToolTipCtrl>;
    if (!tip->Create(&host, TTS_ALWAYSTIP)) return {};
    // The tool covers the host's client area from its corner to 200, 200.
    tip->AddTool(&host, "A tip of the host", CRect(0, 0, 200, 200), 1);
    tip->Activate(TRUE);
    Made made{tip};
    made.deleteObject = OwnersDelete(tip);
    return made;
}

Made MakeDropDownList(CWnd& host)
{
    auto* list = new CKTDropDownList;  // a popup: deletes itself with its window
    // The entries are added before the popup is shown, so it opens with rows.
    for (int i = 0; i < kItems; ++i) list->AddString("entry");
    POINT at{80, 80};
    ::ClientToScreen(host.GetSafeHwnd(), &at);
    if (!list->ShowForOwner(at, &host)) return {};
    return {list};
}

// The planner in one of its views, with two appointments on today.
Made MakePlanner(CWnd& host, int type)
{
    KTStartPlanner();
    auto* planner = new FreedWithItsWindow<CKTPlannerManagerCtrl>;
    if (!planner->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &host, 11)) return {};
    planner->SetType(type);
    const COleDateTime today = COleDateTime::GetCurrentTime();
    // Today's date with a fixed hour, so the appointments fall on today whatever the time of the
    // run.
    const COleDateTime morning(today.GetYear(), today.GetMonth(), today.GetDay(), 9, 0, 0);
    std::vector<CKTAppointment*> appointments;
    // The counter is doubled to leave a gap: 0 gives 9:00 to 10:00, 1 gives 11:00 to 12:00.
    for (int hour = 0; hour < 2; ++hour) {
        auto* appointment = new CKTAppointment(morning + COleDateTimeSpan(0, hour * 2, 0, 0),
                                               morning + COleDateTimeSpan(0, hour * 2 + 1, 0, 0), "Meeting");
        // Only an appointment the planner accepts is kept for the selection; a refused one still
        // belongs to this function and is deleted.
        if (planner->AddAppointment(appointment, TRUE, TRUE))
            appointments.push_back(appointment);
        else
            delete appointment;
    }
    Made made{planner, [planner] { planner->RemoveAllAppointments(); }};
    // With no accepted appointment there is no front() to take, so select stays empty. The
    // captured pointer is usable only until removeItems has run.
    if (!appointments.empty())
        made.select = [planner, first = appointments.front()] { planner->SelectAppointment(first); };
    made.deleteObject = OwnersDelete(planner);
    return made;
}

}  // namespace

std::vector<WindowKind> DialogWindowKinds()
{
    // The table holds only functions, so no window exists until a case calls make with its host.
    // The four planner kinds differ just in the view passed to MakePlanner.
    return {
        {"dialog", MakeDialog},
        {"property_sheet", MakePropertySheet},
        {"light_box", MakeLightBox},
        {"tooltip", MakeToolTip},
        {"drop_down_list", MakeDropDownList},
        {"planner_day", [](CWnd& host) { return MakePlanner(host, CKTPlannerManagerCtrl::kDay); }},
        {"planner_week", [](CWnd& host) { return MakePlanner(host, CKTPlannerManagerCtrl::kWeek); }},
        {"planner_month", [](CWnd& host) { return MakePlanner(host, CKTPlannerManagerCtrl::kMonth); }},
        {"planner_schedule", [](CWnd& host) { return MakePlanner(host, CKTPlannerManagerCtrl::kSchedule); }},
    };
}

}  // namespace destroy_from_inside
