/*
 * Builds, once, the About box layout: OK, the program icon, two lines of text, the web address
 * field and the GO button.
 */
#include "halvgate/mainwindow/about_dlg.h"

#include <string>

#include "halvgate/mainwindow/about_dlg_ids.h"
#include "halvgate/res/icon_resources.h"
#include "ui/types.h"

namespace halvgate {
namespace {

using namespace about_dlg;

using ui::ControlKind;
namespace S = ui::Style;

ui::DialogTemplate Build() {
    ui::DialogTemplate t;
    t.id = IDD;
    t.caption = "About Halvern";
    t.x = 0;
    t.y = 0;
    t.cx = 235;
    t.cy = 82;
    // The Icon entry's text is the main frame icon's resource id, written in decimal by
    // std::to_string. The address field starts empty and is read-only; OnInitDialog writes the
    // address into it.
    t.controls = {
        // OK comes first, so that it has the focus when the box opens.
        {ui::predefined::IDOK, ControlKind::PushButton, "OK", 178, 60, 50, 14,
         S::Default | S::Group | S::TabStop},
        {ui::IDC_STATIC, ControlKind::Icon, std::to_string(IDR_MAINFRAME), 11, 17, 20, 20, 0},
        {ui::IDC_STATIC, ControlKind::Static, "Halvern 2001 Special Edition", 40, 10, 180, 8, 0},
        {ui::IDC_STATIC, ControlKind::Static, "File and folder protection for Windows", 40, 22, 180,
         8, 0},
        {IDC_WEB_ADDRESS, ControlKind::Edit, "", 40, 38, 150, 14,
         S::ReadOnly | S::AutoHScroll | S::Border},
        {IDC_GO, ControlKind::PushButton, "GO", 196, 38, 32, 14, S::TabStop},
    };
    return t;
}

}  // namespace

const ui::DialogTemplate& CAboutDlg::Template() {
    static const ui::DialogTemplate tmpl = Build();
    return tmpl;
}

}  // namespace halvgate
