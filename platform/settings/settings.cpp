#include "platform/settings/settings.h"

#include "platform/text/vbstring.h"

#include <QSettings>
#include <QStandardPaths>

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

} // namespace

std::string SettingsFile() {
    // QStandardPaths reads XDG_CONFIG_HOME on every call, so a test can point it elsewhere.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (dir + QStringLiteral("/orb/settings.ini")).toStdString();
}

std::string GetSetting(std::string_view appName, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    QSettings store(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    QVariant v = store.value(entry(appName, section, key));
    if (!v.isValid()) return std::string(defaultValue);
    return v.toString().toStdString();
}

bool SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                 std::string_view value) {
    QSettings store(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    store.setValue(entry(appName, section, key),
                   QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace settings
