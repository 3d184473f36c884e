/*
 * Runs the scenario tool's commands from parsed words to an exit code. RunScenarioCommand handles
 * check and save itself and hands diff, lint, export and import to RunAuthorCommand. Both test the
 * words and input files first, then install a message handler, and only then build a Session,
 * which loads the texts, tables and keywords that a scenario needs. Session::Open puts a file into
 * the session's one scenario, so a second Open replaces the first document. Problems met while
 * opening reach the caller as the handler's message count, not as a return value.
 */
#include "scenario/ScenarioCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCsv.h"
#include "scenario/ScenarioDiff.h"
#include "scenario/ScenarioLint.h"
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
    "       tessarion-scenario [--game DIR] diff A B [--json]\n"
    "       tessarion-scenario [--game DIR] lint FILE [--json]\n"
    "       tessarion-scenario [--game DIR] export provinces|countries FILE -o OUT.csv\n"
    "       tessarion-scenario [--game DIR] import provinces|countries FILE IN.csv -o OUT\n"
    "       tessarion-scenario --help | --version\n";

// The type test comes first because some platforms let fopen open a folder. The error_code
// overload keeps a bad path from throwing; it simply counts as unreadable.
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
    // Takes over an open file, which the destructor closes. The sink keeps a pointer to this
    // object, so the object must stay where it was built.
    explicit CTraceFile(FILE* file) : file_(file) {
        // One message a line, also for messages that end without a line feed.
        SetTraceSink([this](const std::string& message) {
            std::fputs(message.c_str(), file_);
            // "abc" gets a line feed added, "abc\n" does not, and an empty message becomes a blank
            // line. The empty test must come first, as back() is undefined on an empty string.
            if (message.empty() || message.back() != '\n') std::fputc('\n', file_);
        });
    }
    ~CTraceFile() {
        // The sink goes before the file is closed, so that no later message is written to a closed
        // file.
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
    // The lookup captures this, so a Session must not be moved or copied once built. The scenario
    // is created after the tables are loaded, since it works on them by reference.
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
        // This test comes before any change, so a refused file leaves the document opened earlier
        // as it was.
        if (!MayOpenScenarioFile(path)) return false;
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        scenario->SetFileName(path);
        // The result is dropped because it is always true. True from Open therefore means "not
        // refused"; the file may still have caused messages.
        scenario->OpenScenario();
        return true;
    }

    CTextDatabase texts;
    CStringTree editorTexts;
    GameData game;
    // Declared last so that it is destroyed first, while the tables and texts it refers to still
    // exist.
    std::unique_ptr<CScenario> scenario;
};

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    // An empty file sets the failure state on content only, which is not tested, so it yields
    // empty bytes and true.
    content << in.rdbuf();
    bytes = content.str();
    return static_cast<bool>(in) || in.eof();
}

// Writes the bytes beside path first and puts them in its place once all are written.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    // The temporary file lies in the same folder, so the rename stays within one file system:
    // out.csv is first written as out.csv.tmp.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << bytes;
        // Flushing brings a write error, such as a full disk, to light before the test below. The
        // block then closes the stream ahead of the rename, which Windows can refuse for an open
        // file.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::remove(temporary.c_str());
    return !error;
}

// diff, lint, export and import: the words after the command, their own
// options (--json, -o OUT) among them.
int RunAuthorCommand(const CCommandLine& line, const std::string& gameRoot, const std::string& command,
                     const std::vector<std::string>& words) {
    bool json = false;
    std::string output;
    std::vector<std::string> operands;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // For export and import, --json falls through to the unknown option branch, as -o does for
        // diff and lint.
        if (word == "--json" && (command == "diff" || command == "lint")) {
            json = true;
        } else if (word == "-o" && (command == "export" || command == "import")) {
            if (i + 1 >= words.size()) return line.UsageError("-o needs a value");
            // The next word is taken as it stands, even if it starts with a dash. With several -o
            // options the last one counts.
            output = words[++i];
        } else if (word.size() > 1 && word[0] == '-') {
            return line.UsageError("unknown option " + word, true);
        } else {
            // A lone "-" also lands here, because the option test asks for more than one
            // character.
            operands.push_back(word);
        }
    }
    const bool table = command == "export" || command == "import";
    // The table word counts as an operand, but -o and its value do not: "import provinces A B.csv
    // -o C" has three.
    const size_t wanted = command == "diff" ? 2 : command == "lint" ? 1 : command == "export" ? 2 : 3;
    if (operands.size() != wanted) {
        const char* shape = command == "diff"     ? "diff needs A and B"
                            : command == "lint"   ? "lint needs one FILE"
                            : command == "export" ? "export needs provinces|countries and FILE"
                                                  : "import needs provinces|countries, FILE and IN.csv";
        return line.UsageError(shape);
    }
    if (table && operands[0] != "provinces" && operands[0] != "countries") {
        return line.UsageError(command + " takes provinces or countries, not " + operands[0]);
    }
    if (table && output.empty()) return line.UsageError(command + " needs -o OUT");
    std::error_code error;
    if (!std::filesystem::is_directory(gameRoot, error)) return line.UsageError("cannot read the game folder " + gameRoot);
    // Drops the table word, so inputs[0] is the scenario for every command, and inputs[1] is the
    // second scenario of diff or the CSV of import.
    const std::vector<std::string> inputs(operands.begin() + (table ? 1 : 0), operands.end());
    for (const std::string& input : inputs) {
        if (!Readable(input)) return line.UsageError("cannot read " + input);
    }

    // Installed before the Session is built, so messages from loading the tables are counted too.
    CHeadlessErrorHandler messages;
    CScopedErrorHandler installed(&messages);
    Session first(gameRoot);
    if (!first.Open(inputs[0])) return 2;
    if (command == "diff") {
        // Each document works on tables of its own (the provinces live there).
        Session second(gameRoot);
        if (!second.Open(inputs[1])) return 2;
        const std::vector<ScenarioDifference> differences = CompareScenarios(*first.scenario, *second.scenario);
        for (const ScenarioDifference& difference : differences) {
            std::printf("%s\n", (json ? DifferenceJson(difference) : DifferenceLine(difference)).c_str());
        }
        // Only the differences decide the code; messages shown while opening A or B do not change
        // it.
        return differences.empty() ? 0 : 1;
    }
    if (command == "lint") {
        const std::vector<LintFinding> findings = LintScenario(*first.scenario, RecordLines(inputs[0]));
        for (const LintFinding& finding : findings) {
            std::printf("%s\n", (json ? FindingJson(finding) : FindingLine(finding)).c_str());
        }
        // A message on opening (a statement that could not be read) is an error too.
        return HasErrors(findings) || messages.Count() > 0 ? 1 : 0;
    }
    const bool provinces = operands[0] == "provinces";
    if (command == "export") {
        const std::string csv = provinces ? ExportProvinces(*first.scenario) : ExportCountries(*first.scenario);
        if (!WriteWhole(output, csv)) {
            std::fprintf(stderr, "tessarion-scenario: cannot write %s\n", output.c_str());
            return 2;
        }
        return 0;
    }
    std::string csv;
    if (!ReadWhole(inputs[1], csv)) return line.UsageError("cannot read " + inputs[1]);
    const std::vector<std::string> refused =
        provinces ? ImportProvinces(*first.scenario, csv) : ImportCountries(*first.scenario, csv);
    for (const std::string& problem : refused) std::fprintf(stderr, "%s: %s\n", inputs[1].c_str(), problem.c_str());
    // One refused entry is enough to end here, before the save, so OUT is not touched.
    if (!refused.empty()) return 1;
    return first.scenario->SaveScenarioAs(output) ? 0 : 2;
}

}  // namespace

CCommandLine ScenarioCommandLine() {
    CCommandLine line("tessarion-scenario", kUsage);
    line.AddValueOption("--game");
    line.AddValueOption("--trace");
    // Leaves the words after the command unparsed, so that "diff A B --json" reaches
    // RunAuthorCommand with its own option intact.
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
    if (command == "diff" || command == "lint" || command == "export" || command == "import") {
        return RunAuthorCommand(line, gameRoot, command, operands);
    }
    if (command != "check" && command != "save") return line.UsageError("unknown command " + command);
    for (const std::string& operand : operands) {
        if (operand.size() > 1 && operand[0] == '-') return line.UsageError("unknown option " + operand, true);
    }
    if (command == "check" && operands.empty()) return line.UsageError("check needs at least one FILE");
    if (command == "save" && operands.size() != 2) return line.UsageError("save needs IN and OUT");
    std::error_code error;
    if (!std::filesystem::is_directory(gameRoot, error)) return line.UsageError("cannot read the game folder " + gameRoot);
    // For save only IN is tested, since OUT need not exist yet.
    const size_t inputs = command == "check" ? operands.size() : 1;
    for (size_t i = 0; i < inputs; ++i) {
        if (!Readable(operands[i])) return line.UsageError("cannot read " + operands[i]);
    }
    std::unique_ptr<CTraceFile> trace;
    if (!tracePath.empty()) {
        // Mode "w" empties an existing file, so this waits until the other arguments have passed.
        FILE* file = std::fopen(tracePath.c_str(), "w");
        if (!file) return line.UsageError("cannot write the trace file " + tracePath);
        trace = std::make_unique<CTraceFile>(file);
    }

    CHeadlessErrorHandler messages;
    CScopedErrorHandler installed(&messages);
    Session session(gameRoot);
    if (command == "check") {
        // The result can be ignored, because a refusal shows a message and so is counted below.
        // One bad file among several gives 1, and the rest are still opened.
        for (const std::string& file : operands) session.Open(file);
        return messages.Count() == 0 ? 0 : 1;
    }
    // A refused IN leaves OUT unwritten, and says so like a failed write.
    if (!session.Open(operands[0])) return 2;
    // A failed write gives 2 even if there were messages; 1 means that OUT was written despite
    // them.
    if (!session.scenario->SaveScenarioAs(operands[1])) return 2;
    return messages.Count() == 0 ? 0 : 1;
}
