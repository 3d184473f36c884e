#pragma once
// A test fixture with the small game of ScenarioGame.h loaded once per test
// program and a fresh document per test. Open() writes scenario text to a file
// and opens it as the editor's Open command does; every box shown is recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "support/ScenarioGame.h"
#include "support/TestSupport.h"
#include "text/Keywords.h"
#include "model/Value.h"
#include "text/Parser.h"
#include "text/Writer.h"

// The text a value tree is written as (depth 0); takes the value over.
inline std::string Written(CValue* value) {
    CValueRef<CValue> held(value);
    TempDir dir;
    const std::string path = dir.Path() + "/value.txt";
    {
        CWriter writer(path);
        writer.WriteValue(*held);
    }
    std::string text;
    for (char c : ReadBytes(path)) {
        if (c != '\r') text += c;
    }
    return text;
}

class ScenarioGameData {
public:
    static ScenarioGameData& Get() {
        static ScenarioGameData instance;
        return instance;
    }
    const std::string& Root() const { return dir_.Path(); }
    GameData& Game() { return game_; }

private:
    ScenarioGameData() {
        scenario_game::WriteScenarioGame(dir_.Path());
        CRecordingErrorHandler quiet;
        CScopedErrorHandler installed(&quiet);
        RegisterKeywords();
        game_.Load(dir_.Path());
    }
    TempDir dir_;
    GameData game_;
};

class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest() : installed_(&errors_), scenario_(std::make_unique<CScenario>(Game())) {
        Game().ReloadCountryDatabase();
        scenario_->SetTextLookup([](const std::string& key) { return NameOf(key); });
    }

    static GameData& Game() { return ScenarioGameData::Get().Game(); }
    static std::string NameOf(const std::string& tag) {
        static const std::vector<std::pair<std::string, std::string>> names = {
            {"SWE", "Sweden"}, {"DAN", "Denmark"}, {"ENG", "England"}, {"FRA", "France"},
            {"SPA", "Spain"},  {"POR", "Portugal"}, {"TUR", "Ottomans"}};
        for (const auto& [key, name] : names) {
            if (key == tag) return name;
        }
        return tag;
    }

    // Writes the text as a file (CR LF line ends) and opens it.
    std::string WriteScenario(const std::string& text, const std::string& name = "test.kst") {
        std::string bytes;
        for (char c : text) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        return dir_.Write(name, bytes);
    }
    void Open(const std::string& text) { OpenFile(WriteScenario(text)); }
    void OpenFile(const std::string& path) {
        scenario_->ClearScenario();
        scenario_->SetFileName(path);
        scenario_->OpenScenario();
    }
    // Saves the document and gives the file's bytes with CR LF turned to LF.
    std::string Save() {
        const std::string path = dir_.Path() + "/saved.kst";
        EXPECT_TRUE(scenario_->SaveScenarioAs(path));
        std::string text;
        for (char c : ReadBytes(path)) {
            if (c != '\r') text += c;
        }
        return text;
    }
    // Reads a single record's block from text (which starts after its "{").
    std::unique_ptr<CParser> ParserOn(const std::string& text) {
        auto parser = std::make_unique<CParser>(CLexer::FromText("record", text));
        parser->SetScenario(scenario_.get());
        parser->SetTagResolver(&scenario_->Tags());
        return parser;
    }

    // The recorded messages; ReportError's are "ERROR : (<message>) ...".
    const std::vector<std::string>& Messages() const { return errors_.messages; }
    int CountContaining(const std::string& part) const {
        int count = 0;
        for (const std::string& message : errors_.messages) count += message.find(part) != std::string::npos;
        return count;
    }
    bool Reported(const std::string& message) const { return CountContaining("(" + message + ")") > 0; }
    void ClearMessages() { errors_.messages.clear(); }

    CScenario& Doc() { return *scenario_; }
    const std::string& Dir() const { return dir_.Path(); }
    int TagId(const std::string& tag) const { return Game().TagToId(tag); }

    CRecordingErrorHandler errors_;
    CScopedErrorHandler installed_;
    TempDir dir_;
    std::unique_ptr<CScenario> scenario_;
};
