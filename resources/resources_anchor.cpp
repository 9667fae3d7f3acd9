// The resource library needs one object of its own; the compiled resources
// are attached to it by the build.
namespace halcyonite::resources {
int anchor = 0;
}
