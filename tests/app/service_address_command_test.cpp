// Setting the service addresses from a terminal, as the README tells a
// person to: the application binary run with --download-server or
// --feedback-service in a fresh home without any display, the settings file
// then read by Python's plistlib as another program would, and by the
// settings reader the application's network clients use.
#include "app/SettingsFilePeer.h"
#include "app/SingleInstance.h"
#include "artwork/DownloadServer.h"
#include "feedback/FeedbackClientError.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace halcyonite {
namespace {

class ServiceAddressCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(configFolder());
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Another key the command must keep.
        ASSERT_TRUE(test::writeSettingsFile(settingsFile(), {{"master_intensity", 0.5}}));
    }

    QString configFolder() const { return home.path() + "/config/Halcyonite"; }
    QString runtimeFolder() const { return home.path() + "/runtime"; }
    QString settingsFile() const { return configFolder() + "/settings.plist"; }

    struct Ran {
        int exitCode = -1;
        QString output;
        QString errors;
    };
    Ran run(const QStringList& arguments, bool withRuntimeFolder = true)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        if (withRuntimeFolder)
            env.insert("XDG_RUNTIME_DIR", runtimeFolder());
        else
            env.remove("XDG_RUNTIME_DIR");
        // No display at all: the command must not need one.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    std::optional<QString> stored(const char* key)
    {
        const auto values = test::readSettingsFile(settingsFile());
        if (!values || !values->contains(key))
            return std::nullopt;
        return (*values)[key].toString();
    }

    // What the application's clients read: the checked address under the key.
    std::optional<QString> readByTheApplication(std::string_view key)
    {
        platform::SettingsFile settings(settingsFile().toStdString());
        auto address = platform::ServiceBaseUrl::read(settings, key, "");
        return address ? std::optional<QString>(*address) : std::nullopt;
    }

    QTemporaryDir home;
};

TEST_F(ServiceAddressCommandTest, StoresEachCheckedAddressUnderItsKey)
{
    const struct {
        QStringList arguments;
        const char* key;
        std::string_view settingsKey;
        const char* address;
    } cases[] = {
        {{"--download-server", "https://downloads.example.org/"},
         "download_server_base_url",
         platform::ServiceBaseUrl::downloadServerKey,
         "https://downloads.example.org"},
        {{"--feedback-service=https://feedback.example.org:8443/api"},
         "feedback_service_base_url",
         platform::ServiceBaseUrl::feedbackServiceKey,
         "https://feedback.example.org:8443/api"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.exitCode, 0) << ran.errors.toStdString();
        EXPECT_TRUE(ran.output.contains(QStringLiteral("%1 = %2").arg(c.key, c.address))) << ran.output.toStdString();
        EXPECT_EQ(stored(c.key), QString(c.address)) << "as plistlib reads it";
        EXPECT_EQ(readByTheApplication(c.settingsKey), QString(c.address));
    }
    const auto values = test::readSettingsFile(settingsFile());
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)["master_intensity"].toDouble(), 0.5) << "the other settings stay";

    // An empty address takes the setting away again.
    const Ran removed = run({"--download-server", ""});
    EXPECT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
    EXPECT_EQ(stored("download_server_base_url"), std::nullopt);
    EXPECT_EQ(stored("feedback_service_base_url"), QString("https://feedback.example.org:8443/api"));
}

TEST_F(ServiceAddressCommandTest, RefusesWhatTheClientsWouldRefuseAndChangesNothing)
{
    ASSERT_EQ(run({"--download-server", "https://downloads.example.org"}).exitCode, 0);
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const struct {
        QStringList arguments;
        const char* why;
        int exitCode = 1; // 2: the command line itself is wrong
    } cases[] = {
        {{"--download-server", "http://downloads.example.org"}, "is not an https:// address"},
        {{"--feedback-service", "https://feedback.example.org/?q=1"}, ""},
        {{"--feedback-service", "https://ok.example.org", "--download-server", "ftp://x"}, "is not an https://"},
        {{"--feedback-service", "https://user:secret@feedback.example.org"}, "user name or password"},
        {{"--download-server"}, "needs an address", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.exitCode, c.exitCode);
        EXPECT_TRUE(ran.errors.contains(c.why)) << ran.errors.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "nothing is stored, not even the good address beside a bad one";
        file.close();
    }
}

// What a person typed is repeated on the terminal only while it holds no
// user name or password, whatever else is wrong with it.
TEST_F(ServiceAddressCommandTest, NeverRepeatsAPasswordOnTheTerminal)
{
    const QStringList cases[] = {
        {"--download-server", "https://bob:hunter2@x.example:99999"},
        {"--download-server=http://bob:hunter2@x.example:99999"},
        {"--feedback-service", "https://bob:hunter2@x example/"},
        {"--feedback-service", "bob:hunter2@x.example"},
        {"--feedback-service", "https://ok.example.org", "--download-server", "https:/bob:hunter2@x.example"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Ran ran = run(arguments);
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_FALSE(ran.errors.contains("hunter2")) << ran.errors.toStdString();
        EXPECT_FALSE(ran.output.contains("hunter2")) << ran.output.toStdString();
        EXPECT_TRUE(ran.errors.contains("user name or password")) << ran.errors.toStdString();
        EXPECT_EQ(stored("download_server_base_url"), std::nullopt);
        EXPECT_EQ(stored("feedback_service_base_url"), std::nullopt);
    }
}

TEST_F(ServiceAddressCommandTest, RefusesWhileHalcyoniteRuns)
{
    // The running application's claim, made as a start with a runtime
    // folder makes it; the command is run from an environment with one and
    // from one without (cron, su, ssh).
    qputenv("XDG_RUNTIME_DIR", runtimeFolder().toLocal8Bit());
    SingleInstance running(configFolder());
    ASSERT_EQ(running.claim(), SingleInstance::Role::first);
    for (const bool withRuntimeFolder : {true, false}) {
        SCOPED_TRACE(withRuntimeFolder ? "with a runtime folder" : "without a runtime folder");
        const Ran ran = run({"--download-server", "https://downloads.example.org"}, withRuntimeFolder);
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_TRUE(ran.errors.contains("quit it first")) << ran.errors.toStdString();
        EXPECT_EQ(stored("download_server_base_url"), std::nullopt);
    }
}

// What a page says while an address is missing is a command a person can
// type as it stands: the notice's words after "run:", with a real address
// for the placeholder, store that address where the client reads it.
TEST_F(ServiceAddressCommandTest, EachMissingAddressNoticeGivesACommandThatSetsIt)
{
    const struct {
        QString notice;
        std::string_view key;
        QString address;
    } cases[] = {
        {DownloadServer::notSetNotice(), platform::ServiceBaseUrl::downloadServerKey, "https://icons.example.org"},
        {FeedbackClientError::notSet().description(), platform::ServiceBaseUrl::feedbackServiceKey,
         "https://feedback.example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        EXPECT_FALSE(c.notice.contains("settings.plist")) << "no file to edit by hand";
        EXPECT_FALSE(c.notice.contains(QString::fromLatin1(c.key.data(), qsizetype(c.key.size()))));
        EXPECT_FALSE(c.notice.contains('\n'));
        const qsizetype at = c.notice.indexOf("quit Halcyonite and run: ");
        ASSERT_GE(at, 0);
        const QString command = c.notice.mid(at + qsizetype(strlen("quit Halcyonite and run: ")));
        QStringList words = command.split(' ');
        ASSERT_EQ(words.size(), 3);
        EXPECT_EQ(words[2], QString::fromUtf8("https://\u2026")) << "the address is the person's to give";
        const Ran ran = run({words[1], c.address});
        EXPECT_EQ(ran.exitCode, 0) << ran.errors.toStdString();
        EXPECT_EQ(readByTheApplication(c.key), c.address);
    }
}

} // namespace
} // namespace halcyonite
