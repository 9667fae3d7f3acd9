// The application binary's command line as a person at a terminal meets it:
// help and the version answer with or without a display and start nothing,
// a mistyped option is refused by name with the usage, a start without a
// display says so instead of aborting, and an address with a password in it
// is refused without being stored or repeated.

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

enum class Display { none, xvfb, unserved };

struct Ran {
    int exitCode = -1; // -1: crashed or did not end by itself
    QString output;
    QString errors;
};

Ran run(const QString& home, const QStringList& arguments, Display display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.remove("WAYLAND_DISPLAY");
    env.remove("WAYLAND_SOCKET");
    env.remove("QT_QPA_PLATFORM");
    switch (display) {
    case Display::none: env.remove("DISPLAY"); break;
    case Display::xvfb: env.insert("QT_QPA_PLATFORM", "xcb"); break;
    // A display no X server answers on.
    case Display::unserved:
        env.insert("DISPLAY", ":473");
        env.insert("QT_QPA_PLATFORM", "xcb");
        break;
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", arguments);
    // A line that starts the program instead of answering runs on: 20 s
    // is far longer than any answer takes.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLine, EachLineAnswersWithItsExitStatusAndStartsNothingElse)
{
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    struct Case {
        const char* what;
        QStringList arguments;
        Display display;
        int exitCode;
        QStringList output; // each in standard output
        QStringList errors; // each in standard error
        QStringList notAnywhere;
    };
    const QStringList everyOption = {"--help", "--version", "--download-server", "--feedback-service"};
    const Case cases[] = {
        {"help without a display", {"--help"}, Display::none, 0, everyOption, {}, {"Updates are disabled"}},
        {"help with a display", {"--help"}, Display::xvfb, 0, everyOption, {}, {"Updates are disabled"}},
        {"short help", {"-h"}, Display::none, 0, everyOption, {}, {}},
        {"version without a display", {"--version"}, Display::none, 0, {"Halcyonite " HALCYONITE_TEST_VERSION}, {}, {}},
        {"version with a display",
         {"--version"},
         Display::xvfb,
         0,
         {"Halcyonite " HALCYONITE_TEST_VERSION},
         {},
         {"Updates are disabled"}},
        {"an unknown option",
         {"--frobnicate"},
         Display::xvfb,
         2,
         {},
         {"unknown option --frobnicate", "Usage:"},
         {"Updates are disabled"}},
        {"an unknown option without a display",
         {"--frobnicate"},
         Display::none,
         2,
         {},
         {"unknown option --frobnicate", "--download-server"},
         {}},
        {"an unknown option beside help",
         {"--help", "--frobnicate"},
         Display::none,
         2,
         {},
         {"unknown option --frobnicate"},
         {}},
        {"a stray argument",
         {"wallpaper"},
         Display::xvfb,
         2,
         {},
         {"unexpected argument \"wallpaper\"", "Usage:"},
         {"Updates are disabled"}},
        {"an address option without its address",
         {"--download-server"},
         Display::none,
         2,
         {},
         {"--download-server needs an address"},
         {}},
        {"no display at all", {}, Display::none, 1, {}, {"needs a display"}, {"Updates are disabled"}},
        {"a display nobody serves", {}, Display::unserved, 1, {}, {"cannot start"}, {"Updates are disabled"}},
        {"an address with a user name and password",
         {"--feedback-service", "https://user:secret@example.org"},
         Display::none,
         1,
         {},
         {"user name or password"},
         {"secret"}},
        {"an address with a user name",
         {"--download-server=https://user@example.org"},
         Display::none,
         1,
         {},
         {"user name or password"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.display == Display::xvfb && !haveDisplay) {
            ADD_FAILURE() << "needs an X server (DISPLAY): run under scripts/with-xvfb.sh";
            continue;
        }
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.path() + "/runtime");
        QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const Ran ran = run(home.path(), c.arguments, c.display);
        const std::string seen = "output:\n" + ran.output.toStdString() + "\nerrors:\n" + ran.errors.toStdString();
        EXPECT_EQ(ran.exitCode, c.exitCode) << seen;
        for (const QString& text : c.output)
            EXPECT_TRUE(ran.output.contains(text)) << text.toStdString() << "\n" << seen;
        for (const QString& text : c.errors)
            EXPECT_TRUE(ran.errors.contains(text)) << text.toStdString() << "\n" << seen;
        for (const QString& text : c.notAnywhere)
            EXPECT_FALSE(ran.output.contains(text) || ran.errors.contains(text)) << text.toStdString() << "\n" << seen;
        // Nothing was stored: no settings file, and no password in one.
        const QString settingsFile = home.path() + "/config/Halcyonite/settings.plist";
        EXPECT_FALSE(QFile::exists(settingsFile)) << seen;
    }
}

TEST(CommandLine, HelpGivesEveryOptionALineOfItsOwn)
{
    QTemporaryDir home;
    const Ran ran = run(home.path(), {"--help"}, Display::none);
    ASSERT_EQ(ran.exitCode, 0) << ran.errors.toStdString();
    const QStringList lines = ran.output.split('\n');
    for (const QString& option : QStringList{"--help", "--version", "--download-server", "--feedback-service"}) {
        SCOPED_TRACE(option.toStdString());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QString& line) { return line.trimmed().contains(option); }),
                  1)
            << ran.output.toStdString();
    }
}

// Whether a start has a display to draw on, read before Qt is asked: the
// window systems Qt would try, and the places a display may be named.
TEST(CommandLine, MissingDisplayFollowsThePlatformQtWouldTry)
{
    QTemporaryDir runtimeWithWayland;
    QFile socket(runtimeWithWayland.path() + "/wayland-0");
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> variables;
        bool missing;
    };
    const std::string runtime = runtimeWithWayland.path().toStdString();
    const Case cases[] = {
        {"nothing named", {}, {}, true},
        {"DISPLAY", {}, {{"DISPLAY", ":0"}}, false},
        {"DISPLAY set empty", {}, {{"DISPLAY", ""}}, true},
        {"-display", {"-display", ":3"}, {}, false},
        {"WAYLAND_DISPLAY", {}, {{"WAYLAND_DISPLAY", "wayland-1"}}, false},
        {"Wayland's default socket in the runtime folder", {}, {{"XDG_RUNTIME_DIR", runtime}}, false},
        {"a runtime folder without it", {}, {{"XDG_RUNTIME_DIR", "/nonexistent"}}, true},
        {"xcb asked for", {}, {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {"offscreen draws without one", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"a list Qt tries in turn, one without a display", {}, {{"QT_QPA_PLATFORM", "wayland;offscreen"}}, false},
        {"a list of display platforms only", {}, {{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb"}}, true},
        {"-platform over the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"--platform with two dashes", {"--platform", "minimal"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const halcyonite::CommandLine line = halcyonite::CommandLine::parse(c.arguments);
        ASSERT_EQ(line.action, halcyonite::CommandLine::Action::start) << line.refusal;
        const auto missing = line.missingDisplay([&](const char* name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        EXPECT_EQ(missing.has_value(), c.missing) << missing.value_or("");
    }
}

} // namespace
} // namespace halcyonite
