#pragma once
// The screens the desktop windows cover, and word when they change (a screen
// plugged in or out, a new resolution or scale, a panel that moved).
//
// SystemScreenList reads them from Qt and RandR; tests hand the engine a list
// of their own, since a test X server cannot plug screens in and out.
// Main thread only.

#include "platform/ScreenDescription.h"

#include <QObject>

#include <vector>

namespace halcyonite::platform {

class ScreenList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenList() override = default;

    // In the order the engine should use (the primary screen first).
    virtual std::vector<ScreenDescription> screens() const = 0;

signals:
    // Something in screens() may have changed; read it again.
    void screensChanged();
};

} // namespace halcyonite::platform
