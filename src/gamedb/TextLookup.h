#pragma once
// Names shown to the user come from the localisation table. The game tables
// keep only the keys; whoever shows a name passes the lookup that turns a key
// into its text (the localisation table's GetText in the editor).
#include <functional>
#include <string>

using TextLookup = std::function<std::string(const std::string& key)>;
