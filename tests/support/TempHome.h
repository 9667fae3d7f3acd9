#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QString>

namespace halcyonite::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life of
// the object, so a test never reads or writes the user's own settings.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return dir_.path(); }
    QString configHome() const { return dir_.path() + "/config"; }
    QString dataHome() const { return dir_.path() + "/data"; }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldConfig_, oldData_;
};

} // namespace halcyonite::test
