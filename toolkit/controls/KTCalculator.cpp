#include "toolkit/controls/KTCalculator.h"

#include "toolkit/ribbon/description/KTCalculatorCommands.h"

CString CKTCalculator::GetCommandName(UINT id)
{
    return KTCalculatorCommands::NameOf(id);
}

UINT CKTCalculator::FindCommandByName(LPCSTR name)
{
    return KTCalculatorCommands::FindByName(name);
}
