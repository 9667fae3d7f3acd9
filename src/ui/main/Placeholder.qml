import QtQuick

// Stands in for the main window's content until its views are built.
Rectangle {
    implicitWidth: 640
    implicitHeight: 480
    color: "#1d1f24"
}
