// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line habits of all six programs, as a user in a terminal meets them: --help and
// --version, a file that is missing, a file that is not what the program reads, and a number
// that is none, each judged by the exit status, the stream it writes to and what it says; under
// C and in German.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orb_version.h"
#include "tests/support/scratch_dir.h"
#include "tools/hdbpack/builder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Stream { Out, Err };

struct Row {
    const char* name;
    std::string program;
    std::vector<std::string> args; // "{dir}" stands for the row's own folder
    int status;
    Stream stream;       // where the message goes; the other stream stays empty
    std::string message; // how that stream begins; "" for a program that says nothing
    // A viewer stays until it is told to end: it gets a termination signal once its message is
    // on standard error, or after a while when it has none to give.
    bool window = false;
    const char* where = ""; // the working folder, inside the row's own
    // The display: none, drawn off screen; "" none at all; else DISPLAY, nobody answering.
    const char* display = nullptr;
    const char* lang = "C"; // the locale, LANG; no other locale variable is set
};

std::string replaced(std::string s, const std::string& dir) {
    for (std::size_t at; (at = s.find("{dir}")) != std::string::npos;)
        s.replace(at, 5, dir);
    return s;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the offscreen platform says about the window operations it lacks is the toolkit's
// talk, not the program's.
std::string withoutToolkitNotes(const std::string& text) {
    std::string kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("This plugin does not support", 0) != 0) kept += line + '\n';
    if (!text.empty() && text.back() != '\n' && !kept.empty()) kept.pop_back();
    return kept;
}

// One row's run: its folder, with settings in which the locations are set up, a database, and
// files that are no database and no manifest.
class ProgramRun {
  public:
    explicit ProgramRun(const Row& row) : row_(row), message_(replaced(row.message, dir_.path())) {
        const std::string d = dir_.path();
        dir_.write("config/orb/settings.ini",
                   "[kel]\nloc\\view=/bin/true\n[orb]\nloc\\view=/bin/true\n");
        std::filesystem::create_directory(d + "run");
        ::chmod((d + "run").c_str(), 0700);
        dir_.write("notdb.hdb", "root:x:0:0:root:/root:/bin/bash\n" + std::string(300, '#'));
        dir_.write("notjson.json", "hello\n");
        dir_.write("badjid.json", R"({"classes": ["A"], "objects": [{"type": "topic",
            "class": "A", "title": "t", "jid": "twelve", "text": "x"}]})");
        hdbpack::Database db;
        db.classes = {"A"};
        db.objects = {hdbpack::makeObject(orb::hdb::kind::Topic, "A", "One", 1, "{\\rtf1 one}")};
        hdbpack::build(db).write(d + "good.hdb");
        // Where orbldr's hand-over file would go, a folder stands.
        std::filesystem::create_directories(d + "blocked/ORBTopic.dat");
    }

    ~ProgramRun() {
        if (pid_ > 0 && status_ == -1 && !killed_ && ::kill(pid_, SIGKILL) == 0)
            ::waitpid(pid_, nullptr, 0);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void start() {
        const std::string d = dir_.path();
        std::vector<std::string> strings{std::string(ORB_BIN_DIR "/") + row_.program};
        for (const std::string& a : row_.args)
            strings.push_back(replaced(a, d));
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string cwd = d + row_.where;
        started_ = Clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open((d + "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open((d + "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            // No display: nothing a row does reaches the windows of other tests.
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("XDG_SESSION_TYPE");
            ::unsetenv("QT_QPA_PLATFORM");
            for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
                ::unsetenv(v);
            ::setenv("LANG", row_.lang, 1);
            if (!row_.display)
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            else if (*row_.display)
                ::setenv("DISPLAY", row_.display, 1);
            for (const char* v : {"XDG_CONFIG_HOME=config", "XDG_DATA_HOME=data",
                                  "XDG_CACHE_HOME=cache", "XDG_RUNTIME_DIR=run"}) {
                const std::string s = v;
                const std::size_t eq = s.find('=');
                ::setenv(s.substr(0, eq).c_str(), (d + s.substr(eq + 1)).c_str(), 1);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }

    // One look: true once the program has ended. A viewer is told to end when it has had its
    // say; a program still running at the deadline is killed and reported.
    bool poll(Clock::time_point deadline) {
        if (status_ != -1 || killed_) return true;
        int wstatus = 0;
        if (::waitpid(pid_, &wstatus, WNOHANG) == pid_) {
            status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -2;
            return true;
        }
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            killed_ = true;
            return true;
        }
        if (row_.window && !told_ &&
            (message_.empty() ? Clock::now() > started_ + 4s
                              : err().find(message_) != std::string::npos)) {
            ::kill(pid_, SIGTERM);
            told_ = true;
        }
        return false;
    }
    bool killed() const { return killed_; }

    int status() const { return status_; }
    const std::string& message() const { return message_; }
    std::string out() const { return slurp(dir_.file("stdout")); }
    std::string err() const { return withoutToolkitNotes(slurp(dir_.file("stderr"))); }
    std::string path(const std::string& name) const { return dir_.file(name); }

  private:
    const Row& row_;
    // No "-" in the path: ORB would read a request naming a missing file in it as flags.
    testsupport::ScratchDir dir_{"orbcli"};
    std::string message_;
    pid_t pid_ = -1;
    Clock::time_point started_;
    int status_ = -1; // -2: ended by a signal
    bool told_ = false, killed_ = false;
};

std::vector<Row> rows() {
    std::vector<Row> r;
    for (const char* p : {"orb", "orbldr", "UMASetup", "kelcmd", "hdbtool", "hdbpack"}) {
        const std::string program = p;
        r.push_back({"--help", program, {"--help"}, 0, Stream::Out, "usage: " + program});
        r.push_back(
            {"--version", program, {"--version"}, 0, Stream::Out, program + ORB_VERSION_TEXT("")});
    }
    // The programs with windows say so when there is no display, instead of the toolkit's
    // abort; their --help and --version above need none.
    for (const char* p : {"orb", "orbldr", "UMASetup"}) {
        const std::string program = p;
        std::vector<std::string> args;
        if (program != "UMASetup") args = {"-DB{dir}good.hdb"};
        for (const char* display : {"", ":no-such-display"}) {
            const std::string shown =
                *display ? std::string("DISPLAY=") + display : std::string("DISPLAY not set");
            r.push_back(
                {*display ? "nobody answers at DISPLAY" : "no display", program, args, 1,
                 Stream::Err,
                 program + ": cannot open the display (" + shown + ", WAYLAND_DISPLAY not set)\n",
                 false, "", display});
        }
    }
    const std::vector<Row> more = {
        // The viewer stays, without a database, and says why on standard error, naming the
        // file as it read it: in lower case, as the letters of a missing file cannot be found.
        {"orb, missing file",
         "orb",
         {"None.hdb"},
         0,
         Stream::Err,
         "orb: cannot open none.hdb: No such file or directory\n",
         true},
        {"orb, no database",
         "orb",
         {"{dir}notdb.hdb"},
         1,
         Stream::Err,
         "orb: {dir}notdb.hdb: This is not a valid .HDB file!\n",
         true},
        // A JID is read by the leading-number rule: no number is 0, which shows nothing.
        {"orb, JID no number", "orb", {"-DB{dir}good.hdb", "-JIDx"}, 0, Stream::Err, "", true},
        // The loader hands any text on unchanged; only a file it cannot write stops it.
        {"orbldr, no place for the hand-over file",
         "orbldr",
         {"-DB{dir}none.hdb"},
         1,
         Stream::Err,
         "orbldr: cannot write ORBTopic.dat: Is a directory\n",
         false,
         "blocked"},
        {"orbldr, no database", "orbldr", {"-DB{dir}notdb.hdb"}, 0, Stream::Err, ""},
        {"orbldr, JID no number", "orbldr", {"-JIDx"}, 0, Stream::Err, ""},
        {"UMASetup takes no file",
         "UMASetup",
         {"{dir}none.txt"},
         2,
         Stream::Err,
         "usage: UMASetup\n"},
        {"kelcmd, missing file",
         "kelcmd",
         {"{dir}none.bat"},
         1,
         Stream::Err,
         "kelcmd: cannot read {dir}none.bat: No such file or directory\n"},
        // Every line of a batch file runs; one it does not know is reported.
        {"kelcmd, no batch file",
         "kelcmd",
         {"{dir}notdb.hdb"},
         0,
         Stream::Err,
         "'root:x:0:0:root:/root:/bin/bash' is not a command this interpreter knows.\n"},
        {"kelcmd, two files",
         "kelcmd",
         {"{dir}a.bat", "{dir}b.bat"},
         2,
         Stream::Err,
         "usage: kelcmd BATCHFILE\n"},
        {"hdbtool, missing file",
         "hdbtool",
         {"info", "{dir}none.hdb"},
         1,
         Stream::Err,
         "hdbtool: cannot open {dir}none.hdb: No such file or directory\n"},
        {"hdbtool, no database",
         "hdbtool",
         {"tree", "{dir}notdb.hdb"},
         2,
         Stream::Err,
         "This is not a valid .HDB file!\n"},
        {"hdbtool, JID no number",
         "hdbtool",
         {"show", "{dir}good.hdb", "x"},
         1,
         Stream::Err,
         "hdbtool: JID must be a whole number, not \"x\"\n"},
        {"hdbtool, JID not in the file",
         "hdbtool",
         {"show", "{dir}good.hdb", "2"},
         1,
         Stream::Err,
         "hdbtool: {dir}good.hdb holds no object with JID 2\n"},
        {"hdbtool, row not in the file",
         "hdbtool",
         {"topics", "{dir}good.hdb", "0"},
         1,
         Stream::Err,
         "hdbtool: {dir}good.hdb has no keyword row 0 "},
        {"hdbpack, missing file",
         "hdbpack",
         {"{dir}none.json", "{dir}out.hdb"},
         1,
         Stream::Err,
         "hdbpack: {dir}none.json: cannot read it: No such file or directory\n"},
        {"hdbpack, no manifest",
         "hdbpack",
         {"{dir}notjson.json", "{dir}out.hdb"},
         1,
         Stream::Err,
         "hdbpack: {dir}notjson.json: not valid JSON: "},
        {"hdbpack, JID no number",
         "hdbpack",
         {"{dir}badjid.json", "{dir}out.hdb"},
         1,
         Stream::Err,
         "hdbpack: {dir}badjid.json: objects[0].jid: expected an integer, found a string\n"},
    };
    r.insert(r.end(), more.begin(), more.end());

    // In German, from the translations the build makes, as the windows speak it; the system's
    // reasons are left out, as a machine may or may not have them in German.
    constexpr const char* de = "de_DE.UTF-8";
    for (const char* p : {"orb", "orbldr", "UMASetup", "kelcmd", "hdbtool", "hdbpack"}) {
        const std::string program = p;
        r.push_back({"--help in German",
                     program,
                     {"--help"},
                     0,
                     Stream::Out,
                     "Aufruf: " + program,
                     false,
                     "",
                     nullptr,
                     de});
        r.push_back({"--version in German",
                     program,
                     {"--version"},
                     0,
                     Stream::Out,
                     program + " " ORB_VERSION "\nCopyright (C) " ORB_COPYRIGHT
                               "\nLizenz GPL-3.0-or-later: GNU GPL Version 3 oder neuer ",
                     false,
                     "",
                     nullptr,
                     de});
    }
    const std::vector<Row> german = {
        {"no display, in German",
         "orb",
         {},
         1,
         Stream::Err,
         "orb: die Anzeige kann nicht ge\xC3\xB6"
         "ffnet werden (DISPLAY nicht gesetzt, "
         "WAYLAND_DISPLAY nicht gesetzt)\n",
         false,
         "",
         "",
         de},
        {"orb, missing file, in German",
         "orb",
         {"None.hdb"},
         0,
         Stream::Err,
         "orb: none.hdb kann nicht ge\xC3\xB6"
         "ffnet werden: ",
         true,
         "",
         nullptr,
         de},
        {"orb, no database, in German",
         "orb",
         {"{dir}notdb.hdb"},
         1,
         Stream::Err,
         "orb: {dir}notdb.hdb: Dies ist keine g\xC3\xBCltige .HDB-Datei!\n",
         true,
         "",
         nullptr,
         de},
        {"orbldr, no place for the hand-over file, in German",
         "orbldr",
         {"-DB{dir}none.hdb"},
         1,
         Stream::Err,
         "orbldr: ORBTopic.dat kann nicht geschrieben werden: ",
         false,
         "blocked",
         nullptr,
         de},
        {"UMASetup takes no file, in German",
         "UMASetup",
         {"{dir}none.txt"},
         2,
         Stream::Err,
         "Aufruf: UMASetup\n",
         false,
         "",
         nullptr,
         de},
        {"kelcmd, missing file, in German",
         "kelcmd",
         {"{dir}none.bat"},
         1,
         Stream::Err,
         "kelcmd: {dir}none.bat kann nicht gelesen werden: ",
         false,
         "",
         nullptr,
         de},
        {"kelcmd, no batch file, in German",
         "kelcmd",
         {"{dir}notdb.hdb"},
         0,
         Stream::Err,
         "\xE2\x80\x9Eroot:x:0:0:root:/root:/bin/bash\xE2\x80\x9C ist kein Befehl, den dieser "
         "Interpreter kennt.\n",
         false,
         "",
         nullptr,
         de},
        {"hdbtool, missing file, in German",
         "hdbtool",
         {"info", "{dir}none.hdb"},
         1,
         Stream::Err,
         "hdbtool: {dir}none.hdb kann nicht ge\xC3\xB6"
         "ffnet werden: ",
         false,
         "",
         nullptr,
         de},
        {"hdbtool, no database, in German",
         "hdbtool",
         {"tree", "{dir}notdb.hdb"},
         2,
         Stream::Err,
         "Dies ist keine g\xC3\xBCltige .HDB-Datei!\n",
         false,
         "",
         nullptr,
         de},
        {"hdbtool, JID no number, in German",
         "hdbtool",
         {"show", "{dir}good.hdb", "x"},
         1,
         Stream::Err,
         "hdbtool: JID muss eine ganze Zahl sein, nicht \xE2\x80\x9Ex\xE2\x80\x9C\n",
         false,
         "",
         nullptr,
         de},
        {"hdbtool, row not in the file, in German",
         "hdbtool",
         {"topics", "{dir}good.hdb", "0"},
         1,
         Stream::Err,
         "hdbtool: {dir}good.hdb hat keine Stichwortzeile 0 ",
         false,
         "",
         nullptr,
         de},
        {"hdbpack, missing file, in German",
         "hdbpack",
         {"{dir}none.json", "{dir}out.hdb"},
         1,
         Stream::Err,
         "hdbpack: {dir}none.json: es kann nicht gelesen werden: ",
         false,
         "",
         nullptr,
         de},
        {"hdbpack, JID no number, in German",
         "hdbpack",
         {"{dir}badjid.json", "{dir}out.hdb"},
         1,
         Stream::Err,
         "hdbpack: {dir}badjid.json: objects[0].jid: eine ganze Zahl erwartet, eine "
         "Zeichenkette gefunden\n",
         false,
         "",
         nullptr,
         de},
    };
    r.insert(r.end(), german.begin(), german.end());
    return r;
}

TEST(CommandLine, EveryProgramAnswersWithTheStatusStreamAndMessageItPromises) {
    const std::vector<Row> table = rows();
    // All at once: the viewers take seconds to start and to end.
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (const Row& row : table) {
        runs.push_back(std::make_unique<ProgramRun>(row));
        runs.back()->start();
    }
    const auto deadline = Clock::now() + 90s;
    for (bool all = false; !all; std::this_thread::sleep_for(50ms)) {
        all = true;
        for (auto& run : runs)
            all = run->poll(deadline) && all;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& row = table[i];
        ProgramRun& run = *runs[i];
        SCOPED_TRACE(row.program + ": " + row.name);
        EXPECT_FALSE(run.killed()) << "still running after 90 seconds";
        const std::string said = row.stream == Stream::Out ? run.out() : run.err();
        const std::string other = row.stream == Stream::Out ? run.err() : run.out();
        EXPECT_EQ(run.status(), row.status) << said << other;
        const std::string& message = run.message();
        if (message.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_EQ(said.substr(0, message.size()), message) << said;
        EXPECT_EQ(other, "");
        // Nothing is left behind that was not asked for.
        EXPECT_FALSE(std::filesystem::exists(run.path("out.hdb")));
    }
}

} // namespace
