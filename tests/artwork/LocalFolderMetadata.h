#pragma once
// Before anything touches GIO: no session bus and GIO's plain local layer,
// so GVfs's metadata is out of reach and the .directory file is all there
// is. Included by the tests that set icons on folders.

#include <QtGlobal>

namespace halcyonite::test {

inline const bool withoutGvfs = [] {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("GIO_USE_VFS", "local");
    return true;
}();

} // namespace halcyonite::test
