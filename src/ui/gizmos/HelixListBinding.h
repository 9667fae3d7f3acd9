#pragma once
// The helix list as the helix panel hands it to the placement picker: the
// panel's selection (read clamped) and its rules for selecting and for
// writing the list, which keep the window's selection with the record's.
// A picker given none reads and writes the store's record itself.

#include "settings/HelixParameters.h"

#include <QtPlugin>

#include <vector>

namespace halcyonite::ui {

class HelixListBinding {
public:
    virtual ~HelixListBinding() = default;
    virtual int selectedHelixIndex() const = 0;
    virtual void selectHelix(int index) = 0;
    virtual void writeHelixInstances(std::vector<HelixInstance> instances) = 0;
};

} // namespace halcyonite::ui

Q_DECLARE_INTERFACE(halcyonite::ui::HelixListBinding, "halcyonite.ui.HelixListBinding")
