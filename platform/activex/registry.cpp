// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/registry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/activex/module.h"
#include "platform/files/paths.h"
#include "platform/files/trust.h"

namespace activex {
namespace {

std::vector<std::string>& directories() {
    static std::vector<std::string> d;
    return d;
}

std::string programDirectory() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    return files::ProgramDirectory();
}

QString group(std::string_view progId) {
    return QString::fromUtf8(progId.data(), static_cast<qsizetype>(progId.size()));
}

// Loads the library behind the open descriptor `fd`, which `path` named: the file that was
// opened (and checked) is the file that is loaded, whatever the name leads to meanwhile. The
// loader knows a library by the name it was given, "/proc/self/fd/N", and would hand out the
// same library for that name again: so the descriptor of a library that loaded stays open for
// good (as the library stays loaded), and its number is never another file's. A file loaded
// before is not loaded again. Takes the descriptor.
void* loadThrough(int fd, const std::string& path, std::string& why) {
    static std::mutex lock;
    static std::map<std::pair<dev_t, ino_t>, void*> loaded;
    std::lock_guard guard(lock);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    const std::pair<dev_t, ino_t> file{st.st_dev, st.st_ino};
    if (const auto it = loaded.find(file); it != loaded.end()) {
        ::close(fd);
        return it->second;
    }
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    void* lib = ::dlopen(proc.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib) {
        loaded[file] = lib;
        return lib;
    }
    why = ::dlerror();
    ::close(fd);
    // The loader names what it was given; the reader knows the file by its own name.
    if (why.rfind(proc, 0) == 0) why.replace(0, proc.size(), path);
    return nullptr;
}

IControl* createFrom(void* lib, const std::string& path, std::string_view progId,
                     std::optional<CLSID> clsid, std::string& why) {
    why = path + " makes no " + std::string(progId) + " control";
    auto get = reinterpret_cast<DllGetClassObjectFn>(::dlsym(lib, "DllGetClassObject"));
    if (!get) return nullptr;
    if (!clsid) clsid = LoadedClass(progId);
    if (!clsid) return nullptr;
    IClassFactory* factory = nullptr;
    if (FAILED(get(&*clsid, &IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
        return nullptr;
    IControl* control = nullptr;
    const HRESULT hr =
        factory->CreateInstance(nullptr, IID_IControl, reinterpret_cast<void**>(&control));
    factory->Release();
    return SUCCEEDED(hr) ? control : nullptr;
}

// The registered library, opened once and checked as opened: a regular file of the reader's
// or root's in folders nobody else can change, loaded through that same descriptor.
IControl* createRegistered(const ControlEntry& entry, std::string_view progId, std::string& why) {
    int fd = -1;
    const files::TrustCheck check = files::OpenTrusted(entry.library, files::TrustFor::Load, fd);
    if (!check.trusted()) {
        why = "the registered " + entry.library + " is not loaded: " + files::Describe(check);
        return nullptr;
    }
    void* lib = loadThrough(fd, entry.library, why);
    return lib ? createFrom(lib, entry.library, progId, entry.clsid, why) : nullptr;
}

// The library that comes with the program, beside it or in its library folder: as much the
// program's as the program itself, and loaded through the descriptor it was opened with.
IControl* createBundled(const std::string& path, std::string_view progId, std::string& why) {
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return nullptr;
    void* lib = loadThrough(fd, path, why);
    return lib ? createFrom(lib, path, progId, std::nullopt, why) : nullptr;
}

} // namespace

std::string ControlRegistryPath() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/orb/controls.ini"))
        .toStdString();
}

bool RegisterControl(std::string_view progId, const CLSID& clsid, const std::string& library) {
    const QString file = QString::fromStdString(ControlRegistryPath());
    if (!QDir().mkpath(QFileInfo(file).path())) return false;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(group(progId));
    s.setValue("CLSID", QString::fromStdString(GuidToString(clsid)));
    s.setValue("Library", QString::fromStdString(library));
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool UnregisterControl(std::string_view progId) {
    QSettings s(QString::fromStdString(ControlRegistryPath()), QSettings::IniFormat);
    s.remove(group(progId));
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<ControlEntry> LookupControl(std::string_view progId) {
    QSettings s(QString::fromStdString(ControlRegistryPath()), QSettings::IniFormat);
    s.beginGroup(group(progId));
    const auto clsid = GuidFromString(s.value("CLSID").toString().toStdString());
    const std::string library = s.value("Library").toString().toStdString();
    if (!clsid || library.empty()) return std::nullopt;
    return ControlEntry{*clsid, library};
}

void AddControlDirectory(const std::string& directory) {
    directories().push_back(directory);
}

IControl* CreateControl(std::string_view progId, std::string* whyNot) {
    std::string why, registered;
    if (auto entry = LookupControl(progId)) {
        if (IControl* c = createRegistered(*entry, progId, why)) return c;
        registered = why;
        why.clear();
    }
    const std::string name(progId.substr(0, progId.find('.')));
    std::vector<std::string> dirs{programDirectory()};
    dirs.insert(dirs.end(), directories().begin(), directories().end());
    std::string looked, bundled;
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/lib" + name + ".so";
        if (IControl* c = createBundled(path, progId, why)) return c;
        looked += (looked.empty() ? "" : ", ") + dir;
        if (bundled.empty()) bundled = why; // the first that was there but would not do
        why.clear();
    }
    if (whyNot) {
        if (bundled.empty()) bundled = "no lib" + name + ".so in " + looked;
        *whyNot = registered.empty() ? bundled : registered + "; " + bundled;
    }
    return nullptr;
}

} // namespace activex
