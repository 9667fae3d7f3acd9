import QtQuick
import QtQuick.Layouts

// The frame of a panel's content: one centred column, its items `spacing`
// apart (18 for every theme panel), each as wide as the panel.
ColumnLayout {
    spacing: 18
}
