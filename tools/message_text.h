// How a scene script's text appears in the messages of its runner: any bytes a file may hold are shown
// as readable, bounded text, and nothing in it can act on the terminal or hide what it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace granulix::tools {

// How many characters `text` holds: each well-formed UTF-8 sequence is one, and so is any other byte.
size_t characterCount(std::string_view text);

// A token as it may be shown in a message: quoted, every byte that is not part of a printable, visible
// UTF-8 character escaped as \xNN, and a token longer than `limit` bytes cut short with "...".
std::string shown(std::string_view token, size_t limit = 40);

// The script's name as messages begin with it: escaped like a token but whole, and '' when empty, so
// that no file name can send control bytes to the terminal.
std::string shownName(const std::string& name);

} // namespace granulix::tools
