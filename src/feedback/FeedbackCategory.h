#pragma once
// What a feedback message is about. The raw value is what the feedback
// service receives; the chip label and symbol are what the sheet shows, and
// all three live in one table so a category cannot gain one without the
// others.

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace halcyonite {

enum class FeedbackCategory { bug, feature, general };

struct FeedbackCategoryInfo {
    FeedbackCategory category;
    std::string_view rawValue;
    std::string_view chipLabel;
    std::string_view chipSymbol;
};

// In the order of the chips.
inline constexpr std::array<FeedbackCategoryInfo, 3> feedbackCategories{{
    {FeedbackCategory::bug, "bug", "Bug Report", "ant.fill"},
    {FeedbackCategory::feature, "feature", "Feature Request", "lightbulb.fill"},
    {FeedbackCategory::general, "general", "General", "bubble.left.fill"},
}};

const FeedbackCategoryInfo& feedbackCategoryInfo(FeedbackCategory category);
QString feedbackCategoryRawValue(FeedbackCategory category);
// Only the three raw values exactly as written name a category.
std::optional<FeedbackCategory> feedbackCategoryFromRawValue(const QString& rawValue);

} // namespace halcyonite
