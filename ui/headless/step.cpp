/*
 * Turns parsed Steps back into script lines for the transcript and supplies the words for keys and
 * states. StepText rebuilds each line from the Step's fields, with quoted texts, and replaces
 * typed or expected text by a fixed mask when asked. NamesControl tells which step kinds carry a
 * control reference. KeyWords is also read by the parser, so one table sets both the key words
 * accepted and those printed.
 */
#include "ui/headless/step.h"

#include "ui/headless/answers.h"
#include "ui/headless/quoting.h"

namespace ui::headless {
namespace {

// One fixed mask, quotes included, so the transcript does not show the length of the hidden text
// either.
constexpr const char* kMask = "\"********\"";

const char* StateWord(ControlState state) {
    switch (state) {
        case ControlState::Checked:
            return "checked";
        case ControlState::Unchecked:
            return "unchecked";
        case ControlState::Enabled:
            return "enabled";
        case ControlState::Disabled:
            return "disabled";
        case ControlState::Visible:
            return "visible";
        case ControlState::Hidden:
            return "hidden";
        case ControlState::Focused:
            return "focused";
    }
    return "?";
}

// Each row gets a leading space, so {2, 5} gives " 2 5"; no rows give " none", the parser's form
// for an empty selection.
std::string Rows(const std::vector<int>& rows) {
    if (rows.empty()) {
        return " none";
    }
    std::string text;
    for (int row : rows) {
        text += ' ' + std::to_string(row);
    }
    return text;
}

}  // namespace

// Scanned in order both by the parser and by KeyWord below.
const std::vector<std::pair<std::string, Key>>& KeyWords() {
    static const std::vector<std::pair<std::string, Key>> words{
        {"left", Key::Left},  {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down},  {"tab", Key::Tab},     {"shift-tab", Key::ShiftTab},
        {"space", Key::Space}};
    return words;
}

// The reverse of the parser's lookup: number -1 with text "f" gives "alt+f", and a number not in
// the table gives "?".
std::string KeyWord(const Step& step) {
    if (step.number < 0) {
        return "alt+" + step.text;
    }
    for (const auto& [word, key] : KeyWords()) {
        if (static_cast<int>(key) == step.number) {
            return word;
        }
    }
    return "?";
}

// A caption is quoted so that the line parses back as a caption and not as a name or id.
std::string ControlRef::ToString() const {
    switch (by) {
        case By::Id:
            return std::to_string(id);
        case By::Name:
            return text;
        case By::Caption:
            return Quote(text);
    }
    return {};
}

// Kinds not listed fall to the default and count as naming a control, so the player resolves a
// control for them.
bool NamesControl(StepKind kind) {
    switch (kind) {
        case StepKind::Enter:
        case StepKind::Escape:
        case StepKind::Close:
        case StepKind::Key:
        case StepKind::SysMenu:
        case StepKind::Answer:
        case StepKind::AnswerFile:
        case StepKind::AnswerFolder:
        case StepKind::Pump:
        case StepKind::ExpectDialog:
        case StepKind::ExpectMessage:
        case StepKind::Call:
            return false;
        default:
            return true;
    }
}

// The control and text are built for every kind, also for kinds that do not use them.
std::string StepText(const Step& step, bool maskText) {
    const std::string control = step.control.ToString();
    const std::string text = maskText ? std::string(kMask) : Quote(step.text);
    switch (step.kind) {
        case StepKind::Type:
            return "type " + control + ' ' + text;
        case StepKind::Click:
            return "click " + control;
        case StepKind::Invoke:
            return "invoke " + control;
        case StepKind::Check:
            return "check " + control;
        case StepKind::Uncheck:
            return "uncheck " + control;
        case StepKind::Select:
            return "select " + control + (step.toggle ? " ctrl" : "") +
                   (step.extend ? " shift" : "") + Rows(step.rows);
        case StepKind::ClickRow:
            // The column is always written, including the default 0 when the script left it out.
            return "click-row " + control + ' ' + std::to_string(step.row) + ' ' +
                   std::to_string(step.column);
        case StepKind::DoubleClickRow:
            return "double-click-row " + control + ' ' + std::to_string(step.row) + ' ' +
                   std::to_string(step.column);
        case StepKind::Column:
            return "column " + control + ' ' + std::to_string(step.column);
        case StepKind::Pick:
            // An index is printed bare, which the parser reads as an index again.
            return "pick " + control + ' ' + (step.byIndex ? std::to_string(step.number) : text);
        case StepKind::Focus:
            return "focus " + control;
        case StepKind::Enter:
            return "enter";
        case StepKind::Escape:
            return "escape";
        case StepKind::Close:
            return "close";
        case StepKind::Drag:
            return "drag " + control + ' ' + std::to_string(step.row) + " to " +
                   (step.target < 0 ? std::string("end") : std::to_string(step.target));
        case StepKind::Key:
            return "key " + KeyWord(step);
        case StepKind::SysMenu:
            return "sysmenu " + std::to_string(step.number);
        case StepKind::Answer:
            return std::string("answer ") + AnswerWord(step.number);
        case StepKind::AnswerFile:
            return "answer-file " + (step.cancel ? std::string("cancel") : text);
        case StepKind::AnswerFolder:
            return "answer-folder " + (step.cancel ? std::string("cancel") : text);
        case StepKind::Pump:
            return "pump " + std::to_string(step.number);
        case StepKind::ExpectDialog:
            return "expect dialog " +
                   (step.byIndex ? std::to_string(step.number) : Quote(step.text));
        case StepKind::ExpectText:
            return "expect text " + control + ' ' + text;
        case StepKind::ExpectState:
            return std::string("expect ") + StateWord(step.state) + ' ' + control;
        case StepKind::ExpectRows:
            return "expect rows " + control + ' ' + std::to_string(step.number);
        case StepKind::ExpectCell:
            return "expect cell " + control + ' ' + std::to_string(step.row) + ' ' +
                   std::to_string(step.column) + ' ' + text;
        case StepKind::ExpectSelected:
            return "expect selected " + control + Rows(step.rows);
        case StepKind::ExpectMessage:
            // The caption is always quoted here, even when the script gave it as a bare word.
            return "expect message " + text + (step.hasCaption ? ' ' + Quote(step.caption) : "");
        case StepKind::Call:
            // Callback steps have no script form, so they show as this placeholder.
            return "(callback)";
    }
    return {};
}

}  // namespace ui::headless
