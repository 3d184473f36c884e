#pragma once
// The command line of tessarion-scenario:
//
//   tessarion-scenario [--game DIR] [--trace FILE] check FILE...
//   tessarion-scenario [--game DIR] [--trace FILE] save IN OUT
//   tessarion-scenario [--game DIR] diff A B [--json]
//   tessarion-scenario [--game DIR] lint FILE [--json]
//   tessarion-scenario [--game DIR] export provinces|countries FILE -o OUT.csv
//   tessarion-scenario [--game DIR] import provinces|countries FILE IN.csv -o OUT
//   tessarion-scenario --help | --version
//
// It starts up like the editor (localisation table, editor texts, game tables,
// keywords, global data) and opens each file as the editor's Open command does;
// every message goes to standard error as the headless handler writes it.
// check: 0 when no message was shown, else 1. save: 0 when OUT was written and
// no message was shown, 1 when it was written with messages, 2 when it was not
// written (it could not be, or IN was refused as no scenario). diff: 0 when the
// two mean the same, 1 when they differ (one line each on standard output).
// lint: 1 when a finding is an error. export: 0 written, 2 not. import: 1 with
// every refused cell on standard error and OUT not written, 0 written, 2 when
// the save failed. A usage error or
// an argument that cannot be read: one line on standard error and 2; an
// unknown option is named and the usage follows.
#include <string>
#include <vector>

#include "platform/CommandLine.h"

// The tool's command line: the global options before the command's words.
CCommandLine ScenarioCommandLine();

int RunScenarioCommand(const std::vector<std::string>& arguments);
