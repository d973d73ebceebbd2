/*
 * Turns script text into Steps, one per line that holds anything but blanks and a comment. Parse
 * cuts the text into lines, Tokenize cuts each line into bare words and quoted texts, and
 * ParseStep picks the step by its first word. ParseStep then takes the operands with Control,
 * Number and Text, which all advance the shared cursor at_, and ends with End. Every error goes
 * through Fail, which stores a message prefixed with the current line_ and returns false, so the
 * helpers chain with && and parsing stops at the first error. Steps parsed before that error stay
 * in the caller's vector.
 */
#include "ui/headless/script_parser.h"

#include <cctype>
#include <charconv>
#include <map>

#include "ui/headless/answers.h"

namespace ui::headless {
namespace {

// Reads a whole word as decimal, or as hex after a 0x or 0X prefix: "0x1F" gives 31. "12a" is
// rejected because from_chars stops before the end, an out-of-range value is rejected through its
// error code, and a bare "0x" is too short for the prefix test, so it is read as decimal and fails
// at the x.
bool ReadNumber(const std::string& word, int& number) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        first += 2;
        base = 16;
    }
    const auto [end, error] = std::from_chars(first, last, number, base);
    return error == std::errc() && end == last && first != last;
}

// The steps that take no operand; the map is built once, on the first call.
const std::map<std::string, StepKind>& SimpleSteps() {
    static const std::map<std::string, StepKind> steps{
        {"enter", StepKind::Enter}, {"escape", StepKind::Escape}, {"close", StepKind::Close}};
    return steps;
}

// The words after "expect" that test one state of a control.
const std::map<std::string, ControlState>& States() {
    static const std::map<std::string, ControlState> states{
        {"checked", ControlState::Checked}, {"unchecked", ControlState::Unchecked},
        {"enabled", ControlState::Enabled}, {"disabled", ControlState::Disabled},
        {"visible", ControlState::Visible}, {"hidden", ControlState::Hidden},
        {"focused", ControlState::Focused}};
    return states;
}

}  // namespace

// The message quotes the script's own words: a control byte in them (a NUL would end the text
// wherever it is printed) is shown as \xNN.
bool ScriptParser::Fail(const std::string& message) {
    // line_ has already been advanced for the line being read, so the prefix numbers lines from 1.
    // Bytes below 0x20 and DEL become two hex digits, so a tab shows as \x09; bytes of 0x80 and
    // above, such as UTF-8, pass through unchanged.
    error_ = "line " + std::to_string(line_) + ": ";
    static const char* const kDigits = "0123456789ABCDEF";
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            error_ += "\\x";
            error_ += kDigits[byte >> 4];
            error_ += kDigits[byte & 0xF];
        } else {
            error_ += c;
        }
    }
    return false;
}

bool ScriptParser::Parse(std::string_view text, std::vector<Step>& steps) {
    while (!text.empty() || line_ == 0) {
        // A line ends at LF, CRLF or a lone CR, whichever editor wrote the script.
        const std::size_t newline = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, newline);
        // next points past the line break, or to the end of the text when there is none. For
        // "a\r\nb" the break is at 1 and next becomes 3, so CRLF is one break; "a\r\rb" holds an
        // empty line between a and b.
        std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        if (newline != std::string_view::npos && text[newline] == '\r' && next < text.size() &&
            text[next] == '\n') {
            ++next;
        }
        text = text.substr(next);
        ++line_;
        std::vector<Token> tokens;
        if (!Tokenize(line, tokens)) {
            return false;
        }
        // Blank and comment-only lines add no step but still count toward line_.
        if (tokens.empty()) {
            continue;
        }
        Step step;
        step.line = line_;
        // The operand helpers share at_, so it must start at the verb for every line.
        at_ = 0;
        if (!ParseStep(tokens, step)) {
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool ScriptParser::Tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#') {
            return true;
        }
        Token token;
        if (c != '"') {
            // A bare word runs to the next blank or tab and may not hold a quote.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') {
                    return Fail("a quote inside a word; quote the whole text");
                }
                token.text += line[i++];
            }
            tokens.push_back(std::move(token));
            continue;
        }
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char d = line[i++];
            if (d == '"') {
                closed = true;
                break;
            }
            if (d != '\\') {
                token.text += d;
                continue;
            }
            // A backslash as the last character leaves closed false, which is reported as
            // unterminated.
            if (i == line.size()) {
                break;
            }
            switch (line[i++]) {
                case '"':
                    token.text += '"';
                    break;
                case '\\':
                    token.text += '\\';
                    break;
                case 'r':
                    token.text += '\r';
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                default:
                    return Fail(std::string("unknown escape \\") + line[i - 1] +
                                " (use \\\" \\\\ \\r \\n \\t)");
            }
        }
        if (!closed) {
            return Fail("unterminated quoted text");
        }
        // "a"b or "a"# is rejected: a closing quote must be followed by a blank, a tab or the end
        // of the line.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            return Fail("a quoted text must be followed by a blank");
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// A quoted token names a caption, a bare token that reads as a number names an id ("0x10" is id
// 16), and any other bare word names a control by name. A name made only of digits is therefore
// always taken as an id. tokens[0] is the verb, quoted in the error.
bool ScriptParser::Control(const std::vector<Token>& tokens, ControlRef& control) {
    if (at_ >= tokens.size()) {
        return Fail("'" + tokens[0].text + "' needs a control");
    }
    const Token& token = tokens[at_++];
    if (token.quoted) {
        control.by = ControlRef::By::Caption;
        control.text = token.text;
    } else if (ReadNumber(token.text, control.id)) {
        control.by = ControlRef::By::Id;
    } else {
        control.by = ControlRef::By::Name;
        control.text = token.text;
    }
    return true;
}

// A quoted number is refused, so the script must write counts and rows bare.
bool ScriptParser::Number(const std::vector<Token>& tokens, int& number, const char* what) {
    if (at_ >= tokens.size()) {
        return Fail("'" + tokens[0].text + "' needs " + what);
    }
    const Token& token = tokens[at_++];
    if (token.quoted || !ReadNumber(token.text, number)) {
        return Fail("'" + token.text + "' is not a number (" + what + ")");
    }
    return true;
}

bool ScriptParser::Text(const std::vector<Token>& tokens, std::string& text, const char* what) {
    if (at_ >= tokens.size()) {
        return Fail("'" + tokens[0].text + "' needs " + what);
    }
    text = tokens[at_++].text;
    return true;
}

// Every form calls this last except the row lists of select and expect selected, whose loops take
// all remaining tokens.
bool ScriptParser::End(const std::vector<Token>& tokens) {
    if (at_ < tokens.size()) {
        return Fail("unexpected '" + tokens[at_].text + "' after the step");
    }
    return true;
}

// Parse passes only lines with at least one token, so tokens[0] exists.
bool ScriptParser::ParseStep(const std::vector<Token>& tokens, Step& step) {
    const Token& verb = tokens[at_++];
    if (verb.quoted) {
        return Fail("a step begins with a word, not a quoted text");
    }
    const std::string& word = verb.text;
    if (const auto simple = SimpleSteps().find(word); simple != SimpleSteps().end()) {
        step.kind = simple->second;
        return End(tokens);
    }
    if (word == "type") {
        step.kind = StepKind::Type;
        return Control(tokens, step.control) && Text(tokens, step.text, "a text") && End(tokens);
    }
    if (word == "click" || word == "check" || word == "uncheck" || word == "focus" ||
        word == "invoke") {
        // The words were checked just above, so anything not matched here is "uncheck".
        step.kind = word == "click"    ? StepKind::Click
                    : word == "check"  ? StepKind::Check
                    : word == "focus"  ? StepKind::Focus
                    : word == "invoke" ? StepKind::Invoke
                                       : StepKind::Uncheck;
        return Control(tokens, step.control) && End(tokens);
    }
    // Three forms: "select LIST none" leaves rows empty, "select LIST ctrl|shift ROW" takes
    // exactly one row with a modifier, and otherwise one or more rows follow.
    if (word == "select") {
        step.kind = StepKind::Select;
        if (!Control(tokens, step.control)) {
            return false;
        }
        if (at_ < tokens.size() && !tokens[at_].quoted && tokens[at_].text == "none") {
            ++at_;
            return End(tokens);
        }
        if (at_ < tokens.size() && !tokens[at_].quoted &&
            (tokens[at_].text == "ctrl" || tokens[at_].text == "shift")) {
            // Only one of the two words can be present, so toggle and extend never both become
            // true here.
            step.toggle = tokens[at_].text == "ctrl";
            step.extend = tokens[at_].text == "shift";
            ++at_;
            int row = 0;
            if (!Number(tokens, row, "a row")) {
                return false;
            }
            step.rows.push_back(row);
            return End(tokens);
        }
        // The do-while asks for at least one row, so "select LIST" alone fails with "'select'
        // needs a row".
        do {
            int row = 0;
            if (!Number(tokens, row, "a row")) {
                return false;
            }
            step.rows.push_back(row);
        } while (at_ < tokens.size());
        return true;
    }
    if (word == "click-row" || word == "double-click-row") {
        step.kind = word == "click-row" ? StepKind::ClickRow : StepKind::DoubleClickRow;
        // The column is optional and keeps its default of 0 when left out.
        if (!Control(tokens, step.control) || !Number(tokens, step.row, "a row")) {
            return false;
        }
        if (at_ < tokens.size() && !Number(tokens, step.column, "a column")) {
            return false;
        }
        return End(tokens);
    }
    if (word == "column") {
        step.kind = StepKind::Column;
        return Control(tokens, step.control) && Number(tokens, step.column, "a column") &&
               End(tokens);
    }
    if (word == "pick") {
        step.kind = StepKind::Pick;
        if (!Control(tokens, step.control) || !Text(tokens, step.text, "an item")) {
            return false;
        }
        // Only a bare number picks by index; a quoted "3" picks the item whose text is 3.
        step.byIndex = !tokens[at_ - 1].quoted && ReadNumber(step.text, step.number);
        return End(tokens);
    }
    if (word == "drag") {
        step.kind = StepKind::Drag;
        if (!Control(tokens, step.control) || !Number(tokens, step.row, "a row")) {
            return false;
        }
        if (at_ >= tokens.size() || tokens[at_].quoted || tokens[at_].text != "to") {
            return Fail("drag: write 'drag LIST ROW to ROW' or 'drag LIST ROW to end'");
        }
        ++at_;
        // "end" is stored as -1, and a negative number is refused below, so -1 always means the
        // end of the list.
        if (at_ < tokens.size() && !tokens[at_].quoted && tokens[at_].text == "end") {
            ++at_;
            step.target = -1;
        } else if (!Number(tokens, step.target, "a row or 'end'")) {
            return false;
        } else if (step.target < 0) {
            return Fail("drag: the target row must not be negative");
        }
        return End(tokens);
    }
    if (word == "key") {
        step.kind = StepKind::Key;
        std::string key;
        if (!Text(tokens, key,
                  "a key (left, right, up, down, tab, shift-tab, space, alt+LETTER)")) {
            return false;
        }
        if (tokens[at_ - 1].quoted) {
            return Fail("key: name the key with a bare word");
        }
        // Named keys come from the same table that StepText uses to print them.
        for (const auto& [name, value] : KeyWords()) {
            if (key == name) {
                step.number = static_cast<int>(value);
                return End(tokens);
            }
        }
        // alt+ must be followed by exactly one letter or digit, stored lowercased with number -1:
        // "alt+F" gives text "f".
        const bool alt = key.size() == 5 && key.compare(0, 4, "alt+") == 0 &&
                         std::isalnum(static_cast<unsigned char>(key[4])) != 0;
        if (!alt) {
            return Fail("'" + key +
                        "' is no key (left, right, up, down, tab, shift-tab, space, alt+LETTER)");
        }
        step.number = -1;
        step.text =
            std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[4]))));
        return End(tokens);
    }
    if (word == "sysmenu") {
        step.kind = StepKind::SysMenu;
        return Number(tokens, step.number, "a command id") && End(tokens);
    }
    if (word == "pump") {
        step.kind = StepKind::Pump;
        if (!Number(tokens, step.number, "a count")) {
            return false;
        }
        // A count below 1 is rejected, so a parsed pump step always has a count of 1 or more.
        if (step.number < 1) {
            return Fail("pump: the count must be at least 1");
        }
        return End(tokens);
    }
    if (word == "answer") {
        step.kind = StepKind::Answer;
        std::string answer;
        if (!Text(tokens, answer, "yes, no, ok or cancel")) {
            return false;
        }
        step.number = AnswerFromWord(answer);
        // 0 from AnswerFromWord means the word is unknown; a quoted answer word is refused even
        // when it is known.
        if (step.number == 0 || tokens[at_ - 1].quoted) {
            return Fail("'" + answer +
                        "' is no answer (yes, no, ok, cancel, abort, retry, ignore)");
        }
        return End(tokens);
    }
    if (word == "answer-file" || word == "answer-folder") {
        step.kind = word == "answer-file" ? StepKind::AnswerFile : StepKind::AnswerFolder;
        if (!Text(tokens, step.text, "a path or cancel")) {
            return false;
        }
        // Only a bare cancel cancels; "cancel" in quotes is a path with that name.
        step.cancel = !tokens[at_ - 1].quoted && step.text == "cancel";
        return End(tokens);
    }
    if (word == "expect") {
        return ParseExpect(tokens, step);
    }
    return Fail("unknown step '" + word + "'");
}

bool ScriptParser::ParseExpect(const std::vector<Token>& tokens, Step& step) {
    std::string what;
    if (!Text(tokens, what, "what to expect")) {
        return false;
    }
    if (const auto state = States().find(what); state != States().end()) {
        step.kind = StepKind::ExpectState;
        step.state = state->second;
        return Control(tokens, step.control) && End(tokens);
    }
    if (what == "dialog") {
        step.kind = StepKind::ExpectDialog;
        if (!Text(tokens, step.text, "a dialog id or caption")) {
            return false;
        }
        // byIndex is reused here: a bare token must be a template id, while a quoted one is
        // compared with the caption.
        step.byIndex = !tokens[at_ - 1].quoted;
        if (step.byIndex && !ReadNumber(step.text, step.number)) {
            return Fail("'" + step.text + "' is not a dialog id (quote a caption)");
        }
        return End(tokens);
    }
    if (what == "text") {
        step.kind = StepKind::ExpectText;
        return Control(tokens, step.control) && Text(tokens, step.text, "a text") && End(tokens);
    }
    if (what == "rows") {
        step.kind = StepKind::ExpectRows;
        return Control(tokens, step.control) && Number(tokens, step.number, "a row count") &&
               End(tokens);
    }
    if (what == "cell") {
        step.kind = StepKind::ExpectCell;
        return Control(tokens, step.control) && Number(tokens, step.row, "a row") &&
               Number(tokens, step.column, "a column") && Text(tokens, step.text, "a text") &&
               End(tokens);
    }
    if (what == "selected") {
        step.kind = StepKind::ExpectSelected;
        if (!Control(tokens, step.control)) {
            return false;
        }
        // "none" or an empty list of rows both leave rows empty, which the player compares against
        // no selection.
        if (at_ < tokens.size() && !tokens[at_].quoted && tokens[at_].text == "none") {
            ++at_;
            return End(tokens);
        }
        while (at_ < tokens.size()) {
            int row = 0;
            if (!Number(tokens, row, "a row")) {
                return false;
            }
            step.rows.push_back(row);
        }
        if (step.rows.empty()) {
            return Fail("expect selected: name the rows, or none");
        }
        return true;
    }
    if (what == "message") {
        step.kind = StepKind::ExpectMessage;
        if (!Text(tokens, step.text, "the message text")) {
            return false;
        }
        // The optional caption is the next token, quoted or bare; End then refuses any further
        // token.
        if (at_ < tokens.size()) {
            step.hasCaption = true;
            step.caption = tokens[at_++].text;
        }
        return End(tokens);
    }
    return Fail("unknown expectation '" + what + "'");
}

}  // namespace ui::headless
