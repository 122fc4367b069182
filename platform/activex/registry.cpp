// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/registry.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/activex/module.h"

namespace activex {
namespace {

std::vector<std::string>& directories() {
    static std::vector<std::string> d;
    return d;
}

std::string programDirectory() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string p(buf, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/'));
}

QString group(std::string_view progId) {
    return QString::fromUtf8(progId.data(), static_cast<qsizetype>(progId.size()));
}

IControl* createFrom(const std::string& path, std::string_view progId, std::optional<CLSID> clsid) {
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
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

bool IsTrustedLibrary(const std::string& path) {
    struct stat st {};
    if (path.empty() || path[0] != '/' || ::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_uid == ::getuid() || st.st_uid == 0) &&
           !(st.st_mode & (S_IWGRP | S_IWOTH));
}

void AddControlDirectory(const std::string& directory) {
    directories().push_back(directory);
}

IControl* CreateControl(std::string_view progId) {
    if (auto entry = LookupControl(progId))
        if (IsTrustedLibrary(entry->library))
            if (IControl* c = createFrom(entry->library, progId, entry->clsid)) return c;
    const std::string name(progId.substr(0, progId.find('.')));
    std::vector<std::string> dirs{programDirectory()};
    dirs.insert(dirs.end(), directories().begin(), directories().end());
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/lib" + name + ".so";
        if (::access(path.c_str(), R_OK) != 0) continue;
        if (IControl* c = createFrom(path, progId, std::nullopt)) return c;
    }
    return nullptr;
}

} // namespace activex
