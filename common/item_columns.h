// The item list's columns in each family's layout, and the texts of its cells. Every column
// is centred; widths are pixels. The texts are exact and compared case-sensitively.
#pragma once

#include <span>

#include "common/item_rights.h"
#include "common/item_rows.h"

namespace halvern {

struct ItemColumn {
    const char* heading;
    int width;
};

// Columns shared by both layouts.
constexpr int kPathColumn = 0;
constexpr int kStatusColumn = 1;
constexpr int kActionColumn = 2;
// NT layout
constexpr int kNtVisibleColumn = 12;
constexpr int kNtColumnCount = 13;
// Windows 9x layout
constexpr int kRecursiveColumn9x = 3;
constexpr int kInvisibleColumn9x = 13;
constexpr int kColumnCount9x = 14;

constexpr ItemColumn kNtItemColumns[kNtColumnCount] = {
    {"File/Folder", 180}, {"Status", 56}, {"Action", 64},  {"Overwrite", 64}, {"Open", 45},
    {"Read", 45},         {"Modify", 50}, {"Append", 50},  {"Exec", 45},      {"Rename", 56},
    {"Delete", 50},       {"Attrib", 50}, {"Visible", 50},
};

constexpr ItemColumn kItemColumns9x[kColumnCount9x] = {
    {"File", 150},  {"Status", 50}, {"Action", 64}, {"Recursive", 60}, {"Create", 50},
    {"Open", 40},   {"Read", 40},   {"Modify", 50}, {"Append", 50},    {"Exec", 40},
    {"Rename", 60}, {"Delete", 55}, {"Attrib", 45}, {"Invisible", 50},
};

// Cell texts.
constexpr const char* kTextActive = "Active";
constexpr const char* kTextInactive = "Inactive";
constexpr const char* kTextDisable = "Disable";
constexpr const char* kTextPrompt = "Prompt";
constexpr const char* kTextPassword = "Password";  // the action Ask Password
constexpr const char* kTextYes = "Yes";
constexpr const char* kTextNo = "No";

// Inserts the columns of a layout (kNtItemColumns or kItemColumns9x) in order.
inline void InsertItemColumns(ItemRows& rows, std::span<const ItemColumn> layout) {
    int index = 0;
    for (const ItemColumn& column : layout) {
        rows.InsertColumn(index++, column.heading, column.width);
    }
}

}  // namespace halvern
