#pragma once
// The command-line words of the tools that have no Qt: options ("--seed",
// "-o") that take a value or stand alone, and operands in between. --help and
// --version are known to every tool. The tools answer in one form: the usage
// on standard output and 0 for --help, "NAME VERSION" for --version, and
// status 2 for a usage error, with the usage on standard error after an
// unknown option and one line otherwise.
#include <map>
#include <string>
#include <vector>

// The version of the command-line tools and the desktop program.
extern const char* const kToolVersion;

class CCommandLine {
public:
    static constexpr int kUsageError = 2;

    CCommandLine(std::string program, std::string usage);

    void AddOption(const std::string& name) { options_[name] = false; }
    void AddValueOption(const std::string& name) { options_[name] = true; }
    // The operands and options after the first operand are left for a command
    // of their own (Rest()).
    void StopAtFirstOperand() { stopAtOperand_ = true; }

    // False with Error() when a word is an unknown option or an option lacks
    // its value. --help and --version are taken anywhere.
    bool Parse(const std::vector<std::string>& words);

    bool HelpAsked() const { return help_; }
    bool VersionAsked() const { return version_; }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    // The option's last value; empty when it was not given.
    std::string Value(const std::string& name) const;
    const std::vector<std::string>& Operands() const { return operands_; }
    // After StopAtFirstOperand: the words from the first operand on.
    const std::vector<std::string>& Rest() const { return rest_; }
    const std::string& Error() const { return error_; }
    bool UnknownOption() const { return unknownOption_; }

    // The answers; each returns the exit status.
    int ShowHelp() const;
    int ShowVersion() const;
    // "PROGRAM: problem", then the usage for an unknown option, else "(see --help)".
    int UsageError(const std::string& problem, bool withUsage = false) const;
    // The parse's own error in that form.
    int ParseError() const { return UsageError(error_, unknownOption_); }

private:
    std::string program_;
    std::string usage_;
    std::map<std::string, bool> options_;  // takes a value
    bool stopAtOperand_ = false;
    bool help_ = false;
    bool version_ = false;
    bool unknownOption_ = false;
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
    std::vector<std::string> rest_;
    std::string error_;
};
