// orb: the viewer. Until start-up has its own window, main reads the settings, makes the
// main window and hands it the command line.
#include <QApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <string>

#include "platform/settings/settings.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/frmorb.h"

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool privateDir(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The pictures of a page go through files named by the second of the clock; they live in a
// directory nobody else can write to, so no one can plant a link under those names.
std::string privateTempDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "/tmp";
    std::string dir = base + "/orb-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    if (privateDir(dir)) return dir;
    std::string tmpl = base + "/orb-XXXXXX";
    if (::mkdtemp(tmpl.data())) return tmpl;
    return base;
}

std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

// SIGTERM and SIGINT close the window as the user would, so the viewer ends through its
// own shutdown; the handler only wakes the event loop.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

void closeOnSignals(QWidget* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        window->close();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("orb");

    orb::state::ViewerState g;
    // Read once per process; a change to the store counts from the next start. Without a tmp
    // setting the files go to a private directory, never into the root directory.
    std::string tmp = settings::GetSetting("ORB", "loc", "tmp");
    g.gTmpDir = withSlash(tmp.empty() ? privateTempDir() : tmp);
    g.gViewPath = settings::GetSetting("ORB", "loc", "view");
    g.gHtmPath = settings::GetSetting("ORB", "loc", "htm");
    g.gZipPath = settings::GetSetting("ORB", "loc", "zip");
    g.gPdfPath = settings::GetSetting("ORB", "loc", "pdf");
    g.gAppDir = withSlash(QCoreApplication::applicationDirPath().toStdString());

    int rc = 0;
    {
        orb::window::frmorb frm(g);
        closeOnSignals(frm.widget());
        frm.ORBinit(commandLine(argc, argv));
        rc = QApplication::exec();
    }
    return rc;
}
