/*
 * Turns a look's command id into a visual manager class and, where the class has variants, into
 * its style number. Each of the three style functions answers for one family and gives -1
 * elsewhere, so a caller takes the class and then the style that fits it. For example 32832, the
 * default look, gives CKTVisualManager2007 with ColorStyleBlack, and -1 from the other two style
 * functions.
 */
#include "ui/frame/ApplicationLooks.h"

#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2005.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

CRuntimeClass* LookClassFor(UINT lookId)
{
    switch (lookId) {
    case 32826:
        return RUNTIME_CLASS(CKTVisualManager);
    case 32827:
        return RUNTIME_CLASS(CKTVisualManagerXP);
    case 32828:
        return RUNTIME_CLASS(CKTVisualManager2003);
    case kLookWindowsXP:
        return RUNTIME_CLASS(CKTWinXPVisualManager);
    case 32830:
        return RUNTIME_CLASS(CKTVisualManagerVS2005);
    // These four ids share one class, so the class alone does not tell the looks apart;
    // LookColorStyleFor must list the same four.
    case 32831:
    case 32832:
    case 32833:
    case 32834:
        return RUNTIME_CLASS(CKTVisualManager2007);
    case 32835:
        return RUNTIME_CLASS(CKTVisualManagerVS2008);
    case kLookVisualStudio2010:
        return RUNTIME_CLASS(CKTVisualManagerVS2010);
    case kLookVisualStudio2012Light:
    case kLookVisualStudio2012Dark:
    case kLookVisualStudio2012Blue:
        return RUNTIME_CLASS(CKTVisualManagerVS2012);
    case kLookOffice2010Blue:
    case kLookOffice2010Silver:
    case kLookOffice2010Black:
        return RUNTIME_CLASS(CKTVisualManager2010);
    // Ids just outside the range, such as 32825 or 32843, end here, so the result needs a null
    // test before use.
    default:
        return nullptr;
    }
}

int LookColorStyleFor(UINT lookId)
{
    switch (lookId) {
    case 32831:
        return CKTVisualManager2007::ColorStyleBlue;
    case 32832:
        return CKTVisualManager2007::ColorStyleBlack;
    case 32833:
        return CKTVisualManager2007::ColorStyleSilver;
    case 32834:
        return CKTVisualManager2007::ColorStyleAqua;
    default:
        return -1;
    }
}

// The style functions name each id instead of counting from a family's first one, because the
// orders differ: Office 2007 has black before silver, Office 2010 silver before black.
int LookStudio2012StyleFor(UINT lookId)
{
    switch (lookId) {
    case kLookVisualStudio2012Light:
        return CKTVisualManagerVS2012::VS2012_Light;
    case kLookVisualStudio2012Dark:
        return CKTVisualManagerVS2012::VS2012_Dark;
    case kLookVisualStudio2012Blue:
        return CKTVisualManagerVS2012::VS2012_Blue;
    default:
        return -1;
    }
}

int LookOffice2010StyleFor(UINT lookId)
{
    switch (lookId) {
    case kLookOffice2010Blue:
        return CKTVisualManager2010::Office2010_Blue;
    case kLookOffice2010Silver:
        return CKTVisualManager2010::Office2010_Silver;
    case kLookOffice2010Black:
        return CKTVisualManager2010::Office2010_Black;
    default:
        return -1;
    }
}
