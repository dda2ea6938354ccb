// Shared set-up of the flat ribbon look's tests: its test modules, a look
// that counts its loads and one whose reading fails with the toolkit's
// failure exception.
#pragma once

#include "Look2007TestSupport.h"
#include "toolkit/themes/KTVisualManager2010.h"

HINSTANCE MarlevoResources_look2010test();
HINSTANCE MarlevoResources_look2010bad();
HINSTANCE MarlevoResources_look2010app();

// Counts the descriptions it reads (each call of ReadStyle).
class CCountingLook2010 : public CKTVisualManager2010 {
    DECLARE_DYNCREATE(CCountingLook2010)

public:
    BOOL ReadStyle(CKTTagManager& manager) override;
    static int s_loads;
};

// Its GLOBALS reader throws the failure exception a tag manager throws.
class CFailingLook2010 : public CKTVisualManager2010 {
    DECLARE_DYNCREATE(CFailingLook2010)

public:
    BOOL ReadGlobalsSection(const CString& text) override;
};

namespace look2010test {

// The current look (made from the stored class when there is none yet), when
// it is a flat ribbon look.
CKTVisualManager2010* Current2010();
// The style stored, then the look class made current.
CKTVisualManager2010* MakeCurrent2010(CKTVisualManager2010::Office2010Style style,
                                      CRuntimeClass* lookClass = RUNTIME_CLASS(CCountingLook2010));

// The 2007 look's set-up with the 2010 style state reset too and the 2010
// test module as the current resource module.
class Look2010Test : public look2007test::Look2007Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace look2010test
