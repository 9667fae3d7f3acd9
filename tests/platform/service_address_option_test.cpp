// How a notice names the program a person is to run: by its bare name only
// where the shell would find this very file by it, else by its path.

#include "platform/ServiceAddressOption.h"
#include "platform/ServiceBaseUrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

class ProgramCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home/build", "bin", "other", "plain", "links"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        program = path("home/build/halcyonite");
        makeFile(program, true);
        makeFile(path("other/halcyonite"), true); // another program of that name
        makeFile(path("plain/halcyonite"), false); // not runnable: the shell passes it by
        ASSERT_TRUE(QFile::link(program, path("links/halcyonite")));
        ASSERT_TRUE(QFile::link(program, path("bin/halcyonite")));
    }

    QString path(const QString& relative) const { return root.path() + '/' + relative; }
    static void makeFile(const QString& file, bool executable)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n");
        out.close();
        out.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                      : QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir root;
    QString program;
};

TEST_F(ProgramCommandTest, TheBareNameOnlyWhereThePathFindsThisVeryProgram)
{
    const QString home = path("home");
    const struct {
        const char* what;
        QString pathVariable;
        QString expected;
    } cases[] = {
        {"found through a link on the path", path("links"), "halcyonite"},
        {"the first on the path wins", path("bin") + ':' + path("other"), "halcyonite"},
        {"another program of the name comes first", path("other") + ':' + path("bin"), "~/build/halcyonite"},
        {"a file that cannot run is passed by", path("plain") + ':' + path("bin"), "halcyonite"},
        {"not on the path", path("other/nothing"), "~/build/halcyonite"},
        {"no path at all", "", "~/build/halcyonite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ServiceAddressOption::programCommand(program, c.pathVariable, home), c.expected);
    }
    // Outside the home folder the path stays whole.
    EXPECT_EQ(ServiceAddressOption::programCommand(program, "", path("elsewhere")),
              QFileInfo(program).canonicalFilePath());
    EXPECT_EQ(ServiceAddressOption::programCommand(QString(), path("bin"), home), "halcyonite");
}

TEST(ServiceAddressOptionTest, EachSettableServiceSaysItsOwnOption)
{
    const struct {
        std::string_view key;
        const char* option;
    } cases[] = {
        {ServiceBaseUrl::downloadServerKey, " --download-server https://\u2026"},
        {ServiceBaseUrl::feedbackServiceKey, " --feedback-service https://\u2026"},
    };
    for (const auto& c : cases) {
        const QString said = ServiceAddressOption::howToSet(c.key);
        EXPECT_TRUE(said.startsWith("To set one, quit Halcyonite and run: ")) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QString::fromUtf8(c.option))) << said.toStdString();
    }
    // The forecast service has a default of the build's and no option.
    EXPECT_EQ(ServiceAddressOption::howToSet(ServiceBaseUrl::weatherForecastKey), "");
}

} // namespace
} // namespace halcyonite::platform
