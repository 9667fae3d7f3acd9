#pragma once
// A build version as the update feed and the build give it: whole numbers
// joined by dots ("412", "1.4.12"). Compared number by number, so 10 comes
// after 9 and "1.10" after "1.9"; missing trailing numbers count as 0, so
// "1.2" and "1.2.0" are the same build.

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace halcyonite {

class BuildVersion {
public:
    // Nothing when the text is not digits joined by single dots, or a number
    // has more than 18 digits.
    static std::optional<BuildVersion> parse(const QString& text);

    std::strong_ordering operator<=>(const BuildVersion& other) const;
    bool operator==(const BuildVersion& other) const { return (*this <=> other) == 0; }

private:
    explicit BuildVersion(std::vector<std::uint64_t> numbers) : numbers_(std::move(numbers)) {}
    std::vector<std::uint64_t> numbers_;
};

} // namespace halcyonite
