// The main window's QML module is attached to this library by the build; the
// view-models that the window binds to join this folder.
namespace halcyonite::ui { int mainModuleAnchor = 0; }
