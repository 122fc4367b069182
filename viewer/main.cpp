// SPDX-License-Identifier: GPL-3.0-or-later
// orb: the viewer. The splash window decides how this start goes; the program runs in Qt's
// event loop until the shutdown window ends it.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orb_version.h"
#include "platform/activex/registry.h"
#include "platform/files/paths.h"
#include "platform/forms/languages.h"
#include "platform/instance/activation.h"
#include "platform/instance/application_bus.h"
#include "platform/process/command_line.h"
#include "platform/process/display.h"
#include "platform/process/shell.h"
#include "platform/process/signals.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "viewer/render/icons.h"
#include "viewer/state/startup.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/orb_program.h"

namespace {

constexpr const char* kAbout = ORB_TEXT(
    "orb",
    "usage: orb [FILE.hdb]\n"
    "       orb -DBPATH [-JIDN] [-KKEYWORD]\n"
    "Shows a hypertext topic database (.hdb): its tree of classes and objects, its topics and\n"
    "notes with their jump and note labels, pictures and attached files. Only one ORB runs:\n"
    "a second start hands its request to the running one and ends.\n");
constexpr const char* kClosing = ORB_TEXT(
    "orb",
    "Exit status: 0; 1 after a file that is no valid database, without a display, or when a\n"
    "second start's request was not passed on. See orb(1).\n");

// The launcher's icon: from the desktop's icon theme, where an installed ORB's icon is found,
// else from the files beside the program, where the build tree has them too. Read for each
// window that takes it and not kept: a window on X takes every size, up to 256 x 256.
QIcon programIcon(const QString& appDir) {
    if (QIcon::hasThemeIcon(QStringLiteral(ORB_APP_ID)))
        return orb::render::UnkeptIcon([] { return QIcon::fromTheme(QStringLiteral(ORB_APP_ID)); });
    const QString root = appDir + QStringLiteral("/" ORB_BIN_TO_DATADIR "/icons/hicolor/");
    std::vector<std::pair<int, QString>> files;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = root + QStringLiteral("%1x%1/apps/" ORB_APP_ID ".png").arg(size);
        if (QFileInfo::exists(file)) files.emplace_back(size, file);
    }
    return orb::render::SizedFilesIcon(std::move(files));
}

} // namespace

int main(int argc, char** argv) {
    text::SpeakReadersLanguage();
    if (process::AnswerHelpOrVersion(argc, argv, "orb", kAbout, kClosing)) return 0;
    // Taken before Qt sees them: Qt would take words such as "-style" out of the request.
    orb::window::StartContext start;
    start.arguments.assign(argv + 1, argv + argc);
    int qtArgc = 1;
    process::DisplayWatch display("orb");
    QApplication app(qtArgc, argv);
    display.Opened();
    // Windows without a title of their own are titled after the application; only the main
    // window may be titled "orb", since the loader finds the running viewer by that title.
    QApplication::setApplicationName("ORB");
    forms::InstallTranslations(); // the reader's language, before any window
    // The desktop pairs the windows with the launcher by this name, and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORB_APP_ID));
    // The program ends through its shutdown window, which outlives the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    start.appDir = QCoreApplication::applicationDirPath().toStdString();
    // Installed, the soft button library stands with ORB's private libraries; in the build
    // tree it stands beside the program, where ORB looks first.
    activex::AddControlDirectory(files::JoinPath(start.appDir, ORB_BIN_TO_LIBDIR));
    if (char* here = ::getcwd(nullptr, 0)) {
        start.workingDir = here;
        ::free(here);
    }
    start.runtimeDir = orb::state::RuntimeDir();
    start.appId = ORB_APP_ID;

    std::optional<instance::Request> again;
    int status = 0;
    {
        orb::state::ViewerState g;
        orb::window::OrbProgram program(g, std::move(start));
        process::OnTerminationSignals(&app, [&program] { program.Terminate(); });
        // Looked up and read once the first window is up, which shows that much sooner: the
        // windows there are take the icon a moment later, and the ones to come are made with
        // it.
        QTimer::singleShot(0, [] {
            QApplication::setWindowIcon(programIcon(QCoreApplication::applicationDirPath()));
        });
        program.Start();
        status = QApplication::exec();
        again = program.RequestAfterHalt();
    } // the lock, the bus name and the temporary files go here, before a start of its own
    if (again) {
        instance::TokenToEnvironment(again->activationToken);
        process::StartAgain(again->text.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{again->text});
        const std::string why = std::strerror(errno);
        std::fprintf(
            stderr, "orb: %s\n",
            text::Arg(text::Say("orb", "cannot start again for a request: %1"), {why}).c_str());
        return EXIT_FAILURE;
    }
    return status;
}
