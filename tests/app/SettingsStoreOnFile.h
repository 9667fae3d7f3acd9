#pragma once
// A settings store over a settings file of its own, as the application has,
// with booleans seeded into the file before the store reads it.

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace halcyonite::test {

class SettingsStoreOnFile : public testing::Test {
protected:
    std::unique_ptr<SettingsStore> makeStore()
    {
        defaults = std::make_unique<platform::SettingsFile>((home.path() + "/settings.plist").toStdString());
        for (const auto& [key, value] : seeded)
            defaults->setBool(key, value);
        return std::make_unique<SettingsStore>(*defaults);
    }

    TempHome home;
    std::vector<std::pair<std::string, bool>> seeded;
    std::unique_ptr<platform::SettingsFile> defaults;
};

} // namespace halcyonite::test
