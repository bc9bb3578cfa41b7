#pragma once
// The user's settings on a desktop, where the remembered choices live.

#include "form/environment.h"

#include <QSettings>

namespace vindral {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore() : settings_(QSettings::UserScope, "Vindral", "Vindral") {}
    QVariant value(const QString& key) const override { return settings_.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        settings_.setValue(key, value);
    }
    void remove(const QString& key) override { settings_.remove(key); }

private:
    QSettings settings_;
};

} // namespace vindral
