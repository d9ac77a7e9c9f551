// The binding of the shared library: every program loads "wrennls.dll" by name and takes
// each export by name into this table (Nls.GetNLS(1000), Nls.ShowMessageD(...)).
#pragma once
#include "../wrennls/wrennls.h"

struct NlsBinding {
    decltype(&::GetNLS) GetNLS;
    decltype(&::CopyNLS) CopyNLS;
    decltype(&::InitNLS) InitNLS;
    decltype(&::CloseNLS) CloseNLS;
    decltype(&::InitToolBarStruct) InitToolBarStruct;
    decltype(&::RectToWind) RectToWind;
    decltype(&::SetBmpToSysCol) SetBmpToSysCol;
    decltype(&::SelectAllText) SelectAllText;
    decltype(&::SetVars) SetVars;
    decltype(&::SetBmiPal2) SetBmiPal2;
    decltype(&::GetSetSysFontID) GetSetSysFontID;
    decltype(&::GoToTask) GoToTask;
    decltype(&::GetStubInfo) GetStubInfo;
    decltype(&::InitCombo) InitCombo;
    decltype(&::SetStubInfo) SetStubInfo;
    decltype(&::InitStubInfo) InitStubInfo;
    decltype(&::MakeToolBar) MakeToolBar;
    decltype(&::CloseTask) CloseTask;
    decltype(&::GetOurPathD) GetOurPathD;
    decltype(&::HelpGannetD) HelpGannetD;
    decltype(&::ContextHelpD) ContextHelpD;
    decltype(&::SetContextHelp) SetContextHelp;
    decltype(&::GetColorModeD) GetColorModeD;
    decltype(&::GetSetDelRegData) GetSetDelRegData;
    decltype(&::SetNLSChildText) SetNLSChildText;
    decltype(&::SetDlgChildFonts) SetDlgChildFonts;
    decltype(&::SetSipD) SetSipD;
    decltype(&::LoadFontNamesD) LoadFontNamesD;
    decltype(&::MakeMarlinFontsD) MakeMarlinFontsD;
    decltype(&::GetSettingsD) GetSettingsD;
    decltype(&::ShowMessageD) ShowMessageD;
    decltype(&::MakeFontDesc) MakeFontDesc;
    decltype(&::SetBmiHeadM) SetBmiHeadM;
    decltype(&::SetBmiHead) SetBmiHead;
    decltype(&::GetTopTask) GetTopTask;
    decltype(&::DoNextTask) DoNextTask;
    decltype(&::CaptureScreen) CaptureScreen;
    decltype(&::SubClass) SubClass;
    decltype(&::UnSubClass) UnSubClass;
    decltype(&::RegStrAppend) RegStrAppend;
    decltype(&::SetWindStyle) SetWindStyle;
    decltype(&::GetFileExt) GetFileExt;
    decltype(&::CheckMessages) CheckMessages;
    decltype(&::GetFileName) GetFileName;
    decltype(&::UpdateStubInfo) UpdateStubInfo;
    decltype(&::SetNLSDlgText) SetNLSDlgText;
    HMODULE library;
};

extern NlsBinding Nls;

// Loads "wrennls.dll" by name and binds every export: 1 on success. When the library or any
// name is missing, nothing stays loaded and the table is cleared: 0.
int BindNls(void);
// Frees the library and clears the table.
void ReleaseNls(void);
