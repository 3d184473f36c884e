// tessarion-editor: the desktop scenario editor.
//
//   tessarion-editor [--game DIR] [--screenshot OUT.png] [--tab NAME] [--page NAME]
//                    [--country TAG] [--province ID] [FILE]
//
// --game names the game installation (default: the current folder). FILE is
// opened at start as the Open command opens it. --screenshot starts the
// editor without showing it to the user, draws a few frames, writes the whole
// window to OUT.png and ends; its messages go to standard error. --tab
// (alliances, cots, countries, provinces), --page (overview, units, policy,
// relations, tech, ai), --country and --province choose what the panels show
// at start, as the user's clicks would.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtErrorHandler.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/StartView.h"

namespace {

const char kUsage[] =
    "usage: tessarion-editor [--game DIR] [--screenshot OUT.png] [--tab NAME] [--page NAME]\n"
    "                        [--country TAG] [--province ID] [FILE]\n";
constexpr int kUsageError = 2;
constexpr int kScreenshotFrames = 5;

struct Options {
    std::string gameRoot = ".";
    std::string screenshot;
    std::string file;
    CStartView view;
};

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "tessarion-editor: %s\n%s", problem.c_str(), kUsage);
    return kUsageError;
}

// False with the reason when the arguments cannot be used.
bool ParseArguments(const QStringList& arguments, Options& options, std::string& error) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string word = arguments[i].toStdString();
        std::string* value = word == "--game"         ? &options.gameRoot
                             : word == "--screenshot" ? &options.screenshot
                             : word == "--tab"        ? &options.view.tab
                             : word == "--page"       ? &options.view.page
                             : word == "--country"    ? &options.view.country
                             : word == "--province"   ? &options.view.province
                                                      : nullptr;
        if (value) {
            if (i + 1 >= arguments.size()) {
                error = word + " needs a value";
                return false;
            }
            *value = arguments[++i].toStdString();
        } else if (word.size() > 1 && word[0] == '-') {
            error = "unknown option " + word;
            return false;
        } else if (options.file.empty()) {
            options.file = word;
        } else {
            error = "only one FILE can be opened";
            return false;
        }
    }
    return true;
}

int TakeScreenshot(CEditor& editor, const std::string& output) {
    CMainWindow& window = editor.Window();
    window.show();
    for (int frame = 0; frame < kScreenshotFrames; ++frame) {
        QApplication::processEvents();
        window.RunFrame();
    }
    QApplication::processEvents();
    if (!window.grab().save(QString::fromStdString(output), "PNG")) {
        std::fprintf(stderr, "tessarion-editor: cannot write %s\n", output.c_str());
        return kUsageError;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Options options;
    std::string error;
    if (!ParseArguments(QApplication::arguments(), options, error)) return UsageError(error);
    std::error_code failed;
    if (!std::filesystem::is_directory(options.gameRoot, failed))
        return UsageError("cannot read the game folder " + options.gameRoot);

    // An interactive run shows its messages in boxes; a screenshot run cannot
    // wait for anyone and writes them to standard error.
    const bool interactive = options.screenshot.empty();
    CQtErrorHandler boxes;
    CQtDialogs dialogs;
    std::unique_ptr<CScopedErrorHandler> errorHandler;
    std::unique_ptr<CScopedDialogs> dialogHandler;
    if (interactive) {
        errorHandler = std::make_unique<CScopedErrorHandler>(&boxes);
        dialogHandler = std::make_unique<CScopedDialogs>(&dialogs);
    }

    CEditor editor;
    if (!editor.Start(options.gameRoot)) return 0;
    dialogs.SetOwner(&editor.Window());
    if (!options.file.empty()) editor.Window().OpenFile(options.file);
    if (!ShowStartView(editor.Window(), options.view, error)) return UsageError(error);
    if (!interactive) return TakeScreenshot(editor, options.screenshot);

    editor.Show();
    return QApplication::exec();
}
