// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include <QSettings>
#include <QStandardPaths>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/services/services.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"

namespace settings {
namespace {

// One group per application and section; a '/' in a name would open a deeper group.
QString entry(std::string_view app, std::string_view section, std::string_view key) {
    auto part = [](std::string_view s) {
        QString q = QString::fromUtf8(text::LCase(s));
        q.replace(u'/', u'_');
        q.replace(u'\\', u'_');
        return q;
    };
    return part(app) + u'/' + part(section) + u'/' + part(key);
}

// The folder and those above it, new ones private to the user as the XDG rules ask: 0 or
// the system's error.
int makeFolders(const std::string& folder) {
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

class IniSettings : public services::SettingsStore {
  public:
    std::optional<std::string> get(std::string_view app, std::string_view section,
                                   std::string_view key) override {
        QSettings store(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        QVariant v = store.value(entry(app, section, key));
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
    }
    // Qt keeps the INI format and whatever else the file holds. The file is made in a scratch
    // folder beside the real one, on the same file system, and renamed into its place once it
    // is whole; every step that fails says why and leaves the old file as it was.
    std::string save(const std::vector<services::SettingValue>& values) override {
        const std::string file = SettingsFile();
        const std::string folder = file.substr(0, file.rfind('/'));
        if (const int error = makeFolders(folder)) return files::ErrorText(error);
        const std::optional<std::string> old = files::ReadFile(file);
        if (!old && ::access(file.c_str(), F_OK) == 0) return files::WhyUnreadable(file);

        std::string scratch = folder + "/.settings-XXXXXX";
        if (!::mkdtemp(scratch.data())) return files::ErrorText(errno);
        const ScratchFolder removed{scratch};
        const std::string before = scratch + "/before.ini", after = scratch + "/after.ini",
                          check = scratch + "/check.ini";
        for (const std::string& copy : {before, after})
            if (const int error = files::WriteWhole(copy, old.value_or(""), 0600))
                return files::ErrorText(error);

        Entries expected = entriesOf(before);
        {
            QSettings store(QString::fromStdString(after), QSettings::IniFormat);
            for (const services::SettingValue& v : values) {
                const QString name = entry(v.app, v.section, v.key);
                const QString value =
                    QString::fromUtf8(v.value.data(), static_cast<qsizetype>(v.value.size()));
                store.setValue(name, value);
                expected[name] = value;
            }
            store.sync();
            if (store.status() != QSettings::NoError) return whyShort(scratch + "/probe");
        }
        // Qt does not notice a write that stops short (a full disk, a size limit), so what it
        // wrote is read back, under a name it has not seen and cannot answer from memory.
        if (::rename(after.c_str(), check.c_str()) != 0) return files::ErrorText(errno);
        if (entriesOf(check) != expected) return whyShort(check);

        struct stat st {};
        const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
        const int fd = ::open(check.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return files::ErrorText(errno);
        int error = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 ? 0 : errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(check.c_str(), file.c_str()) != 0) error = errno;
        return error ? files::ErrorText(error) : std::string();
    }

  private:
    using Entries = std::map<QString, QVariant>;

    struct ScratchFolder {
        std::string path;
        ~ScratchFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };

    static Entries entriesOf(const std::string& path) {
        QSettings store(QString::fromStdString(path), QSettings::IniFormat);
        Entries all;
        for (const QString& key : store.allKeys())
            all[key] = store.value(key);
        return all;
    }

    // Why a file in the scratch folder could not take the bytes it was given: one more byte
    // at its end meets the same refusal.
    static std::string whyShort(const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            if (::write(fd, "\n", 1) != 1 || ::fsync(fd) != 0) error = errno;
            ::close(fd);
        }
        return error ? files::ErrorText(error)
                     : text::Tr("settings", "the settings file could not be written in full");
    }
};

[[maybe_unused]] const bool provided = services::provide<services::SettingsStore>(
    &services::Registry::settings, std::make_shared<IniSettings>());

} // namespace

std::string SettingsFile() {
    // QStandardPaths reads XDG_CONFIG_HOME on every call, so a test can point it elsewhere.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (dir + QStringLiteral("/orb/settings.ini")).toStdString();
}

std::string GetSetting(std::string_view appName, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    std::shared_ptr<services::SettingsStore> store = services::registry().settings;
    std::optional<std::string> v = store ? store->get(appName, section, key) : std::nullopt;
    return v ? *v : std::string(defaultValue);
}

bool SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                 std::string_view value) {
    return SaveSettings(
               {{std::string(appName), std::string(section), std::string(key), std::string(value)}})
        .empty();
}

std::string SaveSettings(const std::vector<services::SettingValue>& values) {
    std::shared_ptr<services::SettingsStore> store = services::registry().settings;
    return store ? store->save(values) : text::Tr("settings", "there is no settings store");
}

} // namespace settings
