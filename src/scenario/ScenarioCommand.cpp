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
        // One message a line, also for messages that end without a line feed.
        SetTraceSink([this](const std::string& message) {
            std::fputs(message.c_str(), file_);
            if (message.empty() || message.back() != '\n') std::fputc('\n', file_);
        });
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
    // What the editor's Open command does with a file; false when the file is
    // refused as no scenario (after its message).
    bool Open(const std::string& path) {
        if (!MayOpenScenarioFile(path)) return false;
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        scenario->SetFileName(path);
        scenario->OpenScenario();
        return true;
    }

    CTextDatabase texts;
    CStringTree editorTexts;
    GameData game;
    std::unique_ptr<CScenario> scenario;
};

}  // namespace

CCommandLine ScenarioCommandLine() {
    CCommandLine line("tessarion-scenario", kUsage);
    line.AddValueOption("--game");
    line.AddValueOption("--trace");
    line.StopAtFirstOperand();
    return line;
}

int RunScenarioCommand(const std::vector<std::string>& arguments) {
    CCommandLine line = ScenarioCommandLine();
    if (!line.Parse(arguments)) return line.ParseError();
    if (line.HelpAsked()) return line.ShowHelp();
    if (line.VersionAsked()) return line.ShowVersion();
    const std::string gameRoot = line.Has("--game") ? line.Value("--game") : ".";
    const std::string tracePath = line.Value("--trace");
    if (line.Rest().empty()) return line.UsageError("no command given");
    const std::string command = line.Rest()[0];
    const std::vector<std::string> operands(line.Rest().begin() + 1, line.Rest().end());

    if (command == "render") return line.UsageError("render is not available in this build");
    if (command != "check" && command != "save") return line.UsageError("unknown command " + command);
    for (const std::string& operand : operands) {
        if (operand.size() > 1 && operand[0] == '-') return line.UsageError("unknown option " + operand, true);
    }
    if (command == "check" && operands.empty()) return line.UsageError("check needs at least one FILE");
    if (command == "save" && operands.size() != 2) return line.UsageError("save needs IN and OUT");
    std::error_code error;
    if (!std::filesystem::is_directory(gameRoot, error)) return line.UsageError("cannot read the game folder " + gameRoot);
    const size_t inputs = command == "check" ? operands.size() : 1;
    for (size_t i = 0; i < inputs; ++i) {
        if (!Readable(operands[i])) return line.UsageError("cannot read " + operands[i]);
    }
    std::unique_ptr<CTraceFile> trace;
    if (!tracePath.empty()) {
        FILE* file = std::fopen(tracePath.c_str(), "w");
        if (!file) return line.UsageError("cannot write the trace file " + tracePath);
        trace = std::make_unique<CTraceFile>(file);
    }

    CHeadlessErrorHandler messages;
    CScopedErrorHandler installed(&messages);
    Session session(gameRoot);
    if (command == "check") {
        for (const std::string& file : operands) session.Open(file);
        return messages.Count() == 0 ? 0 : 1;
    }
    // A refused IN leaves OUT unwritten, and says so like a failed write.
    if (!session.Open(operands[0])) return 2;
    if (!session.scenario->SaveScenarioAs(operands[1])) return 2;
    return messages.Count() == 0 ? 0 : 1;
}
