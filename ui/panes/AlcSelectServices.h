// "Select Audio Services" (template 260): the source input's programs that
// carry audio, by name, each with its audio components. OK takes every
// selected program that has components, or else the caret component with the
// selected components after it under the same program.
//
// Thread contract: user-interface thread. BuildTree reads the input's tables
// and writes its PID records' kind lists under the input's PSI lock, and keeps
// a copy of what it shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/TreeCtrlEx.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxgdi/CImageList.h"
#include "ui/panes/AlcTable.h"

class CTSInputContainer;

class CAlcSelectServices : public CDialog {
public:
    static constexpr UINT kTemplateId = 260;
    static constexpr int kTreeId = 1115;
    static constexpr size_t kMaxPrograms = 99;
    static constexpr size_t kMaxComponents = 1000;
    static constexpr int kProgramImage = 0;
    static constexpr int kComponentImage = 5;

    CAlcSelectServices(CTSInputContainer& input, bool hexadecimal, CWnd* parent = nullptr);
    ~CAlcSelectServices() override;

    BOOL OnInitDialog() override;
    void BuildTree();
    CTreeCtrlEx& Tree() { return m_tree; }

    // The result of OK: the chosen program numbers, or else the position (in
    // name order) of the program whose components were chosen and their indices.
    const std::vector<int>& ChosenPrograms() const { return m_programs; }
    int ChosenProgramIndex() const { return m_programIndex; }
    const std::vector<int>& ChosenComponents() const { return m_components; }
    // The components of the program at `index` in name order; empty past the end.
    std::vector<alctable::CAudioComponent> ComponentsAt(int index) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void ChooseComponents(HTREEITEM caret);
    int PositionOfProgram(int programNumber) const;

    CTSInputContainer& m_input;
    bool m_hexadecimal;
    CTreeCtrlEx m_tree;
    CImageList m_images;
    CImageList m_stateImages;
    std::map<std::string, std::vector<alctable::CAudioComponent>> m_programsByName;
    std::vector<int> m_programs;
    int m_programIndex = -1;
    std::vector<int> m_components;
};
