// GIO first: its headers use the word Qt's headers turn into a keyword.
#include <gio/gdesktopappinfo.h>

#include "app/LaunchAtLogin.h"
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace halcyonite {
namespace {

using platform::AutostartEntry;

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class LaunchAtLoginTest : public testing::Test {
protected:
    std::filesystem::path folder() const { return std::filesystem::path(dir.path().toStdString()) / "autostart"; }
    AutostartEntry item(const std::filesystem::path& program = "/opt/halcyonite/bin/halcyonite") const
    {
        return AutostartEntry(program, folder());
    }

    QTemporaryDir dir;
};

// What the desktop finds in the autostart folder after the setting is
// applied, from each state the folder may be in.
TEST_F(LaunchAtLoginTest, SettingBringsTheAutostartEntryInLine)
{
    enum class Before { none, ours, hiddenByUser, switchedOffInGnome, edited, movedProgram };
    struct Case {
        Before before;
        bool enabled;
        AutostartEntry::Status after;
        bool rewritten; // the file holds our entry exactly
    };
    const Case cases[] = {
        {Before::none, true, AutostartEntry::Status::enabled, true},
        {Before::ours, true, AutostartEntry::Status::enabled, true},
        {Before::edited, true, AutostartEntry::Status::enabled, false}, // on already: left as the user made it
        {Before::hiddenByUser, true, AutostartEntry::Status::enabled, true},
        {Before::switchedOffInGnome, true, AutostartEntry::Status::enabled, true},
        {Before::movedProgram, true, AutostartEntry::Status::enabled, true},
        {Before::none, false, AutostartEntry::Status::notRegistered, false},
        {Before::ours, false, AutostartEntry::Status::notRegistered, false},
        {Before::hiddenByUser, false, AutostartEntry::Status::notRegistered, false},
        {Before::switchedOffInGnome, false, AutostartEntry::Status::notRegistered, false},
        {Before::movedProgram, false, AutostartEntry::Status::notRegistered, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder());
        AutostartEntry login = item();
        const std::string edited = login.entryText() + "X-Edited-By-User=true\n";
        switch (c.before) {
        case Before::none: break;
        case Before::ours: writeText(login.entryPath(), login.entryText()); break;
        case Before::edited: writeText(login.entryPath(), edited); break;
        case Before::hiddenByUser: writeText(login.entryPath(), login.entryText() + "Hidden=true\n"); break;
        case Before::movedProgram: writeText(login.entryPath(), item("/old/place/halcyonite").entryText()); break;
        case Before::switchedOffInGnome:
            writeText(login.entryPath(), "[Desktop Entry]\nType=Application\nX-GNOME-Autostart-enabled=false\n");
            break;
        }

        syncLaunchAtLogin(login, c.enabled);

        const auto context = testing::Message() << "case " << (&c - cases);
        EXPECT_EQ(login.status(), c.after) << context;
        if (c.rewritten) {
            EXPECT_EQ(readText(login.entryPath()), login.entryText()) << context;
        }
        if (c.before == Before::edited) {
            EXPECT_EQ(readText(login.entryPath()), edited) << context;
        }
    }
}

// The desktop's own reader (GIO) must start exactly our program, whatever
// characters its path holds.
TEST_F(LaunchAtLoginTest, TheDesktopStartsTheProgramEvenFromAnOddPath)
{
    const QString odd = dir.path() + "/my \"odd\" $HOME `x` back\\slash";
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString marker = dir.path() + "/started";
    const QString program = odd + "/halcyonite";
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Written aside and renamed, so the marker never exists half-written.
        script.write(
            ("#!/bin/sh\necho \"$0\" > '" + marker + ".part' && mv '" + marker + ".part' '" + marker + "'\n").toUtf8());
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    AutostartEntry login = item(program.toStdString());
    ASSERT_TRUE(login.registerItem());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(login.entryPath().c_str());
    ASSERT_NE(info, nullptr) << "GIO refuses the entry:\n" << login.entryText();
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << (error ? error->message : "");

    for (int i = 0; i < 800 && !QFile::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly)) << "the program never ran";
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(), program);
}

// A line break in the path would end the Exec line and smuggle in keys.
TEST_F(LaunchAtLoginTest, APathWithALineBreakIsRefusedAndNothingIsWritten)
{
    AutostartEntry login = item("/tmp/evil\nExec=/bin/rm -rf ~");
    const auto result = login.registerItem();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error().empty());
    syncLaunchAtLogin(login, true);
    EXPECT_FALSE(std::filesystem::exists(login.entryPath()));
    EXPECT_EQ(login.status(), AutostartEntry::Status::notRegistered);
}

TEST_F(LaunchAtLoginTest, EntryLivesInTheXdgAutostartFolder)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8() + "/config");
    EXPECT_EQ(AutostartEntry::autostartFolder(), std::filesystem::path(dir.path().toStdString()) / "config/autostart");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    EXPECT_EQ(AutostartEntry::autostartFolder(), std::filesystem::path(dir.path().toStdString()) / ".config/autostart");
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
} // namespace halcyonite
