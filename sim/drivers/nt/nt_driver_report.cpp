/*
 * Turns the driver's state and raw item files into reports. ShowText writes a readable page: the
 * switches, the instance holder, the file verdicts, the header settings, an item table, the module
 * lists, the held request slots and the answers kept until the next reload. ShowJson gives the
 * same state for scripts, and DumpItemFile lays out an item file's bytes field by field, then
 * every record. All three take an item's column cells from ItemCells, so an item reads the same in
 * every report.
 */
#include "sim/drivers/nt/nt_driver_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "sim/drivers/common/printable_text.h"
#include "sim/drivers/nt/nt_driver_store.h"

namespace simnt {
namespace {

using simdrv::Printable;

using halvern::ConfigHeader;

// Always eight uppercase hex digits after 0x: 255 gives 0x000000FF.
std::string HexValue(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Two uppercase digits per byte with no separator: the bytes 0x0A and 0xFF give "0AFF"; an empty
// span gives an empty string.
std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    char pair[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

// Any code outside 1 to 4, 0 included, reads as unknown.
const char* PromptActionName(std::uint32_t action) {
    switch (action) {
        case 1:
            return "always prompt";
        case 2:
            return "prompt only once per protected file/folder for Yes";
        case 3:
            return "only once for No";
        case 4:
            return "only once for Yes or No";
        default:
            return "unknown";
    }
}

// Any code outside 1 to 3, 0 included, reads as unknown.
const char* PasswordActionName(std::uint32_t action) {
    switch (action) {
        case 1:
            return "always ask";
        case 2:
            return "ask only once per protected file/folder";
        case 3:
            return "ask only once for all items";
        default:
            return "unknown";
    }
}

// Only 1 and 0 are named; any other stored word, such as 2, reads as other.
const char* YesNoWord(std::uint32_t value) {
    return value == 1 ? "yes" : (value == 0 ? "no" : "other");
}

// The settings of a header, one "label: value" line each.
void HeaderSettings(std::ostringstream& out, const ConfigHeader& h) {
    // Only a status of exactly 1 reads as active here, while ShowJson takes any non-zero word as
    // true, so a stored 2 shows inactive in the text and true in the JSON.
    out << "  Protection status:         " << h.ProtectionStatus() << " ("
        << (h.ProtectionStatus() == 1 ? "active" : "inactive") << ")\n";
    out << "  Activate at start-up:      " << h.StartupActivation() << " ("
        << YesNoWord(h.StartupActivation()) << ")\n";
    out << "  Activate when idle:        " << h.IdleActivation() << " ("
        << YesNoWord(h.IdleActivation()) << ")\n";
    out << "  Idle time:                 " << h.IdleTimeSeconds() << " seconds\n";
    // These lines show only whether a password is set; the password bytes themselves appear only
    // in DumpItemFile.
    out << "  Logon password:            " << (h.LogonPasswordSet() == 1 ? "set" : "none") << "\n";
    out << "  On-the-fly password:       " << (h.FlyPasswordSet() == 1 ? "set" : "none") << "\n";
    out << "  Prompt action:             " << h.PromptAction() << " ("
        << PromptActionName(h.PromptAction()) << ")\n";
    out << "  Password action:           " << h.PasswordAction() << " ("
        << PasswordActionName(h.PasswordAction()) << ")\n";
}

// Items as a table with the list's headings, each column as wide as its widest cell.
void ItemTable(std::ostringstream& out, const std::vector<NtItem>& items) {
    // The headings go in as the first row so they count toward the column widths.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> headings;
    for (const auto& column : halvern::kNtItemColumns) {
        headings.push_back(column.heading);
    }
    rows.push_back(headings);
    for (const NtItem& item : items) {
        auto cells = NtDriverReport::ItemCells(item);
        // Only the path cell goes through Printable; the other cells come from the row conversion.
        cells[0] = Printable(cells[0]);
        rows.push_back(cells);
    }
    std::vector<std::size_t> widths(headings.size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Each cell gets two leading spaces and is padded to its column's width: with widths 4
            // and 6, the cells "ab" and "c" give "  ab    c     " before trimming.
            line += "  " + row[c] + std::string(widths[c] - row[c].size(), ' ');
        }
        // The padding after the last cell is trimmed, so each line ends on text.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out << line << "\n";
    }
}

std::string ItemPathAt(const NtDriverState& state, std::size_t item) {
    // A kept answer can name an index past the current items; it prints as (no such item) instead
    // of reading out of range.
    return item < state.items.size() ? Printable(state.items[item].path) : "(no such item)";
}

// The user's answers the driver keeps until the next reload (remembered_answers.h).
void KeptAnswers(std::ostringstream& out, const NtDriverState& state) {
    out << "Answers kept until the next reload\n";
    bool any = false;
    // Prompt answers come first, then per-item passwords, then the all-items password; "none" is
    // printed only when all three are empty.
    for (const auto& [item, allowed] : state.promptAnswers) {
        any = true;
        out << "  item " << item << " " << ItemPathAt(state, item) << ": answered "
            << (allowed ? "Yes" : "No") << ", not asked again\n";
    }
    for (std::size_t item : state.passwordItems) {
        any = true;
        out << "  item " << item << " " << ItemPathAt(state, item)
            << ": on-the-fly password given, not asked again\n";
    }
    if (state.passwordForAll) {
        any = true;
        out << "  every item: on-the-fly password given, not asked again\n";
    }
    if (!any) {
        out << "  none\n";
    }
}

}  // namespace

std::vector<std::string> NtDriverReport::ItemCells(const NtItem& item) {
    // The cells come from the row conversion Halvgate itself uses, over rows of its layout.
    halvern::VectorItemRows rows;
    halvern::InsertItemColumns(rows, halvern::kNtItemColumns);
    // Row 0 is created with the item's path, MaskToRow fills its other columns from the mask and
    // status, and its cells come back with the path as cell 0.
    rows.InsertRow(0, item.path, -1);
    halvern::CItemRowConverter().MaskToRow(rows, item.mask, item.status, 0);
    return rows.Cells(0);
}

std::string NtDriverReport::ShowText(const NtDriverState& state) {
    std::ostringstream out;
    out << "Protection driver \\\\.\\Halvgate (boot " << state.bootId << ")\n";
    // This is the switch set by the protection on and off calls, separate from the header's stored
    // protection status shown below.
    out << "  Protection switch:         " << (state.protectionOn ? "on" : "off") << "\n";
    out << "  Status Active received:    " << (state.statusActive ? "yes" : "no") << "\n";
    out << "  Login only received:       " << (state.loginOnly ? "yes" : "no") << "\n";
    out << "  Monitor instance:          ";
    // A pid of 0 means no holder; a holder that ProcessAlive reports ended is shown as such, since
    // QueryInstance would give the instance to the next process that asks.
    if (state.instancePid == 0) {
        out << "none\n";
    } else {
        out << "process " << state.instancePid
            << (ProcessAlive(state.instancePid, state.instanceStartTime)
                    ? " (running)\n"
                    : " (ended: the next monitor may run)\n");
    }
    out << "  Loader started this boot:  " << (state.loaderStarted ? "yes" : "no") << "\n";
    out << "  Loader copies:             " << state.loaderCopies << "\n";
    out << "  Reloads:                   " << state.reloads << "\n";
    out << "Configuration (DO2000IF.CFG: " << FileVerdictName(state.itemFile)
        << ", DO2000MF.CFG: " << FileVerdictName(state.moduleFile)
        << ", SAFEMOD.CFG: " << FileVerdictName(state.safeModuleFile) << ")\n";
    HeaderSettings(out, state.header);
    out << "Protected items (" << state.items.size() << ")\n";
    ItemTable(out, state.items);
    out << "Authorized modules (" << state.authorizedModules.size() << ")\n";
    for (const std::string& name : state.authorizedModules) {
        out << "  " << Printable(name) << "\n";
    }
    out << "Unauthorized modules (" << state.unauthorizedModules.size() << ")\n";
    for (const std::string& name : state.unauthorizedModules) {
        out << "  " << Printable(name) << "\n";
    }
    // safeModuleRecords counts every record in the file while safeModules holds at most
    // kMaxModules names, so the held count is added when it is smaller.
    out << "Safe modules (" << state.safeModuleRecords << " records";
    if (state.safeModules.size() < state.safeModuleRecords) {
        out << ", the first " << state.safeModules.size() << " held";
    }
    out << ")\n";
    for (const std::string& name : state.safeModules) {
        out << "  " << Printable(name) << "\n";
    }
    out << "Request slots\n";
    bool any = false;
    for (std::size_t i = 0; i < state.slots.size(); ++i) {
        const NtSlot& slot = state.slots[i];
        // Free slots are skipped, and the answer is printed only once a slot is Answered.
        if (slot.state == NtSlot::State::Free) {
            continue;
        }
        any = true;
        out << "  " << i << ": " << SlotStateName(slot.state) << ", process "
            << Printable(slot.record.ProcessName()) << " on " << Printable(slot.record.Path());
        if (slot.state == NtSlot::State::Answered) {
            out << ", answer " << slot.answer;
        }
        out << "\n";
    }
    if (!any) {
        out << "  none held\n";
    }
    KeptAnswers(out, state);
    return out.str();
}

// JSON for scripts: flags are booleans (a stored flag word is true when it is not 0, as the
// programs read it), counts and codes are numbers, and every text of the machine is its
// single-byte string with each byte taken as the character of the same code (ISO 8859-1), so
// that a reader gets the bytes back exactly. The output is ASCII: anything else is escaped.
std::string NtDriverReport::ShowJson(const NtDriverState& state) {
    // Maps each byte to the code point of the same value and encodes it as UTF-8: bytes below 0x80
    // pass through, others become two bytes, so 0xE9 becomes 0xC3 0xA9.
    const auto text = [](const std::string& bytes) {
        std::string utf8;
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                utf8.push_back(static_cast<char>(c));
            } else {
                utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return utf8;
    };
    const auto texts = [&text](const std::vector<std::string>& list) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const std::string& entry : list) {
            array.push_back(text(entry));
        }
        return array;
    };
    const ConfigHeader& h = state.header;
    nlohmann::ordered_json out;
    out["boot"] = state.bootId;
    out["protectionOn"] = state.protectionOn;
    out["statusActive"] = state.statusActive;
    out["loginOnly"] = state.loginOnly;
    out["instancePid"] = state.instancePid;
    out["loaderStarted"] = state.loaderStarted;
    out["loaderCopies"] = state.loaderCopies;
    out["reloads"] = state.reloads;
    out["itemFile"] = std::string(FileVerdictName(state.itemFile));
    out["moduleFile"] = std::string(FileVerdictName(state.moduleFile));
    out["safeModuleFile"] = std::string(FileVerdictName(state.safeModuleFile));
    out["safeModuleRecords"] = state.safeModuleRecords;
    out["header"] = {
        {"protectionActive", h.ProtectionStatus() != 0},
        {"startupActivation", h.StartupActivation() != 0},
        {"idleActivation", h.IdleActivation() != 0},
        {"idleTimeSeconds", h.IdleTimeSeconds()},
        {"logonPasswordSet", h.LogonPasswordSet() != 0},
        {"flyPasswordSet", h.FlyPasswordSet() != 0},
        {"promptAction", h.PromptAction()},
        {"passwordAction", h.PasswordAction()},
    };
    // Each item carries its raw status and mask as well as its converted cells, so a script need
    // not redo the conversion.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const NtItem& item : state.items) {
        nlohmann::ordered_json entry;
        entry["path"] = text(item.path);
        entry["active"] = item.status != 0;
        // The mask is written as a hex string such as 0x00000010, not as a number.
        entry["mask"] = HexValue(item.mask);
        entry["cells"] = texts(ItemCells(item));
        items.push_back(std::move(entry));
    }
    out["items"] = std::move(items);
    out["authorizedModules"] = texts(state.authorizedModules);
    out["unauthorizedModules"] = texts(state.unauthorizedModules);
    out["safeModules"] = texts(state.safeModules);
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < state.slots.size(); ++i) {
        const NtSlot& slot = state.slots[i];
        if (slot.state == NtSlot::State::Free) {
            continue;
        }
        nlohmann::ordered_json entry;
        entry["slot"] = i;
        entry["state"] = SlotStateName(slot.state);
        entry["process"] = text(slot.record.ProcessName());
        entry["path"] = text(slot.record.Path());
        // Unlike the text report, the answer word is written for Pending slots too.
        entry["answer"] = slot.answer;
        slots.push_back(std::move(entry));
    }
    out["slots"] = std::move(slots);
    // Each prompt answer becomes an object holding the item index and "yes" or "no".
    nlohmann::ordered_json promptAnswers = nlohmann::ordered_json::array();
    for (const auto& [item, allowed] : state.promptAnswers) {
        promptAnswers.push_back({{"item", item}, {"answer", allowed ? "yes" : "no"}});
    }
    out["promptAnswers"] = std::move(promptAnswers);
    out["passwordItems"] = state.passwordItems;
    out["passwordForAll"] = state.passwordForAll;
    return out.dump(2, ' ', true) + "\n";
}

std::string NtDriverReport::DumpItemFile(const std::string& name,
                                         const std::vector<std::uint8_t>& bytes) {
    std::ostringstream out;
    out << name << ": " << bytes.size() << " bytes\n";
    // A file shorter than a header shows neither fields nor records.
    if (bytes.size() < ConfigHeader::kSize) {
        out << "Header: short (" << bytes.size() << " of " << ConfigHeader::kSize
            << " bytes): Halvgate uses the defaults\nRecords: 0\n";
        return out.str();
    }
    ConfigHeader h;
    std::copy_n(bytes.begin(), ConfigHeader::kSize, h.bytes.begin());
    // The magic is the file's first kMagicSize bytes, shown through Printable.
    const std::string magic(h.bytes.begin(), h.bytes.begin() + ConfigHeader::kMagicSize);
    // Each row is the offset right-aligned in five columns, two spaces, the field name padded to
    // 24 columns, then the value.
    const auto row = [&out](std::size_t offset, const char* field, const std::string& value) {
        char at[8];
        std::snprintf(at, sizeof at, "%5zu", offset);
        out << at << "  " << field << std::string(24 - std::string(field).size(), ' ') << value
            << "\n";
    };
    const auto number = [](std::uint32_t v) { return std::to_string(v); };
    out << "Header\n";
    out << "offset  field                   value\n";
    row(ConfigHeader::kMagicOffset, "magic", "\"" + Printable(magic) + "\"");
    row(ConfigHeader::kVersionOffset, "format version", number(h.Version()));
    row(ConfigHeader::kReserved6Offset, "reserved", number(h.Word(ConfigHeader::kReserved6Offset)));
    row(ConfigHeader::kReserved8Offset, "reserved", number(h.Word(ConfigHeader::kReserved8Offset)));
    row(ConfigHeader::kReserved10Offset, "reserved",
        number(h.Word(ConfigHeader::kReserved10Offset)));
    row(ConfigHeader::kHeaderSizeOffset, "header size",
        number(h.Dword(ConfigHeader::kHeaderSizeOffset)));
    row(ConfigHeader::kItemRecordSizeOffset, "item record size",
        number(h.Dword(ConfigHeader::kItemRecordSizeOffset)));
    row(ConfigHeader::kProtectionStatusOffset, "protection status",
        number(h.ProtectionStatus()) + (h.ProtectionStatus() == 1 ? " (active)" : " (inactive)"));
    row(ConfigHeader::kStartupActivationOffset, "start-up activation",
        number(h.StartupActivation()) + " (" + YesNoWord(h.StartupActivation()) + ")");
    row(ConfigHeader::kIdleActivationOffset, "idle activation",
        number(h.IdleActivation()) + " (" + YesNoWord(h.IdleActivation()) + ")");
    row(ConfigHeader::kIdleTimeOffset, "idle time", number(h.IdleTimeSeconds()) + " seconds");
    row(ConfigHeader::kReserved30Offset, "reserved",
        HexBytes(
            h.Bytes().subspan(ConfigHeader::kReserved30Offset, ConfigHeader::kReserved30Size)));
    row(ConfigHeader::kLogonPasswordSetOffset, "logon password set",
        number(h.LogonPasswordSet()) + " (" + YesNoWord(h.LogonPasswordSet()) + ")");
    row(ConfigHeader::kLogonPasswordOffset, "logon password", HexBytes(h.LogonPassword()));
    row(ConfigHeader::kFlyPasswordSetOffset, "on-the-fly password set",
        number(h.FlyPasswordSet()) + " (" + YesNoWord(h.FlyPasswordSet()) + ")");
    row(ConfigHeader::kFlyPasswordOffset, "on-the-fly password", HexBytes(h.FlyPassword()));
    row(ConfigHeader::kPromptActionOffset, "prompt action",
        number(h.PromptAction()) + " (" + PromptActionName(h.PromptAction()) + ")");
    row(ConfigHeader::kPasswordActionOffset, "password action",
        number(h.PasswordAction()) + " (" + PasswordActionName(h.PasswordAction()) + ")");
    // On a mismatch the computed checksum is shown beside the stored one, the case in which
    // TakeItemFile keeps the defaults.
    row(ConfigHeader::kChecksumOffset, "checksum",
        HexValue(h.StoredChecksum()) +
            (h.ChecksumMatches() ? " (matches)"
                                 : " (DOES NOT MATCH: computed " + HexValue(h.ComputeChecksum()) +
                                       "; Halvgate uses the defaults)"));

    constexpr std::size_t kRecordSize = halvern::ItemRecord::kSize;
    // Unlike TakeItemFile, every whole record is counted with no kMaxItems cap, and the leftover
    // is reported: two and a half records' worth past the header gives 2 records and half a
    // record's bytes as trailing.
    const std::size_t count = (bytes.size() - ConfigHeader::kSize) / kRecordSize;
    const std::size_t trailing = (bytes.size() - ConfigHeader::kSize) % kRecordSize;
    out << "Records: " << count;
    if (trailing != 0) {
        out << " (" << trailing << " trailing bytes ignored)";
    }
    out << "\n";
    for (std::size_t i = 0; i < count; ++i) {
        halvern::ItemRecord record;
        std::copy_n(
            bytes.begin() + static_cast<std::ptrdiff_t>(ConfigHeader::kSize + i * kRecordSize),
            kRecordSize, record.bytes.begin());
        const NtItem item{record.Path(), record.Status(), record.Mask()};
        const auto cells = ItemCells(item);
        out << "  #" << i << "  path \"" << Printable(item.path) << "\"  status " << item.status
            << "  mask " << HexValue(item.mask) << "\n     ";
        // Column 0 is the path, already printed on the line above, so the cells start at 1; an
        // empty cell prints as "-".
        for (int c = 1; c < halvern::kNtColumnCount; ++c) {
            out << " " << halvern::kNtItemColumns[c].heading << "="
                << (cells[static_cast<std::size_t>(c)].empty()
                        ? "-"
                        : cells[static_cast<std::size_t>(c)]);
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace simnt
