/*
 * Shows a Qt dialog in the manner of the Windows Open dialog. The constructor builds the widgets,
 * fills the drive box and the filter box from the request, and then shows a start folder. Every
 * move to a folder goes through ShowFolder, which records folder_, keeps the drive box in step and
 * calls Fill to list the folder through the current filter. Activating an entry or pressing Open
 * reaches Choose. Choose turns the typed name into a path, enters it if it is a folder, applies
 * OFN_FILEMUSTEXIST, and otherwise stores path_ and accepts. FilterIndex reports the chosen filter
 * counted from 1.
 */
#include "ui/qt/qt_open_file_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "platform/win32_types.h"
#include "ui/qt/machine_folder.h"
#include "ui/qt/qt_text.h"

namespace ui::qtbackend {
namespace {

// Item data slot that marks a list entry as a folder (true) or a file; Fill sets it, and Activate
// and the selection handler read it.
constexpr int kFolderRole = Qt::UserRole;

// Removable and CD drives get a suffix after the root so the drive box tells them apart; other
// drive types show the bare root.
QString DriveLabel(const MachineDrive& drive) {
    switch (drive.type) {
        case win::DRIVE_REMOVABLE:
            return ToQString(drive.root) + QStringLiteral("  (removable)");
        case win::DRIVE_CDROM:
            return ToQString(drive.root) + QStringLiteral("  (CD)");
        default:
            return ToQString(drive.root);
    }
}

// The requested folder wins if it exists, else the first fixed drive, else the first drive of any
// type; "C:\\" is used only when no drives are reported.
std::string StartFolder(const std::string& initial, const std::vector<MachineDrive>& drives) {
    if (!initial.empty() && IsFolder(initial)) {
        return initial;
    }
    for (const MachineDrive& drive : drives) {
        if (drive.type == win::DRIVE_FIXED) {
            return drive.root;
        }
    }
    return drives.empty() ? std::string("C:\\") : drives.front().root;
}

// A path counts as absolute only when its second character is a drive colon, e.g. "D:\\x.txt"; any
// other name is joined to the current folder in Choose.
bool IsAbsolute(const std::string& path) {
    return path.size() >= 2 && path[1] == ':';
}

}  // namespace

QtOpenFileDialog::QtOpenFileDialog(const OpenFileRequest& request, QWidget* owner)
    : QDialog(owner),
      flags_(request.flags),
      filters_(ParseFileFilter(request.filter)),
      drives_(new QComboBox(this)),
      lookIn_(new QLineEdit(this)),
      entries_(new QListWidget(this)),
      fileName_(new QLineEdit(this)),
      fileType_(new QComboBox(this)) {
    setWindowTitle(request.title.empty() ? QStringLiteral("Open") : ToQString(request.title));
    setObjectName(QStringLiteral("open-file"));
    drives_->setObjectName(QStringLiteral("drives"));
    lookIn_->setObjectName(QStringLiteral("lookIn"));
    entries_->setObjectName(QStringLiteral("entries"));
    fileName_->setObjectName(QStringLiteral("fileName"));
    fileType_->setObjectName(QStringLiteral("fileType"));

    const std::vector<MachineDrive> drives = MachineDrives();
    for (const MachineDrive& drive : drives) {
        drives_->addItem(DriveLabel(drive), ToQString(drive.root));
    }
    // Guarantees at least one filter, so Fill can always index filters_ and the type box is never
    // empty.
    if (filters_.empty()) {
        filters_.push_back({"All Files (*.*)", {"*.*"}});
    }
    for (const FileFilter& filter : filters_) {
        fileType_->addItem(ToQString(filter.description));
    }
    // The request counts filters from 1; 0, a negative value or an index past the list selects the
    // first filter, e.g. filterIndex 3 with two filters gives 0.
    const int index = request.filterIndex - 1;
    fileType_->setCurrentIndex(index >= 0 && index < fileType_->count() ? index : 0);

    // A folder path typed as the file name opens that folder.
    lookIn_->setReadOnly(true);
    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(QStringLiteral("Up one level"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setObjectName(QStringLiteral("open"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    ShowPlainButton(buttons->button(QDialogButtonBox::Open), QStringLiteral("&Open"));
    ShowPlainButton(buttons->button(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Look in:"), this), 0, 0);
    grid->addWidget(drives_, 0, 1);
    grid->addWidget(lookIn_, 0, 2);
    grid->addWidget(up, 0, 3);
    grid->addWidget(entries_, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("File name:"), this), 2, 0);
    grid->addWidget(fileName_, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Files of type:"), this), 3, 0);
    grid->addWidget(fileType_, 3, 1, 1, 3);
    grid->addWidget(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    resize(520, 360);

    // Signals are connected only after the filter index is set, so setCurrentIndex above cannot
    // run Fill before folder_ has a value; the ShowFolder call at the end does the first fill.
    connect(drives_, &QComboBox::activated, this,
            [this](int drive) { ShowFolder(FromQString(drives_->itemData(drive).toString())); });
    connect(up, &QToolButton::clicked, this, [this] { ShowFolder(ParentPath(folder_)); });
    connect(fileType_, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
    connect(entries_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Activate(item); });
    // Selecting a file copies its name into the name box; selecting a folder leaves what the user
    // typed.
    connect(entries_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr && !item->data(kFolderRole).toBool()) {
            fileName_->setText(item->text());
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Choose(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ShowFolder(StartFolder(request.initialDir, drives));
    fileName_->setFocus();
}

int QtOpenFileDialog::FilterIndex() const {
    return fileType_->currentIndex() + 1;
}

void QtOpenFileDialog::ShowFolder(const std::string& folder) {
    folder_ = folder;
    lookIn_->setText(ToQString(folder));
    // The drive box is matched on the first three characters, e.g. "D:\\Games" gives "D:\\" to
    // DriveRoot; when no drive item carries that root, the box keeps its current choice.
    const std::string root = DriveRoot(folder.substr(0, std::min<std::size_t>(3, folder.size())));
    const int drive = drives_->findData(ToQString(root));
    if (drive >= 0) {
        drives_->setCurrentIndex(drive);
    }
    Fill();
}

void QtOpenFileDialog::Fill() {
    entries_->clear();
    const int type = fileType_->currentIndex();
    // The clamp to 0 covers a type box with no current item (index -1); filters_ always has an
    // entry at 0.
    const FileFilter& filter = filters_[static_cast<std::size_t>(std::max(type, 0))];
    for (const MachineEntry& entry : ListFolder(folder_)) {
        // Folders are listed whatever the filter, so navigation always works; files appear only
        // when they match.
        if (!entry.folder && !MatchesFilter(entry.name, filter)) {
            continue;
        }
        auto* item = new QListWidgetItem(
            style()->standardIcon(entry.folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon),
            ToQString(entry.name), entries_);
        item->setData(kFolderRole, entry.folder);
    }
}

// A folder is entered; a file is put into the name box and chosen at once, as a double-click does.
void QtOpenFileDialog::Activate(QListWidgetItem* item) {
    const std::string name = FromQString(item->text());
    if (item->data(kFolderRole).toBool()) {
        ShowFolder(JoinPath(folder_, name));
        return;
    }
    fileName_->setText(item->text());
    Choose();
}

void QtOpenFileDialog::Choose() {
    const std::string typed = FromQString(fileName_->text().trimmed());
    // With no typed name, Open acts on the current list item: a folder is entered, while a file
    // fills the name box and Choose runs again, now with a name, so it goes no deeper.
    if (typed.empty()) {
        if (QListWidgetItem* item = entries_->currentItem()) {
            Activate(item);
        }
        return;
    }
    // A typed folder path, absolute or relative to folder_, navigates instead of closing, and the
    // name box is cleared so the next Open does not enter the folder again.
    const std::string path = IsAbsolute(typed) ? typed : JoinPath(folder_, typed);
    if (IsFolder(path)) {
        fileName_->clear();
        ShowFolder(path);
        return;
    }
    // Only with OFN_FILEMUSTEXIST does a missing file keep the dialog open; without it, any name
    // that is not a folder is accepted.
    if ((flags_ & OFN_FILEMUSTEXIST) != 0 && !IsFile(path)) {
        QMessageBox::warning(this, windowTitle(),
                             ToQString(path) + QStringLiteral("\nFile not found.\nCheck the file "
                                                              "name and try again."));
        return;
    }
    // path_ is written only here, just before accept, so a cancelled dialog leaves it as it was.
    path_ = path;
    accept();
}

}  // namespace ui::qtbackend
