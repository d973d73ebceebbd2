/*
 * Implements the guard dialog fixture. The constructor registers the module-list resources and
 * sets HALVERN_UI for programs a dialog starts, and the destructor unsets it again. Run plays a
 * script against a modal dialog through a ScriptRun, keeps its transcript for Transcript() and
 * returns its failures. The registry helpers read and write values under the service key of
 * HKEY_LOCAL_MACHINE, and ProcessesLog reads the machine's process log.
 */
#include "tests/halvgate/guard/dialog_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "halvgate/res/halvgate_resources.h"
#include "platform/win32_api.h"

namespace guard_test {

GuardDialogTest::GuardDialogTest() {
    halvgate::RegisterHalvgateResources();  // the pictures of the module lists
    ::setenv("HALVERN_UI", "headless", 1);  // programs started from a dialog (Notepad)
}

GuardDialogTest::~GuardDialogTest() {
    ::unsetenv("HALVERN_UI");
}

std::string GuardDialogTest::Run(ui::Dialog& dialog, std::string_view script) {
    return Run(dialog, ui::test::ParseScript(script));
}

std::string GuardDialogTest::Run(ui::Dialog& dialog, ui::headless::Script script) {
    // The run is created before DoModal, so the script is in place while the dialog is modal.
    // Failures and transcript are taken only after the dialog has ended.
    ui::test::ScriptRun run(std::move(script));
    dialog.DoModal();
    const std::string failures = run.Failures();
    transcript_ = run.Transcript();
    return failures;
}

void GuardDialogTest::WriteNumber(const char* name, std::uint32_t value) {
    // ASSERT_TRUE in a void helper returns only from this helper on failure, not from the calling
    // test. The value goes in as 4 raw bytes.
    ASSERT_TRUE(halvern::CRegistryStore().WriteBinaryValue(win::HKEY_LOCAL_MACHINE,
                                                           halvern::kServiceKey, name, &value, 4));
}

void GuardDialogTest::WriteText(const char* name, const std::string& value) {
    ASSERT_TRUE(halvern::CRegistryStore().WriteStringValue(
        win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, name, value.c_str(),
        static_cast<win::DWORD>(value.size() + 1)));
}

std::optional<std::uint32_t> GuardDialogTest::Number(const char* name) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, &key) != 0) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    win::DWORD size = sizeof value;
    win::DWORD type = 0;
    // A value counts only when the query succeeds and gives REG_BINARY of exactly 4 bytes, the
    // form WriteNumber writes. Anything else gives nullopt.
    const bool ok = win::RegQueryValueExA(key, name, nullptr, &type,
                                          reinterpret_cast<win::BYTE*>(&value), &size) == 0 &&
                    type == win::REG_BINARY && size == 4;
    // The key is closed on both outcomes before returning.
    win::RegCloseKey(key);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

std::optional<std::string> GuardDialogTest::Text(const char* name) {
    win::HKEY key = nullptr;
    if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, halvern::kServiceKey, &key) != 0) {
        return std::nullopt;
    }
    // The buffer is zero-filled, so the string built from it always ends within the 300 bytes.
    char value[300] = {};
    win::DWORD size = sizeof value;
    win::DWORD type = 0;
    const bool ok = win::RegQueryValueExA(key, name, nullptr, &type,
                                          reinterpret_cast<win::BYTE*>(value), &size) == 0 &&
                    type == win::REG_SZ;
    win::RegCloseKey(key);
    return ok ? std::optional<std::string>(value) : std::nullopt;
}

std::string GuardDialogTest::ProcessesLog() const {
    std::ifstream in(pc.Directory() / "log" / "processes.log");
    // A missing log opens a stream that reads nothing, so the result is "".
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace guard_test
