#pragma once
// The menu bar's key equivalents wherever one of our windows has the
// keyboard.
//
// Qt's window shortcuts cannot carry them: in a widgets application (the
// tray menu makes ours one) Qt matches a shortcut's context against the
// active widget window, and a Qt Quick window is none, so a shortcut made on
// the main window never fires. Instead an application event filter reads
// each key press as it reaches a window, before the window hands it to its
// focused item — so neither a text field nor the getting-started guide (it
// keeps the keyboard on its card) can swallow it — and runs the row whose
// key it is, as the rows read at that moment. The action runs after the
// event, so a row that opens a dialog does not nest it in the key press.
// A held key's auto-repeat is swallowed without repeating the action.
//
// While a modal dialog is up (the About box) the keys are left to it.

#include "app/TrayMenuItem.h"

#include <QObject>

#include <functional>
#include <vector>

namespace halcyonite {

class MenuKeyEquivalents : public QObject {
    Q_OBJECT

public:
    using Rows = std::function<std::vector<TrayMenuItem>()>;

    // Installed on the application until destroyed.
    explicit MenuKeyEquivalents(Rows rows, QObject* parent = nullptr);
    ~MenuKeyEquivalents() override;

    // The action of the row (at any depth) whose key equivalent is `key`;
    // empty when no row has it.
    static std::function<void()> actionFor(const std::vector<TrayMenuItem>& rows, QKeyCombination key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Rows rows_;
};

} // namespace halcyonite
