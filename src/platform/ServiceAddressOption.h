#pragma once
// The program's own options that store a service's address, one a service:
//
//     halcyonite --download-server https://downloads.example.org
//     halcyonite --feedback-service https://feedback.example.org
//
// The settings file is a binary property list no text editor opens, so a
// text that says an address is missing says how to set it with these
// (howToSet), and the command line reads its options from the same table.
// The forecast service has no option: the build names one.

#include <QString>

#include <span>
#include <string_view>

namespace halcyonite::platform {

struct ServiceAddressOption {
    // As typed after the two dashes.
    std::string_view name;
    // The user defaults key the address is stored under (ServiceBaseUrl).
    std::string_view key;
    // The line of `--help` after the option.
    std::string_view help;

    static std::span<const ServiceAddressOption> all();
    // None for a key no option writes.
    static const ServiceAddressOption* forKey(std::string_view key);

    // "To set one, quit Halcyonite and run: halcyonite --download-server
    // https://…", naming the program as this run was started
    // (programCommand); empty for a key no option writes. The running
    // program writes its settings over the change, hence the quit. It ends
    // with the command, no stop after it, so it can be copied as it is.
    static QString howToSet(std::string_view key);

    // How a person types the program at `programPath`: its bare name where
    // `pathVariable` (PATH) finds that very file first, else its path, with
    // the home folder shown as "~". "halcyonite" when the path is unknown.
    static QString programCommand(const QString& programPath, const QString& pathVariable, const QString& home);
};

} // namespace halcyonite::platform
