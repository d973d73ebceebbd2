// Resource ids of Halvgate's icon and bitmaps, and their registration at program start.
#pragma once

namespace halvgate {

constexpr int IDR_MAINFRAME = 128;  // the program's icon

// The 16x16 pictures of the list rows, 16 colours, white transparent.
constexpr int IDB_KEY = 130;
constexpr int IDB_FOLDER_OPEN = 132;
constexpr int IDB_PROGRAM = 133;
constexpr int IDB_SHEET_SEARCH = 134;
constexpr int IDB_PROGRAM_DENIED = 135;
constexpr int IDB_FOLDER_CLOSED = 136;
constexpr int IDB_SHEET_TEXT = 137;

// The pictures of the item image list by index: the order in which the bitmaps are added,
// which every list's rows refer to. Never change it.
constexpr int kPictureFolderClosed = 0;   // a protected folder
constexpr int kPictureFolderOpen = 1;     // unused by the lists
constexpr int kPictureProgram = 2;        // an authorized module
constexpr int kPictureProgramDenied = 3;  // an unauthorized module
constexpr int kPictureKey = 4;            // unused by the lists
constexpr int kPictureSheetText = 5;      // a protected file, or a path that does not exist
constexpr int kPictureSheetSearch = 6;    // unused by the lists
constexpr int kItemPictureBitmaps[] = {
    IDB_FOLDER_CLOSED, IDB_FOLDER_OPEN, IDB_PROGRAM,      IDB_PROGRAM_DENIED,
    IDB_KEY,           IDB_SHEET_TEXT,  IDB_SHEET_SEARCH,
};

// Registers the icon and the bitmaps with the dialog framework.
void RegisterIconResources();

}  // namespace halvgate
