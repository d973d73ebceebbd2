// Settings (dialog 139), opened by the main window's "Settings..." button: the logon and
// on-the-fly passwords, the protection status to apply, activation at start-up and after an
// idle time, and the way to the secondary dialogs (action settings, hotkeys), rescue disk
// creation and uninstallation. On NT every value lives in the configuration header, which the
// dialog edits in a working copy and writes back on Apply; on Windows 9x the values live in the
// driver. "Config Location..." and the program guard controls stay hidden, yet work when a
// program clicks them; the program guard values are loaded from and saved to the registry.
//
//   CSettingsDlg settings;
//   settings.SetUpNt(&header, itemFilePath);        // NT
//   settings.SetSessionUserName(sessionUserName);   // Windows 9x
//   settings.SetMainWindowHooks({...});             // what Uninstall does to the main window
//   settings.DoModal();                             // the effects are those of Apply
#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/nt_protocol.h"
#include "common/vxd_protocol.h"
#include "platform/win32_types.h"
#include "ui/dialog.h"

namespace halvgate {

class CVxdClient;
class FieldPassword;

class CSettingsDlg : public ui::Dialog {
  public:
    // NT password fields hold this many characters.
    static constexpr int kPasswordChars = 15;
    static constexpr std::size_t kSessionUserNameSize = 17;

    // What Uninstall does to the main window once the uninstaller is running: keep NT
    // protection off when the window goes, then destroy the window, which ends the program.
    struct MainWindowHooks {
        std::function<void()> keepProtectionOff;
        std::function<void()> destroy;
    };

    CSettingsDlg();

    // The dialog's template (settings_dlg_template.cpp); its ids are in settings_dlg_ids.h.
    static const ui::DialogTemplate& Template();

    // NT: the caller's header, which Apply overwrites and which must outlive the dialog (the
    // dialog works on a copy taken now), and the path of the item file that holds it.
    void SetUpNt(halvern::ConfigHeader* header, const std::string& itemFilePath);
    // Windows 9x: the session user name (at most 16 characters are taken).
    void SetSessionUserName(const char* name);
    void SetMainWindowHooks(MainWindowHooks hooks);

    win::DWORD Changed() const { return changed_; }
    const halvern::ConfigHeader& WorkingCopy() const { return working_; }

  protected:
    bool OnInitDialog() override;
    void OnClose() override;
    // Windows 9x: the driver's values are read again each time the window shows or hides.
    void OnShowWindow(bool show) override;

  private:
    static const ui::MessageMapEntry<CSettingsDlg> kMessageMap[];

    // Loading and the enabling rules (settings_dlg.cpp)
    void LoadProgramGuard();
    void LoadNt();
    void UpdateControls();
    void SetChanged();

    // Edits and clicks
    void OnActivate();
    void OnStop();
    void OnLogonPasswordChanged();
    void OnSamePassword();
    void OnEdit();
    void OnGuardStatus();
    void OnActionSettings();
    void OnHotkeys();
    void OnConfigLocation();
    void OnCreateRescueDisk();
    void OnGuardConfigure();
    void OnGuardInitialize();
    void CopyLogonPasswordToFly();

    // Apply, Uninstall and Close (settings_dlg_apply.cpp)
    void OnApply();
    void OnUninstall();
    void OnCloseButton();
    // True when everything was applied.
    bool Apply();
    void SaveProgramGuard();
    bool ApplyNt();
    void UninstallNt();

    // Windows 9x (settings_dlg_win9x.cpp)
    void LoadWindows9x();
    void RefreshFromDriver();
    bool ApplyWindows9x();
    // The logon password, or the session user's when the driver has named users; false when
    // the driver refused it.
    bool StoreWindows9xPassword(CVxdClient& driver, const FieldPassword& logon,
                                std::uint8_t setFlag);
    void UninstallWindows9x();
    halvern::VxdUserName SessionUser() const;
    bool HasSessionUser() const;

    bool IsWindows9x() const;

    halvern::ConfigHeader* header_ = nullptr;
    halvern::ConfigHeader working_;
    win::DWORD changed_ = 0;
    std::string itemFilePath_;
    std::array<char, kSessionUserNameSize> sessionUserName_{};
    MainWindowHooks mainWindow_;
    // Windows 9x with named users: the idle controls stay disabled.
    bool idleLocked_ = false;
};

}  // namespace halvgate
