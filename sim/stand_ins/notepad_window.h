// Notepad's window: the file's text in a plain text editor, with the file's name in the title.
#pragma once

#include <string>

namespace standin {

// Runs the window until it is closed; with `screenshot` set, saves a picture of it there and
// closes it at once. Returns the program's exit code.
int RunNotepadWindow(int argc, char** argv, const std::string& title, const std::string& text,
                     const std::string& screenshot);

}  // namespace standin
