#pragma once
// Diagnostic trace: shows nothing unless a sink is installed (the command
// line's --trace FILE installs one that writes every message to the file).
#include <functional>
#include <string>

using TraceSink = std::function<void(const std::string&)>;

void SetTraceSink(TraceSink sink);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
