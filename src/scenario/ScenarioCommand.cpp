#include "scenario/ScenarioCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "scenario/Scenario.h"
#include "text/EditorTexts.h"
#include "text/Keywords.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

namespace {

const char kUsage[] =
    "usage: tessarion-scenario [--game DIR] [--trace FILE] check FILE...\n"
    "       tessarion-scenario [--game DIR] [--trace FILE] save IN OUT\n"
    "       tessarion-scenario [--game DIR] render [FILE] -o OUT.png [--mode MODE]\n"
    "                          [--country TAG] [--zoom 0|1|2] [--centre X,Y | --world]\n"
    "       tessarion-scenario --help | --version\n";

constexpr int kUsageError = 2;

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "tessarion-scenario: %s (see --help)\n", problem.c_str());
    return kUsageError;
}

bool Readable(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Writes every trace message to a file while it lives.
class CTraceFile {
public:
    explicit CTraceFile(FILE* file) : file_(file) {
        SetTraceSink([this](const std::string& message) { std::fputs(message.c_str(), file_); });
    }
    ~CTraceFile() {
        SetTraceSink(nullptr);
        std::fclose(file_);
    }
    CTraceFile(const CTraceFile&) = delete;
    CTraceFile& operator=(const CTraceFile&) = delete;
private:
    FILE* file_;
};

// The editor's start-up, as far as a document needs it.
struct Session {
    explicit Session(const std::string& gameRoot) {
        texts.Load(gameRoot, 0);
        LoadEditorTexts(editorTexts, gameRoot);
        game.Load(gameRoot);
        RegisterKeywords();
        scenario = std::make_unique<CScenario>(game);
        scenario->SetTextLookup([this](const std::string& key) { return texts.GetText(key); });
    }
    // What the editor's Open command does with a file.
    void Open(const std::string& path) {
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        scenario->SetFileName(path);
        scenario->OpenScenario();
    }

    CTextDatabase texts;
    CStringTree editorTexts;
    GameData game;
    std::unique_ptr<CScenario> scenario;
};

}  // namespace

int RunScenarioCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::puts("tessarion-scenario 0.1.0");
        return 0;
    }

    std::string gameRoot = ".";
    std::string tracePath;
    size_t next = 0;
    while (next < arguments.size() && arguments[next].rfind("--", 0) == 0) {
        const std::string& option = arguments[next];
        if ((option != "--game" && option != "--trace") || next + 1 >= arguments.size()) {
            return UsageError(option == "--game" || option == "--trace" ? option + " needs a value"
                                                                         : "unknown option " + option);
        }
        (option == "--game" ? gameRoot : tracePath) = arguments[next + 1];
        next += 2;
    }
    if (next >= arguments.size()) return UsageError("no command given");
    const std::string command = arguments[next++];
    const std::vector<std::string> operands(arguments.begin() + static_cast<long>(next), arguments.end());

    if (command == "render") return UsageError("render is not available in this build");
    if (command != "check" && command != "save") return UsageError("unknown command " + command);
    if (command == "check" && operands.empty()) return UsageError("check needs at least one FILE");
    if (command == "save" && operands.size() != 2) return UsageError("save needs IN and OUT");
    for (const std::string& operand : operands) {
        if (operand.rfind("--", 0) == 0) return UsageError("unknown option " + operand);
    }
    std::error_code error;
    if (!std::filesystem::is_directory(gameRoot, error)) return UsageError("cannot read the game folder " + gameRoot);
    const size_t inputs = command == "check" ? operands.size() : 1;
    for (size_t i = 0; i < inputs; ++i) {
        if (!Readable(operands[i])) return UsageError("cannot read " + operands[i]);
    }
    std::unique_ptr<CTraceFile> trace;
    if (!tracePath.empty()) {
        FILE* file = std::fopen(tracePath.c_str(), "w");
        if (!file) return UsageError("cannot write the trace file " + tracePath);
        trace = std::make_unique<CTraceFile>(file);
    }

    CHeadlessErrorHandler messages;
    CScopedErrorHandler installed(&messages);
    Session session(gameRoot);
    if (command == "check") {
        for (const std::string& file : operands) session.Open(file);
        return messages.Count() == 0 ? 0 : 1;
    }
    session.Open(operands[0]);
    if (!session.scenario->SaveScenarioAs(operands[1])) return 2;
    return messages.Count() == 0 ? 0 : 1;
}
