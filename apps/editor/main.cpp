// tessarion-editor: the desktop scenario editor.
//
//   tessarion-editor [--game DIR] [--screenshot OUT.png | --quit-after-first-frame] [--size WxH]
//                    [--tab NAME] [--page NAME] [--country TAG] [--province ID] [--hover X,Y]
//                    [--overview] [--select-same area|region|continent|owner|culture|religion] [FILE]
//   tessarion-editor --help | --version
//
// --game names the game installation; without it the current folder is used,
// or, when that holds no game, the game folder used last is offered, and
// failing that the demo game installed with the program is used. FILE is
// opened at start as the Open command opens it. --screenshot starts the
// editor without showing it to the user, draws a few frames, writes the whole
// window to OUT.png and ends; its messages go to standard error, and it leaves
// the settings (recent files, last game folder, the window and the view) alone,
// and keeps no recovery copy of unsaved work. --quit-after-first-frame runs
// as --screenshot does but ends once the first frame is drawn, writing
// nothing: what the start-up benchmark times. An interactive run that finds
// the copy of work a run before did not save offers to bring it back first.
// --tab (alliances, cots, countries, provinces), --page (overview, units,
// policy, relations, tech, ai), --country and --province choose what the
// panels show at start, as the user's clicks would; --hover puts the mouse at
// X,Y on the map (the status line names the province there); --overview shows
// the world overview; --select-same selects the provinces like the selected
// one, as the Edit menu does. --size makes the window W x H pixels (from 800 x
// 598 to 7680 x 4320), its map area taking all that the panels leave.
#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "platform/CommandLine.h"
#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "platform/HugePages.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtErrorHandler.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"
#include "shell/RecentFiles.h"
#include "shell/RecoveryCopy.h"
#include "shell/SelectSame.h"
#include "shell/StartView.h"
#include "shell/WorldOverview.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kScreenshotFrames = 5;
constexpr const char* kQuitAfterFirstFrame = "quit-after-first-frame";
constexpr QSize kSmallestWindow(800, 598);
constexpr QSize kLargestWindow(7680, 4320);

struct Options {
    std::string gameRoot;  // empty: not given
    std::string screenshot;
    bool quitAfterFirstFrame = false;
    std::string file;
    CStartView view;
    std::optional<QPoint> hover;
    std::optional<QSize> size;
};

void AddOption(QCommandLineParser& parser, const char* name, const char* value, const char* description) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                                        QString::fromLatin1(value)));
}

void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("The Tessarion scenario editor.");
    parser.addHelpOption();
    parser.addVersionOption();
    AddOption(parser, "game", "DIR", "The game installation (default: the current folder).");
    AddOption(parser, "screenshot", "OUT.png", "Draws the window to OUT.png without showing it, and ends.");
    parser.addOption(QCommandLineOption(kQuitAfterFirstFrame,
                                        "Draws the first frame without showing it, and ends (for timing the start)."));
    AddOption(parser, "size", "WxH", "The window's width and height in pixels (800x598 to 7680x4320).");
    AddOption(parser, "tab", "NAME", "The tab to show: alliances, cots, countries or provinces.");
    AddOption(parser, "page", "NAME", "The country page: overview, units, policy, relations, tech or ai.");
    AddOption(parser, "country", "TAG", "The current country.");
    AddOption(parser, "province", "ID", "The selected province.");
    AddOption(parser, "hover", "X,Y", "The mouse stands at X,Y on the map (for screenshots of the status line).");
    parser.addOption(QCommandLineOption("overview", "Shows the world overview over the map."));
    AddOption(parser, "select-same", "WHAT",
              "Selects the provinces like the selected one: area, region, continent, owner, culture or religion.");
    parser.addPositionalArgument("FILE", "A scenario file to open.", "[FILE]");
}

int UsageError(const QCommandLineParser& parser, const std::string& problem) {
    std::fprintf(stderr, "tessarion-editor: %s\n%s", problem.c_str(), parser.helpText().toLocal8Bit().constData());
    return kUsageError;
}

std::optional<SameAs> ReadSameAs(const QString& text) {
    const std::pair<const char*, SameAs> names[] = {{"area", SameAs::Area},         {"region", SameAs::Region},
                                                    {"continent", SameAs::Continent}, {"owner", SameAs::Owner},
                                                    {"culture", SameAs::Culture},   {"religion", SameAs::Religion}};
    for (const auto& [name, what] : names) {
        if (text == QLatin1String(name)) return what;
    }
    return std::nullopt;
}

// "WxH" within the smallest and the largest window; none otherwise.
std::optional<QSize> ReadSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < kSmallestWindow.width() || size.height() < kSmallestWindow.height() ||
        size.width() > kLargestWindow.width() || size.height() > kLargestWindow.height())
        return std::nullopt;
    return size;
}

Options ReadOptions(const QCommandLineParser& parser) {
    Options options;
    options.gameRoot = parser.value("game").toStdString();
    options.screenshot = parser.value("screenshot").toStdString();
    options.quitAfterFirstFrame = parser.isSet(kQuitAfterFirstFrame);
    options.view.tab = parser.value("tab").toStdString();
    options.view.page = parser.value("page").toStdString();
    options.view.country = parser.value("country").toStdString();
    options.view.province = parser.value("province").toStdString();
    if (!parser.positionalArguments().isEmpty()) options.file = parser.positionalArguments().front().toStdString();
    const QStringList hover = parser.value("hover").split(',');
    bool x = false;
    bool y = false;
    if (hover.size() == 2) options.hover = QPoint(hover[0].toInt(&x), hover[1].toInt(&y));
    if (!x || !y) options.hover.reset();
    options.size = ReadSize(parser.value("size"));
    return options;
}

int TakeScreenshot(CEditor& editor, const std::string& output) {
    CMainWindow& window = editor.Window();
    window.HoldIdleWritingUntilFirstFrame();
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

// The window shown and drawn once as a start shows it: Qt's first events
// (the map area takes its size and draws), the frame loop's first frame, and
// the whole window drawn. Then the program ends at once, as File > Exit ends
// it, leaving the editor's objects to the end of the process.
[[noreturn]] void DrawFirstFrameAndExit(CEditor& editor) {
    CMainWindow& window = editor.Window();
    window.HoldIdleWritingUntilFirstFrame();
    window.show();
    QApplication::processEvents();
    window.RunFrame();
    window.grab();
    std::exit(0);
}

void NameApplication() {
    QCoreApplication::setOrganizationName("Tessarion");
    QCoreApplication::setApplicationName("tessarion-editor");
    QCoreApplication::setApplicationVersion(kToolVersion);
}

// 0 after printing the help or the version, -1 when neither was asked for.
int AnswerHelpOrVersion(QCommandLineParser& parser) {
    if (parser.isSet("help")) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet("version")) {
        std::printf("tessarion-editor %s\n", kToolVersion);
        return 0;
    }
    return -1;
}

bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all" ||
            argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

// Help and version are answered without a window system, so that they work
// in a terminal without a display.
int RunWithoutWindows(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) return UsageError(parser, parser.errorText().toStdString());
    const int answered = AnswerHelpOrVersion(parser);
    return answered >= 0 ? answered : UsageError(parser, "unexpected arguments");
}

// The heaps grow in large steps. Otherwise the threads that read the map
// tables and the scenario at start grow theirs a page at a time, and each
// step holds up the page faults of every other thread. Blocks of up to 32 MiB
// come from the heaps, as the allocator's own adjustment lets them once it
// has seen such a block freed (the undo history's texts are such blocks).
// The first step of the main heap is taken now, on huge pages.
void TuneAllocator() {
#if defined(__GLIBC__)
    constexpr int kStep = 32 << 20;
    mallopt(M_TOP_PAD, kStep);
    mallopt(M_MMAP_THRESHOLD, kStep);
    mallopt(M_TRIM_THRESHOLD, 2 * kStep);
    GrowMainHeapOnHugePages();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForHelpOrVersion(argc, argv)) return RunWithoutWindows(argc, argv);
    TuneAllocator();
    QApplication application(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(QApplication::arguments())) return UsageError(parser, parser.errorText().toStdString());
    if (const int answered = AnswerHelpOrVersion(parser); answered >= 0) return answered;
    if (parser.positionalArguments().size() > 1) return UsageError(parser, "only one FILE can be opened");
    Options options = ReadOptions(parser);
    if (parser.isSet("hover") && !options.hover) return UsageError(parser, "--hover needs X,Y");
    if (parser.isSet("size") && !options.size)
        return UsageError(parser, "--size needs WIDTHxHEIGHT in pixels, from 800x598 to 7680x4320");
    if (!options.screenshot.empty() && options.quitAfterFirstFrame)
        return UsageError(parser, "--screenshot and --quit-after-first-frame cannot be combined");
    std::string error;
    const bool interactive = options.screenshot.empty() && !options.quitAfterFirstFrame;

    // An interactive run shows its messages in boxes; a screenshot run cannot
    // wait for anyone and writes them to standard error.
    CQtErrorHandler boxes;
    CQtDialogs dialogs;
    std::unique_ptr<CScopedErrorHandler> errorHandler;
    std::unique_ptr<CScopedDialogs> dialogHandler;
    if (interactive) {
        errorHandler = std::make_unique<CScopedErrorHandler>(&boxes);
        dialogHandler = std::make_unique<CScopedDialogs>(&dialogs);
    }

    if (options.gameRoot.empty()) {
        const QString shipped = QApplication::applicationDirPath() + "/" + TESSARION_INSTALLED_DEMO_GAME;
        // A screenshot asks nobody and reads no settings: here, else the shipped game.
        const std::string fallback = shipped.toStdString();
        options.gameRoot = interactive                                  ? StartGameFolder(".", fallback)
                           : HoldsGame(".") || !HoldsGame(fallback) ? "."
                                                                    : fallback;
    }
    std::error_code failed;
    if (!std::filesystem::is_directory(options.gameRoot, failed))
        return UsageError(parser, "cannot read the game folder " + options.gameRoot);

    CEditor editor;
    // The file is read at start beside the window's construction, unless work
    // a run before did not save is waiting to be offered first. With a file to
    // open, the first panel is built for it.
    const bool openAtStart =
        !options.file.empty() &&
        !(interactive && CRecoveryCopy(CRecoveryCopy::DefaultFolder(), options.gameRoot).Exists());
    const bool started = openAtStart ? editor.StartWithFile(options.gameRoot, options.file)
                                     : editor.Start(options.gameRoot, options.file.empty() ? FirstPanel::AtOnce
                                                                                           : FirstPanel::Later);
    if (!started) return 0;
    editor.Window().RecentFiles().SetRemembering(interactive);
    if (interactive && HoldsGame(options.gameRoot)) RememberGameFolder(options.gameRoot);
    dialogs.SetOwner(&editor.Window());
    // The window and the view as they were left on this game folder.
    if (interactive) editor.Window().RememberSettings();
    if (options.size) editor.Window().resize(*options.size);
    if (parser.isSet("overview")) editor.Window().Overview()->SetShown(true);
    // Work a run before did not save comes back before any file opens.
    const bool recovered = interactive && editor.Window().KeepRecoveryCopies(CRecoveryCopy::DefaultFolder()) &&
                           editor.Window().OfferRecovery();
    if (!options.file.empty() && !recovered) {
        if (!openAtStart) editor.Window().OpenFile(options.file);
        else if (editor.FileOpenedAtStart()) editor.Window().ShowFileOpened(options.file);
    }
    editor.Window().ShowFirstPanel();  // when no file opened
    if (!ShowStartView(editor.Window(), options.view, error)) return UsageError(parser, error);
    if (parser.isSet("select-same")) {
        const std::optional<SameAs> what = ReadSameAs(parser.value("select-same"));
        if (!what) return UsageError(parser, "--select-same needs area, region, continent, owner, culture or religion");
        editor.Window().SelectSame(*what);
    }
    if (options.hover) {
        CMapWidget& map = *editor.Window().MapArea();
        QMouseEvent move(QEvent::MouseMove, *options.hover, map.mapToGlobal(*options.hover), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&map, &move);
    }
    if (options.quitAfterFirstFrame) DrawFirstFrameAndExit(editor);
    if (!interactive) return TakeScreenshot(editor, options.screenshot);

    editor.Show();
    return QApplication::exec();
}
