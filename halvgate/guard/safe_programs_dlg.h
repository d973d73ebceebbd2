// Define Safe Programs (dialog 138): the authorized (left) and unauthorized (right) module lists,
// edited by name, moved between the lists, deleted and dragged, and saved to DO2000MF.CFG on
// Apply. The dialog reads the opener's copies of the lists when it opens and never writes them;
// the opener reloads its copies from the file after the dialog has closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "halvgate/mainwindow/list_drag_state.h"
#include "ui/dialog.h"
#include "ui/image_list.h"

namespace halvgate {

class SafeProgramsDialog : public ui::Dialog {
  public:
    static constexpr int kNameChars = 254;

    SafeProgramsDialog(ui::Dialog* opener, const std::vector<std::string>& authorized,
                       const std::vector<std::string>& unauthorized, std::string moduleFile);
    ~SafeProgramsDialog() override;

    // The dialog's template (safe_programs_dlg_template.cpp); its ids are in
    // safe_programs_dlg_ids.h.
    static const ui::DialogTemplate& Template();

    bool Changed() const { return changed_; }

  protected:
    bool OnInitDialog() override;
    void OnCancel() override;  // Esc: leaves at once, saving nothing
    void OnClose() override;   // the close box, as the Close button
    void OnMouseMove(ui::Point client) override;
    void OnLButtonUp(ui::Point client) override;

  private:
    static const ui::MessageMapEntry<SafeProgramsDialog> kMessageMap[];
    void OnBrowse();
    void OnNameChanged();
    void OnAdd();
    void OnToUnauthorized();
    void OnToAuthorized();
    void OnDeleteAuthorized();
    void OnDeleteAllAuthorized();
    void OnDeleteUnauthorized();
    void OnDeleteAllUnauthorized();
    void OnReload();
    void OnApply();
    void OnCloseButton();
    void OnListInput();
    void OnBeginDrag(ui::NotifyInfo& info);
    void OnBeginRightDrag(ui::NotifyInfo& info);

    void FillLists();
    bool Apply();
    void MoveSelected(int from, int to, int picture);
    void DeleteSelected(int list);
    void ApplyEnablingRules();
    void SetChanged();
    // The row of `list` whose name equals `name` without regard to case, or -1.
    int FindName(int list, const std::string& name) const;
    std::vector<std::string> Names(int list) const;

    const std::vector<std::string>& authorized_;
    const std::vector<std::string>& unauthorized_;
    std::string moduleFile_;
    std::unique_ptr<ui::ImageList> images_;
    ListDragState drag_;
    int dragSource_ = 0;
    bool changed_ = false;
};

}  // namespace halvgate
