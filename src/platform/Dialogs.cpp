/*
 * Routes questions and messages for the user through one replaceable object. Dialogs returns the
 * installed implementation or else a headless one, which prints messages to standard error and
 * declines every question; the scripted one records what it is asked and answers from queues
 * filled beforehand.
 */
#include "platform/Dialogs.h"

#include <cstdio>

namespace {
// Not owned: SetDialogs only swaps the pointer, so the object must stay alive while installed.
CDialogs* installed = nullptr;
}

void CHeadlessDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), line.c_str());
}

std::optional<std::string> CHeadlessDialogs::AskOpenFileName(const std::string&) { return std::nullopt; }
std::optional<std::string> CHeadlessDialogs::AskSaveFileName(const std::string&) { return std::nullopt; }
bool CHeadlessDialogs::AskYesNo(const std::string&, const std::string&) { return false; }
SaveChanges CHeadlessDialogs::AskSaveChanges(const std::string&) { return SaveChanges::Cancel; }

void CScriptedDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    messages.push_back({text, caption, icon});
}

std::optional<std::string> CScriptedDialogs::AskOpenFileName(const std::string& startFolder) {
    return Answer(startFolder);
}

std::optional<std::string> CScriptedDialogs::AskSaveFileName(const std::string& startFolder) {
    return Answer(startFolder);
}

bool CScriptedDialogs::AskYesNo(const std::string& text, const std::string& caption) {
    questions.push_back({text, caption, MessageIcon::None});
    // The question is recorded even when no answer is left, and an empty queue counts as no.
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

SaveChanges CScriptedDialogs::AskSaveChanges(const std::string& fileName) {
    saveChangesAsked.push_back(fileName);
    if (saveChangesAnswers.empty()) return SaveChanges::Cancel;
    const SaveChanges answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

std::optional<std::string> CScriptedDialogs::Answer(const std::string& startFolder) {
    askedFolders.push_back(startFolder);
    // Open and save requests share this queue, so answers are used in the order of the calls,
    // whichever kind they are.
    if (fileAnswers.empty()) return std::nullopt;
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    // An empty entry plays a cancelled dialog and uses up its turn.
    if (answer.empty()) return std::nullopt;
    return answer;
}

CDialogs* SetDialogs(CDialogs* dialogs) {
    CDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

CDialogs& Dialogs() {
    static CHeadlessDialogs headless;
    return installed ? *installed : headless;
}
