/*
 * Lets the user pick the prompt action and the password action from two radio groups and writes
 * them into the Settings dialog's working header on OK. SetUp must run before DoModal.
 * OnInitDialog checks one button per group from the header, any click only marks the dialog
 * changed, and OnOK turns the checked button's position into the stored value. Cancel leaves both
 * the header and the caller's flag untouched.
 */
#include "halvgate/settings/action_settings_dlg.h"

#include <array>
#include <cstdint>

#include "halvgate/settings/action_settings_dlg_ids.h"

namespace halvgate {

using namespace action_settings_dlg;
using halvern::ConfigHeader;

// All seven radios share one handler, since OnOK reads the buttons themselves rather than any
// state saved per click.
const ui::MessageMapEntry<CActionSettingsDlg> CActionSettingsDlg::kMessageMap[] = {
    {ui::Notify::Clicked, IDC_PROMPT_ALWAYS, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PROMPT_ONCE_YES, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PROMPT_ONCE_NO, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PROMPT_ONCE_YES_OR_NO, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PASSWORD_ALWAYS, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PASSWORD_ONCE_PER_ITEM, &CActionSettingsDlg::OnChoice},
    {ui::Notify::Clicked, IDC_PASSWORD_ONCE_FOR_ALL, &CActionSettingsDlg::OnChoice},
};

namespace {

// The buttons of each field, in the order of the values they stand for (1, 2, ...).
constexpr std::array<int, 4> kPromptButtons = {IDC_PROMPT_ALWAYS, IDC_PROMPT_ONCE_YES,
                                               IDC_PROMPT_ONCE_NO, IDC_PROMPT_ONCE_YES_OR_NO};
// Position plus one is the stored value: the second button, once per item, stores 2.
constexpr std::array<int, 3> kPasswordButtons = {IDC_PASSWORD_ALWAYS, IDC_PASSWORD_ONCE_PER_ITEM,
                                                 IDC_PASSWORD_ONCE_FOR_ALL};

}  // namespace

// The template is built before the base class is constructed, through the static Template().
CActionSettingsDlg::CActionSettingsDlg() : ui::Dialog(Template(), nullptr) {
    SetMessageMap<CActionSettingsDlg>(this, kMessageMap);
}

void CActionSettingsDlg::SetUp(ConfigHeader* workingCopy, win::DWORD* settingsChanged) {
    header_ = workingCopy;
    settingsChanged_ = settingsChanged;
    // Seeding from the caller's flag means that if Settings already has changes, OK writes the
    // checked buttons back even without a click here.
    changed_ = settingsChanged != nullptr ? *settingsChanged : 0;
}

bool CActionSettingsDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // Without SetUp, no button is checked and OK changes nothing but its own flag.
    if (header_ == nullptr) {
        return true;
    }
    // A value the buttons do not name shows the setting the header defaults to.
    const std::uint32_t prompt = header_->PromptAction();
    // Example: a prompt action of 0 matches no named constant and checks Once for Yes; a password
    // action of 0 likewise checks Once per Item.
    const int promptButton = prompt == ConfigHeader::kPromptAlways      ? IDC_PROMPT_ALWAYS
                             : prompt == ConfigHeader::kPromptOnceForNo ? IDC_PROMPT_ONCE_NO
                             : prompt == ConfigHeader::kPromptOnceForYesOrNo
                                 ? IDC_PROMPT_ONCE_YES_OR_NO
                                 : IDC_PROMPT_ONCE_YES;
    const std::uint32_t password = header_->PasswordAction();
    const int passwordButton = password == ConfigHeader::kPasswordAlways ? IDC_PASSWORD_ALWAYS
                               : password == ConfigHeader::kPasswordOnceForAll
                                   ? IDC_PASSWORD_ONCE_FOR_ALL
                                   : IDC_PASSWORD_ONCE_PER_ITEM;
    CheckDlgButton(promptButton, ui::BST_CHECKED);
    CheckDlgButton(passwordButton, ui::BST_CHECKED);
    return true;
}

// Only marks the change; which button is checked is read again in OnOK.
void CActionSettingsDlg::OnChoice() {
    changed_ = 1;
}

void CActionSettingsDlg::OnOK() {
    // The caller's flag is overwritten even when nothing changed, which gives back the value SetUp
    // copied in.
    if (settingsChanged_ != nullptr) {
        *settingsChanged_ = changed_;
    }
    if (changed_ != 0 && header_ != nullptr) {
        // A field none of whose buttons is checked keeps its value.
        for (std::size_t i = 0; i < kPromptButtons.size(); ++i) {
            // Auto radios leave at most one button checked per group, so at most one store per
            // field. For example, the fourth prompt button stores 4.
            if (IsDlgButtonChecked(kPromptButtons[i]) == ui::BST_CHECKED) {
                header_->SetPromptAction(static_cast<std::uint32_t>(i + 1));
            }
        }
        for (std::size_t i = 0; i < kPasswordButtons.size(); ++i) {
            if (IsDlgButtonChecked(kPasswordButtons[i]) == ui::BST_CHECKED) {
                header_->SetPasswordAction(static_cast<std::uint32_t>(i + 1));
            }
        }
    }
    EndDialog(ui::IDOK);
}

}  // namespace halvgate
