#pragma once
// Game-relative paths are written Windows-style ("db\province.csv"). The resolver
// maps them onto the host folder tree: a backslash becomes "/", and a component
// that does not exist with its exact spelling is matched case-insensitively.
#include <string>

// Resolves gamePath below root. Components that match nothing keep their
// spelling, so the result names the file that would be created.
std::string ResolveGamePath(const std::string& root, const std::string& gamePath);

// ASCII case-insensitive comparison used for keywords, tags and file names.
bool EqualsNoCase(const std::string& a, const std::string& b);
