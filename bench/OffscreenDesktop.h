#pragma once
// The editor started on the build's demo game in a window of Qt's offscreen
// platform, its messages and dialogs answered without anyone: what the
// desktop benchmarks measure.
#include <QApplication>
#include <cstdio>
#include <memory>

#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"

struct OffscreenDesktop {
    explicit OffscreenDesktop(const char* program) {
        std::snprintf(name, sizeof name, "%s", program);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        SetErrorHandler(&errors);
        SetDialogs(&dialogs);
        editor.Start(TESSARION_DEMO_GAME);
        editor.Window().show();
    }
    // The first frames draw the whole view; after them nothing changes.
    void DrawFirstFrames() {
        for (int frame = 0; frame < 3; ++frame) editor.Window().RunFrame();
    }

    char name[32] = {};
    int argc = 1;
    char* argv[2] = {name, nullptr};
    CHeadlessErrorHandler errors;
    CHeadlessDialogs dialogs;
    std::unique_ptr<QApplication> application;
    CEditor editor;
};
