// The program guard's dialog templates: each with its id and caption, every control
// addressable by one id and one name, and a tidy layout. Their long check box texts fit with
// the real font (docs/screenshots/modguard-settings.png) but not by the coarse estimate of 4
// dialog units a character, so the captions are left to the rendered windows.
#include <gtest/gtest.h>

#include "halvgate/guard/modguard_init_dlg.h"
#include "halvgate/guard/modguard_settings_dlg.h"
#include "halvgate/guard/safe_programs_dlg.h"
#include "halvgate/guard/scan_progress_dlg.h"
#include "tests/support/dialog_template_check.h"

namespace guard_test {
namespace {

TEST(GuardDlgTemplatesTest, IdsCaptionsAddressableControlsAndATidyLayout) {
    struct Case {
        const ui::DialogTemplate& tmpl;
        int id;
        const char* caption;
    };
    const Case cases[] = {
        {halvgate::SafeProgramsDialog::Template(), 138, "Define Safe Programs"},
        {halvgate::ModguardSettingsDialog::Template(), 146, "Modguard Setting"},
        {halvgate::ModguardInitDialog::Template(), 149, "Initialize Modguard"},
        {halvgate::ScanProgressDialog::Template(), 150, "Initializing ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.tmpl.id, c.id);
        EXPECT_EQ(c.tmpl.caption, c.caption);
        halvern_test::ExpectControlsAddressable(c.tmpl);
        halvern_test::ExpectTidyLayout(c.tmpl, halvern_test::CaptionRoom::Rendered);
    }
}

}  // namespace
}  // namespace guard_test
