#pragma once
// File text is Windows-1252 bytes everywhere; it becomes Unicode only where it
// meets Qt. Latin-1 would be wrong for 0x80-0x9F (euro sign, quotes, dashes).
#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view windows1252);
// Characters that Windows-1252 cannot hold become '?'.
std::string FromQString(const QString& text);
// Whether every character of the text has a Windows-1252 byte.
bool FitsWindows1252(const QString& text);
