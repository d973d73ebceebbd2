// The .reg parser over any bytes. Whatever it accepts must write back, in the encoding it was
// read in, to text that parses to the same tree, and writing that tree again must give the same
// text. Run with fuzz/dict/reg_file.dict and inputs of up to a megabyte (scripts/fuzz), so that
// keys thousands of levels deep are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sim/reg_file.h"

namespace {

void Check(std::string_view bytes) {
    for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT"}) {
        winsim::RegKey tree;
        winsim::RegParseError error;
        winsim::RegEncoding encoding = winsim::RegEncoding::Ansi;
        if (!winsim::RegFile::Parse(bytes, root, tree, error, &encoding)) {
            continue;
        }
        const std::string text = winsim::RegFile::Write(tree, root, encoding);
        winsim::RegKey again;
        winsim::RegEncoding encodingAgain = winsim::RegEncoding::Ansi;
        if (!winsim::RegFile::Parse(text, root, again, error, &encodingAgain) ||
            encodingAgain != encoding || !(again == tree) ||
            winsim::RegFile::Write(again, root, encoding) != text) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Check(body);
    // With a header in front, random bytes reach the parser of keys and values at once.
    Check("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n" + body);
    Check("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\B]\r\n" + body);
    // And as regedit exports: UTF-16LE with its BOM, the body's bytes taken as code units.
    std::string utf16 = "\xFF\xFE";
    for (char c :
         std::string_view("Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\C]\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    Check(utf16 + body.substr(0, body.size() & ~std::size_t{1}));
    return 0;
}
