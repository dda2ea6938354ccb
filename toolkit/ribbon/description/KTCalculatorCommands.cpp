/*
 * Translates calculator command ids to names and back by scanning one constant table, so both
 * directions use the same pairs. No entry has id 0, which lets FindByName return 0 for no match.
 */
#include "toolkit/ribbon/description/KTCalculatorCommands.h"

namespace {

struct CommandName {
    UINT id;
    LPCSTR name;
};

// Ids must stay unique and names distinct even without regard to case, because the first match
// wins.
constexpr CommandName kCommandNames[] = {
    {1, "CE"},    {2, "C"},    {3, "MC"},   {4, "MR"},   {5, "M+"},    {6, "+"},    {7, "-"},
    {8, "*"},     {9, "/"},    {10, "+/-"}, {11, "."},   {12, "Sqrt"}, {13, "%"},   {14, "="},
    {15, "1/x"},  {16, "<-"},  {50, "Sin"}, {51, "Cos"}, {52, "Tan"},  {53, "X^2"}, {54, "X^3"},
    {55, "Exp"},  {56, "10^x"}, {57, "Ln"}, {58, "Log"}, {59, "Pi"},
};

}  // namespace

namespace KTCalculatorCommands {

CString NameOf(UINT id)
{
    for (const CommandName& command : kCommandNames)
        if (command.id == id)
            return CString(command.name);
    return CString();
}

UINT FindByName(LPCSTR name)
{
    if (name == nullptr)
        return 0;
    for (const CommandName& command : kCommandNames)
        if (CString(command.name).CompareNoCase(name) == 0)
            return command.id;
    return 0;
}

}  // namespace KTCalculatorCommands
