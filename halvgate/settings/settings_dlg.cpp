/*
 * Loads the Settings dialog and tracks its edits. The constructor installs the message map and
 * puts defaults into working_. SetUpNt then replaces working_ with a copy of the caller's header,
 * so the NT load sees real values only if it runs before DoModal. OnInitDialog loads the program
 * guard from the registry, then the values for the OS family, clears changed_ and runs the
 * enabling rules. Each edit handler changes controls and calls SetChanged, so Apply and the
 * dependent fields follow every edit; nothing leaves the dialog before Apply.
 */
#include "halvgate/settings/settings_dlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "common/os_family.h"
#include "common/password_codec.h"
#include "common/registry_keys.h"
#include "halvgate/access/rescue_disk.h"
#include "halvgate/settings/action_settings_dlg.h"
#include "halvgate/settings/config_location_dlg.h"
#include "halvgate/settings/hotkey_dlg.h"
#include "halvgate/settings/program_guard_launch.h"
#include "halvgate/settings/registry_number.h"
#include "halvgate/settings/settings_dlg_ids.h"

namespace halvgate {

using namespace settings_dlg;
using halvern::ConfigHeader;
using N = ui::Notify;

// Every password, idle and activation edit routes to a handler that marks the dialog changed. The
// hotkey, config location, rescue disk and guard buttons open other dialogs or actions without
// marking it.
const ui::MessageMapEntry<CSettingsDlg> CSettingsDlg::kMessageMap[] = {
    {N::Clicked, IDC_ACTIVATE, &CSettingsDlg::OnActivate},
    {N::Clicked, IDC_STOP, &CSettingsDlg::OnStop},
    {N::Changed, IDC_LOGON_PASSWORD, &CSettingsDlg::OnLogonPasswordChanged},
    {N::Clicked, IDC_SAME_PASSWORD, &CSettingsDlg::OnSamePassword},
    {N::Changed, IDC_LOGON_RETYPE, &CSettingsDlg::OnEdit},
    {N::Changed, IDC_IDLE_MINUTES, &CSettingsDlg::OnEdit},
    {N::Changed, IDC_FLY_PASSWORD, &CSettingsDlg::OnEdit},
    {N::Changed, IDC_FLY_RETYPE, &CSettingsDlg::OnEdit},
    {N::Clicked, IDC_STARTUP_ACTIVATION, &CSettingsDlg::OnEdit},
    {N::Clicked, IDC_IDLE_ACTIVATION, &CSettingsDlg::OnEdit},
    {N::Clicked, IDC_GUARD_LEVEL_HIGH, &CSettingsDlg::OnEdit},
    {N::Clicked, IDC_GUARD_LEVEL_LOWER, &CSettingsDlg::OnEdit},
    {N::Clicked, IDC_GUARD_STATUS, &CSettingsDlg::OnGuardStatus},
    {N::Clicked, IDC_ACTION_SETTINGS, &CSettingsDlg::OnActionSettings},
    {N::Clicked, IDC_HOTKEY_DEFINE, &CSettingsDlg::OnHotkeys},
    {N::Clicked, IDC_CONFIG_LOCATION, &CSettingsDlg::OnConfigLocation},
    {N::Clicked, IDC_CREATE_RESCUE_DISK, &CSettingsDlg::OnCreateRescueDisk},
    {N::Clicked, IDC_GUARD_CONFIGURE, &CSettingsDlg::OnGuardConfigure},
    {N::Clicked, IDC_GUARD_INITIALIZE, &CSettingsDlg::OnGuardInitialize},
    {N::Clicked, IDC_UNINSTALL, &CSettingsDlg::OnUninstall},
    {N::Clicked, IDC_APPLY, &CSettingsDlg::OnApply},
    {N::Clicked, IDC_CLOSE, &CSettingsDlg::OnCloseButton},
};

namespace {

constexpr const char* kActive = "Active";
constexpr const char* kInactive = "Inactive";
// Status reads take 15 characters plus the terminator, enough for the whole of "Inactive" (8
// characters), so the comparison with kActive sees all of the text.
constexpr int kStatusChars = 15;
// Only a stored status of exactly 1 loads as checked; any other value, including the 0 of an
// absent value, loads unchecked.
constexpr std::uint32_t kGuardActive = 1;
constexpr std::uint32_t kGuardLevelLower = 2;

// One of the header's passwords in clear, wiped when it goes.
class DecodedPassword {
  public:
    // Decodes straight into plain_, which the codec gets as a raw pointer, so plain_ is sized by
    // the codec's own kDecodeBufferSize.
    explicit DecodedPassword(std::span<const std::uint8_t> encoded) {
        halvern::CPasswordCodec().Decode(encoded.data(), plain_.data());
    }
    // Wiping the whole buffer, not just the text, also clears whatever the decode left after the
    // terminator.
    ~DecodedPassword() { halvern::CPasswordCodec::Wipe(plain_.data(), plain_.size()); }
    // Copies are deleted so that no second clear copy can outlive the wipe.
    DecodedPassword(const DecodedPassword&) = delete;
    DecodedPassword& operator=(const DecodedPassword&) = delete;

    const char* Text() const { return plain_.data(); }
    // Compares all kDecodeBufferSize bytes, not just the text up to the terminator.
    bool SameAs(const DecodedPassword& other) const { return plain_ == other.plain_; }

  private:
    std::array<char, halvern::CPasswordCodec::kDecodeBufferSize> plain_{};
};

}  // namespace

CSettingsDlg::CSettingsDlg() : ui::Dialog(Template(), nullptr) {
    SetMessageMap<CSettingsDlg>(this, kMessageMap);
    // The defaults keep working_ valid when SetUpNt is never called or gets a null header.
    working_.SetDefaults();
}

void CSettingsDlg::SetUpNt(ConfigHeader* header, const std::string& itemFilePath) {
    header_ = header;
    // A null header keeps the defaults in working_ and leaves header_ null, so ApplyNt then writes
    // working_ itself.
    if (header != nullptr) {
        working_ = *header;
    }
    itemFilePath_ = itemFilePath;
}

void CSettingsDlg::SetSessionUserName(const char* name) {
    // Clearing first and copying at most 16 characters keeps the last of the 17 bytes a
    // terminator; a 20-character name keeps its first 16. A null name leaves the buffer empty,
    // which reads as no session user.
    sessionUserName_.fill('\0');
    if (name != nullptr) {
        std::copy_n(name, strnlen(name, kSessionUserNameSize - 1), sessionUserName_.begin());
    }
}

void CSettingsDlg::SetMainWindowHooks(MainWindowHooks hooks) {
    mainWindow_ = std::move(hooks);
}

bool CSettingsDlg::IsWindows9x() const {
    return halvern::IsWindows9x(halvern::COsFamily().GetPlatformId());
}

// Loading

bool CSettingsDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // The guard is loaded on both families, before the family's own values.
    LoadProgramGuard();
    if (IsWindows9x()) {
        LoadWindows9x();
    } else {
        LoadNt();
    }
    // Cleared after loading so that the loaded values count as unchanged and Apply starts
    // disabled.
    changed_ = 0;
    UpdateControls();
    return true;
}

void CSettingsDlg::LoadProgramGuard() {
    const char* key = halvern::FamilyKey(halvern::COsFamily().GetPlatformId());
    CheckDlgButton(IDC_GUARD_STATUS,
                   ReadRegistryNumber(key, halvern::reg::kModguardStatus) == kGuardActive
                       ? ui::BST_CHECKED
                       : ui::BST_UNCHECKED);
    // A level of 0 (absent) or 1 selects High, and anything above selects Lower; for example, 2
    // selects Lower.
    const std::uint32_t level = ReadRegistryNumber(key, halvern::reg::kModguardProtectionLevel);
    CheckRadioButton(IDC_GUARD_LEVEL_HIGH, IDC_GUARD_LEVEL_LOWER,
                     level <= 1 ? IDC_GUARD_LEVEL_HIGH : IDC_GUARD_LEVEL_LOWER);
}

void CSettingsDlg::LoadNt() {
    // These labels are read-only edits, filled at run time with the NT wording.
    SetDlgItemText(IDC_ACTION_SETTINGS_LABEL, "Setup action settings such as prompt action, etc.");
    SetDlgItemText(IDC_FLY_PASSWORD_LABEL, "On the Fly Password");
    SetDlgItemText(IDC_FLY_RETYPE_LABEL, "Please retype");
    // The fields take what the header can hold, so that nothing typed is cut off silently.
    for (int id : {IDC_LOGON_PASSWORD.value, IDC_LOGON_RETYPE.value, IDC_FLY_PASSWORD.value,
                   IDC_FLY_RETYPE.value}) {
        Item(id).LimitText(kPasswordChars);
    }
    // Both passwords are decoded even when unset, and wiped when LoadNt returns.
    const DecodedPassword logon(working_.LogonPassword());
    const DecodedPassword fly(working_.FlyPassword());
    const bool logonSet = working_.LogonPasswordSet() != 0;
    const bool flySet = working_.FlyPasswordSet() != 0;
    if (logonSet) {
        SetDlgItemText(IDC_LOGON_PASSWORD, logon.Text());
        SetDlgItemText(IDC_LOGON_RETYPE, logon.Text());
    }
    if (flySet) {
        SetDlgItemText(IDC_FLY_PASSWORD, fly.Text());
        SetDlgItemText(IDC_FLY_RETYPE, fly.Text());
    }
    // Checked only when both are set and equal; two unset passwords leave the box unchecked.
    if (logonSet && flySet && logon.SameAs(fly)) {
        CheckDlgButton(IDC_SAME_PASSWORD, ui::BST_CHECKED);
    }
    // Only a status of exactly 1 reads as Active; UpdateControls and Apply later compare this
    // text, not the header.
    SetDlgItemText(IDC_STATUS, working_.ProtectionStatus() == 1 ? kActive : kInactive);
    CheckDlgButton(IDC_STARTUP_ACTIVATION,
                   working_.StartupActivation() == 1 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    CheckDlgButton(IDC_IDLE_ACTIVATION,
                   working_.IdleActivation() == 1 ? ui::BST_CHECKED : ui::BST_UNCHECKED);
    // Seconds are shown as whole minutes, rounded down: 150 seconds shows as 2.
    SetDlgItemText(IDC_IDLE_MINUTES, std::to_string(working_.IdleTimeSeconds() / 60));
}

// The enabling rules, run after loading, after every change and after Apply.
void CSettingsDlg::UpdateControls() {
    // The minutes can be edited only while idle activation is checked and the idle controls are
    // not locked.
    EnableDlgItem(IDC_IDLE_MINUTES,
                  !idleLocked_ && IsDlgButtonChecked(IDC_IDLE_ACTIVATION) == ui::BST_CHECKED);
    EnableDlgItem(IDC_APPLY, changed_ != 0);
    // The status text, not a field, decides which of Activate and Stop is enabled, so exactly one
    // of them is enabled.
    const bool active = GetDlgItemText(IDC_STATUS, kStatusChars + 1) == kActive;
    EnableDlgItem(IDC_ACTIVATE, !active);
    EnableDlgItem(IDC_STOP, active);
    const bool same = IsDlgButtonChecked(IDC_SAME_PASSWORD) == ui::BST_CHECKED;
    // With the same password chosen, the fly fields mirror the logon field and cannot be edited.
    EnableDlgItem(IDC_FLY_PASSWORD, !same);
    EnableDlgItem(IDC_FLY_RETYPE, !same);
    const bool guardActive = IsDlgButtonChecked(IDC_GUARD_STATUS) == ui::BST_CHECKED;
    // The hidden guard checkbox's caption follows its state on every pass.
    SetDlgItemText(IDC_GUARD_STATUS, guardActive ? kActive : kInactive);
    EnableDlgItem(IDC_GUARD_LEVEL_HIGH, guardActive);
    EnableDlgItem(IDC_GUARD_LEVEL_LOWER, guardActive);
}

void CSettingsDlg::SetChanged() {
    changed_ = 1;
    UpdateControls();
}

// Edits and clicks

void CSettingsDlg::OnActivate() {
    // Nothing reaches the driver before Apply.
    SetDlgItemText(IDC_STATUS, kActive);
    SetChanged();
}

void CSettingsDlg::OnStop() {
    SetDlgItemText(IDC_STATUS, kInactive);
    SetChanged();
}

void CSettingsDlg::CopyLogonPasswordToFly() {
    // Reads up to 15 characters plus the terminator, fills both fly fields, then wipes the
    // temporary copy.
    std::string text = GetDlgItemText(IDC_LOGON_PASSWORD, kPasswordChars + 1);
    SetDlgItemText(IDC_FLY_PASSWORD, text);
    SetDlgItemText(IDC_FLY_RETYPE, text);
    halvern::CPasswordCodec::Wipe(text.data(), text.size());
}

void CSettingsDlg::OnLogonPasswordChanged() {
    if (IsDlgButtonChecked(IDC_SAME_PASSWORD) == ui::BST_CHECKED) {
        CopyLogonPasswordToFly();
    }
    SetChanged();
}

void CSettingsDlg::OnSamePassword() {
    // Marks the change directly, because the copy must come between marking and the enabling pass;
    // unchecking leaves the copied text in the fly fields, which become editable again.
    changed_ = 1;
    if (IsDlgButtonChecked(IDC_SAME_PASSWORD) == ui::BST_CHECKED) {
        CopyLogonPasswordToFly();
    }
    UpdateControls();
}

void CSettingsDlg::OnEdit() {
    SetChanged();
}

void CSettingsDlg::OnGuardStatus() {
    SetDlgItemText(IDC_GUARD_STATUS,
                   IsDlgButtonChecked(IDC_GUARD_STATUS) == ui::BST_CHECKED ? kActive : kInactive);
    SetChanged();
}

void CSettingsDlg::OnActionSettings() {
    CActionSettingsDlg actions;
    // The child edits working_ and changed_ through these pointers; the enabling rules are rerun
    // only when it left changed_ at 1.
    actions.SetUp(&working_, &changed_);
    actions.DoModal();
    if (changed_ == 1) {
        UpdateControls();
    }
}

void CSettingsDlg::OnHotkeys() {
    // Opened without marking the dialog changed.
    CHotkeyDlg().DoModal();
}

void CSettingsDlg::OnConfigLocation() {
    CConfigLocationDlg().DoModal();
}

void CSettingsDlg::OnCreateRescueDisk() {
    CRescueDisk().AskAndCreate(this);
}

void CSettingsDlg::OnGuardConfigure() {
    OpenProgramGuardSettings(*this);
}

void CSettingsDlg::OnGuardInitialize() {
    OpenSafeModuleInitialization(*this);
}

}  // namespace halvgate
