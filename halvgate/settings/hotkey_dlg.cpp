#include "halvgate/settings/hotkey_dlg.h"

#include "common/activation_library.h"
#include "common/os_family.h"
#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/settings/hotkey_dlg_ids.h"
#include "halvgate/settings/hotkey_keys.h"
#include "halvgate/settings/registry_number.h"

namespace halvgate {

using namespace hotkey_dlg;
using N = ui::Notify;

const ui::MessageMapEntry<CHotkeyDlg> CHotkeyDlg::kMessageMap[] = {
    {N::Clicked, IDC_LOGIN_ENABLE, &CHotkeyDlg::OnChange},
    {N::Clicked, IDC_ACTIVATE_ENABLE, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_LOGIN_MODIFIER1, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_LOGIN_MODIFIER2, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_LOGIN_KEY, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_ACTIVATE_MODIFIER1, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_ACTIVATE_MODIFIER2, &CHotkeyDlg::OnChange},
    {N::SelChange, IDC_ACTIVATE_KEY, &CHotkeyDlg::OnChange},
    {N::Clicked, IDC_APPLY, &CHotkeyDlg::OnApply},
    {N::Clicked, ui::IDCANCEL, &CHotkeyDlg::OnCloseButton},
};

namespace {

constexpr int kModifierLists[] = {IDC_LOGIN_MODIFIER1, IDC_LOGIN_MODIFIER2, IDC_ACTIVATE_MODIFIER1,
                                  IDC_ACTIVATE_MODIFIER2};
constexpr int kKeyLists[] = {IDC_LOGIN_KEY, IDC_ACTIVATE_KEY};

}  // namespace

CHotkeyDlg::CHotkeyDlg() : ui::Dialog(Template(), nullptr) {
    SetMessageMap<CHotkeyDlg>(this, kMessageMap);
}

bool CHotkeyDlg::IsWindows9x() const {
    return halvern::IsWindows9x(halvern::COsFamily().GetPlatformId());
}

void CHotkeyDlg::FillLists() {
    for (int id : kModifierLists) {
        ui::ComboBox& list = Combo(id);
        list.ResetContent();
        for (const HotkeyModifier& modifier : HotkeyModifiers()) {
            list.AddString(modifier.text);
        }
        list.SetCurSel(0);
    }
    for (int id : kKeyLists) {
        ui::ComboBox& list = Combo(id);
        list.ResetContent();
        for (const HotkeyKey& key : HotkeyKeys()) {
            list.AddString(key.text);
        }
        list.SetCurSel(0);
    }
}

void CHotkeyDlg::ShowHotkey(std::uint32_t shiftState, std::uint32_t virtualKey, int firstList,
                            int secondList, int keyList) {
    if (virtualKey != 0) {
        Combo(keyList).SetCurSel(HotkeyKeyIndex(virtualKey));
    }
    if (shiftState != 0) {
        const ModifierPair modifiers = SplitShiftState(shiftState);
        Combo(firstList).SetCurSel(modifiers.first);
        Combo(secondList).SetCurSel(modifiers.second);
    }
}

bool CHotkeyDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    FillLists();
    const char* key = halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
    // A 1-byte Windows 9x flag reads as 0 or 1 into the zero-filled 4 bytes.
    CheckDlgButton(IDC_LOGIN_ENABLE,
                   ReadRegistryNumber(key, halvern::reg::kHotkeyLogin) != 0 ? ui::BST_CHECKED : 0);
    CheckDlgButton(IDC_ACTIVATE_ENABLE, ReadRegistryNumber(key, halvern::reg::kHotkeyActivate) != 0
                                            ? ui::BST_CHECKED
                                            : 0);
    ShowHotkey(ReadRegistryNumber(key, halvern::reg::kHotkeyLoginShiftState),
               ReadRegistryNumber(key, halvern::reg::kHotkeyLoginCharacter), IDC_LOGIN_MODIFIER1,
               IDC_LOGIN_MODIFIER2, IDC_LOGIN_KEY);
    ShowHotkey(ReadRegistryNumber(key, halvern::reg::kHotkeyActivateShiftState),
               ReadRegistryNumber(key, halvern::reg::kHotkeyActivateCharacter),
               IDC_ACTIVATE_MODIFIER1, IDC_ACTIVATE_MODIFIER2, IDC_ACTIVATE_KEY);
    changed_ = 0;
    UpdateControls();
    return true;
}

void CHotkeyDlg::UpdateControls() {
    const bool login = IsDlgButtonChecked(IDC_LOGIN_ENABLE) == ui::BST_CHECKED;
    const bool activate = IsDlgButtonChecked(IDC_ACTIVATE_ENABLE) == ui::BST_CHECKED;
    for (int id : {IDC_LOGIN_MODIFIER1.value, IDC_LOGIN_MODIFIER2.value, IDC_LOGIN_KEY.value}) {
        EnableDlgItem(id, login);
    }
    for (int id :
         {IDC_ACTIVATE_MODIFIER1.value, IDC_ACTIVATE_MODIFIER2.value, IDC_ACTIVATE_KEY.value}) {
        EnableDlgItem(id, activate);
    }
    EnableDlgItem(IDC_APPLY, changed_ == 1);
}

void CHotkeyDlg::OnChange() {
    changed_ = 1;
    UpdateControls();
}

void CHotkeyDlg::Apply() {
    const bool windows9x = IsWindows9x();
    const char* key = windows9x ? halvern::kVxdKey : halvern::kServiceKey;
    const std::uint32_t login = IsDlgButtonChecked(IDC_LOGIN_ENABLE) == ui::BST_CHECKED ? 1 : 0;
    const std::uint32_t activate =
        IsDlgButtonChecked(IDC_ACTIVATE_ENABLE) == ui::BST_CHECKED ? 1 : 0;
    // The enable switches are 4 bytes on NT and 1 byte on Windows 9x.
    const win::DWORD flagSize = windows9x ? 1 : 4;
    WriteRegistryNumber(key, halvern::reg::kHotkeyLogin, login, flagSize);
    WriteRegistryNumber(key, halvern::reg::kHotkeyActivate, activate, flagSize);
    WriteRegistryNumber(key, halvern::reg::kHotkeyLoginShiftState,
                        ShiftStateOf(Combo(IDC_LOGIN_MODIFIER1).GetCurSel(),
                                     Combo(IDC_LOGIN_MODIFIER2).GetCurSel()));
    WriteRegistryNumber(key, halvern::reg::kHotkeyActivateShiftState,
                        ShiftStateOf(Combo(IDC_ACTIVATE_MODIFIER1).GetCurSel(),
                                     Combo(IDC_ACTIVATE_MODIFIER2).GetCurSel()));
    const auto virtualKeyOf = [this](int list) {
        const int index = Combo(list).GetCurSel();
        return index > 0 && index < kHotkeyKeyCount
                   ? HotkeyKeys()[static_cast<std::size_t>(index)].virtualKey
                   : 0u;
    };
    WriteRegistryNumber(key, halvern::reg::kHotkeyLoginCharacter, virtualKeyOf(IDC_LOGIN_KEY));
    WriteRegistryNumber(key, halvern::reg::kHotkeyActivateCharacter,
                        virtualKeyOf(IDC_ACTIVATE_KEY));
    if (windows9x) {
        ApplyToWin9xDriver(login, activate);
    }
    halvern::CActivationLibrary().RefreshSettings();
    changed_ = 0;
    UpdateControls();
    MessageBox("Changes have been applied", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CHotkeyDlg::ApplyToWin9xDriver(std::uint32_t login, std::uint32_t activate) {
    const halvern::HotkeyRecord loginRecord = Win9xHotkeyRecordOf(
        Combo(IDC_LOGIN_MODIFIER1).GetCurSel(), Combo(IDC_LOGIN_MODIFIER2).GetCurSel(),
        Combo(IDC_LOGIN_KEY).GetCurSel());
    const halvern::HotkeyRecord activateRecord = Win9xHotkeyRecordOf(
        Combo(IDC_ACTIVATE_MODIFIER1).GetCurSel(), Combo(IDC_ACTIVATE_MODIFIER2).GetCurSel(),
        Combo(IDC_ACTIVATE_KEY).GetCurSel());
    halvern::CRegistryStore store;
    store.WriteLegacyBinaryValue(halvern::reg::kHotkeyLoginVxd, loginRecord.bytes.data(),
                                 halvern::HotkeyRecord::kSize);
    store.WriteLegacyBinaryValue(halvern::reg::kHotkeyActivateVxd, activateRecord.bytes.data(),
                                 halvern::HotkeyRecord::kSize);
    // The driver reports its own failures; each request is sent whatever the one before did.
    CVxdClient driver;
    const std::uint8_t loginOn = login != 0 ? 1 : 0;
    const std::uint8_t activateOn = activate != 0 ? 1 : 0;
    driver.SetSetting(halvern::NOLX_SET_LOGIN_HOTKEY_ON, std::span(&loginOn, 1));
    driver.SetSetting(halvern::NOLX_SET_LOGIN_HOTKEY, loginRecord.Bytes());
    driver.SetSetting(halvern::NOLX_SET_ACTIVATE_HOTKEY_ON, std::span(&activateOn, 1));
    driver.SetSetting(halvern::NOLX_SET_ACTIVATE_HOTKEY, activateRecord.Bytes());
}

void CHotkeyDlg::OnApply() {
    Apply();
}

void CHotkeyDlg::OnCloseButton() {
    if (changed_ == 1) {
        const int answer = MessageBox("Changes had been made. Apply before leaving ?", "Warning",
                                      ui::MB_YESNOCANCEL | ui::MB_ICONWARNING);
        if (answer == ui::IDCANCEL) {
            return;
        }
        if (answer == ui::IDYES) {
            Apply();
        }
    }
    EndDialog(ui::IDCANCEL);
}

}  // namespace halvgate
