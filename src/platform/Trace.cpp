/*
 * Formats messages printf-style for one shared sink, and skips the formatting while none is set.
 */
#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace {
TraceSink g_sink;
}

void SetTraceSink(TraceSink sink) { g_sink = std::move(sink); }

void Trace(const char* format, ...) {
    if (!g_sink) return;
    // Longer messages are cut to 1023 bytes.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_sink(buffer);
}
