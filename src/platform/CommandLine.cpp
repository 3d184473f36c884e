/*
 * Sorts a tool's words into options, values and operands and prints its standard answers. The tool
 * declares its options before calling Parse, which rejects the ones it cannot find; afterwards it
 * reads the results or returns the status of one of the answer methods. Parse does not clear
 * earlier results, so a second call on the same object adds to them.
 */
#include "platform/CommandLine.h"

#include <cstdio>

const char* const kToolVersion = TESSARION_VERSION;

CCommandLine::CCommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

bool CCommandLine::Parse(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            help_ = true;
            continue;
        }
        if (word == "--version") {
            version_ = true;
            continue;
        }
        // "-" alone names standard input or output, as usual: an operand.
        const bool option = word.size() > 1 && word[0] == '-';
        if (!option) {
            // Parsing ends at this word, so options after it are not checked against options_ and
            // cause no error.
            if (stopAtOperand_) {
                rest_.assign(words.begin() + static_cast<long>(i), words.end());
                // What follows is the command's, but help is help anywhere.
                for (const std::string& later : rest_) help_ = help_ || later == "--help";
                return true;
            }
            operands_.push_back(word);
            continue;
        }
        const auto known = options_.find(word);
        if (known == options_.end()) {
            error_ = "unknown option " + word;
            unknownOption_ = true;
            return false;
        }
        if (!known->second) {
            // Creates an entry with an empty value, which is what makes Has true for an option
            // that stands alone.
            values_[word].clear();
            continue;
        }
        if (i + 1 >= words.size()) {
            error_ = word + " needs a value";
            return false;
        }
        // The following word is consumed whatever it looks like, so "--seed -5" stores "-5" and
        // does not treat it as an option.
        values_[word] = words[++i];
    }
    return true;
}

std::string CCommandLine::Value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

int CCommandLine::ShowHelp() const {
    std::fputs(usage_.c_str(), stdout);
    return 0;
}

int CCommandLine::ShowVersion() const {
    std::printf("%s %s\n", program_.c_str(), kToolVersion);
    return 0;
}

int CCommandLine::UsageError(const std::string& problem, bool withUsage) const {
    if (withUsage) {
        std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), problem.c_str(), usage_.c_str());
    } else {
        std::fprintf(stderr, "%s: %s (see --help)\n", program_.c_str(), problem.c_str());
    }
    return kUsageError;
}
