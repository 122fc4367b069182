// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/settings.h"

#include <QSettings>
#include <QStandardPaths>

#include "platform/services/services.h"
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

class IniSettings : public services::SettingsStore {
  public:
    std::optional<std::string> get(std::string_view app, std::string_view section,
                                   std::string_view key) override {
        QSettings store(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        QVariant v = store.value(entry(app, section, key));
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
    }
    bool save(std::string_view app, std::string_view section, std::string_view key,
              std::string_view value) override {
        QSettings store(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        store.setValue(entry(app, section, key),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        store.sync();
        return store.status() == QSettings::NoError;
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
    std::shared_ptr<services::SettingsStore> store = services::registry().settings;
    return store && store->save(appName, section, key, value);
}

} // namespace settings
