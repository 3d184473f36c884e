#pragma once
// File text is Windows-1252; files meant for other programs (spreadsheets,
// JSON readers) are UTF-8. These convert at that edge.
#include <string>
#include <string_view>

std::string Windows1252ToUtf8(std::string_view windows1252);
// False when the text is no valid UTF-8 or holds a character that Windows-1252
// cannot hold; out is then unspecified.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out);
